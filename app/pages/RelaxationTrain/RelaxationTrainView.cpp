/*
 * Plays one course's video or its sound, and keeps the two apart from both sides: UnPauseAudio
 * pauses a playing video, and OnUpdate pauses the sound when it finds the video playing. OnStart
 * settles the course name, from which both addresses derive, then marks the course and loads the
 * video. The sound comes in through BtnLoadAudio, a coroutine tracked in _audioLoad, which
 * finishes by setting the slider's span and seeking through UpdateSlider. Another course is passed
 * on in GameStatic::CourseName and the scene opens anew, so _nameUrl does not change after
 * OnStart.
 */
#include "app/pages/RelaxationTrain/RelaxationTrainView.h"

#include <algorithm>
#include <cmath>

#include "app/framework/config/GameStatic.h"
#include "app/framework/tools/MediaAddress.h"
#include "app/framework/tools/TimeUtility.h"
#include "app/pages/PageNavigation.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(RelaxationTrainView) {
  t.Field("SliderAudio", &RelaxationTrainView::SliderAudio);
  t.Field("TextTime", &RelaxationTrainView::TextTime);
  t.Field("AudioPlayer", &RelaxationTrainView::AudioPlayer);
  t.Field("LoadVideoUrl", &RelaxationTrainView::LoadVideoUrl);
  t.Field("ToggleAudio", &RelaxationTrainView::ToggleAudio);
  t.Field("CourseList", &RelaxationTrainView::CourseList);
  t.Handler("BtnLoadVideo", &RelaxationTrainView::BtnLoadVideo);
  t.Handler("UpdateSlider", &RelaxationTrainView::UpdateSlider);
  t.Handler("TogglePauseUnPause", &RelaxationTrainView::TogglePauseUnPause);
  t.Handler("UnPauseAudio", &RelaxationTrainView::UnPauseAudio);
  t.Handler("PauseAudio", &RelaxationTrainView::PauseAudio);
  t.Handler("ButtonBackHome", &RelaxationTrainView::ButtonBackHome);
  t.Handler("BtnChooseCourse", &RelaxationTrainView::BtnChooseCourse);
}

std::string RelaxationTrainView::VideoAddress(const std::string& course) {
  return MediaAddress::Of(VIDEO_FOLDER, course, ".mp4");
}

std::string RelaxationTrainView::AudioAddress(const std::string& course) {
  return MediaAddress::Of(AUDIO_FOLDER, course, ".mp3");
}

std::string RelaxationTrainView::TimeText(float position, float length) {
  return UtilityTool::TimeUtility::TimeOfMs1(position) + "/" +
         UtilityTool::TimeUtility::TimeOfMs1(length);
}

float RelaxationTrainView::SeekPosition(float value, float length) {
  // Comes before the clamp because a NaN compares false with everything and would pass straight
  // through it, and a negative length would put the upper bound below the lower. In a clip of 90
  // seconds, 95 gives 90 and -3 gives 0.
  if (!std::isfinite(value) || !std::isfinite(length) || length <= 0) return 0;
  return std::clamp(value, 0.0f, length);
}

engine::AudioSource* RelaxationTrainView::Source() const {
  ::LoadAudioUrl* loader = AudioPlayer.Get();
  // Null when the loader or its source is not set, so callers test the result.
  return loader ? loader->AudioSource.Get() : nullptr;
}

void RelaxationTrainView::OnStart() {
  // With no course chosen, _nameUrl keeps DEFAULT_COURSE. This comes first, since the two calls
  // below both read the name.
  if (GameStatic::CourseName) _nameUrl = *GameStatic::CourseName;
  MarkCourse();
  BtnLoadVideo();
}

void RelaxationTrainView::OnUpdate() {
  engine::AudioSource* source = Source();
  engine::Slider* slider = SliderAudio.Get();
  // The slider is moved only while the sound plays; during a pause it stays where the user put it.
  if (source && slider && source->IsPlaying()) {
    // Without notifying: the slider's own handler seeks, which would pull the sound back to where
    // the slider was a frame ago.
    slider->SetValueWithoutNotify(static_cast<float>(source->Time()));
    if (engine::Text* text = TextTime.Get())
      text->SetText(TimeText(slider->GetValue(), slider->MaxValue));
  }
  ::LoadVideoUrl* video = LoadVideoUrl.Get();
  engine::VideoPlayer* player = video ? video->VideoPlayer.Get() : nullptr;
  // Checked on each frame, so it does not matter how the video was started. PauseAudio turns the
  // toggle off as well, which keeps the control in step with the sound.
  if (player && player->IsPlaying()) PauseAudio();
}

void RelaxationTrainView::BtnLoadVideo() {
  // The leading :: is needed: inside this class the plain name LoadVideoUrl means the field, not
  // the type.
  if (::LoadVideoUrl* video = LoadVideoUrl.Get())
    video->VideoLoading(_nameUrl, VideoAddress(_nameUrl));
}

engine::Task RelaxationTrainView::BtnLoadAudio() {
  // The page can be destroyed while the load is awaited. The handle is taken beforehand and tested
  // before any member is touched again.
  engine::Handle<RelaxationTrainView> self(this);
  ::LoadAudioUrl* loader = AudioPlayer.Get();
  if (!loader) co_return;
  co_await loader->LoadAudio(_nameUrl, AudioAddress(_nameUrl));
  if (!self) co_return;
  engine::AudioSource* source = Source();
  engine::Slider* slider = SliderAudio.Get();
  // A failed load leaves the slider's last maximum.
  if (slider && source && source->Clip())
    slider->MaxValue = static_cast<float>(source->Clip()->Length());
  // Runs after the new maximum is set, so that the time text shows this clip's length and the
  // sound starts from the slider's position.
  if (slider) UpdateSlider(slider->Owner());
  engine::Toggle* toggle = ToggleAudio.Get();
  if (source && toggle && !toggle->GetIsOn()) source->Pause();
}

void RelaxationTrainView::UpdateSlider(engine::GameObject* sliderAudio) {
  engine::Slider* slider = sliderAudio ? sliderAudio->GetComponent<engine::Slider>() : nullptr;
  if (!slider) return;
  float value = slider->GetValue();
  engine::AudioSource* source = Source();
  // Without a clip there is nothing to seek in, but the time text below still follows the slider.
  if (source && source->Clip())
    source->SetTime(SeekPosition(value, static_cast<float>(source->Clip()->Length())));
  if (engine::Text* text = TextTime.Get()) text->SetText(TimeText(value, slider->MaxValue));
}

void RelaxationTrainView::TogglePauseUnPause(engine::GameObject* toggle) {
  engine::Toggle* t = toggle ? toggle->GetComponent<engine::Toggle>() : nullptr;
  if (!t) return;
  if (t->GetIsOn())
    UnPauseAudio();
  else
    PauseAudio();
}

void RelaxationTrainView::UnPauseAudio() {
  // A load still running ends by itself and reads the toggle then; a second one would play the
  // clip twice over.
  if (!_audioLoad.IsRunning()) _audioLoad = StartCoroutine(BtnLoadAudio());
  // The video is paused before the sound starts; if it were left playing, the next OnUpdate would
  // pause the sound again.
  if (::LoadVideoUrl* video = LoadVideoUrl.Get()) {
    engine::VideoPlayer* player = video->VideoPlayer.Get();
    if (player && player->IsPlaying()) video->ButtonVideoPause();
  }
  engine::AudioSource* source = Source();
  if (source && !source->IsPlaying()) source->Play();
}

void RelaxationTrainView::PauseAudio() {
  // BtnLoadAudio reads this toggle when a load ends, so turning it off here also makes a pause
  // during a load last.
  if (engine::Toggle* toggle = ToggleAudio.Get()) toggle->SetIsOn(false);
  if (engine::AudioSource* source = Source()) source->Pause();
}

void RelaxationTrainView::ButtonBackHome() {
  PageNavigation::SwitchTo("EyeCare");
}

void RelaxationTrainView::BtnChooseCourse(std::string name) {
  // The course already open is ignored, as choosing it would only reload the page.
  if (name.empty() || name == _nameUrl) return;
  // Stored before the switch, because the page that opens reads it in its OnStart.
  GameStatic::CourseName = name;
  PageNavigation::SwitchTo("RelaxationTrain");
}

void RelaxationTrainView::MarkCourse() {
  engine::GameObject* list = CourseList.Get();
  if (!list) return;
  // Goes through the whole list, so marks left on in the scene are turned off too; a child without
  // a "Selected" object is passed over.
  for (engine::GameObject* course : list->Children())
    if (engine::GameObject* mark = course->Find("Selected"))
      mark->SetActive(course->Name() == _nameUrl);
}
