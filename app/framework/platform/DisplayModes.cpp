#include "app/framework/platform/DisplayModes.h"

#include <SDL2/SDL.h>

#include <algorithm>

std::vector<DisplayMode> DisplayModes::Supported() {
  std::vector<DisplayMode> out;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return out;
  int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, i, &mode) == 0 && mode.w > 0 && mode.h > 0)
      out.push_back({mode.w, mode.h});
  }
  std::sort(out.begin(), out.end(), [](const DisplayMode& a, const DisplayMode& b) {
    return static_cast<long>(a.Width) * a.Height < static_cast<long>(b.Width) * b.Height;
  });
  out.erase(std::unique(out.begin(), out.end(),
                        [](const DisplayMode& a, const DisplayMode& b) {
                          return a.Width == b.Width && a.Height == b.Height;
                        }),
            out.end());
  return out;
}
