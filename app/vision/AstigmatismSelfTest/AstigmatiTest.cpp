/*
 * Leads the self-test from the eye choice to the answer by showing and hiding panels, and runs the
 * dial in between. SetToggle makes the line ends from a template and connects each to
 * OnLineChanged, which records the number in _answers and then has ToggleValueChange set the
 * opposite end. That second change comes back through the same listener, so both numbers of a line
 * are recorded, while isSyncing keeps it from bouncing on. ButAnswer and ClearBtnOnClick both
 * finish in ShowAnswer, which stores LastResult.
 */
#include "app/vision/AstigmatismSelfTest/AstigmatiTest.h"

#include <charconv>

#include "app/framework/model/request/AssetPackageRequest.h"
#include "app/framework/model/request/SetActiveRequest.h"
#include "app/framework/tools/ScenesUtility.h"
#include "app/vision/AstigmatismSelfTest/AstigmatiDial.h"
#include "app/vision/AstigmatismSelfTest/AstigmatiTestRecord.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(AstigmatiTest) {
  t.Field("MainPlane", &AstigmatiTest::MainPlane);
  t.Field("ChiocePlane", &AstigmatiTest::ChiocePlane);
  t.Field("TestPlane", &AstigmatiTest::TestPlane);
  t.Field("NumberPlane", &AstigmatiTest::NumberPlane);
  t.Field("AnswerPlane", &AstigmatiTest::AnswerPlane);
  t.Field("CImageL", &AstigmatiTest::CImageL);
  t.Field("CImageR", &AstigmatiTest::CImageR);
  t.Field("AImageW", &AstigmatiTest::AImageW);
  t.Field("AImageY", &AstigmatiTest::AImageY);
  t.Field("TextAnswer", &AstigmatiTest::TextAnswer);
  t.Field("Toggle", &AstigmatiTest::Toggle);
  t.Field("record", &AstigmatiTest::record);
  t.Field("isRight", &AstigmatiTest::isRight);
  t.Field("isSyncing", &AstigmatiTest::isSyncing);
  t.Field("ToggleParent", &AstigmatiTest::ToggleParent);
  t.Field("Radius", &AstigmatiTest::Radius);
  t.Field("_answers", &AstigmatiTest::_answers);
  t.Handler("ButChoiceEye", &AstigmatiTest::ButChoiceEye);
  t.Handler("ButClear", &AstigmatiTest::ButClear);
  t.Handler("SetToggle", &AstigmatiTest::SetToggle);
  t.Handler("ButAnswer", &AstigmatiTest::ButAnswer);
  t.Handler("ClearBtnOnClick", &AstigmatiTest::ClearBtnOnClick);
  t.Handler("ButBackHome", &AstigmatiTest::ButBackHome);
  t.Handler("BackBtnOnClick", &AstigmatiTest::BackBtnOnClick);
  t.Handler("ButtonCloseObject", &AstigmatiTest::ButtonCloseObject);
  t.Handler("RecordBtnOnClick", &AstigmatiTest::RecordBtnOnClick);
}

namespace {

void Show(const engine::Handle<engine::GameObject>& g, bool shown) {
  if (engine::GameObject* o = g.Get()) o->SetActive(shown);
}

// Gives null when the toggle, its "Label" child or the Text on that child is absent; callers test
// the result before use.
engine::Text* LabelOf(engine::GameObject* toggle) {
  engine::GameObject* label = toggle ? toggle->Find("Label") : nullptr;
  return label ? label->GetComponent<engine::Text>() : nullptr;
}

constexpr engine::Color LABEL_ON{1, 1, 1, 1};
// The primary blue: 3.9:1 on the white face of an unmarked end (numbers of 52 need 3:1).
constexpr engine::Color LABEL_OFF{0x2F / 255.0f, 0x80 / 255.0f, 0xED / 255.0f, 1};

}  // namespace

void AstigmatiTest::OnStart() {
  _answers.clear();
  // The template serves for copying only; left visible, it would stand on the dial as one end too
  // many.
  if (engine::Toggle* t = Toggle.Get()) t->Owner()->SetActive(false);
}

void AstigmatiTest::ButChoiceEye(bool IsRight) {
  isRight = IsRight;
  Show(MainPlane, false);
  Show(ChiocePlane, true);
  Show(CImageL, !IsRight);
  Show(CImageR, IsRight);
}

void AstigmatiTest::ButClear(bool IsClear) {
  // False builds a fresh dial; true leaves the dial and its marks as they are.
  if (!IsClear) SetToggle();
}

void AstigmatiTest::SetToggle() {
  // New ends start unmarked, so numbers kept from the last run would have no mark to show for
  // them.
  _answers.clear();
  // Pressed again in one run, the button builds the dial anew rather than adding 24 more line
  // ends beside the old ones (which the mirror, addressing the first 24, would still drive).
  for (auto& old : _toggles)
    if (engine::Toggle* t = old.Get()) engine::Engine::Destroy(t->Owner());
  _toggles.clear();
  isSyncing = false;
  engine::Toggle* tmpl = Toggle.Get();
  engine::GameObject* parent = ToggleParent.Get();
  // Tested after the old dial is removed, so a failed build leaves no ends and no answers instead
  // of a stale dial.
  if (!tmpl || !parent) {
    engine::Log::Error("AstigmatiTest: no line toggle or no parent for the dial");
    return;
  }
  for (int i = 0; i < AstigmatiDial::LINES; ++i) {
    engine::GameObject* copy = engine::Engine::Current()->Instantiate(tmpl->Owner(), parent);
    copy->SetName("Line" + std::to_string(i + 1));
    float x = 0, y = 0;
    AstigmatiDial::EndPosition(i, Radius, x, y);
    copy->Rect.AnchoredPosition = {x, y};
    // OnStart switched the template off, so each copy is switched on explicitly.
    copy->SetActive(true);
    if (engine::Text* label = LabelOf(copy)) {
      // This text is more than a label: OnLineChanged reads the number back from it, so it must
      // stay a bare integer.
      label->SetText(std::to_string(i + 1));
      label->Tint = LABEL_OFF;
    }
    engine::Toggle* toggle = copy->GetComponent<engine::Toggle>();
    // Cleared without notice and before the listener is added, so building the dial records no
    // marks.
    toggle->SetIsOnWithoutNotify(false);
    // The position is captured by value and matches the index in _toggles, because each pass
    // appends one entry.
    toggle->OnValueChanged.AddListener(
        [this, i](const engine::Value& v) { OnLineChanged(i, v.AsBool()); });
    _toggles.emplace_back(toggle);
  }
}

void AstigmatiTest::OnLineChanged(int position, bool isOn) {
  engine::Toggle* toggle = _toggles[static_cast<size_t>(position)].Get();
  engine::Text* label = toggle ? LabelOf(toggle->Owner()) : nullptr;
  if (label) {
    label->Tint = isOn ? LABEL_ON : LABEL_OFF;
    int number = 0;
    const std::string& text = label->GetText();
    // The number must use up the whole label: "12" marks 12, while "12a" or an empty text marks
    // nothing.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc() && end == text.data() + text.size())
      AstigmatiDial::Mark(_answers, number, isOn);
  }
  // Called after this end's own number is recorded, so the opposite number follows it: switching
  // on 3 appends 3, then 15.
  ToggleValueChange(position, isOn);
}

void AstigmatiTest::ToggleValueChange(int index, bool isOn) {
  // Stops the echo: position 2 switches on position 14, whose listener arrives here while
  // isSyncing is true and goes no further. Without this, the two ends would go on calling each
  // other.
  if (isSyncing) return;
  int other = AstigmatiDial::Mirror(index);
  // This method is public and may be called before SetToggle has run; _toggles is then empty, and
  // no index is valid.
  if (other < 0 || other >= static_cast<int>(_toggles.size())) return;
  isSyncing = true;
  // SetIsOn is used here, not the variant without notice, because the opposite end's listener has
  // to record its number and recolour its label.
  if (engine::Toggle* t = _toggles[static_cast<size_t>(other)].Get()) t->SetIsOn(isOn);
  isSyncing = false;
}

void AstigmatiTest::ButAnswer() {
  // Without marks the button does nothing, so an empty answer is not shown or stored; the
  // all-clear answer comes from ClearBtnOnClick.
  if (_answers.empty()) return;
  ShowAnswer(AstigmatiDial::AnswerText(_answers), false);
}

void AstigmatiTest::ClearBtnOnClick() {
  ShowAnswer(AstigmatiDial::ALL_CLEAR, true);
}

void AstigmatiTest::ShowAnswer(const std::string& text, bool allClear) {
  Show(ChiocePlane, false);
  Show(NumberPlane, false);
  Show(AnswerPlane, true);
  // The two pictures take opposite values, so one answer's picture replaces the other's.
  Show(AImageW, allClear);
  Show(AImageY, !allClear);
  if (engine::Text* t = TextAnswer.Get()) t->SetText(text);
  // The eye comes from the last ButChoiceEye and the text is the one on screen; the result of an
  // earlier run is overwritten.
  LastResult = {isRight ? RIGHT_EYE : LEFT_EYE, text};
  engine::Log::Info("AstigmatiTest: " + LastResult.eye + " " + text + " (no records service)");
}

void AstigmatiTest::ButBackHome() {
  UtilityTool::ScenesUtility::LoadLocalScene(false);
}

void AstigmatiTest::BackBtnOnClick() {
  // Without an AssetPackageRequest instance the button does nothing.
  if (AssetPackageRequest::Instance) AssetPackageRequest::Instance->UpdatePackage(BACK_SCENE);
}

void AstigmatiTest::ButtonCloseObject(engine::GameObject* go) {
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->CloseObject(go);
}

void AstigmatiTest::RecordBtnOnClick() {
  AstigmatiTestRecord* r = record.Get();
  if (!r) return;
  // The popup stack lists the panel for the back key; without it (a scene run alone) the panel
  // is shown directly.
  if (SetActiveRequest::Instance)
    SetActiveRequest::Instance->OpenObject(r->Owner());
  else
    r->Owner()->SetActive(true);
  // Called after the panel has been opened by either road, and also when it was open already.
  r->OpenRecordPanel();
}
