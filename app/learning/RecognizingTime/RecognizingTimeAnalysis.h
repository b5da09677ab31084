// RecognizingTimeAnalysis: the clock lesson's scrolling detail page. InitView rebuilds its two
// parts from an item's picture buttons (the grid above, the column below; the BtnAudio template
// may live inside either part and is kept), sizes the grid's cells from the first picture, and
// one frame later, once both parts are laid out, stacks them in the scrolling content and
// scrolls to the top. The page opens and closes through the popup stack. Auto-play plays the page's
// clips in order, skipping the missing ones, and switches itself off at the end.
#pragma once
#include <vector>

#include "app/learning/RecognizingTime/RecognizingTimeData.h"
#include "engine/core/Component.h"
#include "engine/media/AudioSource.h"
#include "engine/task/Scheduler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"

class RecognizingTimeBtnAudio;

// Where the two parts go in the scrolling content: its height, and the local heights of the
// parts' centres below its top.
struct TimeContentPlacement {
  float ContentHeight = 0;
  float GridY = 0;
  float VerticalY = 0;
};

class RecognizingTimeAnalysis : public engine::Component {
 public:
  engine::Handle<RecognizingTimeBtnAudio> BtnAudio;
  engine::Handle<engine::GridLayoutGroup> GridLayout;
  engine::Handle<engine::VerticalLayoutGroup> VerticalLayout;
  engine::Handle<engine::GameObject> Content;
  engine::Handle<engine::Toggle> ToggleAuto;
  engine::Handle<engine::AudioSource> AudioSource;
  engine::Handle<engine::ScrollRect> ScrollRect;
  float BottomOffest = 30;
  float SpacingOffect = 40;

  void InitView(const std::vector<AudioItem>& items);
  void SetContentSize();
  void OnToggleAuto();
  void BtnChangePage(bool isNext);
  // The page's back button: auto-play ends and the page closes (as the back key closes it).
  void BtnClose();
  void OnDisable() override;
  // Sets the auto-play switch off through its change handler.
  void SetAutoOff();
  bool IsAutoPlaying() const { return _autoRun.IsRunning(); }
  // The picture buttons now on the page, grid part first.
  std::vector<RecognizingTimeBtnAudio*> Buttons() const;

  static TimeContentPlacement PlaceParts(float gridHeight, float verticalHeight, float spacing,
                                         float bottom);

 private:
  engine::Task SetContentSizeNextFrame();
  // Removes every child of the part except the template (or what holds it).
  void ClearPart(engine::GameObject* part);

  engine::Handle<engine::GameObject> _gridLayoutRect;
  engine::Handle<engine::GameObject> _verticalLayoutRect;
  std::vector<AudioItem> _audioItems;
  engine::CoroutineHandle _autoRun;
  engine::CoroutineHandle _sizeRun;
};
