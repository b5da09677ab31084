// RecognizingTimeBtnItem: one clock picture of the clock lesson's list; a tap opens the detail
// page on its item.
#pragma once
#include "app/learning/RecognizingTime/RecognizingTimeData.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

class RecognizingTimeAnalysis;

class RecognizingTimeBtnItem : public engine::Component {
 public:
  engine::Handle<RecognizingTimeAnalysis> TimeAnalysis;
  engine::Handle<engine::Image> Image;

  void InitItem(const ItemData& data, int index);
  void BtnItem();
  int Index() const { return _index; }

 private:
  ItemData _itemData;
  int _index = 0;
};
