#pragma once

#include <vector>

namespace eng {

// The newest object of a kind still alive: each arrives as it is made and leaves as it goes, and the
// one that arrived last and has not left is the current one (a test may make a stage beside another).
template <class T>
class NewestAlive {
  public:
    static void arrive(T* object) { live().push_back(object); }
    static void leave(T* object) { std::erase(live(), object); }
    static T* current() { return live().empty() ? nullptr : live().back(); }

  private:
    static std::vector<T*>& live() {
        static std::vector<T*> objects;
        return objects;
    }
};

}  // namespace eng
