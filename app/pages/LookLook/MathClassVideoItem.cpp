/*
 * Runs one lesson card, from its name to its video and back. InitItem stores the name, and the
 * cover address, the video address and both labels derive from it, so it has to run before the
 * card is tapped. BtnPlayVideo swaps the grid for the player and BtnBack undoes each of those
 * steps. ClearTexture drops the cover from the texture cache by the address that InitItem kept.
 */
#include "app/pages/LookLook/MathClassVideoItem.h"

#include "app/framework/model/cache/TextureDataManager.h"
#include "app/framework/model/request/SetActiveRequest.h"
#include "app/framework/tools/MediaAddress.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(MathClassVideoItem) {
  t.Field("TextureUrl", &MathClassVideoItem::TextureUrl);
  t.Field("VideoUrl", &MathClassVideoItem::VideoUrl);
  t.Field("VideoPanel", &MathClassVideoItem::VideoPanel);
  t.Field("RasterCanvas", &MathClassVideoItem::RasterCanvas);
  t.Field("MathClass", &MathClassVideoItem::MathClass);
  t.Field("NameText", &MathClassVideoItem::NameText);
  t.Field("VideoTitle", &MathClassVideoItem::VideoTitle);
  t.Handler("InitItem", &MathClassVideoItem::InitItem);
  t.Handler("ClearTexture", &MathClassVideoItem::ClearTexture);
  t.Handler("BtnPlayVideo", &MathClassVideoItem::BtnPlayVideo);
  t.Handler("BtnBack", &MathClassVideoItem::BtnBack);
}

namespace {
// An object that is not set or has gone is skipped, so a scene may do without the grating canvas.
void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* g = object.Get()) g->SetActive(shown);
}
}  // namespace

std::string MathClassVideoItem::CoverUrl(const std::string& name) {
  return MediaAddress::Of(COVER_FOLDER, name, ".png");
}

std::string MathClassVideoItem::VideoAddress(const std::string& name) {
  return MediaAddress::Of(VIDEO_FOLDER, name, ".mp4");
}

void MathClassVideoItem::InitItem(std::string name) {
  Owner()->SetActive(true);
  // The parameter is moved from here, so the lines below read _name instead.
  _name = std::move(name);
  _coverImg = CoverUrl(_name);
  if (engine::Text* text = NameText.Get()) text->SetText(_name);
  if (::LoadTextureUrl* cover = TextureUrl.Get())
    cover->LoadImage("初始化视频封面", _coverImg, false);
}

void MathClassVideoItem::ClearTexture() {
  // The stored address doubles as the mark that there is a cover to drop: it is reset below, and a
  // second call does nothing until InitItem sets it again.
  if (!_coverImg) return;
  TextureDataManager::GetInstance().ClearTexture(*_coverImg);
  _coverImg.reset();
}

void MathClassVideoItem::BtnPlayVideo() {
  ::LoadVideoUrl* video = VideoUrl.Get();
  // The player is shared by the cards, so whatever it still holds is released before this lesson
  // is loaded.
  if (video) video->VideoRelease();
  Show(RasterCanvas, true);
  Show(MathClass, false);
  // On the popup stack, so that the back key leaves the lesson as the back button does rather
  // than offering to quit the app.
  if (SetActiveRequest::Instance && VideoPanel)
    SetActiveRequest::Instance->OpenObjectWithBack(
        VideoPanel.Get(), [item = engine::Handle<MathClassVideoItem>(this)] {
          // The card may be gone when the back key is pressed, so the callback holds a handle and
          // asks it again instead of keeping a bare pointer.
          if (MathClassVideoItem* self = item.Get()) self->BtnBack();
        });
  else
    Show(VideoPanel, true);
  if (engine::Text* title = VideoTitle.Get()) title->SetText(_name);
  if (video) video->VideoLoading("播放数学视频", VideoAddress(_name));
}

void MathClassVideoItem::BtnBack() {
  // The player lives on in the hidden panel: without the release its sound would go on playing
  // over the grid.
  if (::LoadVideoUrl* video = VideoUrl.Get()) video->VideoRelease();
  Show(RasterCanvas, false);
  if (SetActiveRequest::Instance && VideoPanel)
    SetActiveRequest::Instance->CloseObject(VideoPanel.Get());
  else
    Show(VideoPanel, false);
  Show(MathClass, true);
}
