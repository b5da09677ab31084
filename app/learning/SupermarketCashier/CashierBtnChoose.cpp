/*
 * Turns a tap on a denomination button into a money piece that flies to the counter. BtnChoose
 * copies the template, places the copy over the button, fills it and gives it to the manager,
 * which picks the slot and keeps the sums. On arrival the piece shows its delete button, and
 * deleting reports the same amount back to the manager.
 */
#include "app/learning/SupermarketCashier/CashierBtnChoose.h"

#include "app/learning/SupermarketCashier/CashierGameManager.h"
#include "engine/core/Engine.h"
#include "engine/media/SpriteField.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Tween.h"

LUMI_COMPONENT(CashierBtnChoose) {
  t.Field("GameManager", &CashierBtnChoose::GameManager);
  t.Field("MoneyImg", &CashierBtnChoose::MoneyImg);
  t.Field("MoneyTemplate", &CashierBtnChoose::MoneyTemplate);
  t.Field("Content", &CashierBtnChoose::Content);
  t.Handler("BtnChoose", &CashierBtnChoose::BtnChoose);
}

LUMI_COMPONENT(CashierMoneyObj) {
  t.Field("GameManager", &CashierMoneyObj::GameManager);
  t.Field("MoneyImg", &CashierMoneyObj::MoneyImg);
  t.Field("BtnDelete", &CashierMoneyObj::BtnDelete);
  t.Handler("BtnDeleteSelf", &CashierMoneyObj::BtnDeleteSelf);
}

void CashierBtnChoose::OnCreate() {
  if (auto* b = Owner()->GetComponent<engine::Button>())
    b->OnClick.AddListener([this] { BtnChoose(); });
}

void CashierBtnChoose::InitButton(const engine::SpriteRef& sprite, int jiao) {
  _moneySprite = sprite;
  _moneyAmount = jiao;
  if (MoneyImg) MoneyImg->SetSprite(sprite);
}

void CashierBtnChoose::BtnChoose() {
  CashierGameManager* manager = GameManager.Get();
  if (!manager || !MoneyTemplate || !Content) return;
  // Count and slots are tested separately: IsOptional compares with a fixed limit, while
  // GetCurTargetPos looks at the slots the scene really has.
  if (!manager->IsOptional() || !manager->AcceptsMoney() || !manager->GetCurTargetPos()) return;
  engine::Engine* e = engine::Engine::Current();
  if (!e) return;
  engine::GameObject* copy = e->Instantiate(MoneyTemplate->Owner(), Content.Get());
  if (!copy) return;
  // Start at the button, unrotated.
  copy->Rect = MoneyTemplate->Owner()->Rect;
  copy->Rect.LocalRotation = 0;
  // Without finished layouts or a positive scale the screen centres cannot be converted, so the
  // copy then keeps the template's position.
  if (Owner()->Rect.Laid && Content->Rect.Laid && Content->Rect.CanvasScale > 0) {
    engine::Vec2 from = Owner()->Rect.ScreenCenter(), c = Content->Rect.ScreenCenter();
    float s = Content->Rect.CanvasScale;
    copy->Rect.AnchorMin = copy->Rect.AnchorMax = {0.5f, 0.5f};
    // Screen distance becomes canvas units, with y reversed because the two spaces count it in
    // opposite directions. Button centre (300, 900), content centre (500, 400) and scale 2 give
    // (-100, -250).
    copy->Rect.AnchoredPosition = {(from.x - c.x) / s, (c.y - from.y) / s};
  }
  auto* piece = copy->GetComponent<CashierMoneyObj>();
  if (!piece) return;
  piece->InitItem(_moneySprite, _moneyAmount);
  // The flight outlasts this call and ResetData may destroy the piece meanwhile; the callback
  // tests the handle, where a raw pointer would dangle.
  engine::Handle<CashierMoneyObj> handle(piece);
  manager->MoveMoneyObj(
      copy,
      [handle] {
        if (handle) handle->ReachTargetAnim();
      },
      _moneyAmount);
}

void CashierMoneyObj::InitItem(const engine::SpriteRef& sprite, int jiao) {
  if (MoneyImg) MoneyImg->SetSprite(sprite);
  _moneyAmount = jiao;
  Owner()->SetActive(true);
}

void CashierMoneyObj::ReachTargetAnim() {
  engine::Tween::Scale(Owner(), 1.0f, 0.2f);
  if (BtnDelete) BtnDelete->SetActive(true);
}

void CashierMoneyObj::BtnDeleteSelf() {
  CashierGameManager* manager = GameManager.Get();
  // The IsDestroyed test stops a second tap in the same frame from taking the amount off twice.
  if (!manager || !manager->AcceptsMoney() || Owner()->IsDestroyed()) return;
  manager->DeleteMoney(_moneyAmount);
  engine::Engine::Destroy(Owner());
}
