#include "engine/platform/Clipboard.h"

#include <SDL2/SDL.h>

namespace engine {
namespace {

// SDL's clipboard needs video started; the offscreen backend never starts it.
bool SystemClipboard() {
  return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

}  // namespace

std::string Clipboard::GetText() {
  if (!SystemClipboard()) return _local;
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

void Clipboard::SetText(const std::string& utf8) {
  if (!SystemClipboard()) {
    _local = utf8;
    return;
  }
  SDL_SetClipboardText(utf8.c_str());
}

void Clipboard::Reset() {
  _local.clear();
  if (SystemClipboard()) SDL_SetClipboardText("");
}

}  // namespace engine
