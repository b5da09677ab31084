/*
 * Fills a picture button from its audio item and, on a tap, plays the item's clip through
 * LessonBrowser.
 */
#include "app/learning/RecognizingTime/RecognizingTimeBtnAudio.h"

#include "app/learning/LessonBrowser/LessonBrowser.h"
#include "app/learning/RecognizingTime/RecognizingTimeAnalysis.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(RecognizingTimeBtnAudio) {
  t.Field("TimeAnalysis", &RecognizingTimeBtnAudio::TimeAnalysis);
  t.Field("Image", &RecognizingTimeBtnAudio::Image);
  t.Field("AudioSource", &RecognizingTimeBtnAudio::AudioSource);
  t.Handler("BtnPlayAudio", &RecognizingTimeBtnAudio::BtnPlayAudio);
}

void RecognizingTimeBtnAudio::InitItem(const AudioItem& item) {
  _audioItem = item;
  if (Image) {
    // The sprite goes in first, because SetNativeSize takes its size from it.
    Image->SetSprite(_audioItem.ItemSprite);
    Image->SetNativeSize();
  }
  Owner()->SetActive(true);
}

void RecognizingTimeBtnAudio::BtnPlayAudio() {
  if (!_audioItem.Clip) return;
  // Auto-play ends before the clip starts, so anything its change handler does comes before this
  // sound.
  if (TimeAnalysis) TimeAnalysis->SetAutoOff();
  LessonBrowser::PlayAudio(AudioSource.Get(), _audioItem.Clip);
}
