/*
 * Runs a drill on screen: CanStart checks the levels and loads the picture set, StartGameTran
 * hands the record and level list to Walk and copies the set into SkinsList, and each step then
 * goes through DownOrTopOnClick, which moves Walk and redraws picture and tip. OnUpdate drives
 * that same step by timer in automatic mode. A non-empty SkinsList is the sign that a drill is
 * running. The panel must be enabled before StartGameTran, because OnEnable clears the records
 * that Walk.Start creates; OnDisable saves them and releases the pictures.
 */
#include "app/vision/QuantitativeHyperopia/QH_DrillPanel.h"

#include "app/framework/model/cache/BundleManager.h"
#include "app/framework/tools/StashUtility.h"
#include "app/vision/Calibration/EyeTestCalibration.h"
#include "app/vision/QuantitativeHyperopia/QH_Optotype.h"
#include "app/vision/QuantitativeHyperopia/QH_Tool.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"

// Skins, SkinsList and Walk are not registered here, since they are filled at run time.
LUMI_COMPONENT(QH_DrillPanel) {
  t.Field("Text_Self", &QH_DrillPanel::Text_Self);
  t.Field("Title", &QH_DrillPanel::Title);
  t.Field("Text_Tip", &QH_DrillPanel::Text_Tip);
  t.Field("OnlyImage", &QH_DrillPanel::OnlyImage);
  t.Field("OnlyOptotype", &QH_DrillPanel::OnlyOptotype);
  t.Field("Img_Self", &QH_DrillPanel::Img_Self);
  t.Field("OnlyImageSprites", &QH_DrillPanel::OnlyImageSprites);
  t.Field("But_Top", &QH_DrillPanel::But_Top);
  t.Field("But_Down", &QH_DrillPanel::But_Down);
  t.Field("But_True", &QH_DrillPanel::But_True);
  t.Field("But_False", &QH_DrillPanel::But_False);
  t.Field("SkinBundles", &QH_DrillPanel::SkinBundles);
  t.Field("Calibration", &QH_DrillPanel::Calibration);
  t.Field("timer", &QH_DrillPanel::timer);
  t.Field("Versio", &QH_DrillPanel::Versio);
  t.Handler("ButtonSelfOnClick", &QH_DrillPanel::ButtonSelfOnClick);
  t.Handler("DownOrTopOnClick", &QH_DrillPanel::DownOrTopOnClick);
  t.Handler("TrueOrFalseOnClick", &QH_DrillPanel::TrueOrFalseOnClick);
}

void QH_DrillPanel::OnCreate() {
  EnsureSkins();
}

// Skins is filled in index order, so Skins[v] carries the name GetSkinName(v) and both can be
// addressed with the same set index.
void QH_DrillPanel::EnsureSkins() {
  // The settings panel may ask before this panel was ever shown (and created).
  if (static_cast<int>(Skins.size()) == QH_Tool::SKIN_COUNT) return;
  Skins.clear();
  for (int i = 0; i < QH_Tool::SKIN_COUNT; ++i) Skins.push_back({QH_Tool::GetSkinName(i), {}});
}

// The mode has no field of its own: it is read back from the label of the mode button, so whatever
// writes Text_Self also switches the mode. A missing label counts as manual.
bool QH_DrillPanel::Automatic() const {
  const engine::Text* t = Text_Self.Get();
  return t && t->GetText() == AUTO;
}

// The label is first set to manual so that the toggle below lands on automatic, which also hides
// the manual buttons and resets the timer.
void QH_DrillPanel::OnEnable() {
  if (engine::Text* t = Text_Self.Get()) t->SetText(MANUAL);
  if (engine::Image* i = Img_Self.Get(); i && !OnlyImageSprites.empty())
    i->SetSprite(OnlyImageSprites[0]);
  timer = 0;
  ButtonSelfOnClick();
  Walk.DataDic.Clear();
}

// An unvisited drill has no records and leaves the history untouched. Emptying SkinsList at the
// end turns later steps, answers and timer ticks into no-ops.
void QH_DrillPanel::OnDisable() {
  const auto& records = Walk.DataDic.Records();
  if (!records.empty()) {
    engine::Log::Info("远视量化" + HttpRecord::Write(QH_Response{records}));
    QH_Tool::SetPrefsData(records);
  }
  // The set's pictures go with their bundles; a new drill loads them again.
  BundleManager::GetInstance().UnloadBundles();
  for (Skin& s : Skins) s.Sprites.clear();
  SkinsList.clear();
}

// Expects v to be a valid index of Skins, which CanStart checks first. Pictures count as loaded
// only when the list is non-empty, so a set that failed is tried again at the next call. Failures
// are not returned; they show as an empty Sprites list.
void QH_DrillPanel::LoadSkin(int v) {
  Skin& skin = Skins[static_cast<size_t>(v)];
  if (!skin.Sprites.empty()) return;
  std::string name = QH_Tool::GetSkinName(v);
  if (name == "ctable") {
    for (int d = 0; d < 8; ++d) skin.Sprites.push_back({nullptr, QH_Optotype::Ring, d});
    return;
  }
  if (name == "concavetable") {
    // Only the even directions 0, 2, 4 and 6 are added, giving four pictures, because the square
    // ring's gap sits in the middle of a side.
    for (int d = 0; d < 8; d += 2) skin.Sprites.push_back({nullptr, QH_Optotype::SquareRing, d});
    return;
  }
  const engine::BundleAssetRef& source =
      v < static_cast<int>(SkinBundles.size()) ? SkinBundles[static_cast<size_t>(v)] : nullptr;
  if (!source) return;
  auto& bundles = BundleManager::GetInstance();
  // The bundle is opened only when its name is not registered yet; the assets are then read
  // through that name.
  if (!bundles.BundleDic().count(name)) {
    auto bundle = source->Open(name);
    if (!bundle) {
      engine::Log::Error("QH_DrillPanel: picture set " + name + ": " + bundle.ErrorText());
      return;
    }
    bundles.AddBundleFile(name, bundle.Value());
  }
  // Shape -1 marks a bundle sprite, which ShowPicture uses to choose between the image and the
  // drawn optotype.
  if (auto sprites = bundles.LoadAllAssets<engine::SpriteRef>(name))
    for (auto& s : *sprites) skin.Sprites.push_back({s, -1, 0});
}

bool QH_DrillPanel::CanStart(int v, const std::vector<std::string>& pl, std::string& tip) {
  EnsureSkins();
  if (v < 0 || v >= static_cast<int>(Skins.size())) {
    tip = NO_PICTURES_TIP;
    return false;
  }
  // A caption outside the level table has no acuity and no pictures: its size would divide by
  // zero and its last picture would be at -1.
  if (pl.empty()) {
    tip = BAD_LEVEL_TIP;
    return false;
  }
  // One bad caption refuses the whole drill, and this happens before LoadSkin, so no bundle is
  // opened for it.
  for (const auto& caption : pl)
    if (QH_Tool::GetVisionValue(caption) <= 0 || QH_Tool::GeTLoadNumber(caption) <= 0) {
      tip = BAD_LEVEL_TIP;
      return false;
    }
  LoadSkin(v);
  if (Skins[static_cast<size_t>(v)].Sprites.empty()) {
    tip = NO_PICTURES_TIP;
    return false;
  }
  return true;
}

// Repeats the check even if the caller has already asked CanStart; a refusal only logs and leaves
// the current drill as it was.
void QH_DrillPanel::StartGameTran(int v, QH_Data da, std::vector<std::string> pl) {
  std::string tip;
  if (!CanStart(v, pl, tip)) {
    engine::Log::Warning("QH_DrillPanel: " + tip);
    return;
  }
  Versio = v;
  // Built before da is moved into Walk, after which its strings can no longer be relied on.
  std::string title = "请保持" + da.EyeDistanceDropdown + "距离";
  Walk.Start(std::move(da), std::move(pl), QH_Tool::GetDateTime());
  // A copy, so reordering the working list leaves the loaded set in its own order.
  SkinsList = Skins[static_cast<size_t>(v)].Sprites;
  if (engine::Text* t = Title.Get()) t->SetText(title);
  ShowPicture();
  ShowTip();
}

void QH_DrillPanel::ButtonSelfOnClick() {
  if (!Automatic()) {
    timer = 0;
    if (engine::Text* t = Text_Self.Get()) t->SetText(AUTO);
    if (engine::Image* i = Img_Self.Get(); i && OnlyImageSprites.size() > 1)
      i->SetSprite(OnlyImageSprites[1]);
    ShowManualButtons(false);
  } else {
    if (engine::Text* t = Text_Self.Get()) t->SetText(MANUAL);
    if (engine::Image* i = Img_Self.Get(); i && !OnlyImageSprites.empty())
      i->SetSprite(OnlyImageSprites[0]);
    ShowManualButtons(true);
  }
}

void QH_DrillPanel::ShowManualButtons(bool shown) {
  for (auto* b : {&But_Top, &But_Down, &But_True, &But_False})
    if (engine::GameObject* g = b->Get()) g->SetActive(shown);
}

// Walk moves first, because the picture size and the tip are both taken from the level it ends on.
// The index is a position in a list that is replaced at every step, so stepping back need not
// bring the same picture again.
void QH_DrillPanel::DownOrTopOnClick(bool isAction) {
  if (SkinsList.empty()) return;  // no drill running
  Walk.Step(isAction, !Automatic(), static_cast<int>(SkinsList.size()), QH_Tool::GetDateTime());
  SkinsList = UtilityTool::StashUtility::RandomSortA(SkinsList);
  ShowPicture();
  ShowTip();
}

// The answer is counted before the step, since the step may change the level and the answer
// belongs to the one just shown. In manual mode the step also adds one to TextureCount.
void QH_DrillPanel::TrueOrFalseOnClick(bool isAction) {
  if (SkinsList.empty()) return;
  Walk.Count(isAction);
  DownOrTopOnClick(true);
}

void QH_DrillPanel::OnUpdate() {
  if (!Automatic() || SkinsList.empty()) return;
  timer += engine::Time::DeltaTime();
  float seconds = QH_Tool::GetSkinTime(Versio);
  // A time of 0, given for an index outside the sets, means no automatic steps. The timer restarts
  // from 0, so any overshoot is dropped.
  if (seconds > 0 && timer > seconds) {
    engine::Log::Info(std::to_string(static_cast<int>(seconds)));
    timer = 0;
    DownOrTopOnClick(true);
  }
}

bool QH_DrillPanel::Calibrated() const {
  const EyeTestCalibration* c = Calibration.Get();
  return c && c->Measured();
}

float QH_DrillPanel::PixelsPerMm() const {
  if (Calibrated()) return Calibration->CalibratedPixelsPerMm();
  return engine::Screen::PixelsPerMillimetre();
}

float QH_DrillPanel::PictureSide() const {
  const engine::Canvas* canvas = Owner()->GetComponentInParent<engine::Canvas>();
  float perUnit = canvas ? canvas->ScaleFactorFor(static_cast<float>(engine::Screen::Width()),
                                                  static_cast<float>(engine::Screen::Height()))
                         : 1;
  if (perUnit <= 0) perUnit = 1;
  return QH_Tool::GetEyeSizeCentimetres(Walk.data()) * 10 * PixelsPerMm() / perUnit;
}

void QH_DrillPanel::ShowPicture() {
  if (SkinsList.empty()) return;
  // The empty check above keeps the upper bound at 0 or more, as clamp requires.
  int at = std::clamp(Walk.index, 0, static_cast<int>(SkinsList.size()) - 1);
  const Picture& p = SkinsList[static_cast<size_t>(at)];
  float side = PictureSide();
  engine::Image* image = OnlyImage.Get();
  QH_Optotype* optotype = OnlyOptotype.Get();
  if (image) {
    image->Owner()->SetActive(p.Shape < 0);
    image->Owner()->Rect.SizeDelta = {side, side};
    if (p.Shape < 0) image->SetSprite(p.Sprite);
  }
  if (optotype) {
    optotype->Owner()->SetActive(p.Shape >= 0);
    optotype->Owner()->Rect.SizeDelta = {side, side};
    if (p.Shape >= 0) optotype->Set(p.Shape, p.Direction);
  }
}

void QH_DrillPanel::ShowTip() {
  if (engine::Text* t = Text_Tip.Get())
    t->SetText("图片序号：" + std::to_string(Walk.index + 1) + "       目前视力：" + Walk.Level());
}
