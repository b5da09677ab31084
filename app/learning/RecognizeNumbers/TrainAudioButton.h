// TrainAudioButton: a sound button of the number lesson's detail panel. It plays clip audioIndex
// of the item shown, through the IAudioButtonHost among its parents; its child "Selected" is the
// highlight while the clip plays.
#pragma once
#include "app/learning/RecognizeNumbers/IAudioButtonHost.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class TrainAudioButton : public engine::Component {
 public:
  int audioIndex = 0;

  void OnCreate() override;
  void OnClick();
  void SetHighlight(bool on);
  bool IsLit() const { return _selected && _selected->ActiveSelf(); }

 private:
  engine::Handle<engine::GameObject> _selected;
  IAudioButtonHost* _host = nullptr;
  engine::Handle<engine::Component> _hostComponent;  // tests false once the host is gone
};
