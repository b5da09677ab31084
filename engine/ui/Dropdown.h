// Dropdown: a choice among Options. A click opens the list on a canvas of its own above every
// other (SortOrder 30000) with a full-screen blocker under it: a click on an item chooses it and
// closes the list, a click beside it only closes it. Items are copies of ItemTemplate (its first
// Text gets the option; a child named "Checkmark" is shown on the chosen one), or plain rows
// when there is none. OnValueChanged(int) fires only when the chosen index changes.
#pragma once
#include <string>
#include <vector>

#include "engine/media/Sprite.h"
#include "engine/reflect/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class Dropdown : public Selectable, public PointerClickHandler {
 public:
  std::vector<std::string> Options;
  Handle<engine::Text> CaptionText;
  Handle<GameObject> ItemTemplate;
  float ItemHeight = 120;
  float MaxListHeight = 600;
  float FontSize = 40;
  SpriteRef ListSprite;
  Color ListColor{1, 1, 1, 1};
  Color SelectedColor = Color::Rgb(0xE3EEFD);
  Event OnValueChanged;
  int RawValue = 0;  // scene data "Value"

  int GetValue() const;
  void SetValue(int index);
  void SetValueWithoutNotify(int index);
  void AddOption(std::string option);
  void ClearOptions();
  // Shows the chosen option on CaptionText.
  void RefreshShownValue();

  void Show();
  void Hide();
  bool IsExpanded() const { return static_cast<bool>(_list); }
  // The open list's root object (nullptr when closed).
  GameObject* List() const { return _list.Get(); }
  void Press();

  void OnPointerClick(PointerEventData&) override;
  void OnEnable() override { RefreshShownValue(); }
  void OnStart() override { RefreshShownValue(); }
  void OnDisable() override;
  void OnDestroy() override { Hide(); }

  // Called by the list's items.
  void Choose(int index);

 private:
  void Set(int index, bool notify);
  GameObject* MakeItem(GameObject* content, int index);
  Handle<GameObject> _list;
};

}  // namespace engine
