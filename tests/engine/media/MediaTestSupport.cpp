/*
 * Gives the media tests sample files and an engine that they drive by hand. The samples are made
 * by ffmpeg, kept in the build folder and shared between test processes; a lock file and a stamp
 * file decide who makes them and whether they are complete. Within a process the set is prepared
 * on the first request and the outcome, good or bad, is kept. The engine runs on a virtual clock
 * that moves only when a test steps it, so positions and delays can be checked exactly.
 */
#include "tests/engine/media/MediaTestSupport.h"
#include "tests/support/BuildPaths.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace mediatest {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "lumi-media-XXXXXX").string();
  // mkdtemp replaces the X's in place and needs a terminating zero, hence the writable copy. If it
  // fails, the path stays empty and the destructor removes nothing.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data())) _path = buf.data();
}

TempDir::~TempDir() {
  std::error_code ec;
  // The overload with an error code does not throw when a file can't be removed, which matters in
  // a destructor.
  if (!_path.empty()) std::filesystem::remove_all(_path, ec);
}

// Runs a program found through PATH and waits for it. The result is its exit code, or -1 if it
// could not be started, could not be waited for or was ended by a signal.
int RunProgram(const std::vector<std::string>& argv, const std::string& logFile) {
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  const std::string out = logFile.empty() ? "/dev/null" : logFile;
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  // File actions run in the order they were added, so stderr is copied from stdout after that was
  // opened and both end up in the same log.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HasProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string p = path;
  size_t start = 0;
  // Walks the entries between colons: for "/usr/bin:/bin" it tries 0..8, then 9..13, and start
  // becomes 14, past the size of 13, which ends the loop. Empty entries are skipped.
  while (start <= p.size()) {
    size_t end = p.find(':', start);
    if (end == std::string::npos) end = p.size();
    std::string dir = p.substr(start, end - start);
    if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// A file that can't be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

namespace {

// Bump when the recipes below change, so that an older set in the build folder is not reused.
constexpr const char* RECIPE_VERSION = "media-v1";

// State of the sample set for this process. When the fallback folder is in use, temp owns it, so
// the files last as long as this object.
struct Generated {
  std::string dir;
  std::unique_ptr<TempDir> temp;
  MediaFiles files;
  bool ok = false;
  std::string whyNot;
  std::string File(const std::string& name) const { return dir + "/" + name; }
};

// The output path has to be the last argument, since the error message names it. The -y flag lets
// a file left by an unfinished run be overwritten instead of failing.
bool Ffmpeg(Generated& g, std::vector<std::string> args) {
  std::vector<std::string> argv = {"ffmpeg", "-hide_banner", "-nostdin",
                                   "-y",     "-loglevel",    "error"};
  argv.insert(argv.end(), args.begin(), args.end());
  const std::string log = g.File("ffmpeg.log");
  if (RunProgram(argv, log) == 0) return true;
  auto bytes = ReadBytes(log);
  g.whyNot = "ffmpeg failed for " + args.back() + ": " + std::string(bytes.begin(), bytes.end());
  return false;
}

bool GenerateAll(Generated& g) {
  const MediaFiles& f = g.files;
  // Stops at the first command that fails. The two PNGs are cut from the video, so they have to
  // come after it.
  return Ffmpeg(g, {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=1", "-ac",
                    "1", "-c:a", "pcm_s16le", f.SineWav}) &&
         Ffmpeg(g, {"-f", "lavfi", "-i", "sine=frequency=660:sample_rate=22050:duration=0.5", "-ac",
                    "2", "-c:a", "pcm_s16le", f.HalfSecondWav}) &&
         Ffmpeg(g, {"-f", "lavfi", "-i", "sine=frequency=330:sample_rate=44100:duration=1.5",
                    "-c:a", "libvorbis", f.Ogg}) &&
         Ffmpeg(g, {"-f", "lavfi", "-i", "sine=frequency=550:sample_rate=44100:duration=2", "-c:a",
                    "libmp3lame", "-b:a", "64k", f.Mp3}) &&
         Ffmpeg(g, {"-f", "lavfi", "-i", "testsrc=duration=2:size=160x120:rate=25", "-c:v", "mpeg4",
                    "-q:v", "3", "-pix_fmt", "yuv420p", f.Video}) &&
         Ffmpeg(g, {"-i", f.Video, "-frames:v", "1", f.VideoFirstPng}) &&
         Ffmpeg(g, {"-i", f.Video, "-ss", "1", "-frames:v", "1", f.VideoAtOnePng}) &&
         Ffmpeg(g, {"-f", "lavfi", "-i", "testsrc=size=32x24:rate=10", "-frames:v", "3", f.Gif});
}

// Made once into the build folder (every test runs as its own process, so a per-process set would
// be made dozens of times); a lock keeps parallel test processes from making it twice.
Generated& Make() {
  static Generated g;
  static bool done = false;
  if (done) return g;
  // Set before the work begins, so a failure is remembered and not tried again in this process.
  done = true;
  if (!HasProgram("ffmpeg")) {
    g.whyNot = "ffmpeg is not installed (./lumi.sh deps installs it)";
    return g;
  }
  g.dir = buildpaths::BinaryDir() + "/test-media";
  std::error_code ec;
  std::filesystem::create_directories(g.dir, ec);
  // If the shared folder can't be made, the set goes into a temporary folder and is made anew by
  // each process.
  if (g.dir.empty() || !std::filesystem::is_directory(g.dir)) {
    g.temp = std::make_unique<TempDir>();
    g.dir = g.temp->Path();
  }
  MediaFiles& f = g.files;
  f.SineWav = g.File("sine1s.wav");
  f.HalfSecondWav = g.File("half22k.wav");
  f.Ogg = g.File("tone1_5.ogg");
  f.Mp3 = g.File("tone2.mp3");
  f.Video = g.File("pattern2s.mp4");
  f.VideoFirstPng = g.File("pattern_first.png");
  f.VideoAtOnePng = g.File("pattern_1s.png");
  f.Gif = g.File("pattern3.gif");

  const std::string stamp = g.File(RECIPE_VERSION);
  int lock = open(g.File(".lock").c_str(), O_RDWR | O_CREAT, 0644);
  if (lock >= 0) flock(lock, LOCK_EX);
  // The stamp is looked for while the lock is held: a process that waited for another one finds
  // the stamp and skips the work.
  if (access(stamp.c_str(), F_OK) == 0) {
    g.ok = true;
  } else if (GenerateAll(g)) {
    // Written last, so a run that broke off leaves no stamp and the next one makes the whole set
    // again.
    WriteBytes(stamp, {});
    g.ok = true;
  }
  if (lock >= 0) close(lock);  // releases the lock
  return g;
}

}  // namespace

// Gives null when the samples could not be made; whyNot is written only then. The pointer leads
// into static storage, so the caller must not free it.
const MediaFiles* Media(std::string* whyNot) {
  Generated& g = Make();
  if (!g.ok && whyNot) *whyNot = g.whyNot;
  return g.ok ? &g.files : nullptr;
}

EngineRig::EngineRig() {
  auto clock = std::make_unique<engine::VirtualClock>();
  // The plain pointer is taken before ownership moves to the engine. It is valid only while the
  // engine lives.
  _clock = clock.get();
  _engine = std::make_unique<engine::Engine>(std::move(clock));
}

EngineRig::~EngineRig() = default;

engine::GameObject* EngineRig::NewObject(const std::string& name) {
  return _engine->CreateObject(name);
}

void EngineRig::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    // The clock moves first, so the frame that follows sees 1/60 s pass; 60 steps are one second
    // of engine time.
    _clock->Advance(1.0 / 60.0);
    _engine->Frame();
  }
}

// For conditions that depend on work in real time, such as other threads. The condition is checked
// before the first step, so no frame runs if it already holds. The timeout is in wall time, while
// each round moves the engine by 1/60 s after a sleep of about 2 ms, so engine time can run ahead
// of real time.
bool EngineRig::StepUntil(const std::function<bool()>& done,
                          std::chrono::milliseconds realTimeout) {
  const auto deadline = std::chrono::steady_clock::now() + realTimeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Step();
  }
  return true;
}

}  // namespace mediatest
