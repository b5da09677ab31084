/*
 * Fills a grid of cards with the videos of one category and wires each card to the video panel.
 * OnStart shows the first category unless a tab has already filled the grid, and OpenKnowVideo
 * switches category on tab events. Both go through CreatItem, which binds the cards with
 * LoadImage. _toggle remembers the tab last shown, so an event from that same tab does not rebuild
 * the grid.
 */
#include "app/pages/Specialteam/SpeciaKnowVideo.h"

#include <charconv>

#include "app/framework/config/HttpsConfig.h"
#include "app/framework/model/common/LoadTextureUrl.h"
#include "app/framework/tools/MediaUrl.h"
#include "app/framework/view/CardList.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"

LUMI_COMPONENT(SpeciaKnowVideo) {
  t.Field("KnowVideoConfig", &SpeciaKnowVideo::KnowVideoConfig);
  t.Field("VideoPlayer", &SpeciaKnowVideo::VideoPlayer);
  t.Field("Item", &SpeciaKnowVideo::Item);
  t.Field("Content", &SpeciaKnowVideo::Content);
  t.Handler("OpenKnowVideo", &SpeciaKnowVideo::OpenKnowVideo);
}

// Cover and video share one configured path: "a/b" leads to Cover/a/b.jpg here and to
// Video/a/b.mp4 in VideoUrl.
std::string SpeciaKnowVideo::CoverUrl(const std::string& path) {
  return MediaUrl::FromReply(HttpsConfig::ResourceUrl + "/Resources/ShortVideo/Cover/" + path +
                             ".jpg");
}

std::string SpeciaKnowVideo::VideoUrl(const std::string& path) {
  return MediaUrl::FromReply(HttpsConfig::ResourceUrl + "/Resources/ShortVideo/Video/" + path +
                             ".mp4");
}

int SpeciaKnowVideo::TabIndex(const std::string& name) {
  int value = -1;
  const char* end = name.data() + name.size();
  // from_chars stops at the first character that is not part of the number, so "3a" fails the ptr
  // test. It accepts a minus sign, which the value test catches, and reports overflow through ec.
  // "03" gives 3.
  auto [ptr, ec] = std::from_chars(name.data(), end, value);
  if (name.empty() || ec != std::errc() || ptr != end || value < 0) return -1;
  return value;
}

void SpeciaKnowVideo::OnStart() {
  // _toggle stays empty here, so a later event from the first tab binds the same category once
  // more.
  if (!_toggle && !KnowVideoConfig.Configs.empty()) CreatItem(KnowVideoConfig.Configs[0].VideoPaths);
}

void SpeciaKnowVideo::OpenKnowVideo(engine::GameObject* toggleObject) {
  auto* toggle = toggleObject ? toggleObject->GetComponent<engine::Toggle>() : nullptr;
  if (!toggle || !toggle->GetIsOn() || toggle == _toggle.Get()) return;
  int index = TabIndex(toggleObject->Name());
  // A tab without a category of its index is left alone.
  if (index < 0 || static_cast<size_t>(index) >= KnowVideoConfig.Configs.size()) return;
  // Recorded only after the index has passed, so _toggle keeps naming the tab whose videos are on
  // the cards.
  _toggle.Reset(toggle);
  CreatItem(KnowVideoConfig.Configs[static_cast<size_t>(index)].VideoPaths);
}

void SpeciaKnowVideo::CreatItem(const std::vector<std::string>& videoPaths) {
  // The lambda borrows videoPaths by reference, so it must not be kept beyond this call.
  CardList::Fill(Content.Get(), Item.Get(), videoPaths.size(),
                 [&](engine::GameObject* card, size_t i) { LoadImage(card, videoPaths[i]); });
}

void SpeciaKnowVideo::LoadImage(engine::GameObject* item, const std::string& path) {
  item->SetActive(true);
  auto children = item->Children();
  // The cover is looked for on the first child only, so the child order of the card matters. A
  // card without one still gets its button.
  if (!children.empty())
    if (auto* cover = children[0]->GetComponent<LoadTextureUrl>())
      cover->LoadImage("视频宝典", CoverUrl(path), false);
  if (auto* button = item->GetComponent<engine::Button>()) {
    // A card bound again opens only the video it shows now.
    button->OnClick.RemoveAllListeners();
    // The listener outlives this call, so it holds a handle and its own copy of the address
    // instead of `this` and `path`.
    engine::Handle<SpeciaKnowVideo> self(this);
    std::string url = VideoUrl(path);
    button->OnClick.AddListener([self, url] {
      if (self && self->VideoPlayer) self->VideoPlayer->OpenKnowVideo(url);
    });
  }
}
