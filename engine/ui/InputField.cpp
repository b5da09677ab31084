#include "engine/ui/InputField.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TextMeasure.h"

namespace engine {

LUMI_COMPONENT(InputField) {
  t.Base<Selectable>();
  t.Field("TextComponent", &InputField::TextComponent);
  t.Field("Placeholder", &InputField::Placeholder);
  t.Field("Caret", &InputField::Caret);
  t.Field("CharacterLimit", &InputField::CharacterLimit);
  t.Field("ReadOnly", &InputField::ReadOnly);
  t.Property("ContentType", &InputField::GetContentType, &InputField::SetContentType);
  t.Property("Text", &InputField::TextValue, &InputField::SetTextWithoutNotify);
  t.Field("OnValueChanged", &InputField::OnValueChanged);
  t.Field("OnEndEdit", &InputField::OnEndEdit);
  t.Handler("SetText", &InputField::SetText);
  t.Handler("ActivateInputField", &InputField::ActivateInputField);
  t.Handler("DeactivateInputField", &InputField::DeactivateInputField);
}

namespace {

// UTF-8 to code points; malformed bytes are dropped.
std::vector<char32_t> Decode(const std::string& s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    i += ok ? static_cast<size_t>(len) : 1;
    if (ok) out.push_back(cp);
  }
  return out;
}

void Append(std::string& s, char32_t c) {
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
}

bool IsDigit(char32_t c) {
  return c >= '0' && c <= '9';
}

}  // namespace

bool InputField::Accepts(ContentType type, const std::string& current, size_t position,
                         char32_t c) {
  if (c < 0x20 || c == 0x7F) return false;  // one line: no control characters
  switch (type) {
    case ContentType::Standard:
    case ContentType::Password:
      return true;
    case ContentType::Pin:
      return IsDigit(c);
    case ContentType::PhoneNumber:
      return IsDigit(c) || (c == '+' && position == 0 && current.find('+') == std::string::npos);
    case ContentType::IntegerNumber:
      return IsDigit(c) || (c == '-' && position == 0 && current.find('-') == std::string::npos);
    case ContentType::DecimalNumber:
      if (IsDigit(c)) return true;
      if (c == '-') return position == 0 && current.find('-') == std::string::npos;
      return c == '.' && current.find('.') == std::string::npos;
  }
  return false;
}

std::string InputField::Filter(const std::string& text) const {
  std::string out;
  size_t count = 0;
  for (char32_t c : Decode(text)) {
    if (CharacterLimit > 0 && count >= static_cast<size_t>(CharacterLimit)) break;
    if (!Accepts(_contentType, out, count, c)) continue;
    Append(out, c);
    ++count;
  }
  return out;
}

void InputField::Set(std::string text, bool notify) {
  std::string filtered = Filter(text);
  bool changed = filtered != _text;
  _text = std::move(filtered);
  Refresh();
  if (changed && notify) OnValueChanged.Invoke(Value(_text));
}

void InputField::SetText(std::string text) {
  Set(std::move(text), true);
}
void InputField::SetTextWithoutNotify(std::string text) {
  Set(std::move(text), false);
}

void InputField::SetContentType(ContentType type) {
  _contentType = type;
  Refresh();
}

void InputField::Refresh() {
  if (engine::Text* t = TextComponent.Get()) {
    if (_contentType == ContentType::Password || _contentType == ContentType::Pin)
      t->SetText(std::string(Decode(_text).size(), '*'));
    else
      t->SetText(_text);
  }
  // The placeholder's own object shows and hides (so scripts and dumps see it); one on the
  // field's object can only be switched on and off.
  if (Graphic* p = Placeholder.Get()) {
    if (p->Owner() && p->Owner() != Owner())
      p->Owner()->SetActive(_text.empty());
    else
      p->SetEnabled(_text.empty());
  }
}

void InputField::ActivateInputField() {
  if (auto* es = EventSystem::Current())
    es->SetSelectedGameObject(Owner());
  else
    OnSelect();
}

void InputField::DeactivateInputField() {
  auto* es = EventSystem::Current();
  if (es && es->CurrentSelected() == Owner())
    es->SetSelectedGameObject(nullptr);
  else
    EndEdit();
}

void InputField::OnSelect() {
  if (!IsInteractable()) return;
  _focused = true;
  _focusTime = Time::UnscaledTimeSinceStart();
  UpdateCaret();
}

void InputField::UpdateCaret() {
  GameObject* caret = Caret.Get();
  if (!caret) return;
  // On for 0.5 s, off for 0.5 s, starting on at each focus and each change.
  bool on = _focused && std::fmod(Time::UnscaledTimeSinceStart() - _focusTime, 1.0) < 0.5;
  if (caret->ActiveSelf() != on) caret->SetActive(on);
  if (!on) return;
  const engine::Text* t = TextComponent.Get();
  std::string shown = t ? t->GetText() : std::string();
  float width = shown.empty() || !t ? 0 : TextMeasure::Measure(shown, t->FontSize, 0, false).x;
  caret->Rect.AnchoredPosition.x = width + 2;
}

void InputField::OnDeselect() {
  EndEdit();
}

void InputField::EndEdit() {
  if (!_focused) return;
  _focused = false;
  UpdateCaret();
  OnEndEdit.Invoke(Value(_text));
}

void InputField::OnEnable() {
  Refresh();
  UpdateCaret();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  if (_focused) DeactivateInputField();
}

void InputField::OnUpdate() {
  if (!_focused) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  if (!ReadOnly) {
    std::string text = _text;
    if (Input::GetKeyDown(Key::Backspace)) {
      auto cps = Decode(text);
      if (!cps.empty()) {
        cps.pop_back();
        text.clear();
        for (char32_t c : cps) Append(text, c);
      }
    }
    const std::string& typed = Input::TextInput();
    if (!typed.empty()) {
      size_t count = Decode(text).size();
      for (char32_t c : Decode(typed)) {
        if (CharacterLimit > 0 && count >= static_cast<size_t>(CharacterLimit)) break;
        if (!Accepts(_contentType, text, count, c)) continue;
        Append(text, c);
        ++count;
      }
    }
    if (text != _text) {
      SetText(text);
      _focusTime = Time::UnscaledTimeSinceStart();
    }
  }
  UpdateCaret();
  if (Input::GetKeyDown(Key::Enter)) DeactivateInputField();
}

}  // namespace engine
