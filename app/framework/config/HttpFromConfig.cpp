/*
 * Fills a request object with its name, address, payload, save path and callbacks; sending is left
 * to others. The constructors differ mainly in the address: joined to the app's API base, to the
 * log prefix or to a given base, or taken as it is. Those using HttpsConfig read it at
 * construction, so ApplySettings must have run before.
 */
#include "app/framework/config/HttpFromConfig.h"

#include "app/framework/config/HttpsConfig.h"
#include "app/framework/tools/JsonUploadStream.h"

HttpFromConfig::HttpFromConfig() {
  IsPopup = true;
}

HttpFromConfig::HttpFromConfig(std::string name, const std::string& Interface, StreamRef stream,
                               Callback success, Callback fail) {
  IsPopup = true;
  Name = std::move(name);
  Url = HttpsConfig::Url(HttpsConfig::FormalUrl, Interface);
  this->Stream = std::move(stream);
  Success = std::move(success);
  Fail = std::move(fail);
}

// Matches a literal nullptr exactly; otherwise it could convert to a StreamRef or to the
// std::string save path of another five-argument constructor.
HttpFromConfig::HttpFromConfig(std::string name, const std::string& Interface, std::nullptr_t,
                               Callback success, Callback fail)
    : HttpFromConfig(std::move(name), Interface, StreamRef(), std::move(success), std::move(fail)) {
}

HttpFromConfig::HttpFromConfig(std::string name, const std::string& Interface, StreamRef stream,
                               bool isPopup, Callback success, Callback fail)
    : HttpFromConfig(std::move(name), Interface, std::move(stream), std::move(success),
                     std::move(fail)) {
  // Must come after the delegated constructor, which sets it to true.
  IsPopup = isPopup;
}

HttpFromConfig::HttpFromConfig(std::string name, const std::string& parameters) {
  IsPopup = true;
  Name = std::move(name);
  // Appended without trimming or escaping; the configured prefix already ends in "&".
  Url = HttpsConfig::FormAppLog + parameters;
}

HttpFromConfig::HttpFromConfig(std::string name, AbsentString url, std::string savePath) {
  IsPopup = true;
  Name = std::move(name);
  Url = std::move(url);
  SavePath = std::move(savePath);
}

HttpFromConfig::HttpFromConfig(std::string name, AbsentString url, std::string savePath,
                               Callback success) {
  IsPopup = true;
  Name = std::move(name);
  Url = Str(url);
  SavePath = std::move(savePath);
  Success = std::move(success);
}

HttpFromConfig::HttpFromConfig(std::string name, AbsentString url, std::string savePath,
                               Callback success, Callback fail)
    : HttpFromConfig(std::move(name), std::move(url), std::move(savePath), std::move(success)) {
  Fail = std::move(fail);
}

HttpFromConfig::HttpFromConfig(std::string name, AbsentString url, Callback success) {
  IsPopup = true;
  Name = std::move(name);
  Url = Str(url);
  Success = std::move(success);
}

HttpFromConfig::HttpFromConfig(std::string name, AbsentString url, Callback success, Callback fail)
    : HttpFromConfig(std::move(name), std::move(url), std::move(success)) {
  Fail = std::move(fail);
}

HttpFromConfig::HttpFromConfig(std::string name, const std::string& url,
                               const std::string& Interface, StreamRef stream, Callback success,
                               Callback fail, bool isPopup) {
  IsPopup = true;
  Name = std::move(name);
  // Bypasses HttpsConfig::Url, so a trailing blank in Interface stays in the address.
  Url = url + Interface;
  this->Stream = std::move(stream);
  Success = std::move(success);
  Fail = std::move(fail);
  IsPopup = isPopup;
}
