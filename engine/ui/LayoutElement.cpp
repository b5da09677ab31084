/*
 * Registers the overrides by name, so each can be set per object from data. The values stay plain
 * fields, which LayoutUtility reads afresh whenever a size is asked for.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {

LUMI_COMPONENT(LayoutElement) {
  t.Field("IgnoreLayout", &LayoutElement::IgnoreLayout);
  t.Field("MinWidth", &LayoutElement::MinWidth);
  t.Field("MinHeight", &LayoutElement::MinHeight);
  t.Field("PreferredWidth", &LayoutElement::PreferredWidth);
  t.Field("PreferredHeight", &LayoutElement::PreferredHeight);
  t.Field("FlexibleWidth", &LayoutElement::FlexibleWidth);
  t.Field("FlexibleHeight", &LayoutElement::FlexibleHeight);
}

}  // namespace engine
