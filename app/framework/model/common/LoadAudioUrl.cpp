#include "app/framework/model/common/LoadAudioUrl.h"

#include "app/framework/config/HttpFromConfig.h"
#include "app/framework/tools/OtherTool.h"
#include "app/framework/tools/WebTask.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(LoadAudioUrl) {
  t.Base<MediaLoader>();
  t.Field("AudioSource", &LoadAudioUrl::AudioSource);
  t.Handler("StopClip", &LoadAudioUrl::StopClip);
}

engine::Task LoadAudioUrl::LoadAudio(std::string name, AbsentString url) {
  // The task runs in the caller's sequence: after each wait, this loader may be gone.
  engine::Handle<LoadAudioUrl> self(this);
  _audioUrl = url;
  if (!CheckUrl("音频", name, url)) co_return;
  const std::string address = *url;
  _manager = &AudioDataManager::GetInstance();
  if (_manager->ContainsKey(address)) {
    Play(_manager->GetTexture(address));
    co_return;
  }
  CacheFile::Entry cached = CacheFile::Find(address, DownloadFileType::AUDIOFILE);
  auto play = [self](HttpFromConfig& c) {
    if (self) self->Play(c.Clip);
  };
  if (cached.Exists) {
    auto local = HttpFromConfig::Make(
        "音频" + name + "\n", AbsentString(OtherTool::GetPlatSavePath(cached.SavePath)), play);
    auto broken = std::make_shared<bool>(false);
    auto undecodable = std::make_shared<bool>(false);
    local->Fail = [broken, undecodable](HttpFromConfig& c) {
      *broken = true;
      *undecodable = !c.Byte.empty();
    };
    co_await WebTask::GetAudioClip(local);
    if (!*broken) co_return;
    // Only a file that was read and is no sound is dropped: one that could not be read may be
    // fine, and the download replaces it anyway.
    if (*undecodable) CacheFile::Delete(cached.SavePath);
    if (!self) co_return;
  }
  DownloadToCache(name, address, cached.SavePath);
  co_await WebTask::GetAudioClip(
      HttpFromConfig::Make("音频" + name + "\n", AbsentString(address), play));
}

void LoadAudioUrl::Play(const engine::AudioClipRef& clip) {
  engine::AudioSource* source = AudioSource.Get();
  if (!source || !clip) return;
  source->SetClip(clip);
  source->Play();
}

void LoadAudioUrl::StopClip() {
  if (engine::AudioSource* source = AudioSource.Get()) source->Stop();
}
