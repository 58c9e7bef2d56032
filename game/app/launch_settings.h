#pragma once

// What launching sets up before the first screen runs.
namespace launch {
inline constexpr const char* viewName = "quillora";
inline constexpr float frameInterval = 1.0f / 60;
inline constexpr float designWidth = 768;
inline constexpr float designHeight = 1024;
inline constexpr const char* music = "sorrelwind.mp3";
inline constexpr float musicVolume = 0.35f;
inline constexpr float effectsVolume = 1.0f;
}  // namespace launch
