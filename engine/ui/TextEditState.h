// TextEditState: the text, caret and selection of a text field, in characters (code points), and
// the edits a desktop user makes on them: typing and pasting over the selection, Backspace and
// Delete, caret moves by character, line (the lines between "\n"), Home and End, each extending
// the selection with Shift. What may be inserted is decided by the caller's filter, which sees the
// text being built and the position; a character limit cuts insertions, never existing text.
#pragma once
#include <algorithm>
#include <functional>
#include <string>

namespace engine {

class TextEditState {
 public:
  // Whether `c` may go at `position` (characters) of `current` (UTF-8).
  using Filter = std::function<bool(const std::string& current, size_t position, char32_t c)>;

  const std::u32string& Chars() const { return _text; }
  std::string Utf8() const;
  size_t Caret() const { return _caret; }
  size_t Anchor() const { return _anchor; }
  bool HasSelection() const { return _caret != _anchor; }
  size_t SelectionStart() const { return std::min(_caret, _anchor); }
  size_t SelectionEnd() const { return std::max(_caret, _anchor); }
  std::string SelectedUtf8() const;

  // Replaces the whole text; the caret goes to its end.
  void Reset(const std::string& utf8);
  // Moves the caret to `position` (clamped); with `extend` the selection's anchor stays.
  void MoveTo(size_t position, bool extend);
  void Left(bool extend);
  void Right(bool extend);
  void Home(bool extend);  // start of the caret's line
  void End(bool extend);   // end of the caret's line
  void Up(bool extend);    // same column of the line above (or its end), else the start
  void Down(bool extend);  // same column of the line below, else the end
  void SelectAll();

  // Replaces the selection with what `filter` and `limit` (characters, 0: none) let through of
  // `utf8`. Returns the number of characters inserted.
  size_t Insert(const std::string& utf8, const Filter& filter, int limit);
  // Deletes the selection, else the character before (Backspace) or after (Delete) the caret.
  void Backspace();
  void Delete();
  void DeleteSelection();

  static std::u32string Decode(const std::string& utf8);  // malformed bytes are dropped
  static std::string Encode(const std::u32string& chars);
  static std::string Encode(char32_t c);

 private:
  size_t LineStart(size_t pos) const;
  size_t LineEnd(size_t pos) const;
  std::u32string _text;
  size_t _caret = 0, _anchor = 0;
};

}  // namespace engine
