// RelaxationTrainView: the relaxation lesson page: one course's video and its sound track, which
// never play together. Only the video loads on opening; the sound loads the first time its toggle
// is turned on. While the sound plays, the slider and "mm:ss/mm:ss" follow it (the slider set
// without raising its own seek handler); a seek from the slider is clamped to the clip. A sound
// load that is still running when the toggle is turned on again is waited for, not repeated, and
// when it ends the toggle decides: a sound turned off meanwhile stays paused.
#pragma once
#include <string>

#include "app/framework/model/common/LoadAudioUrl.h"
#include "app/framework/model/common/LoadVideoUrl.h"
#include "engine/core/Component.h"
#include "engine/task/Scheduler.h"
#include "engine/task/Task.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

class RelaxationTrainView : public engine::Component {
 public:
  static constexpr const char* DEFAULT_COURSE = "米字操";
  static constexpr const char* VIDEO_FOLDER = "/VideoPlayer/Relaxation/";
  static constexpr const char* AUDIO_FOLDER = "/AudioPlayer/Relaxation/";

  engine::Handle<engine::Slider> SliderAudio;
  engine::Handle<engine::Text> TextTime;
  engine::Handle<::LoadAudioUrl> AudioPlayer;
  engine::Handle<::LoadVideoUrl> LoadVideoUrl;
  engine::Handle<engine::Toggle> ToggleAudio;
  // The course buttons: each child is named after its course and has a child "Selected", shown
  // on the course that plays.
  engine::Handle<engine::GameObject> CourseList;

  void BtnLoadVideo();
  // Loads and plays the course's sound; when it is in, the slider spans the clip and the sound
  // goes to the slider's position, then pauses again if the toggle was turned off meanwhile.
  engine::Task BtnLoadAudio();
  // Seek: the sound goes to the slider's value (clamped to the clip), the time text follows.
  void UpdateSlider(engine::GameObject* sliderAudio);
  void TogglePauseUnPause(engine::GameObject* toggle);
  void UnPauseAudio();
  void PauseAudio();
  void ButtonBackHome();
  // Another course of the list: the page opens again with it.
  void BtnChooseCourse(std::string name);

  const std::string& NameUrl() const { return _nameUrl; }
  bool IsAudioLoading() const { return _audioLoad.IsRunning(); }

  static std::string VideoAddress(const std::string& course);
  static std::string AudioAddress(const std::string& course);
  // "mm:ss/mm:ss" of a position and a length in seconds.
  static std::string TimeText(float position, float length);
  // Where a seek to `value` lands in a clip of `length` seconds: within 0..length, 0 for a value
  // that is not a number.
  static float SeekPosition(float value, float length);

  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::AudioSource* Source() const;
  void MarkCourse();

  std::string _nameUrl = DEFAULT_COURSE;
  engine::CoroutineHandle _audioLoad;
};
