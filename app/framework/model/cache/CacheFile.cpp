/*
 * Maps addresses to cache files and does the file work away from the frame loop. Find settles the
 * path and whether the file exists; Read and Delete then take that path.
 */
#include "app/framework/model/cache/CacheFile.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/framework/tools/OtherTool.h"
#include "engine/assets/AssetWorker.h"

CacheFile::Entry CacheFile::Find(const std::string& url, DownloadFileType fileType) {
  Entry e;
  std::string savePath;
  bool exists = OtherTool::IsFileExists(url, fileType, savePath);
  size_t slash = url.rfind('/');
  std::string name = slash == std::string::npos ? url : url.substr(slash + 1);
  // Returns the untouched entry, so an unsuitable name reports no file whatever the lookup above
  // found.
  if (!IsCacheableName(name)) return e;
  e.SavePath = savePath;
  e.Exists = exists;
  return e;
}

bool CacheFile::IsCacheableName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.size() > MaxNameBytes) return false;
  // Unsigned, because UTF-8 bytes from 0x80 up could otherwise be negative and be rejected as
  // control characters.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
  return true;
}

void CacheFile::Delete(const std::string& path) {
  if (path.empty()) return;
  engine::RunOffFrame(
      [path] {
        std::error_code ec;
        std::filesystem::remove(path, ec);
      },
      nullptr);
}

void CacheFile::Read(const std::string& path,
                     std::function<void(bool ok, std::string bytes)> done) {
  struct Out {
    bool Ok = false;
    std::string Bytes;
  };
  // Shared by both callbacks: the first fills it, the second hands the bytes on.
  auto out = std::make_shared<Out>();
  engine::RunOffFrame(
      [path, out] {
        std::ifstream in(path, std::ios::binary);
        if (!in) return;
        std::ostringstream ss;
        ss << in.rdbuf();
        // An empty file is still a success, with no bytes.
        if (in.bad()) return;
        out->Bytes = ss.str();
        out->Ok = true;
      },
      [out, done = std::move(done)] { done(out->Ok, std::move(out->Bytes)); });
}
