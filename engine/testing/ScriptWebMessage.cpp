/*
 * Builds one message from the words of a script line, delivers it to a web view and runs a frame.
 * All words are checked before delivery, so a bad one fails without the view receiving anything.
 */
#include "engine/testing/ScriptWebMessage.h"

#include <sstream>
#include <vector>

#include "engine/web/WebView.h"

namespace engine {

Result<void> ScriptWebMessage(Driver& driver, const std::string& rest) {
  using R = Result<void>;
  std::istringstream in(rest);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  if (words.empty()) return R::Fail("web-message needs PATH KEY=VALUE... [origin URL] [subframe]");
  const auto& views = WebView::Alive();
  if (views.empty()) return R::Fail("no web view is open");
  WebView* view = views.back();
  WebMessage m;
  m.Path = words[0];
  m.Origin = OriginOf(view->Url());
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w == "origin") {
      if (i + 1 >= words.size()) return R::Fail("origin needs an address");
      m.Origin = OriginOf(words[++i]);
      // An address for which OriginOf gives nothing is used as it was written.
      if (m.Origin.empty()) m.Origin = words[i];
    } else if (w == "subframe") {
      m.MainFrame = false;
    } else if (auto eq = w.find('='); eq != std::string::npos && eq > 0) {
      // Splits at the first equals sign: a=b=c gives the key a and the value b=c. Values cannot
      // hold blanks, since the line was split at them.
      m.Args[w.substr(0, eq)] = w.substr(eq + 1);
    } else {
      return R::Fail("\"" + w + "\" is not KEY=VALUE, origin URL or subframe");
    }
  }
  view->DeliverMessage(m);
  driver.RunFrames(1);
  return {};
}

}  // namespace engine
