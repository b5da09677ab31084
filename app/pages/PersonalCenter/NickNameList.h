// NickNameList: the built-in nicknames (a plain text of names separated by commas, read through
// the resource cache). Pieces are trimmed of blanks and line ends; empty pieces (a trailing comma,
// two commas in a row) are no names and are never drawn.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"

struct NickNameList {
  std::vector<std::string> Names;

  static engine::Result<NickNameList> FromText(const std::string& text);
  static std::vector<std::string> Split(const std::string& text);
  // A name drawn uniformly from the list, nothing from an empty one.
  std::optional<std::string> Pick() const;
};
