/*
 * Reads and replaces whole files and looks after folders. The writing calls all go through
 * WriteAtomically, which returns a Result; Report turns that into a log line and a bool for
 * callers who need no reason. The folder calls use the error_code forms of std::filesystem, so
 * file-system errors arrive as values that are logged or folded into the return value.
 */
#include "app/framework/tools/FileUtility.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/framework/tools/PathUtility.h"
#include "app/framework/tools/StringUtility.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;
using engine::Log;

namespace {
// A view without a copy, so the string must outlive the use of the span.
std::span<const uint8_t> AsBytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

bool Report(const engine::Result<void>& r, const char* op) {
  if (!r) Log::Error(std::string("FileUtility.") + op + ": " + r.ErrorText());
  return r.Ok();
}

// A bare file name has no parent and needs no folder; a folder that already exists is no error.
engine::Result<void> MakeParent(const std::string& filePath) {
  fs::path parent = fs::path(filePath).parent_path();
  if (parent.empty()) return {};
  std::error_code ec;
  fs::create_directories(parent, ec);
  if (ec) return engine::Result<void>::Fail(parent.string() + ": " + ec.message());
  return {};
}
}  // namespace

engine::Result<void> UtilityTool::FileUtility::WriteAtomically(const std::string& filePath,
                                                               std::span<const uint8_t> data) {
  using R = engine::Result<void>;
  // With an empty path or a trailing slash there is no target to rename onto.
  if (filePath.empty() || filePath.back() == '/')
    return R::Fail("no file name in \"" + filePath + "\"");
  if (auto r = MakeParent(filePath); !r) return r;
  // Process id and counter together keep concurrent writers, in threads or processes, off each
  // other's temporary file: the first write to "a.txt" in process 4711 uses "a.txt.tmp-4711-1".
  static std::atomic<unsigned> counter{0};
  std::string tmp =
      filePath + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
  // O_EXCL makes the open fail instead of reusing an existing file of that name, and the process
  // umask narrows the 0666 mode.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return R::Fail(tmp + ": " + std::strerror(errno));
  size_t done = 0;
  // write may take fewer bytes than offered, so the loop continues from `done`; empty data skips
  // it and yields an empty file.
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    // A signal interrupted the call before anything was written, so the same bytes are tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The reason is read first because close and unlink can overwrite errno.
      std::string why = std::strerror(errno);
      ::close(fd);
      ::unlink(tmp.c_str());
      return R::Fail(filePath + ": " + why);
    }
    done += static_cast<size_t>(n);
  }
  // On the device before the rename makes it the file, so a crash leaves the old or the new one.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    std::string why = std::strerror(errno);
    ::unlink(tmp.c_str());
    return R::Fail(filePath + ": " + why);
  }
  // Replaces an existing target in one step, so readers see either the old content or the new.
  // This needs both names on one file system, hence the temporary file beside the target.
  if (::rename(tmp.c_str(), filePath.c_str()) != 0) {
    std::string why = std::strerror(errno);
    ::unlink(tmp.c_str());
    return R::Fail(filePath + ": " + why);
  }
  return {};
}

// An unreadable file looks the same as an empty one here; ReadAllBytes tells them apart.
std::string UtilityTool::FileUtility::ReadAllText(const std::string& filePath) {
  auto bytes = ReadAllBytes(filePath);
  if (!bytes) return "";
  std::string text(bytes->begin(), bytes->end());
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  return text;
}

std::optional<std::vector<uint8_t>> UtilityTool::FileUtility::ReadAllBytes(
    const std::string& filePath) {
  std::error_code ec;
  // Turns away folders and devices as well as missing paths; a link to a regular file is followed.
  if (!fs::is_regular_file(filePath, ec)) return std::nullopt;
  std::ifstream in(filePath, std::ios::binary);
  if (!in) return std::nullopt;
  // Stream-buffer iterators copy the raw bytes, where formatted reading would skip whitespace.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool UtilityTool::FileUtility::WriteAllText(const std::string& filePath,
                                            const std::string& content) {
  return Report(WriteAtomically(filePath, AsBytes(content)), "WriteAllText");
}

bool UtilityTool::FileUtility::WriteAllBytes(const std::string& filePath,
                                             std::span<const uint8_t> data) {
  return Report(WriteAtomically(filePath, data), "WriteAllBytes");
}

bool UtilityTool::FileUtility::CreateFileDirectory(const std::string& filePath) {
  return Report(MakeParent(filePath), "CreateFileDirectory");
}

bool UtilityTool::FileUtility::CreateDirectory(const std::string& directory) {
  std::error_code ec;
  // An existing folder sets no error, so the call then succeeds.
  fs::create_directories(directory, ec);
  if (ec) Log::Error("FileUtility.CreateDirectory: " + directory + ": " + ec.message());
  return !ec;
}

bool UtilityTool::FileUtility::DeleteDirectory(const std::string& directory) {
  std::error_code ec;
  // Looks at the entry itself, not at what a link points to: a missing path, a plain file or a
  // link to a folder is left alone and reported as success.
  if (!fs::is_directory(fs::symlink_status(directory, ec))) return true;
  // Read-only folders would keep their entries: open everything up to its owner first.
  fs::permissions(directory, fs::perms::owner_all, fs::perm_options::add, ec);
  // A subfolder is visited before the iterator steps into it, so its permissions are opened in
  // time for its entries to be listed.
  for (auto it = fs::recursive_directory_iterator(directory, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code e2;
    // Changing permissions through a link would alter its target, which may lie outside the tree.
    if (it->is_symlink(e2)) continue;
    fs::permissions(it->path(),
                    it->is_directory(e2) ? fs::perms::owner_all
                                         : fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::add, e2);
  }
  // Trouble while opening permissions is not final; whether remove_all succeeds decides the
  // result.
  ec.clear();
  fs::remove_all(directory, ec);
  if (ec) Log::Error("FileUtility.DeleteDirectory: " + directory + ": " + ec.message());
  return !ec;
}

int64_t UtilityTool::FileUtility::GetFileSize(const std::string& filePath) {
  std::error_code ec;
  auto size = fs::file_size(filePath, ec);
  if (ec) {
    Log::Error("FileUtility.GetFileSize: " + filePath + ": " + ec.message());
    return -1;
  }
  return static_cast<int64_t>(size);
}

int64_t UtilityTool::FileUtility::GetFolderSize(const std::string& filePath) {
  int64_t total = 0;
  std::error_code ec;
  // An error ends the walk and the sum so far is returned without a log.
  for (auto it = fs::recursive_directory_iterator(filePath, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code e2;
    // is_regular_file follows links, so the second test is what keeps linked files out of the sum.
    if (it->is_regular_file(e2) && !it->is_symlink(e2)) {
      auto n = it->file_size(e2);
      if (!e2) total += static_cast<int64_t>(n);
    }
  }
  return total;
}

// The unit is chosen from the byte count before rounding: 1536 gives "1.50 KB", and 1048575, one
// byte below the next unit, gives "1024.00 KB". Negative counts take the first branch.
std::string UtilityTool::FileUtility::FormatFileSize(int64_t bytes) {
  if (bytes < 1024) return StringUtility::Format("{0} B", bytes);
  if (bytes < 1048576)
    return StringUtility::Format("{0:F2} KB", static_cast<float>(bytes) / 1024.0f);
  if (bytes < 1073741824)
    return StringUtility::Format("{0:F2} MB", static_cast<float>(bytes) / 1048576.0f);
  return StringUtility::Format("{0:F2} GB", static_cast<float>(bytes) / 1073741824.0f);
}

void UtilityTool::FileUtility::DeleteAllFilesInFolder(const std::string& path) {
  std::error_code ec;
  if (!fs::is_directory(path, ec)) {
    Log::Error("文件夹不存在: " + path);
    return;
  }
  // Names are collected first, so nothing is removed while the folder is being read, and a listing
  // error deletes nothing.
  std::vector<fs::path> files;
  for (auto it = fs::directory_iterator(path, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    std::error_code e2;
    if (it->is_regular_file(e2)) files.push_back(it->path());
  }
  if (ec) {
    Log::Error("删除文件时出错: " + ec.message());
    return;
  }
  // Directory order is unspecified; sorting makes the order of deletions and log lines repeatable.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    // The first failure stops the run, with earlier files already gone. remove returns false
    // without an error when the file has vanished meanwhile, hence the substitute message.
    if (!fs::remove(file, ec) || ec) {
      Log::Error("删除文件时出错: " + (ec ? ec.message() : std::string("no such file")));
      return;
    }
    Log::Info("已删除文件: " + file.string());
  }
  Log::Info("文件夹 " + path + " 下的所有文件已删除完毕");
}

// The explicit length 3 in the character set keeps the zero byte in it; C calls would end the path
// at such a byte.
bool UtilityTool::FileUtility::SaveFileStream(const std::string& filePath,
                                              const std::string& fileName,
                                              std::span<const uint8_t> by) {
  // The name is joined onto the folder: it must not climb out of it or into another one.
  if (fileName.empty() || fileName == "." || fileName == ".." ||
      fileName.find_first_of(std::string("/\\\0", 3)) != std::string::npos) {
    Log::Error("FileUtility.SaveFileStream: not a plain file name: " + fileName);
    return false;
  }
  // CreateDirectory has already logged its failure.
  if (!CreateDirectory(filePath)) return false;
  return Report(WriteAtomically(PathUtility::Combine(filePath, fileName), by), "SaveFileStream");
}
