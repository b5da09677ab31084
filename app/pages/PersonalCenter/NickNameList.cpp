/*
 * Cuts a comma-separated text into trimmed names and draws one at random; FromText reports no
 * failure of its own, so a text without names simply gives an empty list.
 */
#include "app/pages/PersonalCenter/NickNameList.h"

#include "engine/core/Random.h"

std::vector<std::string> NickNameList::Split(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  // The equal case is a text that is empty or ends in a comma: the last piece is then empty and
  // dropped.
  while (at <= text.size()) {
    size_t comma = text.find(',', at);
    std::string piece =
        text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    size_t a = piece.find_first_not_of(" \t\r\n");
    size_t b = piece.find_last_not_of(" \t\r\n");
    if (a != std::string::npos) out.push_back(piece.substr(a, b - a + 1));
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return out;
}

engine::Result<NickNameList> NickNameList::FromText(const std::string& text) {
  return NickNameList{Split(text)};
}

std::optional<std::string> NickNameList::Pick() const {
  if (Names.empty()) return std::nullopt;
  // The range includes its upper end, hence size - 1; the empty check above keeps that from being
  // -1.
  return Names[static_cast<size_t>(
      engine::Random::RangeInclusive(0, static_cast<int>(Names.size()) - 1))];
}
