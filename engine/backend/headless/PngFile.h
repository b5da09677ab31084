// Writing an RGBA surface as a PNG file with a chosen zlib level: screenshots of tests and scripts
// are written at the fastest level (they are read by programs, and size matters less than time).
#pragma once
#include <string>

#include "engine/core/Result.h"

struct SDL_Surface;

namespace engine {

// `surface` must be 32-bit RGBA (SDL_PIXELFORMAT_RGBA32). `level` is zlib's 0 (store) to 9.
Result<void> WritePng(const SDL_Surface* surface, const std::string& path, int level = 1);

}  // namespace engine
