// CashierGameManager: the supermarket cashier: an amount in yuan and jiao, six denomination
// buttons; each tap sends one piece onto the counter (ten at most), a piece can be taken back,
// and the check compares the counter with the amount in whole jiao. While a mark shows, pieces
// can be neither added nor taken back.
#pragma once
#include <vector>

#include "app/learning/PlusOrMinusTen/BaseChooseGameManager.h"
#include "engine/media/Sprite.h"

class CashierBtnChoose;

class CashierGameManager : public BaseChooseGameManager {
 public:
  static constexpr int kButtons = 6;

  engine::Handle<engine::Text> TargetNumText;
  engine::Handle<engine::Text> SelectedNumText;
  std::vector<engine::Handle<CashierBtnChoose>> CashierBtnChooses;
  std::vector<engine::SpriteRef> MoneySprite;
  std::vector<float> MoneyAmount;
  std::vector<engine::Handle<engine::GameObject>> TargetPos;

  void StartGame() override;
  void RandomAnswer() override;
  void BtnSelectAnswer(int) override {}
  void RandomTargetAmount();
  void SetTargetNumText(int jiao);
  void ResetData();
  // The first counter slot that holds no live piece; nullptr when all hold one.
  engine::GameObject* GetCurTargetPos() const;
  // Moves a piece to the first free slot (1.2 s, easing in and out); counts it at once.
  void MoveMoneyObj(engine::GameObject* obj, std::function<void()> action, int jiao);
  void DeleteMoney(int jiao);
  void BtnCheckAnswer();

  bool IsOptional() const { return _curOptionalNum < _totalOptionalNum; }
  int CurOptionalNum() const { return _curOptionalNum; }
  void SetCurOptionalNum(int value);
  int TargetJiao() const { return _targetMoneyAmount; }
  int CounterJiao() const { return _curMoneyAmount; }
  const std::vector<int>& ButtonDenominations() const { return _ranArray; }
  // Whether pieces may be added or taken back now.
  bool AcceptsMoney() const { return !_isChecking && !_levelFinished; }

 private:
  int _totalOptionalNum = 10;
  int _curOptionalNum = 0;
  int _curTotalMoneyNum = 0;
  int _targetMoneyAmount = 0;  // jiao
  int _curMoneyAmount = 0;     // jiao
  std::vector<int> _ranArray = std::vector<int>(kButtons, 0);
};
