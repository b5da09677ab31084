/*
 * Keeps a copy of one clock's data and, on a tap, hands its index to the list controller and its
 * picture buttons to the detail page.
 */
#include "app/learning/RecognizingTime/RecognizingTimeBtnItem.h"

#include "app/learning/RecognizingTime/RecognizingTimeAnalysis.h"
#include "app/learning/RecognizingTime/RecognizingTimeCtr.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(RecognizingTimeBtnItem) {
  t.Field("TimeAnalysis", &RecognizingTimeBtnItem::TimeAnalysis);
  t.Field("Image", &RecognizingTimeBtnItem::Image);
  t.Handler("BtnItem", &RecognizingTimeBtnItem::BtnItem);
}

void RecognizingTimeBtnItem::InitItem(const ItemData& data, int index) {
  _itemData = data;
  _index = index;
  if (Image) Image->SetSprite(_itemData.OutSprite);
  Owner()->SetActive(true);
}

void RecognizingTimeBtnItem::BtnItem() {
  // Storing the index here lets ChangePage count on from an item that was tapped directly.
  if (RecognizingTimeCtr* ctr = RecognizingTimeCtr::Instance.Get()) ctr->CurPageIndex = _index;
  if (TimeAnalysis) TimeAnalysis->InitView(_itemData.AudioItems);
}
