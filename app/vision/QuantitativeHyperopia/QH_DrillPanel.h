// QH_DrillPanel: the drill of the hyperopia quantification: pictures of the chosen set at the
// size of the level on screen (physical size: the scene's card calibration when it was measured,
// else the screen's pixels per millimetre), automatic steps every few seconds or manual steps
// and answers (QH_DrillWalk), and on hiding the drill's records saved in front of the history.
// Picture sets come from content bundles (SkinBundles, by set index) or are drawn by code
// (the C and concave tables, QH_Optotype).
#pragma once
#include <string>
#include <vector>

#include "app/vision/QuantitativeHyperopia/QH_Data.h"
#include "app/vision/QuantitativeHyperopia/QH_DrillWalk.h"
#include "engine/assets/BundleAsset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class EyeTestCalibration;
class QH_Optotype;

class QH_DrillPanel : public engine::Component {
 public:
  static constexpr const char* AUTO = "自动";
  static constexpr const char* MANUAL = "手动";
  static constexpr const char* NO_PICTURES_TIP = "这组图片缺失，暂时不能训练";
  static constexpr const char* BAD_LEVEL_TIP = "视力档位有误，暂时不能训练";

  // One picture: a sprite of a bundle, or a code-drawn optotype (Shape >= 0) turned Direction.
  struct Picture {
    engine::SpriteRef Sprite;
    int Shape = -1;
    int Direction = 0;
    bool operator==(const Picture&) const = default;
  };
  struct Skin {
    std::string Name;
    std::vector<Picture> Sprites;
  };

  engine::Handle<engine::Text> Text_Self;
  engine::Handle<engine::Text> Title;
  engine::Handle<engine::Text> Text_Tip;
  engine::Handle<engine::Image> OnlyImage;
  engine::Handle<QH_Optotype> OnlyOptotype;
  engine::Handle<engine::Image> Img_Self;
  std::vector<engine::SpriteRef> OnlyImageSprites;
  engine::Handle<engine::GameObject> But_Top;
  engine::Handle<engine::GameObject> But_Down;
  engine::Handle<engine::GameObject> But_True;
  engine::Handle<engine::GameObject> But_False;
  std::vector<engine::BundleAssetRef> SkinBundles;
  engine::Handle<EyeTestCalibration> Calibration;
  std::vector<Skin> Skins;
  float timer = 0;
  int Versio = 0;
  std::vector<Picture> SkinsList;
  QH_DrillWalk Walk;  // index, PlaneList, data and DataDic of the drill

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

  // Whether a drill of set `v` over levels `pl` can run; otherwise `tip` says why.
  bool CanStart(int v, const std::vector<std::string>& pl, std::string& tip);
  void StartGameTran(int v, QH_Data da, std::vector<std::string> pl);
  void ButtonSelfOnClick();
  void DownOrTopOnClick(bool isAction);
  void TrueOrFalseOnClick(bool isAction);

  bool Automatic() const;
  // Screen pixels per millimetre the sizes are drawn with, and where it came from.
  float PixelsPerMm() const;
  bool Calibrated() const;
  // The side of the shown picture in canvas units.
  float PictureSide() const;

 private:
  void EnsureSkins();
  void LoadSkin(int v);
  void ShowPicture();
  void ShowTip();
  void ShowManualButtons(bool shown);
};
