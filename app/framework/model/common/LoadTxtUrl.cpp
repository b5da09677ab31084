/*
 * Loads a text from the file cache or the network into a shared result and copies it to _txtData
 * if the component still exists. Both sources pass through WithoutBom, so callers get the same
 * text whichever one served it.
 */
#include "app/framework/model/common/LoadTxtUrl.h"

#include "app/framework/config/HttpFromConfig.h"
#include "app/framework/tools/HttpWeb.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(LoadTxtUrl) {
  t.Base<MediaLoader>();
}

std::string LoadTxtUrl::WithoutBom(std::string text) {
  // The bytes EF BB BF 41 become "A"; a text without the mark comes back unchanged.
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  return text;
}

engine::Task LoadTxtUrl::TxtLoading(std::string name, AbsentString url,
                                    std::shared_ptr<Result> result) {
  engine::Handle<LoadTxtUrl> self(this);
  if (!result) result = std::make_shared<Result>();
  *result = Result{};
  if (!CheckUrl("文本", name, url)) co_return;
  const std::string address = *url;
  CacheFile::Entry cached = CacheFile::Find(address, DownloadFileType::TEXTFILE);
  if (cached.Exists) {
    // A separate holder keeps the caller's result blank until the read is known to have worked.
    auto read = std::make_shared<Result>();
    auto done = engine::MakeSignal();
    CacheFile::Read(cached.SavePath, [read, done](bool ok, std::string bytes) {
      read->Ok = ok;
      if (ok) read->Text = WithoutBom(std::move(bytes));
      done->Done = true;
    });
    engine::WaitSignal wait{done};
    co_await wait;  // a named awaiter: GCC 12 may destroy a temporary one twice
    if (read->Ok) {
      *result = *read;
      if (self) self->_txtData = result->Text;
      co_return;
    }
    // The file is left in place, and the download below is given the same path.
    engine::Log::Warning("文本缓存无法读取:" + cached.SavePath);
  }
  auto config = HttpFromConfig::Make(name, AbsentString(address), cached.SavePath,
                                     [result](HttpFromConfig& c) {
                                       result->Text = WithoutBom(c.TextContent);
                                       result->Ok = true;
                                     });
  co_await HttpWeb::GetTxtDate(config);
  // Turns the absent text of a failed download into an empty one, so absence keeps meaning an
  // empty address.
  if (!result->Ok) result->Text = std::string();
  if (self) self->_txtData = result->Text;
}
