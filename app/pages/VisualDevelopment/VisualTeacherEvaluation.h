// VisualTeacherEvaluation: the rating form of one teacher: three star groups, the user's name and
// a comment (several lines). The checks run in order: name, comment, at least one star group.
#pragma once
#include <string>

#include "app/pages/VisualDevelopment/VisualDevelopmentConfig.h"
#include "app/pages/VisualDevelopment/VisualStarSet.h"
#include "engine/core/Component.h"
#include "engine/ui/InputField.h"

class VisualTeacherEvaluation : public engine::Component {
 public:
  static constexpr const char* NO_NAME_TIP = "检测您的称呼没有填写呦！";
  static constexpr const char* NO_COMMENT_TIP = "检测您对老师的评价为空呦！";
  static constexpr const char* NO_STARS_TIP = "老师的评价还没有评价偶！";
  static constexpr const char* THANKS_TIP = "我已收到您真挚的评价，感谢一路有你！";

  engine::Handle<VisualStarSet> Service;
  engine::Handle<VisualStarSet> Parent;
  engine::Handle<VisualStarSet> Baby;
  engine::Handle<engine::InputField> InputFieldName;
  engine::Handle<engine::InputField> InputFieldConent;

  // The tip that stops a rating, "" when it may be sent.
  static std::string CheckRating(const std::string& name, const std::string& comment,
                                 float service, float parent, float baby);

  void OpenPanel(const VisualDevelopmentConfig::TeacherInfo& config);
  void ButEvaluation();
  void ClosePanel();

 private:
  VisualDevelopmentConfig::TeacherInfo _config;
};
