// VisualTeacherIetem: one teacher card: cover picture and overall score; a click opens the detail.
#pragma once
#include "app/framework/model/common/LoadTextureUrl.h"
#include "app/pages/VisualDevelopment/VisualDevelopmentConfig.h"
#include "app/pages/VisualDevelopment/VisualStarSet.h"
#include "app/pages/VisualDevelopment/VisualTeacherInfo.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class VisualTeacherIetem : public engine::Component {
 public:
  engine::Handle<LoadTextureUrl> Picture;
  // The panel a click opens with this card's record; when it is unset, the click does nothing.
  engine::Handle<VisualTeacherInfo> TeacherInfo;
  engine::Handle<VisualStarSet> StarSet;
  engine::Handle<engine::Text> NameText;

  void InitItem(const VisualDevelopmentConfig::TeacherInfo& config);
  void ButOnClick();
  // The reference points into the card, so the next InitItem changes what it shows; copy the
  // record to keep it.
  const VisualDevelopmentConfig::TeacherInfo& Config() const { return _config; }

 private:
  // A full copy made by InitItem, because the list the card is filled from may be a temporary that
  // is gone by the time of the click.
  VisualDevelopmentConfig::TeacherInfo _config;
};
