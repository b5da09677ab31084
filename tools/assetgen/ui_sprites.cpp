// ui_sprites: draws the interface's shapes (rounded buttons and panels, pills, circles, marks)
// as white, anti-aliased PNGs, so that images tint them with the colours of the look, and
// writes each with its slice sidecar ("NAME.png.json") into content/resources/ui/.
//   lumi-assetgen-ui_sprites [OUTPUT_FOLDER]
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace {

// Coverage 0..1 at a pixel centre from a signed distance (negative inside), one pixel of ramp.
float Cover(float d) {
  return std::clamp(0.5f - d, 0.0f, 1.0f);
}

float RoundedBox(float px, float py, float cx, float cy, float hw, float hh, float r) {
  float qx = std::fabs(px - cx) - (hw - r), qy = std::fabs(py - cy) - (hh - r);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Segment(float px, float py, float ax, float ay, float bx, float by) {
  float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
  float t = std::clamp((wx * vx + wy * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
  float dx = wx - vx * t, dy = wy - vy * t;
  return std::sqrt(dx * dx + dy * dy);
}

struct Pixel {
  float grey = 1;  // 1 white, 0 black
  float a = 0;
};

// Writes a w x h picture whose pixel at (x, y) (pixel centres, y down) is `shade`.
bool WriteShaded(const std::string& folder, const std::string& name, int w, int h,
                 const std::function<Pixel(float, float)>& shade, const nlohmann::json& sidecar) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  auto* px = static_cast<uint8_t*>(s->pixels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Pixel v = shade(x + 0.5f, y + 0.5f);
      float a = std::clamp(v.a, 0.0f, 1.0f);
      uint8_t* p = px + y * s->pitch + x * 4;
      p[0] = p[1] = p[2] = static_cast<uint8_t>(std::lround(std::clamp(v.grey, 0.0f, 1.0f) * 255));
      p[3] = static_cast<uint8_t>(std::lround(a * 255));
    }
  std::string path = folder + "/" + name + ".png";
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  if (!ok) {
    std::fprintf(stderr, "ui_sprites: cannot write %s: %s\n", path.c_str(), IMG_GetError());
    return false;
  }
  if (!sidecar.is_null()) {
    std::ofstream out(path + ".json");
    out << sidecar.dump(2) << "\n";
  }
  std::printf("wrote %s\n", path.c_str());
  return true;
}

// A white picture whose alpha at (x, y) is `alpha`: images tint it with their colour.
bool Write(const std::string& folder, const std::string& name, int w, int h,
           const std::function<float(float, float)>& alpha, const nlohmann::json& sidecar) {
  return WriteShaded(
      folder, name, w, h,
      [&](float x, float y) {
        return Pixel{1, alpha(x, y)};
      },
      sidecar);
}

nlohmann::json Border(int l, int b, int r, int t) {
  return {{"border", {l, b, r, t}}, {"ppu", 100}};
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = argc > 1 ? argv[1] : std::string(LUMI_SOURCE_DIR) + "/content/resources/ui";
  std::filesystem::create_directories(folder);
  bool ok = true;

  // Buttons, fields, cards: radius 24 in a 96 x 96 picture, sliced 32 from each side.
  ok &= Write(
      folder, "rounded", 96, 96,
      [](float x, float y) { return Cover(RoundedBox(x, y, 48, 48, 48, 48, 24)); },
      Border(32, 32, 32, 32));
  // An outline of the same shape (3 units) for secondary buttons and unchecked boxes.
  ok &= Write(
      folder, "rounded_outline", 96, 96,
      [](float x, float y) {
        float d = RoundedBox(x, y, 48, 48, 48, 48, 24);
        return Cover(d) * (1 - Cover(d + 3));
      },
      Border(32, 32, 32, 32));
  // Panels: white, radius 24, over a soft black shadow 4 below (16 of margin around).
  ok &= WriteShaded(
      folder, "panel", 160, 160,
      [](float x, float y) {
        float body = Cover(RoundedBox(x, y, 80, 78, 64, 64, 24));
        float sd = RoundedBox(x, y, 80, 82, 64, 64, 24);
        float shadow = 0.16f * std::exp(-std::max(sd, 0.0f) / 5.0f);
        float a = body + shadow * (1 - body);
        return Pixel{a > 0 ? body / a : 1, a};
      },
      Border(48, 48, 48, 48));
  // The shared back button: the rounded shape with a grey edge of 2 and a soft shadow 3 below,
  // so that a white button still stands out on white (gratings) as on the warm paper.
  ok &= WriteShaded(
      folder, "button_edge", 96, 96,
      [](float x, float y) {
        float d = RoundedBox(x, y, 48, 46.5f, 48, 46.5f, 24);
        float body = Cover(d);
        float edge = body * (1 - Cover(d + 2));
        float sd = RoundedBox(x, y, 48, 49.5f, 46, 46.5f, 24);
        float shadow = 0.22f * std::exp(-std::max(sd, 0.0f) / 1.6f) * (sd > -6 ? 1.0f : 0.0f);
        float a = body + shadow * (1 - body);
        // Grey #949494 on the edge (3:1 against white), white inside; the shadow is black.
        float grey = 1 - edge * (1 - 0x94 / 255.0f);
        return Pixel{a > 0 ? grey * body / a : 1, a};
      },
      Border(32, 32, 32, 32));
  // Slider tracks and pills: fully round ends.
  ok &= Write(
      folder, "pill", 64, 32,
      [](float x, float y) { return Cover(RoundedBox(x, y, 32, 16, 32, 16, 16)); },
      Border(16, 16, 16, 16));
  // Dots, handles, radio marks.
  ok &= Write(
      folder, "circle", 64, 64,
      [](float x, float y) { return Cover(std::hypot(x - 32, y - 32) - 32); }, nlohmann::json());
  // A check mark for toggles.
  ok &= Write(
      folder, "check", 64, 64,
      [](float x, float y) {
        float d = std::min(Segment(x, y, 14, 33, 27, 46), Segment(x, y, 27, 46, 51, 19));
        return Cover(d - 4.5f);
      },
      nlohmann::json());
  // The dropdown's arrow, pointing down.
  ok &= Write(
      folder, "arrow_down", 48, 48,
      [](float x, float y) {
        float d = std::min(Segment(x, y, 12, 18, 24, 31), Segment(x, y, 24, 31, 36, 18));
        return Cover(d - 3.5f);
      },
      nlohmann::json());
  // The back arrow of every page.
  ok &= Write(
      folder, "back", 64, 64,
      [](float x, float y) {
        float d = std::min(Segment(x, y, 38, 14, 22, 32), Segment(x, y, 22, 32, 38, 50));
        return Cover(d - 4.5f);
      },
      nlohmann::json());
  // A plain white square for colour blocks.
  ok &= Write(
      folder, "white", 4, 4, [](float, float) { return 1.0f; }, nlohmann::json());
  return ok ? 0 : 1;
}
