// ClassicCaseItem: one case card: the child's name, age and picture, which opens large.
#pragma once
#include "app/framework/model/common/LoadTextureUrl.h"
#include "app/pages/ClassicCase/ClassicCaseConfig.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class ClassicCaseItem : public engine::Component {
 public:
  engine::Handle<LoadTextureUrl> Picture;
  engine::Handle<engine::Text> NameText;
  engine::Handle<engine::Text> AgeText;

  void InitItem(const ClassicCaseConfig::ClassicCase& config);
  // The large view: the same picture in `loadTexture`, keeping its aspect ratio.
  void ButPictureDetail(engine::GameObject* loadTexture);
  const ClassicCaseConfig::ClassicCase& Config() const { return _config; }

 private:
  ClassicCaseConfig::ClassicCase _config;
};
