/*
 * Fills one group row from the index its caller asks for: InitGroup shows the row and its title,
 * GetOrCreateChild supplies a button object for each requested index, and HideExtraChildren
 * switches off those beyond the number in use.
 */
#include "app/learning/RecognizeNumbers/TrainGroupItem.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/media/SpriteField.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(TrainGroupItem) {
  t.Field("TitleImage", &TrainGroupItem::TitleImage);
  t.Field("TitleObj", &TrainGroupItem::TitleObj);
  t.Field("ButtonsContent", &TrainGroupItem::ButtonsContent);
}

void TrainGroupItem::InitGroup(const engine::SpriteRef& title) {
  if (TitleObj) TitleObj->SetActive(static_cast<bool>(title));
  if (title && TitleImage) TitleImage->SetSprite(title);
  Owner()->SetActive(true);
}

engine::GameObject* TrainGroupItem::GetOrCreateChild(int index,
                                                     const engine::GameObject* itemTemplate) {
  if (!ButtonsContent) return nullptr;
  // An existing child is handed back as it is, even if inactive; the caller has to activate and
  // fill it.
  if (index < ButtonsContent->ChildCount()) return ButtonsContent->Child(index);
  engine::Engine* engine = engine::Engine::Current();
  if (!engine || !itemTemplate) return nullptr;
  // Numbered names keep every button's path its own.
  engine::GameObject* copy = engine->Instantiate(itemTemplate, ButtonsContent.Get());
  // A template named Item copied for index 4 becomes Item4.
  if (copy) copy->SetName(itemTemplate->Name() + std::to_string(index));
  return copy;
}

// Hidden buttons stay under the container for reuse: with 5 children and activeCount 3, those at 3
// and 4 are switched off, and 0 to 2 are left alone.
void TrainGroupItem::HideExtraChildren(int activeCount) {
  if (!ButtonsContent) return;
  for (int i = activeCount; i < ButtonsContent->ChildCount(); ++i)
    ButtonsContent->Child(i)->SetActive(false);
}
