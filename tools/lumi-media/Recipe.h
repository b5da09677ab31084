// Recipe: one package's media recipe, content/media/<Package>/recipe.json:
//   {"package": [ENTRY, ...], "served": [ENTRY, ...]}
// "package" outputs are packed into the package (their "out" is a name inside it); "served"
// outputs go into the content server's tree (their "out" is a path under the content base). An
// ENTRY is {"out": PATH} with exactly one of
//   "svg": FILE (+ "width", "height" in pixels)                 -> .png
//   "speech": TEXT (+ "voice", default "cmn"; "speed", words a minute) -> .mp3 or .wav
//   "tone": {"freq": [Hz, ...], "seconds": 0.15, "volume": 0.3} -> .mp3 or .wav, notes in turn
//   "copy": FILE                                                 -> the file as it is
//   "video": {"seconds", "width", "height", "background", "title", "speech", "tone_per_second"}
//                                                                -> .mp4 (H.264 + AAC)
//   "zip": [ENTRY, ...]                                          -> .zip of the entries' outputs
//                                                (a bundle's out may be its bare name, no extension)
// FILE is relative to the recipe's folder. ReadRecipe refuses unknown keys, two kinds in one
// entry, wrong types and ranges, and paths that are absolute or leave their folder or tree.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace lumimedia {

enum class MediaKind { Svg, Speech, Tone, Copy, Video, Zip };
const char* KindName(MediaKind kind);

struct ToneSpec {
  std::vector<double> Freq;
  double Seconds = 0.15;  // each note
  double Volume = 0.3;    // 0..1 of full scale
};

struct VideoSpec {
  double Seconds = 6;
  int Width = 640, Height = 360;
  std::string Background = "#FFF8EC";
  std::string Title;
  std::string Speech;  // narration; none: tones
  bool TonePerSecond = false;
};

struct MediaEntry {
  std::string Where;  // for messages: "served[2] \"Video/a.mp4\""
  std::string Out;    // relative output path
  MediaKind Kind = MediaKind::Copy;
  std::string Source;               // svg and copy: the input file (absolute)
  int Width = 0, Height = 0;        // svg; 0 = the picture's own
  std::string Text, Voice = "cmn";  // speech
  int Speed = 0;                    // speech; 0 = espeak-ng's own
  ToneSpec Tone;
  VideoSpec Video;
  std::vector<MediaEntry> Zip;
  nlohmann::json Spec;  // the entry without "out", part of its cache key
};

struct Recipe {
  std::string File;     // the recipe.json path, for messages
  std::string Package;  // the folder name
  std::vector<MediaEntry> PackageOutputs, ServedOutputs;
};

// Reads and validates `folder`/recipe.json; the error lists every problem, one a line, each
// naming the file and the entry.
engine::Result<Recipe> ReadRecipe(const std::string& folder);
// A relative path that stays inside its folder: no empty, "." or ".." parts, no leading '/', no
// backslash or control character.
bool IsContainedPath(const std::string& path);

}  // namespace lumimedia
