#include "engine/backend/headless/PngFile.h"

#include <SDL2/SDL.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace engine {
namespace {

// libpng reports errors by longjmp: this function holds no C++ object that needs unwinding.
// Returns an empty text on success, else what failed.
const char* WriteRows(FILE* file, int width, int height, png_bytep* rows, int level) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return "cannot start libpng";
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return "cannot start libpng";
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return "libpng could not write the file";
  }
  png_init_io(png, file);
  png_set_compression_level(png, level);
  // One cheap filter instead of trying all five per row: most of the time of a default write.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
               PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return "";
}

}  // namespace

Result<void> WritePng(const SDL_Surface* surface, const std::string& path, int level) {
  if (!surface || surface->format->format != SDL_PIXELFORMAT_RGBA32)
    return Result<void>::Fail("png " + path + ": not an RGBA surface");
  std::vector<png_bytep> rows(static_cast<size_t>(surface->h));
  for (int y = 0; y < surface->h; ++y)
    rows[static_cast<size_t>(y)] =
        static_cast<png_bytep>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return Result<void>::Fail("png " + path + ": cannot open the file");
  const char* error =
      WriteRows(file, surface->w, surface->h, rows.data(), level < 0 ? 0 : (level > 9 ? 9 : level));
  bool closed = std::fclose(file) == 0;
  if (*error) return Result<void>::Fail("png " + path + ": " + error);
  if (!closed) return Result<void>::Fail("png " + path + ": cannot write the file");
  return {};
}

}  // namespace engine
