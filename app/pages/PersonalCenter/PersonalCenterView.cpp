/*
 * Fills the page from the local preferences, writes edits back to them and turns button taps into
 * tips, popups and calls on the controller. InitData and BtnHeadSave both draw the avatar through
 * ShowHead, which reads the stored index anew each time. StoredHead and HeadIndexOf check an index
 * against Heads and give an empty optional for a bad one, so callers must test before they use it.
 * Cancelling the account takes two handlers: BtnCancelAccount checks the consent toggle and opens
 * the popup, and BtnConfirmCancelAccount has the request sent.
 */
#include "app/pages/PersonalCenter/PersonalCenterView.h"

#include <algorithm>
#include <charconv>

#include "app/framework/config/HttpsConfig.h"
#include "app/framework/config/PathStatic.h"
#include "app/framework/model/cache/ResourcesManager.h"
#include "app/framework/model/request/SetActiveRequest.h"
#include "app/framework/platform/UrlOpener.h"
#include "app/framework/tools/LocalPrefs.h"
#include "app/framework/tools/OtherTool.h"
#include "app/framework/tools/PlatformUtility.h"
#include "app/pages/LoginRegister/LoginRegistMgr.h"
#include "app/pages/PageNavigation.h"
#include "app/pages/PersonalCenter/NickNameList.h"
#include "app/pages/PersonalCenter/PersonalCenterCtr.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(PersonalCenterView) {
  t.Field("NameText", &PersonalCenterView::NameText);
  t.Field("ChangeNameText", &PersonalCenterView::ChangeNameText);
  t.Field("VersionText", &PersonalCenterView::VersionText);
  t.Field("HeadImage", &PersonalCenterView::HeadImage);
  t.Field("HeadGroup", &PersonalCenterView::HeadGroup);
  t.Field("Heads", &PersonalCenterView::Heads);
  t.Field("ConfirmCancel", &PersonalCenterView::ConfirmCancel);
  t.Handler("InitData", &PersonalCenterView::InitData);
  t.Handler("BtnRandomNickName", &PersonalCenterView::BtnRandomNickName);
  t.Handler("BtnHeadSave", &PersonalCenterView::BtnHeadSave);
  t.Handler("BtnReportSubmit", &PersonalCenterView::BtnReportSubmit);
  t.Handler("BtnCancelAccount", &PersonalCenterView::BtnCancelAccount);
  t.Handler("BtnConfirmCancelAccount", &PersonalCenterView::BtnConfirmCancelAccount);
  t.Handler("BtnQuitLogin", &PersonalCenterView::BtnQuitLogin);
  t.Handler("ButCheckUpdates", &PersonalCenterView::ButCheckUpdates);
  t.Handler("BtnHomePage", &PersonalCenterView::BtnHomePage);
}

namespace {
std::optional<int> ParseIndex(const std::string& s) {
  int v = 0;
  // from_chars stops at the first character that is no digit and still reports success, so the end
  // is compared too: "3a" reads as 3 with one character left over and is refused.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  // Only the plain decimal form names an index ("01" and "+1" do not).
  if (std::to_string(v) != s) return std::nullopt;
  // A negative number such as "-1" passes this far; the range check in HeadIndexOf turns it away.
  return v;
}
}  // namespace

std::optional<int> PersonalCenterView::StoredHead() const {
  // With nothing stored the index is 0, the first avatar. If Heads is empty even 0 is out of range
  // and the result is empty.
  int index = LocalPrefs::GetInt(HEAD_KEY, 0);
  if (index < 0 || index >= static_cast<int>(Heads.size())) return std::nullopt;
  return index;
}

std::optional<int> PersonalCenterView::HeadIndexOf(const std::string& toggleName) const {
  auto index = ParseIndex(toggleName);
  if (!index || *index < 0 || *index >= static_cast<int>(Heads.size())) return std::nullopt;
  return index;
}

std::vector<engine::Toggle*> PersonalCenterView::HeadToggles() const {
  // Every toggle under the group's object, also while the edit panel is closed (a closed
  // panel's toggles are not listed in their group).
  if (!HeadGroup) return {};
  return HeadGroup->Owner()->GetComponentsInChildren<engine::Toggle>(true);
}

void PersonalCenterView::ShowHead() {
  if (!HeadImage) return;
  auto index = StoredHead();
  if (!index) {
    // Another build's avatars, or a hand-edited store: the first avatar stands in.
    engine::Log::Warning("stored avatar index " + std::to_string(LocalPrefs::GetInt(HEAD_KEY, 0)) +
                         " names no avatar; showing the first");
    // With no avatars at all there is nothing to stand in, and the image stays as it is.
    if (Heads.empty()) return;
    index = 0;
  }
  HeadImage->SetSprite(Heads[static_cast<size_t>(*index)]);
}

void PersonalCenterView::InitData() {
  if (VersionText) VersionText->SetText("版本号：V" + UtilityTool::PlatformUtility::GetVersion());
  std::string name = LocalPrefs::GetString(NAME_KEY, DEFAULT_NAME);
  if (NameText) NameText->SetText(name);
  if (ChangeNameText) ChangeNameText->SetText(name);
  ShowHead();
  // The edit panel opens on the avatar the page shows.
  auto stored = StoredHead();
  // The test is needed for more than speed: two empty optionals compare equal, so without a stored
  // index every toggle whose name gives no avatar would be turned on. The toggles are set without
  // notifying, so filling the panel does not count as the user's choice.
  if (stored)
    for (engine::Toggle* toggle : HeadToggles())
      toggle->SetIsOnWithoutNotify(HeadIndexOf(toggle->Owner()->Name()) == stored);
}

void PersonalCenterView::BtnRandomNickName() {
  // The list is read on the first tap and kept. A load that fails leaves it empty, so the next tap
  // tries again.
  if (_nickNames.empty()) {
    if (auto list = ResourcesManager::GetInstance().Load<NickNameList>(
            PathStatic::Resources::ChangeNickname))
      _nickNames = list->Names;
  }
  // The drawn name goes only into the edit panel; the page and the preferences keep the old one
  // until BtnHeadSave.
  if (auto name = NickNameList{_nickNames}.Pick(); name && ChangeNameText)
    ChangeNameText->SetText(*name);
}

void PersonalCenterView::BtnHeadSave(engine::GameObject* ChangeHead) {
  for (engine::Toggle* toggle : HeadToggles()) {
    // If several toggles are on, the last one with a valid name wins, as each writes the same key.
    // If none is, the stored avatar stays.
    if (!toggle->GetIsOn()) continue;
    auto index = HeadIndexOf(toggle->Owner()->Name());
    if (!index) {
      engine::Log::Warning("avatar toggle \"" + toggle->Owner()->Name() + "\" names no avatar");
      continue;
    }
    LocalPrefs::SetInt(HEAD_KEY, *index);
  }
  std::string name = ChangeNameText ? ChangeNameText->GetText() : "";
  LocalPrefs::SetString(NAME_KEY, name);
  if (NameText) NameText->SetText(name);
  // Has to come after the loop, because it reads the index back from the preferences.
  ShowHead();
  OtherTool::TipWarning(SAVED_TIP);
  if (ChangeHead && SetActiveRequest::Instance) SetActiveRequest::Instance->CloseObject(ChangeHead);
}

void PersonalCenterView::BtnReportSubmit(engine::GameObject* InputFieldCommend) {
  auto* field = InputFieldCommend ? InputFieldCommend->GetComponent<engine::InputField>() : nullptr;
  std::string text = field ? field->GetText() : "";
  // A missing object or field ends up here too, as empty text, so `field` is not null below this
  // check.
  if (text.empty()) {
    OtherTool::TipWarning(EMPTY_REPORT_TIP);
    return;
  }
  if (!PersonalCenterCtr::Instance) return;
  // The reply may arrive after the page has gone, so the callback keeps a handle and tests it
  // before touching the field.
  engine::Handle<engine::InputField> input(field);
  PersonalCenterCtr::Instance->PostReport(text, [input] {
    OtherTool::TipWarning(REPORT_SENT_TIP);
    if (!input) return;
    // Cleared, so that a second tap on the button does not send the same report again.
    input->SetText("");
    // The field is already cleared by now, so that happens even without a popup stack.
    if (!SetActiveRequest::Instance) return;
    // The report panel: the field's parent, or the popup above it that the stack lists.
    engine::GameObject* panel = input->Owner()->Parent();
    auto listed = SetActiveRequest::Instance->Objects();
    // Climbs from the field's parent to the first object the stack lists. With the field in a box
    // inside a listed panel, the box is passed over and the panel is closed. If no ancestor is
    // listed, the field's parent is used.
    for (auto* g = panel; g; g = g->Parent())
      if (std::find(listed.begin(), listed.end(), g) != listed.end()) {
        panel = g;
        break;
      }
    if (panel) SetActiveRequest::Instance->CloseObject(panel);
  });
}

void PersonalCenterView::BtnCancelAccount(engine::GameObject* ToggleCancelAccount) {
  auto* toggle =
      ToggleCancelAccount ? ToggleCancelAccount->GetComponent<engine::Toggle>() : nullptr;
  // A missing toggle counts as no consent.
  if (!toggle || !toggle->GetIsOn()) {
    OtherTool::TipWarning(NO_CONSENT_TIP);
    return;
  }
  // The account goes only after a second, deliberate answer.
  if (ConfirmCancel && SetActiveRequest::Instance)
    SetActiveRequest::Instance->OpenObject(ConfirmCancel.Get());
}

void PersonalCenterView::BtnConfirmCancelAccount() {
  // The popup closes before the request goes out and does not wait for the reply; the outcome is
  // shown by PostCancelAccount.
  if (ConfirmCancel && SetActiveRequest::Instance)
    SetActiveRequest::Instance->CloseObject(ConfirmCancel.Get());
  if (PersonalCenterCtr::Instance) PersonalCenterCtr::Instance->PostCancelAccount();
}

void PersonalCenterView::BtnQuitLogin() {
  // Unlike the cancellation, logging out happens at once, with neither a consent toggle nor a
  // second question.
  OtherTool::TipWarning(LOGGED_OUT_TIP);
  LoginRegistMgr::GetInstance().DeleteMyUserInfoGameStatic();
}

void PersonalCenterView::ButCheckUpdates() {
  // The tip is handed along for the desktop version, which has no app store to open.
  UrlOpener::OpenStoreListing(HttpsConfig::AppStoreId, NO_STORE_TIP);
}

void PersonalCenterView::BtnHomePage() {
  PageNavigation::SwitchTo("HomePage");
}
