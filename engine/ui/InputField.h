// InputField: a text entry, one line or several (LineType). A press selects (focuses) it; while
// focused it takes the frame's editing events in order (Input::EditEvents): committed text goes
// in at the caret over the selection; the input method's pre-edit text shows at the caret until
// it is committed or dropped; arrows, Home and End move the caret (Up and Down between lines),
// with Shift extending the selection; Backspace and Delete; Ctrl+A, Ctrl+C, Ctrl+X and Ctrl+V
// select all, copy, cut and paste through the Clipboard (never copying a Password or Pin).
// Enter ends a one-line edit and starts a new line in a multi-line one; a press elsewhere ends
// the edit. ContentType filters what may be typed (digits, a leading minus, one decimal point...)
// and Password and Pin show one '*' per character; the Placeholder shows while the text is
// empty; CharacterLimit counts characters, not bytes (0: none); ReadOnly focuses, selects and
// copies but never edits. OnValueChanged(text) fires once per frame in which the text changed;
// OnEndEdit(text) when the focus ends. Caret, a child of the text's object, blinks while focused
// at the caret's line and column wherever the text's alignment puts them (its anchors and pivot
// are honoured); the optional SelectionHighlight, under the text, covers the selected characters
// (the full width between the lines of a selection over several lines). While focused
// the field's screen rectangle is the text-input rectangle, where the input method opens.
#pragma once
#include <string>

#include "engine/reflect/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEditState.h"

namespace engine {

struct EditEvent;

enum class ContentType { Standard, IntegerNumber, DecimalNumber, PhoneNumber, Password, Pin };
enum class LineType { SingleLine, MultiLineNewline };

class InputField : public Selectable, public SelectHandler, public DeselectHandler {
 public:
  Handle<engine::Text> TextComponent;
  Handle<Graphic> Placeholder;
  Handle<GameObject> Caret;
  Handle<GameObject> SelectionHighlight;
  int CharacterLimit = 0;
  LineType Lines = LineType::SingleLine;
  bool ReadOnly = false;
  Event OnValueChanged;
  Event OnEndEdit;

  const std::string& GetText() const { return _text; }
  // Caret and selection anchor, in characters from the start of the text.
  int CaretPosition() const { return static_cast<int>(_edit.Caret()); }
  int SelectionAnchor() const { return static_cast<int>(_edit.Anchor()); }
  void SetCaretPosition(int position, bool extendSelection = false);
  void SelectAll();
  std::string SelectedText() const { return _edit.SelectedUtf8(); }
  // The input method's pre-edit text ("" when none) and its caret, in characters.
  const std::string& CompositionText() const { return _composition; }
  // What the text component shows: the text (or its stars) with the pre-edit text at the caret.
  std::string DisplayedText() const;
  std::string TextValue() const { return _text; }
  // Filtered by the content type and cut to the limit; notifies when it changed.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  ContentType GetContentType() const { return _contentType; }
  void SetContentType(ContentType type);
  bool IsFocused() const { return _focused; }
  // Focuses or unfocuses through the event system's selection.
  void ActivateInputField();
  void DeactivateInputField();

  // Whether a code point may go at `position` (in characters) of `current`; a line break only in
  // a multi-line standard field.
  static bool Accepts(ContentType type, const std::string& current, size_t position, char32_t c,
                      bool multiLine = false);

  void OnSelect() override;
  void OnDeselect() override;
  void OnEnable() override;
  void OnStart() override { Refresh(); }
  void OnDisable() override;
  void OnUpdate() override;

 private:
  std::string Filter(const std::string& text) const;
  void Set(std::string text, bool notify);
  void Refresh();
  void EndEdit();
  void UpdateCaret();
  void UpdateInputRect();
  // Applies one key; false when the key ends the edit.
  bool ApplyKey(const EditEvent& e, bool& edited);
  bool Masked() const {
    return _contentType == ContentType::Password || _contentType == ContentType::Pin;
  }
  double _focusTime = 0;
  std::string _text;
  TextEditState _edit;  // _text with the caret and selection
  std::string _composition;
  int _compositionCursor = 0;
  ContentType _contentType = ContentType::Standard;
  bool _focused = false;
};

}  // namespace engine

LUMI_ENUM_NAMES(engine::ContentType, {{"Standard", engine::ContentType::Standard},
                                      {"IntegerNumber", engine::ContentType::IntegerNumber},
                                      {"DecimalNumber", engine::ContentType::DecimalNumber},
                                      {"PhoneNumber", engine::ContentType::PhoneNumber},
                                      {"Password", engine::ContentType::Password},
                                      {"Pin", engine::ContentType::Pin}});
LUMI_ENUM_NAMES(engine::LineType, {{"SingleLine", engine::LineType::SingleLine},
                                   {"MultiLineNewline", engine::LineType::MultiLineNewline}});
