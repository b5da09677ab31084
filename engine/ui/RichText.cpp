/*
 * Splits marked-up text into runs that each have one style. Parse scans once, gathering characters
 * in cur and flushing them before the style changes; ReadTag recognises the tags, and the open
 * stack remembers the style to go back to. Whatever is not a valid tag stays in the text as typed.
 * Strip joins the parsed runs, so it removes exactly the tags that Parse honours.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

struct NamedColor {
  // Must be lower case, since ParseTagColor lowers its input before comparing.
  const char* Name;
  const char* Hex;
};

// The colour names that rich text accepts besides hex, with the values writers expect of them.
constexpr NamedColor NAMED_COLORS[] = {
    {"aqua", "#00FFFF"},    {"black", "#000000"},     {"blue", "#0000FF"},
    {"brown", "#A52A2A"},   {"cyan", "#00FFFF"},      {"darkblue", "#0000A0"},
    {"fuchsia", "#FF00FF"}, {"gray", "#808080"},      {"green", "#008000"},
    {"grey", "#808080"},    {"lightblue", "#ADD8E6"}, {"lime", "#00FF00"},
    {"magenta", "#FF00FF"}, {"maroon", "#800000"},    {"navy", "#000080"},
    {"olive", "#808000"},   {"orange", "#FFA500"},    {"pink", "#FFC0CB"},
    {"purple", "#800080"},  {"red", "#FF0000"},       {"silver", "#C0C0C0"},
    {"teal", "#008080"},    {"white", "#FFFFFF"},     {"yellow", "#FFFF00"},
};

// A hex colour or one of the names above, in any letter case.
bool ParseTagColor(const std::string& v, Color& out) {
  if (!v.empty() && v[0] == '#') return Color::Parse(v.c_str(), out);
  std::string lower;
  for (char c : v) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const NamedColor& n : NAMED_COLORS)
    if (lower == n.Name) return Color::Parse(n.Hex, out);
  return false;
}

enum class TagKind { Color, Bold, Size };

struct Open {
  TagKind Kind;
  // The style in force before the tag, restored when the tag closes.
  TextStyle Before;
};

// Reads a tag starting at text[i] == '<'. On success sets `len` and the parsed values.
bool ReadTag(const std::string& text, size_t i, size_t& len, bool& closing, TagKind& kind,
             Color& color, float& size) {
  size_t end = text.find('>', i + 1);
  if (end == std::string::npos) return false;
  std::string body = text.substr(i + 1, end - i - 1);
  // Counts both brackets, so an opening bold tag is 3 long. It is set before the tag is known to
  // be valid and means nothing when the result is false.
  len = end - i + 1;
  closing = !body.empty() && body[0] == '/';
  if (closing) {
    body.erase(0, 1);
    if (body == "color")
      kind = TagKind::Color;
    else if (body == "b")
      kind = TagKind::Bold;
    else if (body == "size")
      kind = TagKind::Size;
    else
      return false;
    return true;
  }
  if (body == "b") {
    kind = TagKind::Bold;
    return true;
  }
  if (body.rfind("color=", 0) == 0) {
    std::string v = body.substr(6);
    // Quotes come off only as a matching pair; a lone one stays, and the colour is then refused.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
      v = v.substr(1, v.size() - 2);
    kind = TagKind::Color;
    return ParseTagColor(v, color);
  }
  if (body.rfind("size=", 0) == 0) {
    std::string v = body.substr(5);
    if (v.empty()) return false;
    char* endp = nullptr;
    double n = std::strtod(v.c_str(), &endp);
    // The whole value must be a number: "12px" is refused, as are 0, negatives and sizes above
    // 1000. Writing the test as !(n > 0) refuses NaN too.
    if (!endp || *endp != '\0' || !(n > 0) || n > 1000) return false;
    kind = TagKind::Size;
    size = static_cast<float>(n);
    return true;
  }
  return false;
}

}  // namespace

std::vector<TextSpan> RichText::Parse(const std::string& text, bool rich) {
  std::vector<TextSpan> spans;
  // With rich off, the text comes back whole in one default style, tags included; empty text gives
  // no span.
  if (!rich) {
    if (!text.empty()) spans.push_back({text, {}});
    return spans;
  }
  TextStyle style;
  std::vector<Open> open;
  std::string cur;
  auto flush = [&] {
    if (cur.empty()) return;
    // Text cut by a tag that changed nothing, such as bold inside bold, joins the span before it.
    if (!spans.empty() && spans.back().Style == style)
      spans.back().Utf8 += cur;
    else
      spans.push_back({cur, style});
    cur.clear();
  };
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      size_t len = 0;
      bool closing = false;
      TagKind kind{};
      Color color;
      float size = 0;
      if (ReadTag(text, i, len, closing, kind, color, size)) {
        if (!closing) {
          // The characters gathered so far belong to the old style, so they must go out before it
          // changes.
          flush();
          open.push_back({kind, style});
          if (kind == TagKind::Color) {
            style.HasColor = true;
            style.Tint = color;
          } else if (kind == TagKind::Bold) {
            style.Bold = true;
          } else {
            style.Size = size;
          }
          i += len;
          continue;
        }
        // A closer ends the innermost open tag of its kind; tags wrongly left open inside it end
        // with it, so a stray closer never leaks a style past its scope.
        int found = -1;
        for (int k = static_cast<int>(open.size()) - 1; k >= 0; --k)
          if (open[static_cast<size_t>(k)].Kind == kind) {
            found = k;
            break;
          }
        // Without a match, the closer falls through and is kept as text. If closing bold also
        // ended a size tag opened inside it, a later size closer with no other size open shows up
        // literally.
        if (found >= 0) {
          flush();
          style = open[static_cast<size_t>(found)].Before;
          open.resize(static_cast<size_t>(found));
          i += len;
          continue;
        }
      }
    }
    // Only one character is taken, so a valid tag after a loose '<' is still found, even though
    // the failed read ran on to that tag's '>'.
    cur += text[i];
    ++i;
  }
  flush();
  return spans;
}

std::string RichText::Strip(const std::string& text) {
  std::string out;
  for (auto& s : Parse(text, true)) out += s.Utf8;
  return out;
}

}  // namespace engine
