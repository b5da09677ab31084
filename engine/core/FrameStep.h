// The longest step of the frame clock: a longer stall (a debugger, a slow disk at start) counts
// as this much, so that a frame after it does not fire every timer at once.
#pragma once

namespace engine {
inline constexpr double kMaxFrameStep = 0.25;
}  // namespace engine
