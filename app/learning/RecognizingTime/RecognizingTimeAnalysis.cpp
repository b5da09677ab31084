/*
 * Builds and runs the time lesson's detail page. InitView clears the previous page, copies a
 * button for each audio item into the grid or the vertical part, and leaves the sizing to a
 * coroutine one frame later, when the parts have their heights. Auto-play walks the same item list
 * through a LessonPass and one shared audio source. Page turns, closing and hiding all end
 * auto-play, and its switch is kept in step with whether it runs.
 */
#include "app/learning/RecognizingTime/RecognizingTimeAnalysis.h"

#include <string>
#include "app/framework/model/request/SetActiveRequest.h"
#include "app/learning/LessonBrowser/LessonBrowser.h"
#include "app/learning/LessonBrowser/LessonSequence.h"
#include "app/learning/RecognizingTime/RecognizingTimeBtnAudio.h"
#include "app/learning/RecognizingTime/RecognizingTimeCtr.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(RecognizingTimeAnalysis) {
  t.Field("BtnAudio", &RecognizingTimeAnalysis::BtnAudio);
  t.Field("GridLayout", &RecognizingTimeAnalysis::GridLayout);
  t.Field("VerticalLayout", &RecognizingTimeAnalysis::VerticalLayout);
  t.Field("Content", &RecognizingTimeAnalysis::Content);
  t.Field("ToggleAuto", &RecognizingTimeAnalysis::ToggleAuto);
  t.Field("AudioSource", &RecognizingTimeAnalysis::AudioSource);
  t.Field("ScrollRect", &RecognizingTimeAnalysis::ScrollRect);
  t.Field("BottomOffest", &RecognizingTimeAnalysis::BottomOffest);
  t.Field("SpacingOffect", &RecognizingTimeAnalysis::SpacingOffect);
  t.Handler("OnToggleAuto", &RecognizingTimeAnalysis::OnToggleAuto);
  t.Handler("BtnChangePage", &RecognizingTimeAnalysis::BtnChangePage);
  t.Handler("BtnClose", &RecognizingTimeAnalysis::BtnClose);
}

// Called for each page, also while the panel is open. The part handles are set first because
// clearing, filling, sizing and Buttons all work through them.
void RecognizingTimeAnalysis::InitView(const std::vector<AudioItem>& items) {
  _gridLayoutRect.Reset(GridLayout ? GridLayout->Owner() : nullptr);
  _verticalLayoutRect.Reset(VerticalLayout ? VerticalLayout->Owner() : nullptr);
  // On the popup stack, listed once however many pages are turned, so the back key closes it.
  if (SetActiveRequest* stack = SetActiveRequest::Instance.Get())
    stack->OpenObject(Owner());
  else
    Owner()->SetActive(true);
  _audioItems = items;
  // Both parts are emptied before any copying, so a page with items in one layout leaves no old
  // buttons in the other.
  ClearPart(_gridLayoutRect.Get());
  ClearPart(_verticalLayoutRect.Get());
  engine::Engine* engine = engine::Engine::Current();
  if (BtnAudio && engine) {
    for (size_t i = 0; i < _audioItems.size(); ++i) {
      const AudioItem& item = _audioItems[i];
      engine::GameObject* part =
          (item.Layout == ::Layout::Grid ? _gridLayoutRect : _verticalLayoutRect).Get();
      if (!part) continue;
      engine::GameObject* copy = engine->Instantiate(BtnAudio->Owner(), part);
      // Numbered names keep every button's path its own, and apart from the template's.
      if (copy) copy->SetName(BtnAudio->Owner()->Name() + std::to_string(i));
      if (auto* button = copy ? copy->GetComponent<RecognizingTimeBtnAudio>() : nullptr)
        button->InitItem(item);
    }
  }
  // The picture's size in scene units (pixels per unit) times 100.
  if (GridLayout && !_audioItems.empty() && _audioItems.front().ItemSprite) {
    const engine::Sprite& s = *_audioItems.front().ItemSprite;
    // A unit size of zero or less falls back to 100, which also avoids dividing by zero. A region
    // 200 wide gives a cell of 200 at 100 pixels per unit and 400 at 50.
    float ppu = s.PixelsPerUnit > 0 ? s.PixelsPerUnit : 100;
    GridLayout->CellSize = {100 * s.Region.width / ppu, 100 * s.Region.height / ppu};
  }
  // Quick page turns would otherwise leave several sizing runs waiting.
  StopCoroutine(_sizeRun);
  _sizeRun = StartCoroutine(SetContentSizeNextFrame());
}

engine::Task RecognizingTimeAnalysis::SetContentSizeNextFrame() {
  // The parts take their heights in this frame's layout.
  co_await engine::NextFrame();
  SetContentSize();
}

void RecognizingTimeAnalysis::ClearPart(engine::GameObject* part) {
  if (!part) return;
  engine::GameObject* keep = BtnAudio ? BtnAudio->Owner() : nullptr;
  for (engine::GameObject* child : part->Children()) {
    // Also keeps a child that contains the template somewhere below it, since destroying that
    // child would take the template along.
    if (keep && (child == keep || keep->IsChildOf(child))) {
      // The template stays, out of sight, so that the next page can copy it again.
      keep->SetActive(false);
      continue;
    }
    engine::Engine::Destroy(child);
  }
}

// Stacks the grid above the vertical part and returns the positions of their centres, negative
// being downwards. With heights 400 and 200, spacing 20 and bottom 30, the content is 650 high,
// the grid sits at -200 and the vertical part at -100 - 400 - 20 = -520. That part ends at -620,
// which leaves the 30 at the bottom.
TimeContentPlacement RecognizingTimeAnalysis::PlaceParts(float gridHeight, float verticalHeight,
                                                         float spacing, float bottom) {
  TimeContentPlacement p;
  p.ContentHeight = gridHeight + verticalHeight + spacing + bottom;
  p.GridY = -gridHeight / 2;
  p.VerticalY = -verticalHeight / 2 - gridHeight - spacing;
  return p;
}

void RecognizingTimeAnalysis::SetContentSize() {
  if (ScrollRect) ScrollRect->SetVerticalNormalizedPosition(1);
  // A missing part counts as height 0, but the spacing is still added: with no grid, a vertical
  // part of 200 and spacing 20 sits at -120.
  float a = _gridLayoutRect ? _gridLayoutRect->Rect.Height() : 0;
  float b = _verticalLayoutRect ? _verticalLayoutRect->Rect.Height() : 0;
  TimeContentPlacement p = PlaceParts(a, b, SpacingOffect, BottomOffest);
  if (Content) Content->Rect.SizeDelta.y = p.ContentHeight;
  if (_gridLayoutRect) _gridLayoutRect->Rect.AnchoredPosition.y = p.GridY;
  if (_verticalLayoutRect) _verticalLayoutRect->Rect.AnchoredPosition.y = p.VerticalY;
}

// Runs for both directions of the switch: sound and any earlier pass stop first, and a new pass
// starts only if the switch is now on.
void RecognizingTimeAnalysis::OnToggleAuto() {
  LessonBrowser::StopAudio(AudioSource.Get());
  StopCoroutine(_autoRun);
  _autoRun = {};
  if (!ToggleAuto || !ToggleAuto->GetIsOn()) return;
  LessonPass pass;
  pass.Count = static_cast<int>(_audioItems.size());
  pass.ClipOf = [this](int i) -> engine::AudioClipRef {
    // Count is fixed when the pass starts, while InitView can replace the list, so both callbacks
    // check the index again.
    return i < static_cast<int>(_audioItems.size()) ? _audioItems[i].Clip : nullptr;
  };
  pass.Play = [this](int i) {
    if (i < static_cast<int>(_audioItems.size()))
      LessonBrowser::PlayAudio(AudioSource.Get(), _audioItems[i].Clip);
  };
  // Read from the switch itself, so turning it off without notification also tells the pass to
  // end.
  pass.KeepGoing = [this] { return ToggleAuto && ToggleAuto->GetIsOn(); };
  // Also when there was nothing to play: the switch says that auto-play is over.
  pass.Finished = [this] {
    // Set without notification, because OnToggleAuto would stop the very run that is calling this.
    if (ToggleAuto) ToggleAuto->SetIsOnWithoutNotify(false);
  };
  pass.SkipMissing = true;
  _autoRun = StartCoroutine(LessonSequence::Run(std::move(pass)));
}

void RecognizingTimeAnalysis::SetAutoOff() {
  // Uses the notifying setter, so OnToggleAuto ends the pass and its sound.
  if (ToggleAuto) ToggleAuto->SetIsOn(false);
}

void RecognizingTimeAnalysis::BtnChangePage(bool isNext) {
  LessonBrowser::StopAudio(AudioSource.Get());
  // Auto-play ends before the controller brings in the next page, so the old pass does not carry
  // on over the new items.
  SetAutoOff();
  if (RecognizingTimeCtr* ctr = RecognizingTimeCtr::Instance.Get()) ctr->ChangePage(isNext);
}

void RecognizingTimeAnalysis::BtnClose() {
  // The switch goes off while the panel is still open; the sound is then stopped separately, as it
  // may play without auto-play.
  SetAutoOff();
  LessonBrowser::StopAudio(AudioSource.Get());
  if (SetActiveRequest* stack = SetActiveRequest::Instance.Get())
    stack->CloseObject(Owner());
  else
    Owner()->SetActive(false);
}

void RecognizingTimeAnalysis::OnDisable() {
  // Hidden by the back key: its sequences and sound stop with it, and so does the switch.
  StopCoroutine(_autoRun);
  _autoRun = {};
  // The pass is already stopped above, so the switch is only reset and its handler is not needed.
  if (ToggleAuto) ToggleAuto->SetIsOnWithoutNotify(false);
}

// Lists the grid's buttons before the vertical ones, so with mixed layouts the order can differ
// from _audioItems: a vertical item followed by a grid item comes out reversed. Inactive children
// are left out, which excludes the hidden template. Before the first InitView the list is empty.
std::vector<RecognizingTimeBtnAudio*> RecognizingTimeAnalysis::Buttons() const {
  std::vector<RecognizingTimeBtnAudio*> out;
  for (engine::GameObject* part : {_gridLayoutRect.Get(), _verticalLayoutRect.Get()}) {
    if (!part) continue;
    for (engine::GameObject* child : part->Children())
      if (auto* b = child->GetComponent<RecognizingTimeBtnAudio>(); b && child->ActiveSelf())
        out.push_back(b);
  }
  return out;
}
