// RecognizingTimeBtnAudio: one picture button of the clock lesson's detail page, shown at its
// picture's size; a tap plays its clip once (and ends the page's auto-play), a button without a
// clip changes nothing.
#pragma once
#include "app/learning/RecognizingTime/RecognizingTimeData.h"
#include "engine/core/Component.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Image.h"

class RecognizingTimeAnalysis;

class RecognizingTimeBtnAudio : public engine::Component {
 public:
  engine::Handle<RecognizingTimeAnalysis> TimeAnalysis;
  engine::Handle<engine::Image> Image;
  engine::Handle<engine::AudioSource> AudioSource;

  void InitItem(const AudioItem& item);
  void BtnPlayAudio();
  const AudioItem& Item() const { return _audioItem; }

 private:
  AudioItem _audioItem;
};
