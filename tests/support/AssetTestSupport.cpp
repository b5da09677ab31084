/*
 * Makes the inputs of the package tests on disk and in memory, and runs engine frames until
 * asynchronous work is done. The PNG and zip makers write through a temporary file and hand back
 * its bytes, so callers can store or serve them as they like. The media maker runs ffmpeg as a
 * child process and reports what it managed to produce. Failures to create a surface or an archive
 * throw, while a program that fails shows in the returned value.
 */
#include "tests/support/AssetTestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace assettest {
namespace fs = std::filesystem;

// Process id and counter make the name unique, and clearing the folder first drops anything left
// under a reused process id.
TempDir::TempDir(const std::string& tag) {
  static int counter = 0;
  _path = (fs::temp_directory_path() /
           ("lumi-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter)))
              .string();
  fs::remove_all(_path);
  fs::create_directories(_path);
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(_path, ec);
}

// Creates the parent folders first, so WritePackageSource can take names with subfolders in them.
// An existing file is replaced.
void WriteFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A file that cannot be opened reads as "", the same as an empty one; Exists tells them apart.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

// The colour is a raw pixel of the surface's RGBA8888 format, red in the top byte: 0xFF8040FF is
// red FF, green 80, blue 40, alpha FF.
std::string PngBytes(int w, int h, uint32_t rgba) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
  if (!s) throw std::runtime_error(SDL_GetError());
  SDL_FillRect(s, nullptr, rgba);
  SDL_RWops* rw = SDL_RWFromFP(tmpfile(), SDL_TRUE);
  // The last argument 0 leaves the stream open. Its position after the save is the PNG's length,
  // which sizes the buffer before the rewind and read.
  IMG_SavePNG_RW(s, rw, 0);
  Sint64 size = SDL_RWtell(rw);
  std::string out(static_cast<size_t>(size), '\0');
  SDL_RWseek(rw, 0, RW_SEEK_SET);
  SDL_RWread(rw, out.data(), 1, out.size());
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return out;
}

std::string ZipBytes(const std::vector<std::pair<std::string, std::string>>& entries) {
  TempDir dir("zip");
  std::string path = dir / "bundle.zip";
  int error = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!z) throw std::runtime_error("zip_open");
  // libzip reads the buffers only in zip_close and, with the last argument of zip_source_buffer at
  // 0, does not free them. Each copy has its own allocation, so growth of the vector does not move
  // its bytes.
  std::vector<std::unique_ptr<std::string>> keep;
  for (const auto& [name, bytes] : entries) {
    keep.push_back(std::make_unique<std::string>(bytes));
    zip_source_t* src = zip_source_buffer(z, keep.back()->data(), keep.back()->size(), 0);
    zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8);
  }
  // The archive is written here, so the file can be read only afterwards; the temporary folder
  // goes when the function returns.
  zip_close(z);
  return ReadFile(path);
}

void WritePackageSource(const std::string& folder,
                        const std::map<std::string, std::string>& files) {
  for (const auto& [name, bytes] : files) WriteFile(folder + "/" + name, bytes);
}

// Both names are inserted as they are, so they must need no JSON escaping. ("A", "Root") gives
// {"scene": "A", "objects": [{"name": "Root"}]}.
std::string SceneJson(const std::string& sceneName, const std::string& root) {
  return R"({"scene": ")" + sceneName + R"(", "objects": [{"name": ")" + root + R"("}]})";
}

// Needs at least the program name in `argv`. The arguments are copied because the spawn call takes
// writable pointers, and the list must end in a null pointer.
int RunProgram(const std::vector<std::string>& argv) {
  std::vector<std::string> args = argv;
  std::vector<char*> raw;
  for (auto& a : args) raw.push_back(a.data());
  raw.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int rc = posix_spawnp(&pid, raw[0], &actions, nullptr, raw.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit code and also gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Each file is made on its own and its path is set only when ffmpeg exits with 0, so one missing
// encoder leaves just that field empty.
TestMedia MakeTestMedia(const std::string& folder) {
  TestMedia m;
  fs::create_directories(folder);
  std::string mp3 = folder + "/tone.mp3", gif = folder + "/anim.gif", mp4 = folder + "/clip.mp4";
  auto ff = [](std::vector<std::string> a) {
    a.insert(a.begin(), {"ffmpeg", "-loglevel", "error", "-y"});
    return RunProgram(a) == 0;
  };
  if (ff({"-f", "lavfi", "-i", "sine=frequency=440:duration=0.4", mp3})) m.Mp3 = mp3;
  if (ff({"-f", "lavfi", "-i", "testsrc=size=32x24:rate=5", "-t", "0.6", gif})) m.Gif = gif;
  if (ff({"-f", "lavfi", "-i", "testsrc=size=64x48:rate=10", "-t", "0.5", "-c:v", "mpeg4", mp4}))
    m.Mp4 = mp4;
  return m;
}

// The clock moves before each frame, so the frame sees the new time. The check after the loop
// catches a condition met by the last frame as time ran out.
bool RunUntil(engine::Engine& engine, engine::VirtualClock& clock,
              const std::function<bool()>& done, double realSeconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    clock.Advance(1.0 / 60.0);
    engine.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

}  // namespace assettest
