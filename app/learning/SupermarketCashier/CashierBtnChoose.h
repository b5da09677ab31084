// CashierBtnChoose: a denomination button: a tap makes a money piece at the button and sends it
// to the counter, while the counter has room and no mark shows. CashierMoneyObj: one piece on
// the counter; its delete button takes it back (not while a mark shows).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Image.h"

class CashierGameManager;
class CashierMoneyObj;

class CashierBtnChoose : public engine::Component {
 public:
  engine::Handle<CashierGameManager> GameManager;
  engine::Handle<engine::Image> MoneyImg;
  engine::Handle<CashierMoneyObj> MoneyTemplate;
  engine::Handle<engine::GameObject> Content;

  void OnCreate() override;
  void InitButton(const engine::SpriteRef& sprite, int jiao);
  void BtnChoose();
  int Jiao() const { return _moneyAmount; }

 private:
  engine::SpriteRef _moneySprite;
  int _moneyAmount = 0;
};

class CashierMoneyObj : public engine::Component {
 public:
  engine::Handle<CashierGameManager> GameManager;
  engine::Handle<engine::Image> MoneyImg;
  engine::Handle<engine::GameObject> BtnDelete;

  void InitItem(const engine::SpriteRef& sprite, int jiao);
  void ReachTargetAnim();
  void BtnDeleteSelf();
  int Jiao() const { return _moneyAmount; }

 private:
  int _moneyAmount = 0;
};
