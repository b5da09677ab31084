// gratings: draws the grating pictures to the pixel (pure colours, no smoothing except the glow of
// the glow balls) and writes each as NAME.png with the media recipe that serves every picture as a
// content bundle of its own name (a zip holding NAME.png) at AssetPak/Common/Android/NAME.
//   lumi-assetgen-gratings [FOLDER]    (default: content/media/Grating of the checkout)
// Scrolling patterns are 128 px tiles that repeat seamlessly; turning patterns are 512 px discs.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

struct Rgb {
  uint8_t r, g, b;
};
constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0}, kBlue{0, 0, 255},
    kGreen{0, 255, 0};
constexpr double kPi = 3.14159265358979323846;

using Shader = std::function<Rgb(int x, int y)>;

bool Write(const std::string& folder, const std::string& name, int size, const Shader& shade) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 24, SDL_PIXELFORMAT_RGB24);
  if (!s) return false;
  auto* px = static_cast<uint8_t*>(s->pixels);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Rgb c = shade(x, y);
      uint8_t* p = px + y * s->pitch + x * 3;
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
  std::string path = folder + "/pictures/" + name + ".png";
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  if (!ok) std::fprintf(stderr, "gratings: cannot write %s: %s\n", path.c_str(), IMG_GetError());
  return ok;
}

// Stripes at 45 degrees, 16 px wide: a 128 px tile repeats without a seam.
Shader Oblique(Rgb a, Rgb b) {
  return [=](int x, int y) { return ((x + y) / 16) % 2 == 0 ? a : b; };
}

// Squares of 16 px.
Shader Checkerboard(Rgb a, Rgb b) {
  return [=](int x, int y) { return ((x / 16) + (y / 16)) % 2 == 0 ? a : b; };
}

// Four balls on a background, two of each colour on the diagonals, each with a soft glow. The
// distance wraps around the tile so that glows meet across its edges.
Shader GlowBalls(Rgb background, Rgb first, Rgb second) {
  return [=](int x, int y) {
    struct Ball {
      double X, Y;
      Rgb C;
    };
    const Ball balls[] = {{32, 32, first}, {96, 96, first}, {96, 32, second}, {32, 96, second}};
    const double radius = 18, glow = 12;
    double r = background.r, g = background.g, b = background.b;
    for (const Ball& ball : balls) {
      double dx = std::fabs(x + 0.5 - ball.X), dy = std::fabs(y + 0.5 - ball.Y);
      dx = std::min(dx, 128 - dx);
      dy = std::min(dy, 128 - dy);
      double d = std::sqrt(dx * dx + dy * dy);
      double k = d <= radius         ? 1.0
                 : d < radius + glow ? std::pow(1 - (d - radius) / glow, 2) * 0.8
                                     : 0;
      r += (ball.C.r - r) * k;
      g += (ball.C.g - g) * k;
      b += (ball.C.b - b) * k;
    }
    return Rgb{static_cast<uint8_t>(std::lround(r)), static_cast<uint8_t>(std::lround(g)),
               static_cast<uint8_t>(std::lround(b))};
  };
}

// Polar bands around the picture's centre: band(angle 0..1, radius px) picks the colour.
Shader Polar(std::vector<Rgb> colours, std::function<double(double, double)> band, int shift = 0) {
  return [=](int x, int y) {
    double dx = x + 0.5 - 256, dy = y + 0.5 - 256;
    double turn = (std::atan2(dy, dx) + kPi) / (2 * kPi);
    double r = std::sqrt(dx * dx + dy * dy);
    long n = static_cast<long>(std::floor(band(turn, r))) + shift;
    long m = static_cast<long>(colours.size());
    return colours[static_cast<size_t>(((n % m) + m) % m)];
  };
}

double Spiral(double turn, double r) {
  return 6 * turn + r / 32;  // six arms
}
double Coil(double turn, double r) {
  return 2 * turn + r / 20;  // two arms wound tightly, as a mosquito coil
}
double Ripple(double turn, double r) {
  return (r + 6 * std::sin(16 * kPi * turn)) / 20;  // wavy rings, so that turning shows
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = argc > 1 ? argv[1] : std::string(LUMI_SOURCE_DIR) + "/content/media/Grating";
  std::filesystem::create_directories(folder + "/pictures");
  struct Picture {
    std::string Name;
    int Size;
    Shader Shade;
  };
  const std::vector<Picture> pictures = {
      {"oblique_blackandwhite", 128, Oblique(kBlack, kWhite)},
      {"oblique_redandblue", 128, Oblique(kRed, kBlue)},
      {"oblique_redandblue_switch", 128, Oblique(kBlue, kRed)},
      {"checkerboard_blackandwhite", 128, Checkerboard(kBlack, kWhite)},
      {"checkerboard_blackandwhite_switch", 128, Checkerboard(kWhite, kBlack)},
      {"checkerboard_redandblue", 128, Checkerboard(kRed, kBlue)},
      {"outerglowball_whiteandredandblue", 128, GlowBalls(kWhite, kRed, kBlue)},
      {"outerglowball_whiteandblueandred", 128, GlowBalls(kWhite, kBlue, kRed)},
      {"outerglowball_redandblueandwhite", 128, GlowBalls(kRed, kBlue, kWhite)},
      {"outerglowball_blueandwhiteandred", 128, GlowBalls(kBlue, kWhite, kRed)},
      {"spiral_blackandwhite", 512, Polar({kBlack, kWhite}, Spiral)},
      {"coil_redandblack", 512, Polar({kRed, kBlack}, Coil)},
      {"coil_redandgreen", 512, Polar({kRed, kGreen}, Coil)},
      {"ripple_redandblue", 512, Polar({kRed, kBlue}, Ripple)},
      {"ripple_redandwhiteandblue", 512, Polar({kRed, kWhite, kBlue}, Ripple)},
      {"ripple_redandwhiteandblue_switch1", 512, Polar({kRed, kWhite, kBlue}, Ripple, 1)},
      {"ripple_redandwhiteandblue_switch2", 512, Polar({kRed, kWhite, kBlue}, Ripple, 2)},
  };
  nlohmann::ordered_json served = nlohmann::ordered_json::array();
  int failures = 0;
  for (const auto& p : pictures) {
    if (!Write(folder, p.Name, p.Size, p.Shade)) ++failures;
    served.push_back(
        {{"out", "AssetPak/Common/Android/" + p.Name},
         {"zip", {{{"out", p.Name + ".png"}, {"copy", "pictures/" + p.Name + ".png"}}}}});
  }
  nlohmann::ordered_json recipe = {{"served", served}};
  std::ofstream(folder + "/recipe.json") << recipe.dump(2) << "\n";
  return failures == 0 ? 0 : 1;
}
