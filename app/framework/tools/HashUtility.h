// HashUtility: SHA-1 and MD5 digests as lowercase hexadecimal (40 and 32 digits). Strings are
// hashed as their UTF-8 bytes; streams are read to their end. A file or stream that cannot be read
// gives "" and an error log.
#pragma once
#include <cstdint>
#include <istream>
#include <span>
#include <string>

#include "app/framework/tools/UtilityTool.h"

class UtilityTool::HashUtility {
 public:
  static std::string StringSHA1(const std::string& str);
  static std::string BytesSHA1(std::span<const uint8_t> buffer);
  static std::string StreamSHA1(std::istream& stream);
  static std::string FileSHA1(const std::string& filePath);

  static std::string StringMD5(const std::string& str);
  static std::string BytesMD5(std::span<const uint8_t> buffer);
  static std::string StreamMD5(std::istream& stream);
  static std::string FileMD5(const std::string& filePath);
};
