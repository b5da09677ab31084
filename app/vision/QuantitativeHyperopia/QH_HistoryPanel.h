// QH_HistoryPanel: the list of the drill history when it is shown: row i is Content's child i
// (or a new copy of RowTemplate) with its ten texts: number, set, size, level, eye, viewing
// distance, pictures, right, wrong, date. Image_NoData shows when there is no history; rows
// beyond the history are hidden.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class QH_HistoryPanel : public engine::Component {
 public:
  engine::Handle<engine::GameObject> RowTemplate;
  engine::Handle<engine::GameObject> Image_NoData;
  engine::Handle<engine::GameObject> Content;

  void OnEnable() override;
};
