/*
 * Serves two fixed HTML pages for trying the message bridge between a web page and the app's web
 * view. A page sends a message by writing the address into an attribute of its root element and
 * then dispatching an event, in that order, because a listener reads the attribute when the event
 * arrives. The frame page loads the bridge page from the same port under another host name, so it
 * needs both routes. The handlers use neither the server context nor the request: the query is
 * read by the page's own script in the browser.
 */
#include "WebPageRoutes.h"

namespace devserver {

namespace {

// The script turns "press" into an element id: "401" becomes "key-401", while "link-000" is used
// unchanged because it already is an id. A value that matches no element presses nothing.
constexpr const char* kBridgePage = R"HTML(<!DOCTYPE html>
<html lang="zh"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>网页消息测试</title>
<style>
body { background: #FFF8EC; color: #2D2D2D; font-family: sans-serif; margin: 24px; }
h1 { font-size: 28px; text-align: center; }
button, a.key { display: block; width: 100%; box-sizing: border-box; margin: 12px 0; padding: 18px;
  font-size: 22px; border: none; border-radius: 12px; background: #2F80ED; color: #FFFFFF;
  text-align: center; text-decoration: none; }
#sent { color: #6B6B6B; font-size: 18px; text-align: center; }
</style></head>
<body>
<h1>网页消息测试</h1>
<button id="key-000" data-key="000">关闭网页 (000)</button>
<button id="key-001" data-key="001">退出应用 (001)</button>
<button id="key-002" data-key="002">联系客服 (002)</button>
<button id="key-401" data-key="401">登录过期 (401)</button>
<a class="key" id="link-000" href="lumi://action?key=000">用链接关闭网页 (000)</a>
<p id="sent"></p>
<script>
// The app's web view listens for this event and reads the message from the attribute.
function lumiSend(url) {
  document.documentElement.setAttribute('data-lumi-message', url);
  document.dispatchEvent(new Event('lumi-message'));
  document.getElementById('sent').textContent = url;
}
document.querySelectorAll('button[data-key]').forEach(function (b) {
  b.addEventListener('click', function () {
    lumiSend('lumi://action?key=' + encodeURIComponent(b.getAttribute('data-key')));
  });
});
window.addEventListener('load', function () {
  var press = new URLSearchParams(location.search).get('press');
  var button = press && document.getElementById(press.indexOf('link-') === 0 ? press : 'key-' + press);
  if (button) setTimeout(function () { button.click(); }, 300);
});
</script>
</body></html>
)HTML";

// The bridge page inside a frame of another origin (localhost instead of 127.0.0.1), which
// presses "401" there; 2 s after the frame has loaded the page itself presses "000".
constexpr const char* kFramePage = R"HTML(<!DOCTYPE html>
<html lang="zh"><head><meta charset="utf-8"><title>框架消息测试</title></head>
<body style="background:#FFF8EC">
<script>
function lumiSend(url) {
  document.documentElement.setAttribute('data-lumi-message', url);
  document.dispatchEvent(new Event('lumi-message'));
}
var frame = document.createElement('iframe');
frame.src = 'http://localhost:' + location.port + '/web/bridge-test.html?press=401';
frame.style.width = '100%';
frame.style.height = '600px';
frame.onload = function () { setTimeout(function () { lumiSend('lumi://action?key=000'); }, 2000); };
document.body.appendChild(frame);
</script>
</body></html>
)HTML";

void FramePage(ServerContext&, const httplib::Request&, httplib::Response& res) {
  res.set_content(kFramePage, "text/html; charset=utf-8");
}

void BridgePage(ServerContext&, const httplib::Request&, httplib::Response& res) {
  res.set_content(kBridgePage, "text/html; charset=utf-8");
}

}  // namespace

// The bridge page's path is also written inside kFramePage, so a change of the path here must be
// made there too.
void RegisterWebPageRoutes(Router& router) {
  router.Handle(Method::Get, "/web/bridge-test.html", BridgePage);
  router.Handle(Method::Get, "/web/frame-test.html", FramePage);
}

}  // namespace devserver
