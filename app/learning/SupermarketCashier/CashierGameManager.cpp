/*
 * Runs the paying game on top of BaseChooseGameManager. RandomAnswer sets up a question: it draws
 * denominations, fills the buttons, draws the amount from those same denominations, then empties
 * the counter. Pieces come in through MoveMoneyObj and leave through DeleteMoney. The piece count
 * and the jiao sum are kept beside the pieces in TargetPos, so code that adds or removes a piece
 * must change both.
 */
#include "app/learning/SupermarketCashier/CashierGameManager.h"

#include "app/framework/tools/StringUtility.h"
#include "app/learning/SupermarketCashier/CashierBtnChoose.h"
#include "app/learning/SupermarketCashier/CashierRules.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/media/SpriteField.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Easing.h"
#include "engine/ui/Tween.h"

LUMI_COMPONENT(CashierGameManager) {
  t.Base<BaseChooseGameManager>();
  t.Field("TargetNumText", &CashierGameManager::TargetNumText);
  t.Field("SelectedNumText", &CashierGameManager::SelectedNumText);
  t.Field("CashierBtnChooses", &CashierGameManager::CashierBtnChooses);
  t.Field("MoneySprite", &CashierGameManager::MoneySprite);
  t.Field("MoneyAmount", &CashierGameManager::MoneyAmount);
  t.Field("TargetPos", &CashierGameManager::TargetPos);
  t.Handler("BtnCheckAnswer", &CashierGameManager::BtnCheckAnswer);
}

// Changes to the count go through here so that the label stays in step with it.
void CashierGameManager::SetCurOptionalNum(int value) {
  _curOptionalNum = value;
  if (SelectedNumText)
    SelectedNumText->SetText(UtilityTool::StringUtility::Format(" 已选零钱（{0}）", value));
}

void CashierGameManager::StartGame() {
  BeginLevel();
  RandomAnswer();
}

void CashierGameManager::RandomAnswer() {
  UpdateProgress();
  auto drawn =
      CashierRules::DrawDenominations(static_cast<int>(MoneyAmount.size()), kButtons, Rand());
  // On failure nothing below runs: buttons, amount and counter stay as they were.
  if (!drawn) {
    engine::Log::Error("CashierGameManager: " + std::to_string(MoneyAmount.size()) +
                       " denominations for " + std::to_string(kButtons) + " buttons");
    return;
  }
  _ranArray = *drawn;
  for (int i = 0; i < kButtons && i < static_cast<int>(CashierBtnChooses.size()); ++i) {
    int index = _ranArray[i];
    // MoneySprite is a separate list and may be shorter than MoneyAmount, hence its own check;
    // index is within MoneyAmount because it was drawn from that list's size.
    engine::SpriteRef sprite =
        index < static_cast<int>(MoneySprite.size()) ? MoneySprite[index] : nullptr;
    if (CashierBtnChooses[i])
      CashierBtnChooses[i]->InitButton(sprite, CashierRules::ToJiao(MoneyAmount[index]));
  }
  RandomTargetAmount();
  ResetData();
}

void CashierGameManager::RandomTargetAmount() {
  std::vector<int> values;
  for (float v : MoneyAmount) values.push_back(CashierRules::ToJiao(v));
  auto target = CashierRules::DrawTarget(_ranArray, values, Rand());
  _curTotalMoneyNum = target.PieceCount;
  // From here _ranArray holds the shuffled order and no longer lines up with the buttons, so they
  // must be filled before this runs.
  _ranArray = target.Order;
  _targetMoneyAmount = target.Jiao;
  SetTargetNumText(_targetMoneyAmount);
}

void CashierGameManager::SetTargetNumText(int jiao) {
  if (TargetNumText) TargetNumText->SetText(CashierRules::AmountText(jiao));
}

void CashierGameManager::ResetData() {
  for (auto& slot : TargetPos)
    if (slot)
      for (engine::GameObject* piece : slot->Children()) engine::Engine::Destroy(piece);
  // The pieces above are destroyed without DeleteMoney, so count and sum are set back by hand.
  SetCurOptionalNum(0);
  _curMoneyAmount = 0;
}

engine::GameObject* CashierGameManager::GetCurTargetPos() const {
  // Children() leaves out pieces destroyed earlier in this frame.
  for (auto& slot : TargetPos)
    if (slot && slot->Children().empty()) return slot.Get();
  return nullptr;
}

void CashierGameManager::MoveMoneyObj(engine::GameObject* obj, std::function<void()> action,
                                      int jiao) {
  engine::GameObject* slot = GetCurTargetPos();
  if (!obj || !slot) return;
  // Keep the piece where it is on the screen while it changes parent, then fly to the slot.
  engine::Vec2 screen = obj->Rect.ScreenCenter();
  // Changing parent now makes the slot count as taken during the flight, so a quick second tap
  // gets the next one.
  obj->SetParent(slot);
  obj->Rect.AnchorMin = obj->Rect.AnchorMax = {0.5f, 0.5f};
  if (slot->Rect.Laid && obj->Rect.CanvasScale > 0) {
    engine::Vec2 slotCentre = slot->Rect.ScreenCenter();
    float s = obj->Rect.CanvasScale;
    obj->Rect.AnchoredPosition = {(screen.x - slotCentre.x) / s, (slotCentre.y - screen.y) / s};
  }
  // The position above is measured from the slot's centre, so flying to zero lands the piece
  // exactly there.
  engine::Tween::MoveAnchored(obj, {0, 0}, 1.2f)
      .SetEase(engine::Ease::InOutQuad)
      .OnComplete([action] {
        if (action) action();
      });
  // Counting at the start of the flight keeps a burst of taps within the limit, and a check made
  // meanwhile includes the piece.
  SetCurOptionalNum(_curOptionalNum + 1);
  _curMoneyAmount += jiao;
}

// Changes the sums alone; the caller destroys the piece, which frees its slot.
void CashierGameManager::DeleteMoney(int jiao) {
  SetCurOptionalNum(_curOptionalNum - 1);
  _curMoneyAmount -= jiao;
}

void CashierGameManager::BtnCheckAnswer() {
  // Whole jiao compare exactly, and just the sum matters: 35 jiao may be paid as 20 + 10 + 5 or as
  // seven 5s.
  Judge(_curMoneyAmount == _targetMoneyAmount);
}
