/*
 * Shows short tips and turns runtime errors into reports. InitWarmTipSet subscribes to the log,
 * and each message then runs through LogMessageReceived: consent and type filter, on-screen copy,
 * duplicate check, debug line, network check and finally the request. Timed texts are cleared by
 * coroutines that look their handles up again after the wait. AppLogManager holds the texts
 * already handled, and the static helpers escape, join and mask the values of a report.
 */
#include "app/framework/control/HotUpdateWarmTip.h"

#include <curl/curl.h>

#include <regex>

#include "app/framework/config/GameStatic.h"
#include "app/framework/config/HttpFromConfig.h"
#include "app/framework/config/HttpsConfig.h"
#include "app/framework/model/AppLogManager.h"
#include "app/framework/model/VersionOSManager.h"
#include "app/framework/model/request/SetActiveRequest.h"
#include "app/framework/tools/HttpWeb.h"
#include "engine/core/Engine.h"
#include "engine/net/Reachability.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/task/Scheduler.h"

LUMI_COMPONENT(HotUpdateWarmTip) {
  t.Field("NotReachable", &HotUpdateWarmTip::NotReachable);
  t.Field("StatusBar", &HotUpdateWarmTip::StatusBar);
  t.Field("TextStatusBar", &HotUpdateWarmTip::TextStatusBar);
  t.Field("IsLogText", &HotUpdateWarmTip::IsLogText);
  t.Field("TextLogToScreen", &HotUpdateWarmTip::TextLogToScreen);
  t.Handler("StatusBarTip", &HotUpdateWarmTip::StatusBarTip);
  t.Handler("OpenNotReachable", &HotUpdateWarmTip::OpenNotReachable);
}

namespace {

// Credentials that may appear in a log text: JSON members, query or form pairs and the token
// header. Their values are replaced before a text leaves the app.
std::string ScrubCredentials(std::string text) {
  // The value part steps over backslash escapes, so an escaped quote doesn't end the match early:
  // "token":"a\"b" becomes "token":"***". The patterns are static because compiling a regex is
  // costly.
  static const std::regex json(
      R"re(("(?:token|password|pwd|newPassword|X-Authorization-With)"\s*:\s*)"(?:[^"\\]|\\.)*")re",
      std::regex::icase);
  // A value ends at "&", white space or a quote, so "pwd=abc&x=1" becomes "pwd=***&x=1" and the
  // pairs after it survive.
  static const std::regex pair(R"re(\b((?:token|password|pwd)=)[^&\s"]*)re", std::regex::icase);
  static const std::regex header(R"re((X-Authorization-With\s*:\s*)\S+)re", std::regex::icase);
  text = std::regex_replace(text, json, "$1\"***\"");
  text = std::regex_replace(text, pair, "$1***");
  text = std::regex_replace(text, header, "$1***");
  return HttpWeb::Scrub(std::move(text));
}

std::string ActiveSceneName() {
  auto* eng = engine::Engine::Current();
  if (!eng || !eng->ActiveScene()) return "";
  return eng->ActiveScene()->Name();
}

size_t Utf8Length(unsigned char lead) {
  // The high bits of the first byte give the length of the sequence: 0xE4 >> 4 is 0xE, so that
  // character takes three bytes.
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;  // a stray continuation or invalid byte counts as one character
}

}  // namespace

void HotUpdateWarmTip::StatusBarTip(const std::string& conent) {
  auto* bar = StatusBar.Get();
  if (bar && bar->ActiveInHierarchy()) {
    // No second TipTask is started, so the first tip's timer goes on: a text arriving after 1.0 s
    // stays for the remaining 0.8 s.
    if (auto* text = TextStatusBar.Get()) text->SetText(conent);
    return;
  }
  if (bar) bar->SetActive(true);
  if (auto* text = TextStatusBar.Get()) text->SetText(conent);
  StartCoroutine(TipTask());
}

engine::Task HotUpdateWarmTip::TipTask() {
  co_await engine::WaitSeconds{TipSeconds};
  if (auto* bar = StatusBar.Get()) bar->SetActive(false);
  if (auto* text = TextStatusBar.Get()) text->SetText("");
}

void HotUpdateWarmTip::OpenNotReachable() {
  if (SetActiveRequest::Instance && NotReachable)
    SetActiveRequest::Instance->OpenObject(NotReachable.Get());
}

void HotUpdateWarmTip::InitWarmTipSet() {
  if (auto* text = TextLogToScreen.Get())
    if (text->Owner()) text->Owner()->SetActive(IsLogText);
  // 0 means not subscribed. A second call still applies IsLogText above but adds no second
  // handler, which would process each message twice.
  if (_logHandler != 0) return;
  // The callback holds a handle instead of the raw this pointer, so a message that arrives after
  // the component is gone finds nothing to call.
  engine::Handle<HotUpdateWarmTip> self(this);
  _logHandler = engine::Log::AddHandler(
      [self](const std::string& message, const std::string& stack, engine::LogType type) {
        if (auto* tip = self.Get()) tip->LogMessageReceived(message, stack, type);
      });
}

void HotUpdateWarmTip::OnDestroy() {
  if (_logHandler != 0) engine::Log::RemoveHandler(_logHandler);
  _logHandler = 0;
}

void HotUpdateWarmTip::LogMessageReceived(const std::string& logString,
                                          const std::string& stackTrace, engine::LogType type) {
  if (!GameStatic::IsMyUserStatement) return;
  // This also drops the warnings logged further down, should they come back as messages, so the
  // method can't feed itself through them.
  if (type != engine::LogType::Error && type != engine::LogType::Exception) return;
  // Shown without credentials too: a screen can be photographed.
  ScreenLog(std::string(engine::LogTypeName(type)) + "日志:\n" + ScrubCredentials(logString) +
            "跟踪:\n" + ScrubCredentials(stackTrace));

  // A report that failed logs its own error; sending that would only start a chain of reports.
  if (logString.rfind(std::string("Info:") + ReportName, 0) == 0) return;
  auto& reported = AppLogManager::GetInstance();
  // Placed after ScreenLog, so a repeated error still shows on screen but isn't sent again. The
  // message alone is the key: the same text with another stack trace counts as a duplicate.
  if (reported.IsHaveLogData(logString)) return;
  // Entered before the network check and the request, so a text whose report is dropped or fails
  // isn't tried again until the list is cleared.
  reported.AddLogData(logString);

  std::string phone = Str(GameStatic::User_phone);
  std::string scene = ActiveSceneName();
  std::string message = ScrubCredentials(logString);
  std::string stack = ScrubCredentials(stackTrace);
  const std::string& device = VersionOSManager::GetInstance().VersionStart();
  // The request carries the full phone number; only the debug line below gets the masked one.
  auto config = HttpFromConfig::Make(ReportName, ReportQuery(phone, scene, message, stack, device));
  // The device text starts with the phone of a saved login: the debug line masks it there too.
  std::string maskedDevice = device;
  if (!phone.empty())
    for (size_t at = maskedDevice.find(phone); at != std::string::npos;
         at = maskedDevice.find(phone, at + 1))
      maskedDevice.replace(at, phone.size(), MaskPhone(phone));
  engine::Log::Warning("Editor调试:" + HttpsConfig::FormAppLog +
                       ReportQuery(MaskPhone(phone), scene, message, stack, maskedDevice));
  // Without a network the report is dropped quietly: a background report opens no popup.
  if (!engine::Reachability::IsReachable(Str(config->Url))) {
    engine::Log::Warning("error report not sent: no network");
    return;
  }
  HttpWeb::GetDate(config);
}

void HotUpdateWarmTip::ScreenLog(const std::string& logString) {
  std::string joined;
  auto lines = ScreenLogLines(logString);
  for (size_t i = 0; i < lines.size(); ++i) joined += (i ? "\n" : "") + lines[i];
  if (auto* text = TextLogToScreen.Get()) text->SetText(joined);
  StartCoroutine(ClearScreenLogTask());
}

engine::Task HotUpdateWarmTip::ClearScreenLogTask() {
  co_await engine::WaitSeconds{ScreenLogSeconds};
  if (auto* text = TextLogToScreen.Get()) text->SetText("");
}

std::vector<std::string> HotUpdateWarmTip::ScreenLogLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    std::string piece =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Cut into lines of at most ScreenLogLineLength code points; an empty piece is one line.
    size_t pos = 0;
    // Runs at least once, so an empty piece still yields a line: "a\n" gives "a" and "". A piece
    // of 250 ASCII characters gives lines of 120, 120 and 10. Utf8Length is at least 1, so each
    // round moves forward.
    do {
      size_t count = 0, cut = pos;
      while (cut < piece.size() && count < ScreenLogLineLength) {
        cut += Utf8Length(static_cast<unsigned char>(piece[cut]));
        ++count;
      }
      // A multi-byte character cut off at the end of the piece pushes cut past it; without the
      // clamp pos would no longer match the text.
      if (cut > piece.size()) cut = piece.size();
      lines.push_back(piece.substr(pos, cut - pos));
      pos = cut;
    } while (pos < piece.size());
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // Drops from the front, so of 60 lines the first 10 go and the newest text stays.
  if (lines.size() > ScreenLogMaxLines)
    lines.erase(lines.begin(), lines.end() - static_cast<long>(ScreenLogMaxLines));
  return lines;
}

std::string HotUpdateWarmTip::FormEscape(const std::string& value) {
  // curl allocates the result, which has to be released with curl_free. A length of 0 makes curl
  // measure the string itself, which works because data() is null-terminated.
  char* escaped = curl_easy_escape(nullptr, value.data(), static_cast<int>(value.size()));
  if (!escaped) return "";
  std::string in(escaped);
  curl_free(escaped);
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    // A literal percent sign has already become "%25", so "%20" can only stand for a blank here.
    // "a b/c" arrives as "a%20b%2Fc" and leaves as "a+b%2fc"; the i += 2 together with the loop's
    // own step skips the whole escape.
    if (in.compare(i, 3, "%20") == 0) {
      out += '+';
      i += 2;
    } else if (in[i] == '%' && i + 2 < in.size()) {
      out += '%';
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(in[i + 1])));
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(in[i + 2])));
      i += 2;
    } else {
      out += in[i];
    }
  }
  return out;
}

std::string HotUpdateWarmTip::ReportQuery(const std::string& phone, const std::string& sceneName,
                                          const std::string& message, const std::string& stackTrace,
                                          const std::string& versionOS) {
  // Values are escaped one by one before joining, so an "&" or "=" inside a message can't start a
  // new field.
  return "Phone=" + FormEscape(phone) + "&SceneName=" + FormEscape(sceneName) +
         "&Message=" + FormEscape(message) + "&StackTrace=" + FormEscape(stackTrace) +
         "&VersionOS=" + FormEscape(versionOS);
}

std::string HotUpdateWarmTip::MaskPhone(const std::string& phone) {
  // Below 8 characters the first three and last four would reveal the whole number, so everything
  // is starred. "01234567890" becomes "012****7890"; the length stays the same.
  if (phone.size() >= 8)
    return phone.substr(0, 3) + std::string(phone.size() - 7, '*') + phone.substr(phone.size() - 4);
  return std::string(phone.size(), '*');
}
