// JsonUploadStream: the body of a JSON POST over one request record. The record is written when
// the request is sent (not when the stream is made), so a record changed in between goes out as it
// is then. The body is UTF-8 JSON with the keys in the record's declaration order.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/framework/tools/HttpRecord.h"

class JsonUploadStream {
 public:
  static constexpr const char* ContentType = "application/json; charset=utf-8";

  explicit JsonUploadStream(std::function<nlohmann::ordered_json()> produce)
      : _produce(std::move(produce)) {}

  // Over a shared record: read at sending time.
  template <typename T>
  static std::shared_ptr<JsonUploadStream> Over(std::shared_ptr<T> record) {
    return std::make_shared<JsonUploadStream>(
        [record] { return record ? HttpRecord::ToJson(*record) : nlohmann::ordered_json(); });
  }
  // Over a copy of the record.
  template <typename T>
  static std::shared_ptr<JsonUploadStream> Of(T record) {
    return Over(std::make_shared<T>(std::move(record)));
  }

  // The whole body text.
  std::string ReadAll() const {
    return _produce().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }

 private:
  std::function<nlohmann::ordered_json()> _produce;
};
