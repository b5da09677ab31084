/*
 * Runs a text field: it takes the frame's edit events, applies them to _edit and keeps the shown
 * text, caret and selection box in step. _text is the committed text, _edit holds its characters
 * with caret and selection, and _composition is the input method's pending text, which is shown
 * but not part of _text. Selection starts the focus and EndEdit finishes it; in between, OnUpdate
 * handles the events. Code that changes what is shown calls Refresh first and UpdateCaret after
 * it, because the caret is measured on the text component's current text.
 */
#include "engine/ui/InputField.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/platform/Clipboard.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/CaretGeometry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TextMeasure.h"

namespace engine {

LUMI_COMPONENT(InputField) {
  t.Base<Selectable>();
  t.Field("TextComponent", &InputField::TextComponent);
  t.Field("Placeholder", &InputField::Placeholder);
  t.Field("Caret", &InputField::Caret);
  t.Field("SelectionHighlight", &InputField::SelectionHighlight);
  t.Field("CharacterLimit", &InputField::CharacterLimit);
  t.Field("LineType", &InputField::Lines);
  t.Field("ReadOnly", &InputField::ReadOnly);
  t.Property("ContentType", &InputField::GetContentType, &InputField::SetContentType);
  // Writing this property raises no OnValueChanged, whereas the SetText handler does when the text
  // changes.
  t.Property("Text", &InputField::TextValue, &InputField::SetTextWithoutNotify);
  t.Field("OnValueChanged", &InputField::OnValueChanged);
  t.Field("OnEndEdit", &InputField::OnEndEdit);
  t.Handler("SetText", &InputField::SetText);
  t.Handler("ActivateInputField", &InputField::ActivateInputField);
  t.Handler("DeactivateInputField", &InputField::DeactivateInputField);
}

namespace {

std::u32string Decode(const std::string& s) {
  return TextEditState::Decode(s);
}

void Append(std::string& s, char32_t c) {
  s += TextEditState::Encode(c);
}

bool IsDigit(char32_t c) {
  return c >= '0' && c <= '9';
}

}  // namespace

// Judges one character against the text before it is inserted; position counts characters, not
// bytes. Signs pass only at position 0 and once, and a decimal point passes once anywhere.
bool InputField::Accepts(ContentType type, const std::string& current, size_t position, char32_t c,
                         bool multiLine) {
  // Must come before the control character test, which would refuse the line break. In a one-line
  // field the break falls through to that test and is refused.
  if (c == '\n' && multiLine) return type == ContentType::Standard;
  if (c < 0x20 || c == 0x7F) return false;  // no control characters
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

// Runs each character through Accepts against what has been kept so far, so a refused one does not
// shift the position: a decimal field turns "1.2.3" into "1.23".
std::string InputField::Filter(const std::string& text) const {
  std::string out;
  size_t count = 0;
  for (char32_t c : Decode(text)) {
    // A limit of zero or less means no limit.
    if (CharacterLimit > 0 && count >= static_cast<size_t>(CharacterLimit)) break;
    if (!Accepts(_contentType, out, count, c, Lines == LineType::MultiLineNewline)) continue;
    Append(out, c);
    ++count;
  }
  return out;
}

void InputField::Set(std::string text, bool notify) {
  std::string filtered = Filter(text);
  bool changed = filtered != _text;
  _text = std::move(filtered);
  // Setting the same text again keeps the caret and the selection. The comparison uses the
  // filtered text, so input that differs only in refused characters raises no event either.
  if (changed) _edit.Reset(_text);
  Refresh();
  if (changed && notify) OnValueChanged.Invoke(Value(_text));
}

void InputField::SetText(std::string text) {
  Set(std::move(text), true);
}
void InputField::SetTextWithoutNotify(std::string text) {
  Set(std::move(text), false);
}

// The shown text is rebuilt because masking may change; the text already held is not filtered
// again.
void InputField::SetContentType(ContentType type) {
  _contentType = type;
  Refresh();
}

// A masked field shows one asterisk per character, pending ones included, so its length matches
// the caret positions. Otherwise the pending text is spliced in at the caret: "abcd" with the
// caret at 2 and "x" pending shows "abxcd".
std::string InputField::DisplayedText() const {
  const std::u32string& chars = _edit.Chars();
  size_t caret = _edit.Caret();
  if (Masked())
    return std::string(chars.size() + (_composition.empty() ? 0 : Decode(_composition).size()),
                       '*');
  if (_composition.empty()) return _text;
  return TextEditState::Encode(chars.substr(0, caret)) + _composition +
         TextEditState::Encode(chars.substr(caret));
}

void InputField::SetCaretPosition(int position, bool extend) {
  _edit.MoveTo(static_cast<size_t>(std::max(0, position)), extend);
  // Restarts the blink so that the caret is visible right after a move.
  _focusTime = Time::UnscaledTimeSinceStart();
  UpdateCaret();
}

void InputField::SelectAll() {
  _edit.SelectAll();
  UpdateCaret();
}

void InputField::Refresh() {
  if (engine::Text* t = TextComponent.Get()) t->SetText(DisplayedText());
  // The placeholder's own object shows and hides (so scripts and dumps see it); one on the
  // field's object can only be switched on and off.
  if (Graphic* p = Placeholder.Get()) {
    // Deactivating the shared object would switch off the field itself along with its placeholder.
    if (p->Owner() && p->Owner() != Owner())
      p->Owner()->SetActive(_text.empty());
    else
      p->SetEnabled(_text.empty());
  }
}

// Focus goes through the event system when there is one, so that its selection and the field
// agree; without one the field focuses itself.
void InputField::ActivateInputField() {
  if (auto* es = EventSystem::Current())
    es->SetSelectedGameObject(Owner());
  else
    OnSelect();
}

void InputField::DeactivateInputField() {
  auto* es = EventSystem::Current();
  // Clears the selection only if this field holds it, as another object may be selected by now.
  // EndEdit does nothing on a field without focus, so a repeated call is harmless.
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

namespace {

// Moves `obj` so that its box's left edge is at `x` and its vertical centre at `centreY`, both in
// the text's rectangle (from its top-left corner, y down), whatever the object's anchors and
// pivot. A box stretched along an axis by its anchors keeps its place along that axis. The caret
// is a child of the text's object; another parent is reached through the canvas.
void PlaceBox(GameObject& obj, const engine::Text& t, float x, float centreY) {
  const RectTransform& tr = t.Owner()->Rect;
  // Into the text's local space (around its pivot, y up).
  Vec2 p{tr.LocalRect.x + x, tr.LocalRect.y + tr.LocalRect.height - centreY};
  GameObject* parent = obj.Parent();
  if (!parent) return;
  const RectTransform& pr = parent->Rect;
  if (parent != t.Owner()) p = pr.LocalToCanvas.Inverse().Apply(tr.LocalToCanvas.Apply(p));
  RectTransform& r = obj.Rect;
  Vec2 size = r.SizeDelta;
  if (r.AnchorMin.x == r.AnchorMax.x) {
    float anchorX = pr.LocalRect.x + r.AnchorMin.x * pr.LocalRect.width;
    // AnchoredPosition places the pivot, so the pivot's share of the width is added to bring the
    // left edge to p.x: a width of 2 with pivot 0.5 adds 1.
    r.AnchoredPosition.x = p.x - anchorX + r.Pivot.x * size.x;
  }
  if (r.AnchorMin.y == r.AnchorMax.y) {
    float anchorY = pr.LocalRect.y + r.AnchorMin.y * pr.LocalRect.height;
    // The same for the vertical centre: pivot 0.5 needs no correction, while pivot 0 with height
    // 20 moves the position down by 10.
    r.AnchoredPosition.y = p.y - anchorY + (r.Pivot.y - 0.5f) * size.y;
  }
}

}  // namespace

void InputField::UpdateCaret() {
  const engine::Text* t = TextComponent.Get();
  if (t && !t->Owner()) t = nullptr;
  // Adds the cursor inside the pending text, since DisplayedText splices that text in at the
  // caret.
  size_t caretChars =
      _edit.Caret() + static_cast<size_t>(_composition.empty() ? 0 : _compositionCursor);
  if (GameObject* caret = Caret.Get()) {
    // On for 0.5 s, off for 0.5 s, starting on at each focus and each change.
    bool on = _focused && std::fmod(Time::UnscaledTimeSinceStart() - _focusTime, 1.0) < 0.5;
    if (caret->ActiveSelf() != on) caret->SetActive(on);
    if (on && t) {
      // Measures the text as shown, so a masked field is measured by its asterisks.
      CaretSpot spot = LocateCaret(*t, t->GetText(), caretChars);
      PlaceBox(*caret, *t, spot.X + 2, spot.LineTop + spot.LineHeight / 2);
    }
  }
  if (GameObject* hl = SelectionHighlight.Get()) {
    // Hidden while composing: the selection counts committed characters, but the shown text then
    // has pending ones in it.
    bool show = _focused && _edit.HasSelection() && _composition.empty() && t;
    if (hl->ActiveSelf() != show) hl->SetActive(show);
    if (show) {
      // One box from the start of the selection to its end (on several lines, the full width of
      // the text's rectangle).
      std::string shown = t->GetText();
      CaretSpot a = LocateCaret(*t, shown, _edit.SelectionStart());
      CaretSpot b = LocateCaret(*t, shown, _edit.SelectionEnd());
      bool oneLine = std::fabs(a.LineTop - b.LineTop) < 0.5f;
      float x0 = oneLine ? a.X : 0;
      float x1 = oneLine ? b.X : t->Owner()->Rect.Width();
      hl->Rect.SizeDelta.x = std::max(1.0f, x1 - x0);
      // A box stretched vertically by its anchors keeps its height.
      if (hl->Rect.AnchorMin.y == hl->Rect.AnchorMax.y)
        hl->Rect.SizeDelta.y = b.LineTop - a.LineTop + a.LineHeight;
      // With line tops at 0 and 40 and a line height of 20, the box is 60 high and its centre lies
      // at 30.
      PlaceBox(*hl, *t, x0, (a.LineTop + b.LineTop + a.LineHeight) / 2);
    }
  }
  UpdateInputRect();
}

namespace {
// The field whose rectangle Input holds as the text-input rectangle.
const InputField* g_inputRectOwner = nullptr;
}  // namespace

void InputField::UpdateInputRect() {
  if (!_focused || ReadOnly || !Owner()) {
    // Only the field that set the rectangle may clear it; otherwise a field losing focus late
    // would wipe the one its successor has just set.
    if (g_inputRectOwner == this) {
      Input::ClearTextInputRect();
      g_inputRectOwner = nullptr;
    }
    return;
  }
  // Takes the bounds of all four corners, because a rotated or mirrored field has no fixed lowest
  // or highest one.
  const Vec2* c = Owner()->Rect.WorldCorners;
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  Input::SetTextInputRect({x0, y0, x1 - x0, y1 - y0});
  g_inputRectOwner = this;
}

void InputField::OnDeselect() {
  EndEdit();
}

void InputField::EndEdit() {
  // Lets OnEndEdit fire once per focus, even when several paths lead here.
  if (!_focused) return;
  _focused = false;
  // A pre-edit text that was never committed is dropped with the focus.
  if (!_composition.empty()) {
    _composition.clear();
    Refresh();
  }
  // Drops the selection and leaves the caret where it was.
  _edit.MoveTo(_edit.Caret(), false);
  UpdateCaret();
  // Comes last, so listeners find the focus gone and the text final.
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

// Returns false only for Enter in a one-line field, which asks the caller to end editing. edited
// means that a change was tried; OnUpdate compares the texts to see whether one happened.
bool InputField::ApplyKey(const EditEvent& e, bool& edited) {
  bool multi = Lines == LineType::MultiLineNewline;
  auto filter = [this, multi](const std::string& cur, size_t pos, char32_t c) {
    return Accepts(_contentType, cur, pos, c, multi);
  };
  switch (e.KeyCode) {
    case Key::Left:
      _edit.Left(e.Shift);
      break;
    case Key::Right:
      _edit.Right(e.Shift);
      break;
    case Key::Home:
      _edit.Home(e.Shift);
      break;
    case Key::End:
      _edit.End(e.Shift);
      break;
    case Key::Up:
      // With a single line there is none above or below, so Up goes to the start and Down to the
      // end.
      if (multi)
        _edit.Up(e.Shift);
      else
        _edit.MoveTo(0, e.Shift);
      break;
    case Key::Down:
      if (multi)
        _edit.Down(e.Shift);
      else
        _edit.MoveTo(_edit.Chars().size(), e.Shift);
      break;
    case Key::SelectAll:
      _edit.SelectAll();
      break;
    case Key::Copy:
      // A masked field never puts its text on the clipboard.
      if (_edit.HasSelection() && !Masked()) Clipboard::SetText(_edit.SelectedUtf8());
      break;
    case Key::Cut:
      if (_edit.HasSelection() && !Masked()) {
        Clipboard::SetText(_edit.SelectedUtf8());
        // In a read-only field Cut acts as Copy.
        if (!ReadOnly) {
          _edit.DeleteSelection();
          edited = true;
        }
      }
      break;
    case Key::Paste:
      if (!ReadOnly) {
        std::string pasted = Clipboard::GetText();
        // A one-line field takes a pasted line break as a space.
        std::string clean;
        for (size_t i = 0; i < pasted.size(); ++i) {
          // Dropping the carriage return makes a Windows line break count once: "a\r\nb" becomes
          // "a b" in a one-line field. Going byte by byte is sound, as no byte of a longer UTF-8
          // character equals either break.
          if (pasted[i] == '\r') continue;
          clean += (pasted[i] == '\n' && !multi) ? ' ' : pasted[i];
        }
        _edit.Insert(clean, filter, CharacterLimit);
        edited = true;
      }
      break;
    case Key::Backspace:
      if (!ReadOnly) {
        _edit.Backspace();
        edited = true;
      }
      break;
    case Key::Delete:
      if (!ReadOnly) {
        _edit.Delete();
        edited = true;
      }
      break;
    case Key::Enter:
      if (!multi) return false;
      if (!ReadOnly) {
        _edit.Insert("\n", filter, CharacterLimit);
        edited = true;
      }
      break;
    default:
      break;
  }
  return true;
}

void InputField::OnUpdate() {
  if (!_focused) return;
  // The field can stop being interactable while it has the focus.
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  bool multi = Lines == LineType::MultiLineNewline;
  auto filter = [this, multi](const std::string& cur, size_t pos, char32_t c) {
    return Accepts(_contentType, cur, pos, c, multi);
  };
  bool edited = false, moved = false, ends = false;
  // Taken before the events so that any change of caret, selection or pending text can be told
  // afterwards.
  std::string compositionBefore = _composition;
  size_t caretBefore = _edit.Caret(), anchorBefore = _edit.Anchor();
  for (const EditEvent& e : Input::EditEvents()) {
    if (e.Kind == EditKind::Composition) {
      if (ReadOnly) continue;
      // Pre-edit text replaces the selection as typing would.
      if (!e.Utf8.empty() && _edit.HasSelection()) {
        _edit.DeleteSelection();
        edited = true;
      }
      _composition = e.Utf8;
      // The cursor counts characters, so it is limited by the decoded length, not the byte length.
      _compositionCursor = std::clamp(e.Cursor, 0, static_cast<int>(Decode(_composition).size()));
    } else if (e.Kind == EditKind::Text) {
      // Committed text takes the place of the pending text, which must go before the insertion.
      _composition.clear();
      if (ReadOnly) continue;
      _edit.Insert(e.Utf8, filter, CharacterLimit);
      edited = true;
    } else if (_composition.empty()) {
      // While the input method composes, keys are its own.
      if (!ApplyKey(e, edited)) {
        // Later events of this frame are dropped, while text typed before the Enter is kept and
        // reported below.
        ends = true;
        break;
      }
    }
  }
  moved = _edit.Caret() != caretBefore || _edit.Anchor() != anchorBefore ||
          _composition != compositionBefore;
  std::string text = _edit.Utf8();
  // An edit without effect, such as Backspace in an empty field, raises no event. _text and the
  // display are updated first, so a listener reads the new state.
  if (edited && text != _text) {
    _text = std::move(text);
    Refresh();
    OnValueChanged.Invoke(Value(_text));
  } else if (moved) {
    Refresh();
  }
  if (edited || moved) _focusTime = Time::UnscaledTimeSinceStart();
  // Runs on every focused frame, as the blink depends on time and not on events.
  UpdateCaret();
  // Ending after the change has been reported makes OnValueChanged come before OnEndEdit.
  if (ends) DeactivateInputField();
}

}  // namespace engine
