/*
 * Moves a scene between the map built by InitMainPanel, the game opened by StartGame and the
 * results shown by GameOver. Restart and next level go through a scene reload, so the level number
 * and start flag sit behind LevelIndex() and IsStart(), and OnStart reads the flag to choose
 * between map and game. Progress is kept in LocalPrefs under keys from LevelMapRules, which also
 * decides what a finished level changes.
 */
#include "app/learning/LevelMap/LevelMapManager.h"

#include "app/framework/model/request/AssetPackageRequest.h"
#include "app/framework/tools/LocalPrefs.h"
#include "app/framework/tools/ScenesUtility.h"
#include "app/framework/tools/StringUtility.h"
#include "app/learning/LevelMap/LevelMapPath.h"
#include "app/learning/LevelMap/LevelMapRules.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UILayout.h"

// Registered without fields; LevelGameController names this type as its base.
LUMI_COMPONENT(LevelGame) {}

LUMI_COMPONENT(LevelMapManager) {
  t.Field("GameManager", &LevelMapManager::GameManager);
  t.Field("PathItem", &LevelMapManager::PathItem);
  t.Field("PathParent", &LevelMapManager::PathParent);
  t.Field("MainPanel", &LevelMapManager::MainPanel);
  t.Field("GamePanel", &LevelMapManager::GamePanel);
  t.Field("OverPanel", &LevelMapManager::OverPanel);
  t.Field("RightCountText", &LevelMapManager::RightCountText);
  t.Field("WrongCountText", &LevelMapManager::WrongCountText);
  t.Field("LevelText", &LevelMapManager::LevelText);
  t.Field("TotalLevel", &LevelMapManager::TotalLevel);
  t.Field("QuestionCount", &LevelMapManager::QuestionCount);
  t.Handler("StartGame", &LevelMapManager::StartGame);
  t.Handler("BtnRestart", &LevelMapManager::BtnRestart);
  t.Handler("BtnNextLevel", &LevelMapManager::BtnNextLevel);
  t.Handler("BackBtnOnClick", &LevelMapManager::BackBtnOnClick);
}

engine::Color LevelMapManager::FullScoreOutline() const {
  // Opaque, about (0.60, 0.21, 0); a family can override it.
  return engine::Color{152 / 255.0f, 53 / 255.0f, 0, 1};
}

std::string LevelMapManager::ScoreKey(int level) const {
  return LevelMapRules::ScoreKey(KeyPrefix(), level);
}

std::string LevelMapManager::UnlockKey() const {
  return LevelMapRules::UnlockKey(KeyPrefix());
}

int LevelMapManager::StoredBest(int level) const {
  return LocalPrefs::GetInt(ScoreKey(level), 0);
}

int LevelMapManager::StoredUnlockLevel() const {
  // The default of 1 matches the one in LevelMapBtnLevel::InitItem; both must agree on which level
  // is open when nothing is stored.
  return LocalPrefs::GetInt(UnlockKey(), 1);
}

void LevelMapManager::OnStart() {
  if (IsStart()) {
    StartGame();
    // Cleared so that a later load shows the map unless BtnRestart(true) sets the flag again.
    IsStart() = false;
  } else {
    InitMainPanel();
  }
}

void LevelMapManager::InitMainPanel() {
  if (!PathItem || !PathParent) {
    engine::Log::Error("LevelMapManager: no map panel template or container");
    return;
  }
  engine::Engine* e = engine::Engine::Current();
  if (!e) return;
  // 32 levels make 8 panels, created from Path_7 down to Path_0; Path_0 holds levels 1 to 4.
  for (int p = LevelMapRules::PanelCount(TotalLevel) - 1; p >= 0; --p) {
    engine::GameObject* copy = e->Instantiate(PathItem->Owner(), PathParent.Get());
    if (!copy) continue;
    copy->SetName("Path_" + std::to_string(p));
    if (auto* path = copy->GetComponent<LevelMapPath>()) path->InitPanel(p);
  }
}

void LevelMapManager::StartGame() {
  if (MainPanel) MainPanel->SetActive(false);
  if (GamePanel) GamePanel->SetActive(true);
  // The game panel was inactive until now, so its rectangles were never placed; the first
  // question reads the size of its picture area.
  engine::UILayout::LayoutAll();
  if (GameManager) GameManager->StartGame();
}

void LevelMapManager::ShowResults(int rightCount, int wrongCount) {
  if (HasResultTitle() && LevelText)
    LevelText->SetText(UtilityTool::StringUtility::Format("第{0}关", LevelIndex()));
  if (RightCountText)
    RightCountText->SetText(UtilityTool::StringUtility::Format("{0}", rightCount));
  if (WrongCountText)
    WrongCountText->SetText(UtilityTool::StringUtility::Format("{0}", wrongCount));
}

void LevelMapManager::GameOver(int rightCount, int wrongCount) {
  // A level reports once; a second report (input after the last question) must not store again.
  if (_gameOverCount > 0) return;
  ++_gameOverCount;
  ShowResults(rightCount, wrongCount);
  if (OverPanel) OverPanel->SetActive(true);
  int level = LevelIndex();
  // With best 6, unlock level 3 and 8 right answers in level 3, the best becomes 8 and the unlock
  // level 4; replaying level 1 afterwards leaves the unlock level at 4.
  auto stored =
      LevelMapRules::AfterGameOver(StoredBest(level), StoredUnlockLevel(), level, rightCount);
  if (stored.BestChanged) LocalPrefs::SetInt(ScoreKey(level), stored.Best);
  if (stored.UnlockChanged) LocalPrefs::SetInt(UnlockKey(), stored.UnlockLevel);
}

void LevelMapManager::BtnRestart(bool isRestart) {
  // The reload runs at the end of the frame: a second press before it must not move the level.
  if (_reloading) return;
  // Stays set for the rest of this manager's life; the flag below tells the next scene's OnStart
  // whether to start the level or show the map.
  _reloading = true;
  IsStart() = isRestart;
  UtilityTool::ScenesUtility::LoadLocalScene(false);
}

void LevelMapManager::BtnNextLevel() {
  // BtnRestart has the same check, but there it would come after the level number had already
  // moved.
  if (_reloading) return;
  LevelIndex() = LevelMapRules::NextLevel(LevelIndex(), TotalLevel);
  BtnRestart(true);
}

void LevelMapManager::BackBtnOnClick() {
  if (AssetPackageRequest::Instance)
    AssetPackageRequest::Instance->UpdatePackage("PracticePractice");
}
