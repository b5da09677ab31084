/*
 * Serves files from the content tree, or from the fallback tree under its own mount. ServeFrom
 * picks which path to try, ResolveContentPath turns it into a real file inside the root, and
 * ServeFile streams that file. A refused path ends in 403 and a missing one in 404.
 */
#include "ContentRoutes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "Reply.h"

namespace devserver {

namespace fs = std::filesystem;

namespace {

constexpr const char* kContentFolder = "/QelShuXue";
constexpr const char* kFallbackMount = "/fallback";
constexpr size_t kChunk = 64 * 1024;

// The extension is compared exactly, case included, and anything not listed is sent as a plain
// byte stream.
std::string MimeType(const fs::path& file) {
  static const std::pair<const char*, const char*> kTypes[] = {
      {".json", "application/json"},
      {".txt", "text/plain; charset=utf-8"},
      {".html", "text/html; charset=utf-8"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".mp3", "audio/mpeg"},
      {".wav", "audio/wav"},
      {".mp4", "video/mp4"},
      {".zip", "application/zip"}};
  std::string ext = file.extension().string();
  for (auto& [e, type] : kTypes)
    if (ext == e) return type;
  return "application/octet-stream";
}

// Compares whole path components, so /srv/tree2 does not count as inside /srv/tree, as a text
// prefix test would claim. Both paths must already be resolved.
bool IsInside(const fs::path& root, const fs::path& target) {
  auto r = root.begin(), t = target.begin();
  for (; r != root.end(); ++r, ++t)
    if (t == target.end() || *r != *t) return false;
  return true;
}

bool ServeFile(const std::string& file, httplib::Response& res) {
  int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // The type is checked on the open descriptor, so it describes the very file that will be sent. A
  // directory can be opened read-only too and is turned away here.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  // The shared pointer only keeps the number available to both callbacks; it does not close the
  // file. The release callback does that.
  auto handle = std::make_shared<int>(fd);
  // The status stays unset so that the server library answers 206 for a byte range.
  res.set_content_provider(
      static_cast<size_t>(st.st_size), MimeType(file),
      [handle](size_t offset, size_t length, httplib::DataSink& sink) {
        char buffer[kChunk];
        // pread takes its own offset, so no file position has to be kept between calls. At most 64
        // KiB goes out per call, and the library asks again for the rest. A read error or a file
        // that has become shorter ends the transfer.
        ssize_t n = pread(*handle, buffer, std::min(length, kChunk), static_cast<off_t>(offset));
        if (n <= 0) return false;
        return sink.write(buffer, static_cast<size_t>(n));
      },
      [handle](bool) { close(*handle); });
  return true;
}

void ServeFrom(const std::string& root, const std::string& path, httplib::Response& res) {
  if (root.empty()) {
    res.status = 404;
    res.set_content("no content tree is configured (--content)\n", "text/plain; charset=utf-8");
    return;
  }
  bool refused = false;
  std::optional<std::string> file;
  // The app's content base ends in the content folder; the tree may or may not contain it.
  const std::string prefix = std::string(kContentFolder) + "/";
  // "/QelShuXue/a/b.json" is first looked up as "/a/b.json", the minus one keeping the slash that
  // ResolveContentPath requires. If that is missing, the full path is tried, but a refusal is
  // final.
  if (path.compare(0, prefix.size(), prefix) == 0)
    file = ResolveContentPath(root, path.substr(prefix.size() - 1), refused);
  if (!file && !refused) file = ResolveContentPath(root, path, refused);
  if (refused) {
    res.status = 403;
    res.set_content("forbidden\n", "text/plain; charset=utf-8");
    return;
  }
  if (!file || !ServeFile(*file, res)) {
    res.status = 404;
    res.set_content("not found\n", "text/plain; charset=utf-8");
  }
}

}  // namespace

std::optional<std::string> ResolveContentPath(const std::string& root, const std::string& path,
                                              bool& refused) {
  refused = false;
  if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos ||
      path.find('\\') != std::string::npos) {
    refused = true;
    return std::nullopt;
  }
  std::error_code ec;
  // The root is resolved as well, so that a root reached through a link still compares equal in
  // IsInside. A root that does not exist counts as a missing file and not as a refusal.
  fs::path base = fs::canonical(root, ec);
  if (ec) return std::nullopt;
  fs::path candidate = base;
  std::stringstream segments(path.substr(1));
  for (std::string segment; std::getline(segments, segment, '/');) {
    if (segment.empty()) continue;
    if (segment == "." || segment == "..") {
      refused = true;
      return std::nullopt;
    }
    candidate /= segment;
  }
  // The weak form accepts a path whose tail does not exist, so a missing file gets as far as the
  // is_regular_file test and is reported as missing.
  fs::path resolved = fs::weakly_canonical(candidate, ec);
  if (ec) return std::nullopt;
  if (!IsInside(base, resolved)) {
    refused = true;  // a symbolic link that leads out of the tree
    return std::nullopt;
  }
  if (!fs::is_regular_file(resolved, ec)) return std::nullopt;
  return resolved.string();
}

void RegisterContentRoutes(Router& router) {
  ServerContext& ctx = router.Context();
  // Registered ahead of the catch-all below, whose pattern also matches these paths. The group
  // keeps its leading slash, so "/fallback/a.json" asks for "/a.json".
  router.Handle(Method::Get, std::string(kFallbackMount) + "(/.*)",
                [&ctx](const httplib::Request& req, httplib::Response& res) {
                  const auto& o = ctx.options;
                  ServeFrom(o.fallbackContentDir.empty() ? o.contentDir : o.fallbackContentDir,
                            req.matches[1].str(), res);
                });
  router.Handle(Method::Get, "/.*", [&ctx](const httplib::Request& req, httplib::Response& res) {
    ServeFrom(ctx.options.contentDir, req.path, res);
  });
}

}  // namespace devserver
