/*
 * Collects a rating of one teacher from three star rows and two text fields, checks it and posts
 * it. OpenPanel has to come first: it copies the teacher whose name ButEvaluation sends and clears
 * the earlier input. The scores are read back from the Number of each star row. A refused check
 * shows a tip and leaves the form as it was filled in.
 */
#include "app/pages/VisualDevelopment/VisualTeacherEvaluation.h"

#include "app/framework/config/HttpFromConfig.h"
#include "app/framework/config/HttpsConfig.h"
#include "app/framework/model/request/SetActiveRequest.h"
#include "app/framework/tools/HttpWeb.h"
#include "app/framework/tools/JsonUploadStream.h"
#include "app/framework/tools/OtherTool.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(VisualTeacherEvaluation) {
  t.Field("Service", &VisualTeacherEvaluation::Service);
  t.Field("Parent", &VisualTeacherEvaluation::Parent);
  t.Field("Baby", &VisualTeacherEvaluation::Baby);
  t.Field("InputFieldName", &VisualTeacherEvaluation::InputFieldName);
  t.Field("InputFieldConent", &VisualTeacherEvaluation::InputFieldConent);
  t.Handler("ButEvaluation", &VisualTeacherEvaluation::ButEvaluation);
  t.Handler("ClosePanel", &VisualTeacherEvaluation::ClosePanel);
}

// Returns the tip for the first failed check, in the order name, comment, stars, or empty text
// when the rating may be sent.
std::string VisualTeacherEvaluation::CheckRating(const std::string& name,
                                                 const std::string& comment, float service,
                                                 float parent, float baby) {
  if (name.empty()) return NO_NAME_TIP;
  if (comment.empty()) return NO_COMMENT_TIP;
  // One row above zero is enough: 0, 0, 3 passes and 0, 0, 0 is refused. Written as !(x > 0), the
  // test also counts a NaN as no score.
  if (!(service > 0) && !(parent > 0) && !(baby > 0)) return NO_STARS_TIP;
  return "";
}

void VisualTeacherEvaluation::OpenPanel(const VisualDevelopmentConfig::TeacherInfo& config) {
  // A copy, so the form keeps its teacher even if a new reply replaces the manager's list while it
  // is open.
  _config = config;
  if (InputFieldName) InputFieldName->SetText("");
  if (InputFieldConent) InputFieldConent->SetText("");
  // SetStar(0) resets Number along with the picture, so the scores given to the previous teacher
  // are not sent for this one.
  for (auto* stars : {Service.Get(), Parent.Get(), Baby.Get()})
    if (stars) stars->SetStar(0);
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->OpenObject(Owner());
}

void VisualTeacherEvaluation::ButEvaluation() {
  VisualDevelopmentConfig::TeacherEvaluationPlugin plugin;
  plugin.type = "1";  // a rating of a teacher
  plugin.channel = "Zelvino";
  // The form has no phone field; the number is the one held in GameStatic.
  plugin.phone = GameStatic::User_phone;
  plugin.teacherName = _config.name;
  plugin.nickName = InputFieldName ? InputFieldName->GetText() : "";
  plugin.evaluation = InputFieldConent ? InputFieldConent->GetText() : "";
  // A star row that is not set counts as 0, as if it had been left empty.
  plugin.serviceQuality = Service ? Service->Number : 0;
  plugin.parentExperience = Parent ? Parent->Number : 0;
  plugin.babyLike = Baby ? Baby->Number : 0;
  // Checks the values already in the plugin, so what is tested is what is sent. This has to happen
  // before the plugin is moved into the upload below.
  std::string tip = CheckRating(Str(plugin.nickName), Str(plugin.evaluation), plugin.serviceQuality,
                                plugin.parentExperience, plugin.babyLike);
  if (!tip.empty()) {
    OtherTool::TipWarning(tip);
    return;
  }
  engine::Handle<VisualTeacherEvaluation> self(this);
  HttpWeb::PostJson(HttpFromConfig::Make(
      "老师评价", HttpsConfig::ComFormalUrl, std::string(HttpsConfig::TeacherEvaluation),
      JsonUploadStream::Of(std::move(plugin)),
      [self](HttpFromConfig&) {
        // The thanks do not depend on the form, so they appear even if it is gone; only closing
        // needs the handle.
        OtherTool::TipWarning(THANKS_TIP);
        if (self) self->ClosePanel();
      },
      nullptr, true));
}

void VisualTeacherEvaluation::ClosePanel() {
  // The input stays in the fields until the next OpenPanel clears it.
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->CloseObject(Owner());
}
