/*
 * Connects a sound button to the panel that plays its clip: OnCreate finds the host, and OnClick
 * passes the tap on to it.
 */
#include "app/learning/RecognizeNumbers/TrainAudioButton.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"

LUMI_COMPONENT(TrainAudioButton) {
  t.Field("audioIndex", &TrainAudioButton::audioIndex);
  t.Handler("OnClick", &TrainAudioButton::OnClick);
}

void TrainAudioButton::OnCreate() {
  if (engine::GameObject* selected = Owner()->Find("Selected")) {
    _selected.Reset(selected);
    selected->SetActive(false);
  }
  // The nearest ancestor with a live host wins. The break leaves just the component loop; the test
  // of _host ends the climb.
  for (engine::GameObject* g = Owner()->Parent(); g && !_host; g = g->Parent())
    for (auto& c : g->AllComponents())
      if (auto* host = dynamic_cast<IAudioButtonHost*>(c.get()); host && c->IsAlive()) {
        _host = host;
        _hostComponent.Reset(c.get());
        break;
      }
  if (auto* button = Owner()->GetComponent<engine::Button>())
    button->OnClick.AddListener([this] { OnClick(); });
}

void TrainAudioButton::OnClick() {
  // _host is a plain pointer and cannot tell whether its object still exists, so the handle is
  // tested with it.
  if (_host && _hostComponent) _host->OnAudioButtonClick(this);
}

void TrainAudioButton::SetHighlight(bool on) {
  if (_selected) _selected->SetActive(on);
}
