/*
 * Opens the FFmpeg libraries with dlopen and fills a table of function pointers from them. Load
 * does this once per process; callers use Api() after it gave true and Error() after it gave
 * false. The libraries stay open, because the pointers in the table lead into them.
 */
#include "engine/media/FfmpegLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace engine {
namespace {

// Two steps, so that the argument is expanded before it is quoted: a major version of 58 gives
// "58" and not the macro's name.
#define LUMI_STRINGIFY2(x) #x
#define LUMI_STRINGIFY(x) LUMI_STRINGIFY2(x)

// The sonames of the FFmpeg the engine was compiled against.
struct Library {
  const char* key;
  const char* soname;
  void* handle = nullptr;
};
Library g_libraries[] = {
    {"avutil", "libavutil.so." LUMI_STRINGIFY(LIBAVUTIL_VERSION_MAJOR)},
    {"swresample", "libswresample.so." LUMI_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR)},
    {"swscale", "libswscale.so." LUMI_STRINGIFY(LIBSWSCALE_VERSION_MAJOR)},
    {"avcodec", "libavcodec.so." LUMI_STRINGIFY(LIBAVCODEC_VERSION_MAJOR)},
    {"avformat", "libavformat.so." LUMI_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR)},
};

FfmpegApi g_api;
std::string g_error;
bool g_loaded = false;

void* HandleOf(const char* key) {
  for (const Library& l : g_libraries)
    if (std::string(l.key) == key) return l.handle;
  return nullptr;
}

bool Open() {
  for (Library& l : g_libraries) {
    // RTLD_NOW makes unresolved functions fail here instead of at a first call during playback;
    // RTLD_LOCAL keeps the library's symbols out of the global scope, so they are looked up by
    // handle.
    l.handle = dlopen(l.soname, RTLD_NOW | RTLD_LOCAL);
    if (!l.handle) {
      const char* why = dlerror();
      g_error = std::string("cannot open ") + l.soname + (why ? std::string(": ") + why : "");
      return false;
    }
  }
// Runs for each entry of the function list and ends Open at the first one not found. decltype only
// reads the header's declaration, so this creates no link-time need for the library.
#define LUMI_FFMPEG_RESOLVE(lib, name)                                                  \
  g_api.name = reinterpret_cast<decltype(&::name)>(dlsym(HandleOf(#lib), #name));       \
  if (!g_api.name) {                                                                    \
    g_error = std::string("lib" #lib " has no ") + #name;                               \
    return false;                                                                       \
  }
  LUMI_FFMPEG_FUNCTIONS(LUMI_FFMPEG_RESOLVE)
#undef LUMI_FFMPEG_RESOLVE
  // Damaged streams make FFmpeg talk a lot; what matters reaches the decoder's error instead.
  g_api.av_log_set_level(AV_LOG_FATAL);
  return true;
}

}  // namespace

bool FfmpegLibrary::Load() {
  static std::once_flag once;
  // Other threads wait here until the first call has finished. A failure is final as well, since
  // Open returns normally and call_once does not run it again.
  std::call_once(once, [] { g_loaded = Open(); });
  return g_loaded;
}

const std::string& FfmpegLibrary::Error() {
  return g_error;
}

const FfmpegApi& FfmpegLibrary::Api() {
  return g_api;
}

}  // namespace engine
