/*
 * Holds the text of an edit field as code points, with a caret and an anchor that bound the
 * selection, and carries out typing, deleting and cursor moves on it. UTF-8 is decoded on the way
 * in and encoded on the way out, so a caret step can't land between the bytes of one code point.
 * Cursor moves go through MoveTo, which keeps the caret within the text; edits leave caret and
 * anchor together, with nothing selected.
 */
#include "engine/ui/TextEditState.h"

#include <algorithm>

namespace engine {

std::u32string TextEditState::Decode(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A stray byte or a sequence cut off by the end is dropped, and decoding goes on with the next
    // byte.
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
      ++i;
      continue;
    }
    // Keeps the payload bits of the lead byte: C3 A9 gives 3, then 3 << 6 | 0x29 = E9.
    char32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc >> 6) != 2) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // After a bad sequence only one byte is passed over, so in C3 41 the letter A survives.
    i += ok ? static_cast<size_t>(len) : 1;
    if (ok) out.push_back(cp);
  }
  return out;
}

std::string TextEditState::Encode(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

std::string TextEditState::Encode(const std::u32string& chars) {
  std::string s;
  for (char32_t c : chars) s += Encode(c);
  return s;
}

std::string TextEditState::Utf8() const {
  return Encode(_text);
}

std::string TextEditState::SelectedUtf8() const {
  return Encode(_text.substr(SelectionStart(), SelectionEnd() - SelectionStart()));
}

void TextEditState::Reset(const std::string& utf8) {
  _text = Decode(utf8);
  _caret = _anchor = _text.size();
}

void TextEditState::MoveTo(size_t position, bool extend) {
  _caret = std::min(position, _text.size());
  if (!extend) _anchor = _caret;
}

void TextEditState::Left(bool extend) {
  // Without Shift, a selection collapses to its start rather than moving on.
  if (HasSelection() && !extend) return MoveTo(SelectionStart(), false);
  MoveTo(_caret > 0 ? _caret - 1 : 0, extend);
}

void TextEditState::Right(bool extend) {
  if (HasSelection() && !extend) return MoveTo(SelectionEnd(), false);
  MoveTo(_caret + 1, extend);
}

size_t TextEditState::LineStart(size_t pos) const {
  while (pos > 0 && _text[pos - 1] != U'\n') --pos;
  return pos;
}

size_t TextEditState::LineEnd(size_t pos) const {
  while (pos < _text.size() && _text[pos] != U'\n') ++pos;
  return pos;
}

void TextEditState::Home(bool extend) {
  MoveTo(LineStart(_caret), extend);
}

void TextEditState::End(bool extend) {
  MoveTo(LineEnd(_caret), extend);
}

void TextEditState::Up(bool extend) {
  size_t start = LineStart(_caret);
  if (start == 0) return MoveTo(0, extend);
  size_t column = _caret - start;
  size_t above = LineStart(start - 1);
  // The column is cut to the shorter line: from the end of "xyz" below "ef", column 3 lands after
  // the f.
  MoveTo(std::min(above + column, start - 1), extend);
}

void TextEditState::Down(bool extend) {
  size_t end = LineEnd(_caret);
  if (end >= _text.size()) return MoveTo(_text.size(), extend);
  size_t column = _caret - LineStart(_caret);
  // end + 1 is the first position of the next line, and LineEnd keeps the caret from running
  // beyond that line.
  MoveTo(std::min(end + 1 + column, LineEnd(end + 1)), extend);
}

void TextEditState::SelectAll() {
  _anchor = 0;
  _caret = _text.size();
}

void TextEditState::DeleteSelection() {
  if (!HasSelection()) return;
  size_t a = SelectionStart();
  _text.erase(a, SelectionEnd() - a);
  _caret = _anchor = a;
}

size_t TextEditState::Insert(const std::string& utf8, const Filter& filter, int limit) {
  // The selection goes first, even if nothing is then inserted, so the room it frees counts
  // towards the limit.
  DeleteSelection();
  size_t inserted = 0;
  for (char32_t c : Decode(utf8)) {
    // Limit 5 with three characters present takes two more; 0 or less means no limit.
    if (limit > 0 && _text.size() >= static_cast<size_t>(limit)) break;
    // The filter sees the text as built so far, and a refused character doesn't end the insertion.
    if (filter && !filter(Utf8(), _caret, c)) continue;
    _text.insert(_text.begin() + static_cast<std::ptrdiff_t>(_caret), c);
    ++_caret;
    ++inserted;
  }
  _anchor = _caret;
  return inserted;
}

void TextEditState::Backspace() {
  if (HasSelection()) return DeleteSelection();
  if (_caret == 0) return;
  _text.erase(_caret - 1, 1);
  _anchor = --_caret;
}

void TextEditState::Delete() {
  if (HasSelection()) return DeleteSelection();
  if (_caret < _text.size()) _text.erase(_caret, 1);
}

}  // namespace engine
