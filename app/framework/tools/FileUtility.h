// FileUtility: whole-file reads and writes and folder housekeeping. Writes go to a temporary file
// in the same folder that is then renamed over the target, so a cut write never leaves half a
// file. Operations that fail log an error and return false (or -1 for sizes); none throws.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/framework/tools/UtilityTool.h"
#include "engine/core/Result.h"

class UtilityTool::FileUtility {
 public:
  // The file's text (UTF-8, a leading byte-order mark dropped); "" when it does not exist.
  static std::string ReadAllText(const std::string& filePath);
  // The file's bytes; nullopt when it does not exist.
  static std::optional<std::vector<uint8_t>> ReadAllBytes(const std::string& filePath);
  // Create the file's folder when missing, then replace the file (text as UTF-8, no mark).
  static bool WriteAllText(const std::string& filePath, const std::string& content);
  static bool WriteAllBytes(const std::string& filePath, std::span<const uint8_t> data);
  // Creates the folder that holds `filePath` when missing.
  static bool CreateFileDirectory(const std::string& filePath);
  static bool CreateDirectory(const std::string& directory);
  // Deletes `directory` with everything below it, read-only entries included.
  static bool DeleteDirectory(const std::string& directory);
  // Length in bytes; -1 (and an error log) when the file cannot be read.
  static int64_t GetFileSize(const std::string& filePath);
  // Sum of the lengths of the files below the folder (symbolic links not followed); 0 if missing.
  static int64_t GetFolderSize(const std::string& filePath);
  // "512 B", "1.50 KB", "2.00 MB", "1.25 GB".
  static std::string FormatFileSize(int64_t bytes);
  // Deletes the files directly in `path` (folders stay), logging each.
  static void DeleteAllFilesInFolder(const std::string& path);
  // Writes `by` to `filePath`/`fileName`, creating the folder; `fileName` must be a plain name.
  static bool SaveFileStream(const std::string& filePath, const std::string& fileName,
                             std::span<const uint8_t> by);

  // The replace-by-rename write the operations above use, for callers that want the reason.
  static engine::Result<void> WriteAtomically(const std::string& filePath,
                                              std::span<const uint8_t> data);
};
