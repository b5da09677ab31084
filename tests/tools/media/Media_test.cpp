// lumi-media, run as the build runs it: recipes are validated before anything is made, a failing
// tool is named with the recipe and the entry, outputs come from the cache when nothing changed,
// only what changed is made again, and outputs a recipe no longer names are removed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include "tests/support/BuildPaths.h"

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>

#include <SDL_image.h>

#include "tests/support/AssetTestSupport.h"

// Runs the built lumi-media program as a child process over a small recipe tree in a temporary
// folder, and judges it by its exit status, its printed text and the files it leaves. A test
// writes a recipe, calls Media() and then looks at the served and package folders. Runs within one
// test share those folders and the cache, so a later run sees what an earlier one left, which the
// rebuild test depends on. Two tests go further and decode the outputs, a picture through
// SDL_image and a sound track through ffmpeg, to check colours and pitches.
extern char** environ;

namespace {
namespace fs = std::filesystem;

// The rebuild test swaps the colour #2F80ED by searching for that text, so it must stay in here:
// without it, find gives npos and replace throws.
const char* kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="40" height="20" fill="#2F80ED"/></svg>)";

struct ToolRun {
  // Stays -1 when the program could not be started or was ended by a signal, so it matches none of
  // the statuses the tests expect (0, 1 or 2).
  int Status = -1;
  std::string Out, Err;
};

class MediaToolTest : public ::testing::Test {
 protected:
  // Lays down only the sources that recipes name. There is no recipe yet, so a test calls Recipe()
  // before Media().
  void SetUp() override {
    fs::create_directories(_dir / "media/Pkg");
    assettest::WriteFile(_dir / "media/Pkg/pic.svg", kSvg);
    assettest::WriteFile(_dir / "media/Pkg/terms.txt", "条款");
  }
  void Recipe(const std::string& json) {
    assettest::WriteFile(_dir / "media/Pkg/recipe.json", json);
  }
  // Also the start of the expected fault text, so the tool has to print the path just as it
  // follows from the --media folder.
  std::string RecipeFile() const { return _dir / "media/Pkg/recipe.json"; }
  std::string Served(const std::string& out) const { return _dir / ("served/" + out); }
  // Packaged outputs lie under the recipe's folder name, served ones directly under served/:
  // "Native/P/pic.png" is looked for at package/Pkg/Native/P/pic.png.
  std::string Packaged(const std::string& out) const { return _dir / ("package/Pkg/" + out); }

  // Runs lumi-media over the recipes, with `extra` switches after the usual ones, and captures
  // what it prints.
  ToolRun Media(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {buildpaths::BinaryDir() + "/tools/lumi-media/lumi-media",
                                     "--media",
                                     _dir / "media",
                                     "--package-out",
                                     _dir / "package",
                                     "--served-out",
                                     _dir / "served",
                                     "--cache",
                                     _dir / "cache",
                                     "--jobs",
                                     "3"};
    // The extra switches go last: a bare "--font" then really has nothing after it, and a second
    // "--jobs" comes after the usual one.
    args.insert(args.end(), extra.begin(), extra.end());
    std::string out = _dir / "out.txt", err = _dir / "err.txt";
    posix_spawn_file_actions_t a;
    posix_spawn_file_actions_init(&a);
    // Output goes to files, not pipes, so the child can print any amount while this process only
    // waits. O_TRUNC drops the text of the run before, as one test may run the tool several times.
    posix_spawn_file_actions_addopen(&a, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&a, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    // These pointers lead into the strings of args, so args must not change or go away before the
    // spawn. The list has to end in a null pointer.
    for (auto& s : args) argv.push_back(s.data());
    argv.push_back(nullptr);
    ToolRun r;
    pid_t pid;
    // posix_spawn returns 0 on success and searches no PATH, which is why the first argument is a
    // full path.
    if (posix_spawn(&pid, argv[0], &a, nullptr, argv.data(), environ) == 0) {
      int status = 0;
      // Waiting for the exit comes before reading the two files, or their text could be
      // incomplete.
      waitpid(pid, &status, 0);
      r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&a);
    r.Out = assettest::ReadFile(out);
    r.Err = assettest::ReadFile(err);
    return r;
  }
  static bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }

  // googletest builds a new fixture object for each test, so no cache or output passes from one
  // test to another.
  assettest::TempDir _dir{"media"};
};

}  // namespace

TEST_F(MediaToolTest, RecipesAreValidatedBeforeAnythingIsMade) {
  // `where` is the text straight after "recipe.json: ". It is empty for faults of the whole
  // recipe, and a bare "served[0]" pins only the index. An entry inside a zip is named through its
  // parent, as in served[0] "b.zip".zip[0].
  struct Case {
    std::string recipe, where, message;
  } cases[] = {
      {R"({"served": [], "sounds": []})", "", "unknown key \"sounds\""},
      {R"({"served": {"out": "a.png"}})", "", "\"served\" must be a list"},
      {R"({"served": [{"out": "a.png", "svg": "pic.svg", "copy": "pic.svg"}]})",
       "served[0] \"a.png\"", "has two kinds"},
      {R"({"served": [{"out": "a.png"}]})", "served[0] \"a.png\"", "needs one of"},
      {R"({"served": [{"out": "../a.png", "svg": "pic.svg"}]})", "served[0]", "stays in its tree"},
      {R"({"package": [{"out": "/tmp/a.png", "svg": "pic.svg"}]})", "package[0]",
       "stays in its tree"},
      {R"({"served": [{"out": "a.png", "svg": "../Pkg/pic.svg"}]})", "served[0] \"a.png\"",
       "must name a file inside"},
      {R"({"served": [{"out": "a.png", "svg": "/etc/hostname"}]})", "served[0] \"a.png\"",
       "must name a file inside"},
      {R"({"served": [{"out": "a.png", "svg": "missing.svg"}]})", "served[0] \"a.png\"", "no file"},
      {R"({"served": [{"out": "a.png", "svg": "pic.svg", "colour": "red"}]})",
       "served[0] \"a.png\"", "unknown key \"colour\""},
      {R"({"served": [{"out": "a.txt", "svg": "pic.svg"}]})", "served[0] \"a.txt\"",
       "ends in .png"},
      {R"({"served": [{"out": "a.mp3", "tone": {"freq": [5]}}]})", "served[0] \"a.mp3\"",
       "from 20 to 20000 Hz"},
      {R"({"served": [{"out": "a.mp3", "tone": {"freq": [440], "loud": 1}}]})",
       "served[0] \"a.mp3\"", "unknown key \"loud\" in \"tone\""},
      {R"({"served": [{"out": "a.mp3", "speech": "你好", "speed": "fast"}]})",
       "served[0] \"a.mp3\"", "\"speed\" must be a whole number"},
      {R"({"served": [{"out": "v.mp4", "video": {"width": 321}}]})", "served[0] \"v.mp4\"",
       "must be even"},
      {R"({"served": [{"out": "v.mp4", "video": {"speech": "一", "tone_per_second": true}}]})",
       "served[0] \"v.mp4\"", "either \"speech\" or \"tone_per_second\""},
      {R"({"served": [{"out": "b.zip", "zip": [{"out": "../x.txt", "copy": "terms.txt"}]}]})",
       "served[0] \"b.zip\".zip[0]", "stays in its tree"},
      {R"({"served": [{"out": "b.txt", "zip": [{"out": "x.txt", "copy": "terms.txt"}]}]})",
       "served[0] \"b.txt\"", "ends in .zip"},
      {R"({"served": [{"out": "Pakvelt/Android/100/Pkg/Pkg.version", "copy": "terms.txt"}]})",
       "served[0] \"Pakvelt/Android/100/Pkg/Pkg.version\"", "stay out of the package tree"},
      {R"({"served": [{"out": "t.txt", "copy": "terms.txt"}, {"out": "t.txt", "copy": "terms.txt"}]})",
       "served[1] \"t.txt\"", "a second entry with that \"out\""},
  };
  // The cases share one folder, so if a refused recipe did create served/, the cases after it
  // would fail as well.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.recipe);
    Recipe(c.recipe);
    ToolRun r = Media();
    EXPECT_EQ(r.Status, 1);
    EXPECT_TRUE(Has(r.Err, RecipeFile() + ": " + c.where)) << r.Err;
    EXPECT_TRUE(Has(r.Err, c.message)) << r.Err;
    EXPECT_FALSE(fs::exists(_dir / "served")) << "nothing is made from a refused recipe";
  }
}

// A JPEG cannot keep the clear parts of a drawing (a card's rounded corners): they come out in
// the page's paper colour, the colour under the picture on screen, never black.
TEST_F(MediaToolTest, AJpegFillsTheClearPartsOfTheDrawingWithThePaperColour) {
  // The rectangle covers x 10 to 70 and y 10 to 30, which leaves a clear margin of 10 on each
  // side. The recipe gives no size, so the spots below count on the picture keeping the drawing's
  // 80 x 40.
  assettest::WriteFile(_dir / "media/Pkg/card.svg",
                       R"(<svg xmlns="http://www.w3.org/2000/svg" width="80" height="40">)"
                       R"(<rect x="10" y="10" width="60" height="20" fill="#EB5757"/></svg>)");
  Recipe(R"({"served": [{"out": "Cover/card.jpg", "svg": "card.svg"}]})");
  ToolRun r = Media();
  ASSERT_EQ(r.Status, 0) << r.Err;
  SDL_Surface* loaded = IMG_Load(Served("Cover/card.jpg").c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // The decoder may choose another pixel layout; RGBA32 puts the bytes in the order R, G, B, A on
  // any machine, as `pixel` reads them.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(s, nullptr);
  auto pixel = [&](int x, int y) {
    // Rows are `pitch` bytes apart, which may be more than width * 4.
    auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  // The spots keep well away from the rectangle's edges, where JPEG compression mixes neighbouring
  // colours.
  struct Spot {
    int x, y;
    std::array<int, 3> rgb;
  } spots[] = {
      {1, 1, {0xFF, 0xF8, 0xEC}},    // clear corner
      {78, 38, {0xFF, 0xF8, 0xEC}},  // clear corner
      {40, 20, {0xEB, 0x57, 0x57}},  // the drawing itself
  };
  for (const auto& spot : spots) {
    SCOPED_TRACE(std::to_string(spot.x) + "," + std::to_string(spot.y));
    auto got = pixel(spot.x, spot.y);
    // JPEG is lossy, so each channel may be off by 12. A black corner would still fail by far: 0
    // against 0xEC, which is 236.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], spot.rgb[c], 12) << "channel " << c;
  }
  SDL_FreeSurface(s);
}

TEST_F(MediaToolTest, AFailingToolIsNamedWithTheRecipeAndTheEntry) {
  // The file exists and its entry is well formed, so validation passes and the fault shows only
  // when rsvg-convert reads it.
  assettest::WriteFile(_dir / "media/Pkg/broken.svg", "<svg this is not");
  Recipe(R"({"served": [{"out": "ok.txt", "copy": "terms.txt"},
                        {"out": "Picture/broken.png", "svg": "broken.svg"}]})");
  ToolRun r = Media();
  EXPECT_EQ(r.Status, 1);
  EXPECT_TRUE(Has(r.Err, RecipeFile() + ": served[1] \"Picture/broken.png\": rsvg-convert failed"))
      << r.Err;
  EXPECT_FALSE(fs::exists(Served("Picture/broken.png")));
  EXPECT_EQ(assettest::ReadFile(Served("ok.txt")), "条款") << "the other outputs are made";
}

TEST_F(MediaToolTest, ARebuildMakesOnlyWhatChangedAndDropsWhatIsGone) {
  // pic.svg feeds two of the four outputs, one packaged and one served, hence the "2 made, 2 from
  // the cache" after it changes.
  Recipe(R"({"package": [{"out": "Native/P/pic.png", "svg": "pic.svg", "height": 40}],
             "served": [{"out": "Picture/pic.png", "svg": "pic.svg"},
                        {"out": "Audio/ding.wav", "tone": {"freq": [523, 659], "seconds": 0.1}},
                        {"out": "TextData/terms.txt", "copy": "terms.txt"}]})");
  ToolRun first = Media();
  ASSERT_EQ(first.Status, 0) << first.Err;
  EXPECT_TRUE(Has(first.Out, "4 outputs of 1 recipe(s), 4 made, 0 from the cache")) << first.Out;
  // Two notes of 0.1 s at 44100 Hz, 16-bit mono, after the 44-byte header.
  EXPECT_EQ(fs::file_size(Served("Audio/ding.wav")), 44u + 2 * 4410 * 2);
  EXPECT_TRUE(fs::exists(Packaged("Native/P/pic.png")));

  ToolRun again = Media();
  ASSERT_EQ(again.Status, 0) << again.Err;
  EXPECT_TRUE(Has(again.Out, "0 made, 4 from the cache")) << again.Out;

  // A changed source makes its two pictures again and nothing else.
  std::string orange = kSvg;
  orange.replace(orange.find("#2F80ED"), 7, "#FF8040");
  assettest::WriteFile(_dir / "media/Pkg/pic.svg", orange);
  ToolRun changed = Media();
  ASSERT_EQ(changed.Status, 0) << changed.Err;
  EXPECT_TRUE(Has(changed.Out, "2 made, 2 from the cache")) << changed.Out;

  // An entry taken out of the recipe takes its output with it.
  Recipe(R"({"served": [{"out": "TextData/terms.txt", "copy": "terms.txt"}]})");
  ToolRun fewer = Media();
  ASSERT_EQ(fewer.Status, 0) << fewer.Err;
  EXPECT_FALSE(fs::exists(Served("Picture/pic.png")));
  // The new recipe has no "package" list at all, and the old packaged output must still go.
  EXPECT_FALSE(fs::exists(Packaged("Native/P/pic.png")));
  EXPECT_TRUE(fs::exists(Served("TextData/terms.txt")));
}

namespace {
// The energy of `freq` in samples [from, to) of a 44100 Hz signal (Goertzel).
double Energy(const std::vector<int16_t>& s, size_t from, size_t to, double freq) {
  // a and b hold the last two outputs of a resonator tuned to `freq`; at 440 Hz, w is about 0.0627
  // and c about 1.996. The result is not scaled by length, so compare only energies taken over
  // equally long ranges.
  double w = 2 * 3.14159265358979 * freq / 44100, c = 2 * std::cos(w), a = 0, b = 0;
  for (size_t i = from; i < to && i < s.size(); ++i) {
    double n = s[i] / 32768.0 + c * a - b;
    b = a;
    a = n;
  }
  return a * a + b * b - c * a * b;
}
}  // namespace

TEST_F(MediaToolTest, AVideoWithATonePerSecondChangesPitchEverySecond) {
  Recipe(R"({"served": [{"out": "Video/sync.mp4",
                         "video": {"seconds": 4, "width": 64, "height": 36, "tone_per_second": true}}]})");
  ToolRun r = Media();
  ASSERT_EQ(r.Status, 0) << r.Err;
  std::string wav = _dir / "sound.wav";
  // Decodes the track to bare 16-bit little-endian mono samples. Despite its name the file has no
  // header, so its first byte belongs to the first sample.
  ASSERT_EQ(assettest::RunProgram({"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-i",
                                   Served("Video/sync.mp4"), "-vn", "-ac", "1", "-ar", "44100",
                                   "-f", "s16le", wav}),
            0);
  std::string bytes = assettest::ReadFile(wav);
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  // Allows about 46 ms to be missing at the end. The last window below stops at sample 165375,
  // well inside the 174352 required here.
  ASSERT_GE(samples.size(), 4u * 44100 - 2048) << "the sound lasts as long as the video";
  // In the middle of every second the pitch of that second is the strongest of the eight.
  for (int second = 0; second < 4; ++second) {
    SCOPED_TRACE(second);
    // Takes the middle half of the second, away from the pitch changes: second 1 covers samples
    // 55125 to 77175.
    size_t from = second * 44100 + 11025, to = from + 22050;
    // Silence leaves this at -1, as no energy is then above 0, and the check fails.
    int strongest = -1;
    double best = 0;
    for (int k = 0; k < 8; ++k) {
      // Eight equal steps within one octave from 440 Hz: k = 1 is about 480 Hz. Half a second of
      // sound separates pitches this far apart clearly.
      double e = Energy(samples, from, to, 440.0 * std::pow(2.0, k / 8.0));
      if (e > best) best = e, strongest = k;
    }
    EXPECT_EQ(strongest, second % 8);
  }
}

TEST_F(MediaToolTest, AFaultySwitchIsNamedAndNothingIsMade) {
  // The recipe itself is sound, so the switch is the only reason for a missing picture.
  Recipe(R"({"served": [{"out": "a.png", "svg": "pic.svg", "width": 40, "height": 20}]})");
  struct Case {
    std::vector<std::string> extra;
    std::string message;
  } cases[] = {
      {{"--jobs", "0"}, "lumi-media: --jobs takes 1 to 64"},
      {{"--jobs", "65"}, "lumi-media: --jobs takes 1 to 64"},
      {{"--colour", "red"}, "lumi-media: unknown argument --colour"},
      {{"--font"}, "lumi-media: --font needs a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ToolRun r = Media(c.extra);
    // A faulty command line ends with 2, a faulty recipe or a failing tool with 1.
    EXPECT_EQ(r.Status, 2);
    EXPECT_TRUE(Has(r.Err, c.message)) << r.Err;
    EXPECT_TRUE(Has(r.Err, "Usage: lumi-media")) << "the help follows the fault";
    EXPECT_FALSE(fs::exists(Served("a.png")));
  }
  // The same line with the switches right makes the picture.
  ToolRun ok = Media({"--jobs", "2", "--quiet"});
  EXPECT_EQ(ok.Status, 0) << ok.Err;
  EXPECT_TRUE(fs::exists(Served("a.png")));
}
