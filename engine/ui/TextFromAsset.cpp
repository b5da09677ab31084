/*
 * Registers the asset field and the Apply handler, and copies the asset's text into the owner's
 * Text, doing nothing when either is absent.
 */
#include "engine/ui/TextFromAsset.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace engine {

LUMI_COMPONENT(TextFromAsset) {
  t.Field("Asset", &TextFromAsset::Asset);
  t.Handler("Apply", &TextFromAsset::Apply);
}

void TextFromAsset::Apply() {
  if (!Asset || !Owner()) return;
  if (auto* text = Owner()->GetComponent<Text>()) text->SetText(Asset->Text);
}

}  // namespace engine
