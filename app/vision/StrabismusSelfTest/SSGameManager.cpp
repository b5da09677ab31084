/*
 * Drives the two-phase test from button handlers: an eye is chosen, a timed list of steps runs as
 * a coroutine, and its end opens the choice panel whose answer goes into SSData. The direction
 * phase has to come first, because the degree phase lays its points along the clock position
 * stored there. _eyeNum and _eyeLevel hold the eye under test in each phase, 1 for right and 0 for
 * left, and decide which stored answer a choice overwrites. How steps, points and panels look is
 * left to virtual hooks, while the order of the flow stays here.
 */
#include "app/vision/StrabismusSelfTest/SSGameManager.h"

#include <algorithm>
#include <filesystem>

#include "app/framework/model/request/AssetPackageRequest.h"
#include "app/framework/tools/HttpRecord.h"
#include "app/framework/tools/ScenesUtility.h"
#include "app/framework/tools/StringUtility.h"
#include "app/vision/StrabismusSelfTest/SSData.h"
#include "app/vision/StrabismusSelfTest/SSGrading.h"
#include "app/vision/StrabismusSelfTest/SSScreenSpace.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(SSGameManager) {
  t.Field("EveryDirectionTime", &SSGameManager::EveryDirectionTime);
  t.Field("EveryLevelTime", &SSGameManager::EveryLevelTime);
  t.Field("PosDuan", &SSGameManager::PosDuan);
  t.Field("BianDuan", &SSGameManager::BianDuan);
  t.Field("QuBianDuan", &SSGameManager::QuBianDuan);
  t.Field("TimeMangerList", &SSGameManager::TimeMangerList);
  t.Field("TimeManger", &SSGameManager::TimeManger);
  t.Field("PanelDirectionMain", &SSGameManager::PanelDirectionMain);
  t.Field("PanelEyeDirection", &SSGameManager::PanelEyeDirection);
  t.Field("PanelDirectionGame", &SSGameManager::PanelDirectionGame);
  t.Field("PanelTime", &SSGameManager::PanelTime);
  t.Field("PanelDirectionTest", &SSGameManager::PanelDirectionTest);
  t.Field("ImgDirectionL", &SSGameManager::ImgDirectionL);
  t.Field("ImgDirectionR", &SSGameManager::ImgDirectionR);
  t.Field("EndOfTest", &SSGameManager::EndOfTest);
  t.Field("BtnDirectionTestOver", &SSGameManager::BtnDirectionTestOver);
  t.Field("TextDirectionSelect", &SSGameManager::TextDirectionSelect);
  t.Field("TextDireactionLeftEyeTime", &SSGameManager::TextDireactionLeftEyeTime);
  t.Field("TextDireactionRightEyeTime", &SSGameManager::TextDireactionRightEyeTime);
  t.Field("ButDireactionLeftEyeTest", &SSGameManager::ButDireactionLeftEyeTest);
  t.Field("ButDireactionRightEyeTest", &SSGameManager::ButDireactionRightEyeTest);
  t.Field("LevelToggles", &SSGameManager::LevelToggles);
  t.Field("LevelGame", &SSGameManager::LevelGame);
  t.Field("EyelLevel", &SSGameManager::EyelLevel);
  t.Field("PanelLevelGame", &SSGameManager::PanelLevelGame);
  t.Field("PanelLevelTest", &SSGameManager::PanelLevelTest);
  t.Field("PanelLevelResult", &SSGameManager::PanelLevelResult);
  t.Field("ImgLevelL", &SSGameManager::ImgLevelL);
  t.Field("ImgLevelR", &SSGameManager::ImgLevelR);
  t.Field("BtnLevelTest", &SSGameManager::BtnLevelTest);
  t.Field("TextLevelSelect", &SSGameManager::TextLevelSelect);
  t.Field("TextLevelLeftEye", &SSGameManager::TextLevelLeftEye);
  t.Field("TextLevelRightEye", &SSGameManager::TextLevelRightEye);
  t.Field("ButLevelLeftEye", &SSGameManager::ButLevelLeftEye);
  t.Field("ButLevelLRightEye", &SSGameManager::ButLevelLRightEye);
  t.Field("TextDirectionResultLeft", &SSGameManager::TextDirectionResultLeft);
  t.Field("TextLevelResultLeft", &SSGameManager::TextLevelResultLeft);
  t.Field("TextDirectionResultRight", &SSGameManager::TextDirectionResultRight);
  t.Field("TextLevelResultRight", &SSGameManager::TextLevelResultRight);
  t.Field("ImageLevelSize", &SSGameManager::ImageLevelSize);
  t.Field("LevelPos", &SSGameManager::LevelPos);
  t.Field("Audio", &SSGameManager::Audio);
  t.Field("SoundClips", &SSGameManager::SoundClips);
  t.Field("_eyeNum", &SSGameManager::_eyeNum);
  t.Field("_eyeLevel", &SSGameManager::_eyeLevel);
  t.Field("LastResultJson", &SSGameManager::LastResultJson);
  t.Handler("BtnSelectLeftRightEye", &SSGameManager::BtnSelectLeftRightEye);
  t.Handler("BtnEyeDirectionStart", &SSGameManager::BtnEyeDirectionStart);
  t.Handler("EmpToggleTrans", &SSGameManager::EmpToggleTrans);
  t.Handler("ButDireactionLeftRightEyeTest", &SSGameManager::ButDireactionLeftRightEyeTest);
  t.Handler("BtnDirectionTest", &SSGameManager::BtnDirectionTest);
  t.Handler("OpenPanelLevelGame", &SSGameManager::OpenPanelLevelGame);
  t.Handler("BtnEyelLevel", &SSGameManager::BtnEyelLevel);
  t.Handler("LevelToggleTrans", &SSGameManager::LevelToggleTrans);
  t.Handler("ButLevelLeftRightEyeTest", &SSGameManager::ButLevelLeftRightEyeTest);
  t.Handler("ButtonLevelTest", &SSGameManager::ButtonLevelTest);
  t.Handler("BtnLevelResult", &SSGameManager::BtnLevelResult);
  t.Handler("LoadScene", &SSGameManager::LoadScene);
  t.Handler("BackNative", &SSGameManager::BackNative);
}

namespace {

using Format = UtilityTool::StringUtility;

// A handle that resolves to null is skipped, here and in the two helpers below, so a scene without
// one of these objects still runs the rest of the flow.
void Show(const engine::Handle<engine::GameObject>& g, bool shown) {
  if (engine::GameObject* o = g.Get()) o->SetActive(shown);
}

void SetText(const engine::Handle<engine::Text>& t, const std::string& text) {
  if (engine::Text* x = t.Get()) x->SetText(text);
}

void SetClickable(const engine::Handle<engine::Button>& b, bool on) {
  if (engine::Button* x = b.Get()) x->SetInteractable(on);
}

// A per-eye button's label: "重新检测" in black once the eye has an answer.
void MarkRetest(const engine::Handle<engine::Text>& label) {
  if (engine::Text* x = label.Get()) {
    x->SetText(SSGameManager::RETEST);
    x->Tint = engine::Color::Rgb(0x000000);
  }
}

// Drops the folder and the last extension only: "a/b.wav" gives "b", and "b.c.wav" gives "b.c".
std::string Stem(const std::string& path) {
  return std::filesystem::path(path).stem().string();
}

}  // namespace

// Entry to the direction phase, both for the first run and, through ButDireactionLeftRightEyeTest,
// for a repeat. The eye is stored before it is checked, and the panels open in either case; the
// later handlers test for 0 and 1 again themselves.
void SSGameManager::BtnSelectLeftRightEye(int eyeNum) {
  _eyeNum = eyeNum;
  if (eyeNum == 1 || eyeNum == 0) {
    Show(ImgDirectionR, eyeNum == 1);
    Show(ImgDirectionL, eyeNum == 0);
  } else {
    engine::Log::Warning(Format::Format("_eyeNum数据出错：{0}", eyeNum));
  }
  Show(PanelDirectionGame, true);
  Show(PanelEyeDirection, true);
  Show(PanelDirectionMain, false);
}

// Collects the durations a sequence is planned with. Clip lengths are read at each start; a clip
// that is not found leaves the default length of SSSequence::Timing in place.
SSSequence::Timing SSGameManager::Timing() const {
  SSSequence::Timing t;
  if (auto clip = GetSoundClip(SSSequence::READY))
    t.ReadyLength = static_cast<float>(clip->Length());
  if (auto clip = GetSoundClip(SSSequence::PLACE_PHONE))
    t.PlaceLength = static_cast<float>(clip->Length());
  t.EveryDirectionTime = EveryDirectionTime;
  t.EveryLevelTime = EveryLevelTime;
  return t;
}

void SSGameManager::BtnEyeDirectionStart() {
  Show(PanelTime, true);
  Show(PanelEyeDirection, false);
  // The plan is built completely before it starts, from the picture count, the eye and the viewing
  // mode, so a later change of _eyeNum does not alter the steps already queued.
  RunSequence(SSSequence::Direction(static_cast<int>(TimeMangerList.size()), _eyeNum, HeadMounted(),
                                    Timing()),
              true);
}

void SSGameManager::RunSequence(std::vector<SSStep> steps, bool direction) {
  // One sequence at a time: a second start while one runs would interleave their pictures.
  if (_run.IsRunning()) StopCoroutine(_run);
  // The handle is kept so that the next start can stop this run and SequenceRunning can report it.
  _run = StartCoroutine(Run(std::move(steps), direction));
}

// The steps are taken by value so that the coroutine's frame owns them across each co_await; a
// reference to the caller's list could dangle once RunSequence has returned.
engine::Task SSGameManager::Run(std::vector<SSStep> steps, bool direction) {
  for (const SSStep& step : steps) {
    ApplyStep(step);
    for (const std::string& clip : step.Clips) PlaySoundClip(clip);
    // A step without a duration goes straight on to the next one, so several steps can take effect
    // at the same moment.
    if (step.Seconds > 0) co_await engine::WaitSeconds{step.Seconds};
  }
  // The choice panel opens after the last step's wait, and the flag tells which phase's panel that
  // is. An empty list of steps opens it at once.
  if (direction)
    OpenDirectionTest();
  else
    OpenPanelLevelTest();
}

// Each index is checked against its own list, so a negative or too large one leaves the picture or
// the points as they are. A step can set both, either or neither.
void SSGameManager::ApplyStep(const SSStep& step) {
  if (step.Picture >= 0 && step.Picture < static_cast<int>(TimeMangerList.size()))
    if (engine::Image* img = TimeManger.Get())
      img->SetSprite(TimeMangerList[static_cast<size_t>(step.Picture)]);
  if (step.LitPoint >= 0 && step.LitPoint < static_cast<int>(LevelToggles.size()))
    if (engine::Toggle* t = LevelToggles[static_cast<size_t>(step.LitPoint)].Get())
      t->SetIsOn(true);
}

// Runs at the end of the direction sequence. The confirm button is locked until EmpToggleTrans
// receives a choice, which also holds for a repeat, although the eye's earlier answer is still in
// SSData.
void SSGameManager::OpenDirectionTest() {
  SetClickable(BtnDirectionTestOver, false);
  Show(PanelDirectionTest, true);
  if (_eyeNum == 1 || _eyeNum == 0) {
    PlaySoundClip(SSSequence::EndClip(true, _eyeNum, HeadMounted()));
    SetText(TextDirectionSelect, _eyeNum == 1
                                     ? "请选择<color=orange>右眼</color>坚持5秒困难的时间点"
                                     : "请选择<color=orange>左眼</color>坚持5秒困难的时间点");
  }
}

// Stores the chosen clock position, or NO_DIFFICULT_POINT, for the eye in _eyeNum; choosing again
// overwrites it. With _eyeNum 1 and time 3, EyeRightTime becomes 3 and the right eye's text reads
// "方向3点".
void SSGameManager::EmpToggleTrans(int time) {
  SetClickable(BtnDirectionTestOver, true);
  if (_eyeNum == 1) {
    SSData::EyeRightTime = time;
    MarkRetest(ButDireactionRightEyeTest);
    SetText(TextDireactionRightEyeTime, SSGrading::TimeText(time));
  } else if (_eyeNum == 0) {
    SSData::EyeLeftTime = time;
    MarkRetest(ButDireactionLeftEyeTest);
    SetText(TextDireactionLeftEyeTime, SSGrading::TimeText(time));
  } else {
    engine::Log::Warning(Format::Format("_eyeNum数据出错：{0}", _eyeNum));
  }
}

// The eye's stored position is kept until a new choice replaces it, so leaving for a repeat does
// not erase the answer.
void SSGameManager::ButDireactionLeftRightEyeTest(int num) {
  Show(PanelDirectionTest, false);
  BtnSelectLeftRightEye(num);
}

void SSGameManager::BtnDirectionTest() {
  // These are references into SSData, so the assignments further down change the stored answers
  // that the degree phase and the result page read.
  int& left = SSData::EyeLeftTime;
  int& right = SSData::EyeRightTime;
  engine::Log::Info(Format::Format("记录时间点:左{0}右{1}", left, right));
  constexpr int NONE = SSData::NO_DIFFICULT_POINT, UNSET = SSData::NOT_SET;
  // The test ends here when at least one eye reported no difficult point and neither eye has a
  // clock position, since there is then no direction to lay points along.
  if ((left == NONE && right == UNSET) || (left == UNSET && right == NONE) ||
      (left == NONE && right == NONE)) {
    // Returning before the conversion below leaves NO_DIFFICULT_POINT in SSData for this outcome.
    Show(EndOfTest, true);
    return;
  }
  // "No difficult point" is stored as not set, so that the degree phase skips that eye.
  if (left == NONE) left = UNSET;
  if (right == NONE) right = UNSET;
  Show(PanelDirectionTest, false);
  Show(PanelDirectionGame, false);
  // The left eye goes first when it has a position, otherwise the right one. With left 20 and
  // right 3, left becomes NOT_SET and the phase opens with eye 1. When both have a position, the
  // right eye is reached through ButLevelLeftRightEyeTest.
  OpenPanelLevelGame(left != UNSET ? 0 : 1);
}

// Reads the anchors from the scene at each call, so the points follow the current layout. The loop
// stops at the shorter of the two lists, and anchors the scene does not supply keep the default
// position.
SSPointLayout SSGameManager::Layout() const {
  SSPointLayout layout;
  for (size_t i = 0; i < layout.LevelPos.size() && i < LevelPos.size(); ++i)
    layout.LevelPos[i] = SSScreenSpace::PositionInParent(LevelPos[i].Get());
  layout.PointSize = SSScreenSpace::SizeOf(ImageLevelSize.Get());
  layout.PosDuan = PosDuan;
  layout.BianDuan = BianDuan;
  layout.QuBianDuan = QuBianDuan;
  return layout;
}

// Goes through the virtual Layout, so a derived class that measures another view gets its points
// from the same formulas.
std::vector<engine::Vec2> SSGameManager::TimeOrNum(int num) const {
  return Layout().TimeOrNum(num);
}

// Pairs points with toggles by index and stops at the shorter list: 13 points with 12 toggles
// place 12. Toggles beyond that count keep their position and state. A null toggle inside the
// range is skipped but still counted, so that the index of a step stays the index of its point.
int SSGameManager::PlacePoints(const std::vector<engine::Vec2>& points) {
  size_t n = std::min(points.size(), LevelToggles.size());
  for (size_t k = 0; k < n; ++k)
    if (engine::Toggle* t = LevelToggles[k].Get()) {
      SSScreenSpace::PlaceInParent(t->Owner(), points[k]);
      // Clears what an earlier sequence lit. The silent setter is used because this is a reset and
      // should not reach change listeners as a selection.
      t->SetIsOnWithoutNotify(false);
    }
  return static_cast<int>(n);
}

// Prepares the degree phase for one eye: hides the stimulus, shows the start panel and lays out
// the points. It has to run before BtnEyelLevel, which relies on the _eyeLevel and _laidOut set
// here.
void SSGameManager::OpenPanelLevelGame(int eye) {
  if (engine::GameObject* g = LevelGame.Get()) {
    // Undoes the 0.95 scale that ShowLevelGame applies, so a repeat starts from full size.
    g->Rect.LocalScale = {1, 1};
    g->SetActive(false);
  }
  Show(EyelLevel, true);
  Show(PanelLevelGame, true);
  _eyeLevel = eye;
  std::vector<engine::Vec2> points;
  if (eye == 1 || eye == 0) {
    Show(ImgLevelL, eye == 0);
    Show(ImgLevelR, eye == 1);
    // A time outside 1 to 12, as for an eye without a clock position, yields an empty list;
    // _laidOut is then 0.
    points = TimeOrNum(eye == 1 ? SSData::EyeRightTime : SSData::EyeLeftTime);
  } else {
    engine::Log::Warning(Format::Format("斜视程度数据出错：{0}", eye));
  }
  _laidOut = PlacePoints(points);
  // Called after placing, so that an override can hide or rescale the points it has just
  // positioned.
  OnLevelGameOpened();
}

void SSGameManager::ShowLevelGame() {
  Show(LevelGame, true);
  Show(EyelLevel, false);
  if (engine::GameObject* g = LevelGame.Get()) g->Rect.LocalScale = {0.95f, 0.95f};
}

// The stimulus is made visible before the sequence starts, so that the first step already acts on
// a shown panel.
void SSGameManager::BtnEyelLevel() {
  ShowLevelGame();
  // The sequence steps over the points that were laid out, however many pictures the
  // direction phase has.
  RunSequence(SSSequence::Degree(_laidOut, _eyeLevel, HeadMounted(), Timing()), false);
}

// Runs at the end of the degree sequence and refreshes the rows of both eyes, not only the one
// just tested, because either eye can be repeated from this panel.
void SSGameManager::OpenPanelLevelTest() {
  Show(LevelGame, false);
  Show(PanelLevelGame, false);
  Show(EyelLevel, true);
  Show(PanelLevelTest, true);
  OnDegreeChoiceOpened();
  SetClickable(BtnLevelTest, false);
  // The answers are copied but the handles are references to this object's members, so a row must
  // not outlive this call.
  struct EyeRow {
    int time, number;
    const engine::Handle<engine::Text>& label;
    const engine::Handle<engine::Text>& text;
  } rows[] = {{SSData::EyeLeftTime, SSData::EyeLeftNumber, ButLevelLeftEye, TextLevelLeftEye},
              {SSData::EyeRightTime, SSData::EyeRightNumber, ButLevelLRightEye, TextLevelRightEye}};
  for (const EyeRow& r : rows) {
    // An eye without a clock position has no line to test. Its label says so and its button is
    // disabled, which keeps a repeat from being started for it.
    if (r.time == SSData::NOT_SET) {
      if (engine::Text* label = r.label.Get()) {
        label->SetText(NO_DATA);
        // The handle names the label, so the button is looked up from there through the parents.
        if (auto* b = label->Owner()->GetComponentInParent<engine::Button>())
          b->SetInteractable(false);
      }
    } else {
      // Before a number is chosen the text shows dashes: position 3 gives "方向3；程度--；", and with
      // number 2 it becomes "方向3；程度2；".
      SetText(r.text, SSGrading::LevelText(r.time, r.number));
    }
  }
  if (_eyeLevel == 1 || _eyeLevel == 0) {
    PlaySoundClip(SSSequence::EndClip(false, _eyeLevel, HeadMounted()));
    SetText(TextLevelSelect, _eyeLevel == 1 ? "请选择<color=orange>右眼</color>坚持5秒困难的数字"
                                            : "请选择<color=orange>左眼</color>坚持5秒困难的数字");
  } else {
    engine::Log::Warning(Format::Format("_eyeLevel数据出错：{0}", _eyeLevel));
  }
}

// Here time is the number of the chosen point, not a clock position: it goes to the eye's Number,
// while the Time stored by the direction phase is only read for the text. Each new choice
// overwrites the last one.
void SSGameManager::LevelToggleTrans(int time) {
  SetClickable(BtnLevelTest, true);
  if (_eyeLevel == 1) {
    SSData::EyeRightNumber = time;
    MarkRetest(ButLevelLRightEye);
    SetText(TextLevelRightEye, SSGrading::LevelText(SSData::EyeRightTime, time));
  } else if (_eyeLevel == 0) {
    SSData::EyeLeftNumber = time;
    MarkRetest(ButLevelLeftEye);
    SetText(TextLevelLeftEye, SSGrading::LevelText(SSData::EyeLeftTime, time));
  } else {
    engine::Log::Warning(Format::Format("_eyeNum数据出错：{0}", _eyeNum));
  }
}

// Lays the points out again from the eye's stored clock position, so the direction phase need not
// be repeated.
void SSGameManager::ButLevelLeftRightEyeTest(int num) {
  Show(PanelLevelTest, false);
  OpenPanelLevelGame(num);
}

std::string SSGameManager::LevelDirectionResult(const std::string& eye, int num) const {
  return SSGrading::LevelDirectionResult(eye, num);
}

// Turns the stored answers into the result page and the record in _config. It has to run before
// WriteResult, which only serialises what is assembled here.
void SSGameManager::ButtonLevelTest() {
  engine::Log::Info(
      Format::Format("记录时间点:左{0}右{1}", SSData::EyeLeftTime, SSData::EyeRightTime));
  engine::Log::Info(
      Format::Format("记录数字点:左{0}右{1}", SSData::EyeLeftNumber, SSData::EyeRightNumber));
  Show(PanelLevelResult, true);
  using Eye = SSGrading::Eye;
  std::string leftDirection = SSGrading::DirectionText(Eye::Left, SSData::EyeLeftTime);
  std::string rightDirection = SSGrading::DirectionText(Eye::Right, SSData::EyeRightTime);
  // The degree is derived from the direction's text, so that text must exist first. For the right
  // eye, position 3 and number 2 give "内斜" and then "重度"; a vertical direction gives "--" whatever
  // the number.
  std::string leftDegree = LevelDirectionResult(leftDirection, SSData::EyeLeftNumber);
  std::string rightDegree = LevelDirectionResult(rightDirection, SSData::EyeRightNumber);
  SetText(TextDirectionResultLeft, leftDirection);
  SetText(TextDirectionResultRight, rightDirection);
  SetText(TextLevelResultLeft, leftDegree);
  SetText(TextLevelResultRight, rightDegree);
  // The values are matched to the fields of SSConfig by position, right eye first and then left,
  // each as time, number, direction, degree. All are strings, so a swapped pair would still
  // compile.
  _config = SSConfig{std::to_string(SSData::EyeRightTime),
                     std::to_string(SSData::EyeRightNumber),
                     rightDirection,
                     rightDegree,
                     std::to_string(SSData::EyeLeftTime),
                     std::to_string(SSData::EyeLeftNumber),
                     leftDirection,
                     leftDegree};
}

void SSGameManager::WriteResult() {
  // Written as the records service would take it; there is no such service to send it to.
  LastResultJson = HttpRecord::Write(_config);
  engine::Log::Info(LastResultJson);
}

void SSGameManager::BtnLevelResult() {
  // The record is written before the scene is requested, so LastResultJson is complete by the time
  // the page is left.
  WriteResult();
  if (AssetPackageRequest::Instance) AssetPackageRequest::Instance->UpdatePackage(RESULT_SCENE);
}

void SSGameManager::LoadScene() {
  // The answers are static and outlive the scene, so they are cleared before loading; otherwise
  // the next test would start with them.
  SSData::Clear();
  UtilityTool::ScenesUtility::LoadLocalScene(false);
}

void SSGameManager::BackNative() {
  if (AssetPackageRequest::Instance) AssetPackageRequest::Instance->UpdatePackage(BACK_SCENE);
}

// Returns the first clip whose file stem equals the name exactly, skipping empty entries, or null
// when there is none; Timing checks for that null.
engine::AudioClipRef SSGameManager::GetSoundClip(const std::string& name) const {
  for (const engine::AudioClipRef& clip : SoundClips)
    if (clip && Stem(clip->Name()) == name) return clip;
  return nullptr;
}

// Unlike GetSoundClip this does not stop at the first match, so two clips with the same stem are
// both played. An unknown name plays nothing.
void SSGameManager::PlaySoundClip(const std::string& name) {
  engine::AudioSource* source = Audio.Get();
  if (!source) return;
  for (const engine::AudioClipRef& clip : SoundClips)
    if (clip && Stem(clip->Name()) == name) source->PlayOneShot(clip);
}
