#pragma once

#include <cstdint>

namespace engine {

namespace detail {
struct TimeState {
    double delta = 0.0;
    double unscaledDelta = 0.0;
    double gameTime = 0.0;
    double realTime = 0.0;
    float timeScale = 1.0f;
    std::uint64_t frame = 0;
};
inline TimeState g_time{};  // written only by the frame loop
}  // namespace detail

// Frame timing of the running engine. Game time is scaled by TimeScale (0 while the game is paused by
// the engine); real time is not. Headless runs advance both on a virtual clock by a fixed frame.
class Time {
public:
    static float DeltaTime() { return static_cast<float>(detail::g_time.delta); }
    static float UnscaledDeltaTime() { return static_cast<float>(detail::g_time.unscaledDelta); }
    static double GameTime() { return detail::g_time.gameTime; }
    static double RealTime() { return detail::g_time.realTime; }
    static float TimeScale() { return detail::g_time.timeScale; }
    static void SetTimeScale(float scale) { detail::g_time.timeScale = scale < 0.0f ? 0.0f : scale; }
    static std::uint64_t FrameCount() { return detail::g_time.frame; }

    // The physics step the game's physics controller uses.
    static constexpr float FIXED_DELTA_TIME = 0.02f;
};

enum class TimeKind { Game, Real };

}  // namespace engine
