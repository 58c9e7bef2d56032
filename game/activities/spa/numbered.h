#pragma once

#include <array>
#include <cstddef>

namespace spa {

// N things numbered from 1, as the treatment counts its steps, pimples and drops: thing n is [n].
template <class T, std::size_t N>
class Numbered {
  public:
    T& operator[](int n) { return items_[static_cast<std::size_t>(n - 1)]; }
    const T& operator[](int n) const { return items_[static_cast<std::size_t>(n - 1)]; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    std::array<T, N> items_{};
};

}  // namespace spa
