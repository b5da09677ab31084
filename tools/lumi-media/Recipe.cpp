/*
 * Reads a folder's recipe.json into two lists of media entries and checks them before anything is
 * generated. ReadRecipe parses the text, Section walks one list, and Entry checks one object,
 * calling itself for the entries of a zip. Problems are collected in the Reader instead of ending
 * the run, so one attempt reports as many as it can. A single problem makes ReadRecipe fail as a
 * whole, so the generator is not handed a partly valid recipe.
 */
#include "Recipe.h"

#include <filesystem>
#include <set>

#include "engine/core/FileText.h"
#include "engine/core/PathParts.h"

namespace lumimedia {
namespace fs = std::filesystem;
using Json = nlohmann::json;

// The names equal the kind keys in a recipe and are part of the cache key in MediaCache::Key, so
// changing one makes the cached files of that kind go unused.
const char* KindName(MediaKind kind) {
  switch (kind) {
    case MediaKind::Svg:
      return "svg";
    case MediaKind::Speech:
      return "speech";
    case MediaKind::Tone:
      return "tone";
    case MediaKind::Copy:
      return "copy";
    case MediaKind::Video:
      return "video";
    case MediaKind::Zip:
      return "zip";
  }
  return "?";
}

// The length limit counts bytes, not characters. Reading them as unsigned matters: the bytes of
// UTF-8 names lie above 0x7F and would count as negative, and so as control characters, where char
// is signed.
bool IsContainedPath(const std::string& path) {
  if (path.empty() || path.size() > 240 || path.front() == '/') return false;
  for (unsigned char c : path)
    if (c < 0x20 || c == 0x7F || c == '\\') return false;
  return engine::PartsAreNames(path);
}

namespace {

// The closing slash limits the prefix test in Section to the folder itself: "PakveltX/a.png" is
// not caught by it.
constexpr const char* kPackageTreeFolder = "Pakvelt/";

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Accepts six or eight hexadecimal digits after the "#"; the video generator uses the first six.
bool IsColour(const std::string& c) {
  if ((c.size() != 7 && c.size() != 9) || c[0] != '#') return false;
  for (size_t i = 1; i < c.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(c[i]))) return false;
  return true;
}

// Holds the error list shared by all checks of one recipe. The value readers return true for a
// missing key and then leave the output as it was, so the defaults of MediaEntry stay in force.
struct Reader {
  std::string file, folder;
  std::vector<std::string> errors;

  void Fail(const std::string& where, const std::string& message) {
    errors.push_back(file + ": " + where + ": " + message);
  }

  bool Number(const Json& j, const char* key, double lo, double hi, double& out,
              const std::string& where, const std::string& owner) {
    if (!j.contains(key)) return true;
    // The type is tested first because get would throw on a value that is no number. Both limits
    // are allowed values.
    if (!j[key].is_number() || j[key].get<double>() < lo || j[key].get<double>() > hi) {
      Fail(where, owner + "\"" + key + "\" must be a number from " + Trim(lo) + " to " + Trim(hi));
      return false;
    }
    out = j[key].get<double>();
    return true;
  }
  bool Integer(const Json& j, const char* key, int lo, int hi, int& out, const std::string& where,
               const std::string& owner) {
    if (!j.contains(key)) return true;
    // A value written as 2.0 is refused, since the parser stores it as a floating-point number.
    // The range is compared as long long, so a huge value is rejected before the narrowing to int.
    if (!j[key].is_number_integer() || j[key].get<long long>() < lo ||
        j[key].get<long long>() > hi) {
      Fail(where, owner + "\"" + key + "\" must be a whole number from " + std::to_string(lo) +
                      " to " + std::to_string(hi));
      return false;
    }
    out = j[key].get<int>();
    return true;
  }
  bool Text(const Json& j, const char* key, std::string& out, const std::string& where,
            const std::string& owner) {
    if (!j.contains(key)) return true;
    // An empty text is an error, not a way to ask for the default; for that the key is left out.
    if (!j[key].is_string() || j[key].get<std::string>().empty()) {
      Fail(where, owner + "\"" + key + "\" must be a text");
      return false;
    }
    out = j[key].get<std::string>();
    return true;
  }
  // Shortens a limit for messages: 0.02 prints as "0.020000" and becomes "0.02", and 10 goes from
  // "10.000000" to "10". Stopping at the point keeps the zeros of the whole part.
  static std::string Trim(double v) {
    std::string s = std::to_string(v);
    while (s.find('.') != std::string::npos && (s.back() == '0' || s.back() == '.')) {
      bool dot = s.back() == '.';
      s.pop_back();
      if (dot) break;
    }
    return s;
  }
  // Reports each unknown key, because a misspelt optional setting would otherwise just leave its
  // default in use.
  bool KnownKeys(const Json& j, std::initializer_list<const char*> keys, const std::string& where,
                 const std::string& owner) {
    bool ok = true;
    for (auto& [k, v] : j.items()) {
      bool known = false;
      for (const char* key : keys) known = known || k == key;
      if (!known) {
        Fail(where, "unknown key \"" + k + "\"" + (owner.empty() ? "" : " in " + owner));
        ok = false;
      }
    }
    return ok;
  }
  // An input file named by the entry: inside the recipe folder and present.
  bool Input(const Json& j, const char* key, std::string& out, const std::string& where) {
    // The key must be present, as indexing a const object with a missing key is undefined. Entry
    // calls this only for the kind key it has already found.
    if (!j[key].is_string() || !IsContainedPath(j[key].get<std::string>())) {
      Fail(where, std::string("\"") + key + "\" must name a file inside " + folder +
                      " (no absolute path, no \"..\")");
      return false;
    }
    out = (fs::path(folder) / j[key].get<std::string>()).string();
    std::error_code ec;
    if (!fs::is_regular_file(out, ec)) {
      Fail(where, "no file " + out);
      return false;
    }
    return true;
  }

  // Returns true only when the entry and everything inside it added no error. The place grows with
  // the nesting, as in: package[2] "a.zip".zip[0] "b.png".
  bool Entry(const Json& j, const std::string& whereIn, MediaEntry& e) {
    std::string where = whereIn;
    if (!j.is_object()) {
      Fail(where, "an entry is an object with \"out\" and one kind");
      return false;
    }
    if (!j.contains("out") || !j["out"].is_string() ||
        !IsContainedPath(j["out"].get<std::string>())) {
      Fail(where,
           "\"out\" must be a relative path that stays in its tree (no absolute path, no "
           "\"..\")");
      return false;
    }
    e.Out = j["out"].get<std::string>();
    where += " \"" + e.Out + "\"";
    // MediaCache::Produce compares this text with the start of an error message, so that a failure
    // inside a zip does not name its place twice.
    e.Where = where;
    static const std::pair<const char*, MediaKind> kinds[] = {
        {"svg", MediaKind::Svg},   {"speech", MediaKind::Speech}, {"tone", MediaKind::Tone},
        {"copy", MediaKind::Copy}, {"video", MediaKind::Video},   {"zip", MediaKind::Zip}};
    std::vector<std::string> found;
    for (auto& [name, kind] : kinds)
      if (j.contains(name)) {
        // The search goes on after a match, so that an entry with two kinds is refused instead of
        // taking one of them silently.
        found.push_back(name);
        e.Kind = kind;
      }
    if (found.size() != 1) {
      Fail(where, found.empty() ? "needs one of svg, speech, tone, copy, video, zip"
                                : "has two kinds (" + found[0] + ", " + found[1] +
                                      "); an entry makes one output");
      return false;
    }
    e.Spec = j;
    // The cache key is built from Spec, so an entry that merely changes its output name, with the
    // same extension, still finds its cached file.
    e.Spec.erase("out");
    // Later checks run on after a failure to collect more messages; comparing the count at the end
    // tells whether this entry added one.
    size_t before = errors.size();
    // Reports a wrong ending without stopping the entry. The comparison is case-sensitive, so
    // ".PNG" does not pass for ".png".
    auto needs = [&](const char* ext1, const char* ext2 = nullptr) {
      if (EndsWith(e.Out, ext1) || (ext2 && EndsWith(e.Out, ext2))) return;
      Fail(where, std::string("a ") + KindName(e.Kind) + " output ends in " + ext1 +
                      (ext2 ? std::string(" or ") + ext2 : ""));
    };
    switch (e.Kind) {
      case MediaKind::Svg:
        KnownKeys(j, {"out", "svg", "width", "height"}, where, "");
        needs(".png", ".jpg");
        Input(j, "svg", e.Source, where);
        Integer(j, "width", 1, 8192, e.Width, where, "");
        Integer(j, "height", 1, 8192, e.Height, where, "");
        break;
      case MediaKind::Copy:
        KnownKeys(j, {"out", "copy"}, where, "");
        Input(j, "copy", e.Source, where);
        break;
      case MediaKind::Speech:
        KnownKeys(j, {"out", "speech", "voice", "speed"}, where, "");
        needs(".mp3", ".wav");
        Text(j, "speech", e.Text, where, "");
        Text(j, "voice", e.Voice, where, "");
        // The voice becomes an argument of espeak-ng, where a leading dash could read as a switch.
        // IsContainedPath comes first and refuses an empty voice, so there is a first character to
        // look at.
        if (!IsContainedPath(e.Voice) || e.Voice[0] == '-') Fail(where, "bad \"voice\"");
        Integer(j, "speed", 80, 450, e.Speed, where, "");
        break;
      case MediaKind::Tone: {
        needs(".mp3", ".wav");
        KnownKeys(j, {"out", "tone"}, where, "");
        const Json& t = j["tone"];
        if (!t.is_object()) {
          Fail(where, "\"tone\" is {\"freq\": [Hz, ...], \"seconds\", \"volume\"}");
          break;
        }
        KnownKeys(t, {"freq", "seconds", "volume"}, where, "\"tone\"");
        if (!t.contains("freq") || !t["freq"].is_array() || t["freq"].empty() ||
            t["freq"].size() > 64) {
          Fail(where, "\"tone\" needs \"freq\": a list of 1 to 64 frequencies");
        } else {
          for (auto& f : t["freq"]) {
            if (!f.is_number() || f.get<double>() < 20 || f.get<double>() > 20000) {
              Fail(where, "each tone frequency is a number from 20 to 20000 Hz");
              // One message is enough for a list of bad frequencies, so the first one ends the
              // loop.
              break;
            }
            e.Tone.Freq.push_back(f.get<double>());
          }
        }
        // The limits bound the memory for samples: 64 notes of 10 s make 640 s, or 28224000
        // samples at 44100 Hz.
        Number(t, "seconds", 0.02, 10, e.Tone.Seconds, where, "tone ");
        Number(t, "volume", 0, 1, e.Tone.Volume, where, "tone ");
        break;
      }
      case MediaKind::Video: {
        needs(".mp4");
        KnownKeys(j, {"out", "video"}, where, "");
        const Json& v = j["video"];
        if (!v.is_object()) {
          Fail(where, "\"video\" is an object of its settings");
          break;
        }
        KnownKeys(
            v, {"seconds", "width", "height", "background", "title", "speech", "tone_per_second"},
            where, "\"video\"");
        Number(v, "seconds", 0.5, 600, e.Video.Seconds, where, "video ");
        Integer(v, "width", 16, 3840, e.Video.Width, where, "video ");
        Integer(v, "height", 16, 2160, e.Video.Height, where, "video ");
        // Tests the values now in force, so a size the recipe leaves out is checked with its
        // default.
        if (e.Video.Width % 2 || e.Video.Height % 2)
          Fail(where, "video width and height must be even (H.264 4:2:0)");
        Text(v, "background", e.Video.Background, where, "video ");
        if (!IsColour(e.Video.Background))
          Fail(where, "video \"background\" must be a colour \"#RRGGBB\"");
        Text(v, "title", e.Video.Title, where, "video ");
        Text(v, "speech", e.Video.Speech, where, "video ");
        if (v.contains("tone_per_second")) {
          if (!v["tone_per_second"].is_boolean())
            Fail(where, "video \"tone_per_second\" must be true or false");
          else
            e.Video.TonePerSecond = v["tone_per_second"].get<bool>();
        }
        // Runs after both settings have been read. The generator plays the narration when there is
        // one, so the tones would be lost without a word.
        if (e.Video.TonePerSecond && !e.Video.Speech.empty())
          Fail(where, "a video has either \"speech\" or \"tone_per_second\" as its sound");
        break;
      }
      case MediaKind::Zip: {
        // A content bundle is addressed by its bare name, so a zip may also go without extension.
        if (!fs::path(e.Out).extension().empty()) needs(".zip");
        KnownKeys(j, {"out", "zip"}, where, "");
        if (!j["zip"].is_array() || j["zip"].empty()) {
          Fail(where, "\"zip\" is a list of entries");
          break;
        }
        // The set belongs to this zip, so the same name may occur in another zip or in an outer
        // list.
        std::set<std::string> names;
        for (size_t i = 0; i < j["zip"].size(); ++i) {
          MediaEntry inner;
          // A failed inner entry has already reported its errors, so the loop goes on to the next
          // one. An inner entry may itself be a zip.
          if (!Entry(j["zip"][i], where + ".zip[" + std::to_string(i) + "]", inner)) continue;
          if (!names.insert(inner.Out).second)
            Fail(inner.Where, "a second entry of the zip with that name");
          e.Zip.push_back(std::move(inner));
        }
        break;
      }
    }
    return errors.size() == before;
  }

  // A missing list is allowed and leaves the output empty.
  void Section(const Json& j, const char* name, std::vector<MediaEntry>& out) {
    if (!j.contains(name)) return;
    if (!j[name].is_array()) {
      errors.push_back(file + ": \"" + name + "\" must be a list of entries");
      return;
    }
    // Names are compared within one list, so a package output and a served output may share a
    // name.
    std::set<std::string> outs;
    for (size_t i = 0; i < j[name].size(); ++i) {
      MediaEntry e;
      if (!Entry(j[name][i], std::string(name) + "[" + std::to_string(i) + "]", e)) continue;
      // The duplicate is still added to the list below, but the recorded error makes ReadRecipe
      // refuse the recipe.
      if (!outs.insert(e.Out).second) Fail(e.Where, "a second entry with that \"out\"");
      // The packed packages own that folder of the served tree; a served file there would
      // overwrite a package's version, manifest or files.
      if (std::string(name) == "served" && e.Out.rfind(kPackageTreeFolder, 0) == 0)
        Fail(e.Where, std::string("served outputs stay out of the package tree ") +
                          kPackageTreeFolder + " (make it a \"package\" output)");
      out.push_back(std::move(e));
    }
  }
};

}  // namespace

engine::Result<Recipe> ReadRecipe(const std::string& folder) {
  using R = engine::Result<Recipe>;
  Recipe recipe;
  recipe.File = (fs::path(folder) / "recipe.json").string();
  // The package is named after the last part of the path: "media/unit1" gives "unit1". A path that
  // ends in a slash has an empty last part.
  recipe.Package = fs::path(folder).filename().string();
  auto text = engine::ReadFileText(recipe.File);
  if (!text) return R::Fail(recipe.File + ": " + text.ErrorText());
  // With exceptions switched off, malformed text gives a discarded value, which the next test
  // turns into an ordinary failure.
  Json j = Json::parse(text.Value(), nullptr, false);
  if (j.is_discarded() || !j.is_object())
    return R::Fail(recipe.File + ": not a JSON object {\"package\": [...], \"served\": [...]}");
  Reader r{recipe.File, folder, {}};
  for (auto& [k, v] : j.items())
    if (k != "package" && k != "served")
      r.errors.push_back(recipe.File + ": unknown key \"" + k +
                         "\" (a recipe holds \"package\" "
                         "and \"served\")");
  r.Section(j, "package", recipe.PackageOutputs);
  r.Section(j, "served", recipe.ServedOutputs);
  if (!r.errors.empty()) {
    std::string all;
    // One message per line, with no line break before the first or after the last.
    for (auto& e : r.errors) all += (all.empty() ? "" : "\n") + e;
    return R::Fail(all);
  }
  return recipe;
}

}  // namespace lumimedia
