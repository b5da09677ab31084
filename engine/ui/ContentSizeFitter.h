// ContentSizeFitter: sizes its own object, per axis, to the minimum or preferred size of its
// content: its layout group's (from the children) or else its graphics' (a text's measured
// size). Runs bottom-up in the layout stage, so nested fitters settle in one frame.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public Component, public LayoutController {
 public:
  FitMode HorizontalFit = FitMode::Unconstrained;
  FitMode VerticalFit = FitMode::Unconstrained;

  void LayoutSelf(GameObject& self) override;
};

}  // namespace engine

LUMI_ENUM_NAMES(engine::FitMode, {{"Unconstrained", engine::FitMode::Unconstrained},
                                  {"MinSize", engine::FitMode::MinSize},
                                  {"PreferredSize", engine::FitMode::PreferredSize}});
