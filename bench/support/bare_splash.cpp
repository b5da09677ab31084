// The least program that does what the app's first headless frame does: SDL2 and SDL2_ttf draw
// one line of Chinese text on a 1100 x 1624 surface of the paper colour and SDL2_image writes it
// as a PNG. The boot benchmark runs it beside the app as the peer to compare with.
// Usage: lumi-bare-splash FONT.ttf OUT.png
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FONT OUT.png\n", argv[0]);
    return 2;
  }
  if (SDL_Init(0) != 0 || TTF_Init() != 0) return 1;
  TTF_Font* font = TTF_OpenFont(argv[1], 40);
  if (!font) return 1;
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 1100, 1624, 32, SDL_PIXELFORMAT_RGBA32);
  if (!screen) return 1;
  SDL_FillRect(screen, nullptr, SDL_MapRGBA(screen->format, 0xFF, 0xF8, 0xEC, 0xFF));
  SDL_Surface* line = TTF_RenderUTF8_Blended(font, "欢迎来到 Lumi 护眼乐园", {0x2D, 0x2D, 0x2D, 0xFF});
  if (!line) return 1;
  SDL_Rect at{(1100 - line->w) / 2, 780, line->w, line->h};
  SDL_BlitSurface(line, nullptr, screen, &at);
  int rc = IMG_SavePNG(screen, argv[2]) == 0 ? 0 : 1;
  SDL_FreeSurface(line);
  SDL_FreeSurface(screen);
  TTF_CloseFont(font);
  TTF_Quit();
  SDL_Quit();
  return rc;
}
