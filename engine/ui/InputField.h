// InputField: a one-line text entry. A press selects (focuses) it; while focused it takes the
// frame's typed text (Input::TextInput) and Backspace, and Enter or a press elsewhere ends the
// edit. ContentType filters what may be typed (digits, a leading minus, one decimal point...)
// and Password and Pin show one '*' per character; the Placeholder shows while the text is
// empty; CharacterLimit counts characters (0: none); ReadOnly focuses but never edits.
// OnValueChanged(text) fires once per frame in which the text changed; OnEndEdit(text) when the
// focus ends. Caret, a child of the text's object anchored at its left edge, blinks after the
// last character while focused.
#pragma once
#include <string>

#include "engine/reflect/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

enum class ContentType { Standard, IntegerNumber, DecimalNumber, PhoneNumber, Password, Pin };

class InputField : public Selectable, public SelectHandler, public DeselectHandler {
 public:
  Handle<engine::Text> TextComponent;
  Handle<Graphic> Placeholder;
  Handle<GameObject> Caret;
  int CharacterLimit = 0;
  bool ReadOnly = false;
  Event OnValueChanged;
  Event OnEndEdit;

  const std::string& GetText() const { return _text; }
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

  // Whether a code point may go at `position` (in characters) of `current`.
  static bool Accepts(ContentType type, const std::string& current, size_t position, char32_t c);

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
  double _focusTime = 0;
  std::string _text;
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
