// IAudioButtonHost: what a sound button reports its tap to (the detail panel above it).
#pragma once

class TrainAudioButton;

class IAudioButtonHost {
 public:
  virtual ~IAudioButtonHost() = default;
  virtual void OnAudioButtonClick(TrainAudioButton* btn) = 0;
};
