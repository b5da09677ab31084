/*
 * Decodes styled spans into one flat list of measured glyphs, picks the glyph ranges that form
 * lines, then builds each line's segments and metrics from its range. Glyphs refer back to their
 * span by index and byte range, so the spans must outlive the call, while the result holds its own
 * copies of the text. Working over one list lets a word that crosses a style change wrap as a
 * unit. The line and block heights are worked out afterwards, from the stored metrics and a
 * spacing factor.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct Glyph {
  uint32_t Cp;
  size_t Begin, End;  // bytes in the span's text
  int Span;
  int Advance;
};

// Closing punctuation that must stay with the character before it. It matters just beside wide
// characters, since between two narrow ones a break is not offered anyway.
bool NoLineStart(uint32_t cp) {
  switch (cp) {
    case 0x3001:
    case 0x3002:
    case 0xFF0C:
    case 0xFF0E:
    case 0xFF01:
    case 0xFF1F:
    case 0xFF1B:
    case 0xFF1A:
    case 0xFF09:
    case 0x300B:
    case 0x300D:
    case 0x300F:
    case 0x3011:
    case 0x201D:
    case 0x2019:
    case 0x2026:
    case 0xFF5E:
    case ',':
    case '.':
    case '!':
    case '?':
    case ';':
    case ':':
    case ')':
      return true;
    default:
      return false;
  }
}

bool NoLineEnd(uint32_t cp) {
  switch (cp) {
    case 0xFF08:
    case 0x300A:
    case 0x300C:
    case 0x300E:
    case 0x3010:
    case 0x201C:
    case 0x2018:
    case '(':
      return true;
    default:
      return false;
  }
}

bool IsSpace(uint32_t cp) {
  return cp == ' ' || cp == '\t' || cp == 0x3000;
}

}  // namespace

// Needs `i` inside the string. A bad lead, a cut-off sequence or a wrong continuation byte
// consumes one byte, so decoding picks up again at the next one. E4 BD A0 gives 4, then 0x13D,
// then 0x4F60.
uint32_t TextLayout::NextCodePoint(const std::string& s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
    ++i;
    return 0xFFFD;
  }
  uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k < len; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((cc >> 6) != 2) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += static_cast<size_t>(len);
  return cp;
}

bool TextLayout::IsWide(uint32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
         (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

int LaidText::LineTop(size_t i, float spacing) const {
  float top = 0;
  for (size_t k = 0; k < i && k < Lines.size(); ++k) top += Lines[k].LineSkip * spacing;
  return static_cast<int>(std::lround(top));
}

// The last line counts with its full height instead of its skip, so spacing changes the gaps
// between lines but adds nothing below the block.
int LaidText::BlockHeight(float spacing) const {
  if (Lines.empty()) return 0;
  return std::max(0, LineTop(Lines.size() - 1, spacing) + Lines.back().Height);
}

LaidText TextLayout::Lay(FontLibrary& fonts, const std::vector<TextSpan>& spans,
                         const TextLayoutParams& p) {
  LaidText out;
  auto pixelSizeOf = [&](const TextStyle& st) {
    if (st.Size > 0) return std::max(1, static_cast<int>(std::lround(st.Size * p.PixelsPerUnit)));
    return std::max(1, p.BasePixelSize);
  };

  std::vector<Glyph> glyphs;
  for (size_t s = 0; s < spans.size(); ++s) {
    const TextSpan& sp = spans[s];
    FontFace* face = fonts.Face(pixelSizeOf(sp.Style), sp.Style.Bold);
    for (size_t i = 0; i < sp.Utf8.size();) {
      size_t b = i;
      uint32_t cp = NextCodePoint(sp.Utf8, i);
      // Dropped here so that "\r\n" ends one line and no glyph is measured for it.
      if (cp == '\r') continue;
      int adv = (cp == '\n' || !face) ? 0 : face->Advance(cp);
      glyphs.push_back({cp, b, i, static_cast<int>(s), adv});
    }
  }

  // Glyph ranges [begin, end) of each line.
  std::vector<std::pair<size_t, size_t>> ranges;
  const int limit = p.WrapWidth > 0 ? p.WrapWidth + std::max(0, p.WrapTolerance) : 0;
  size_t start = 0, lastBreak = 0;
  int x = 0;
  auto skipSpaces = [&](size_t k) {
    while (k < glyphs.size() && IsSpace(glyphs[k].Cp)) ++k;
    return k;
  };
  for (size_t k = 0; k < glyphs.size(); ++k) {
    const Glyph& g = glyphs[k];
    if (g.Cp == '\n') {
      ranges.emplace_back(start, k);
      start = lastBreak = k + 1;
      x = 0;
      continue;
    }
    // A space never starts a wrap, it may hang past the limit. `k > start` keeps at least one
    // glyph on a line even when that glyph alone is too wide, so the loop moves on.
    if (limit > 0 && k > start && x + g.Advance > limit && !IsSpace(g.Cp)) {
      size_t cut = lastBreak > start ? lastBreak : k;
      ranges.emplace_back(start, cut);
      start = lastBreak = skipSpaces(cut);
      x = 0;
      // The glyphs after the cut move to the new line with their width. With 15-pixel glyphs and a
      // limit of 100, "aaaa bbb" overflows at the second b (105): the cut falls after the space
      // and x restarts at 15 for the first b.
      for (size_t j = start; j < k; ++j) x += glyphs[j].Advance;
    }
    x += g.Advance;
    bool breakAfter = false;
    if (IsSpace(g.Cp)) {
      breakAfter = true;
    } else if (k + 1 < glyphs.size()) {
      uint32_t next = glyphs[k + 1].Cp;
      if ((IsWide(g.Cp) || IsWide(next)) && !NoLineStart(next) && !NoLineEnd(g.Cp) &&
          !IsSpace(next))
        breakAfter = true;
    }
    if (breakAfter) lastBreak = k + 1;
  }
  // Text that ends in "\n" gets an empty last line here, while a text without glyphs gets no line
  // at all.
  if (!glyphs.empty()) ranges.emplace_back(start, glyphs.size());

  FontFace* baseFace = fonts.Face(std::max(1, p.BasePixelSize), false);
  for (auto [b, e] : ranges) {
    // Spaces at the end of a line take no room.
    size_t end = e;
    while (end > b && IsSpace(glyphs[end - 1].Cp)) --end;
    LaidLine line;
    int lx = 0;
    for (size_t k = b; k < end; ++k) {
      const Glyph& g = glyphs[k];
      const TextSpan& sp = spans[static_cast<size_t>(g.Span)];
      // Neighbouring spans of equal style share a segment. The reference to the segment is taken
      // after the push, which may move the vector's elements.
      if (line.Segments.empty() || line.Segments.back().Style != sp.Style) {
        LaidSegment seg;
        seg.Style = sp.Style;
        seg.PixelSize = pixelSizeOf(sp.Style);
        seg.X = lx;
        line.Segments.push_back(std::move(seg));
      }
      LaidSegment& seg = line.Segments.back();
      seg.Utf8.append(sp.Utf8, g.Begin, g.End - g.Begin);
      seg.Width += g.Advance;
      lx += g.Advance;
    }
    line.Width = lx;
    for (auto& seg : line.Segments) {
      if (FontFace* f = fonts.Face(seg.PixelSize, seg.Style.Bold)) {
        line.Ascent = std::max(line.Ascent, f->Ascent);
        line.Height = std::max(line.Height, f->Height);
        line.LineSkip = std::max(line.LineSkip, f->LineSkip);
      }
    }
    // An empty line has no segment to take metrics from, so the base face gives it its height.
    if (line.Segments.empty() && baseFace) {
      line.Ascent = baseFace->Ascent;
      line.Height = baseFace->Height;
      line.LineSkip = baseFace->LineSkip;
    }
    out.Width = std::max(out.Width, line.Width);
    out.Lines.push_back(std::move(line));
  }
  return out;
}

}  // namespace engine
