// LoadTxtUrl: a text from an address: the cached file (UTF-8, a byte-order mark dropped), else a
// download that becomes the cache file. A failed load gives an empty text and Ok false, never the
// text of an earlier document.
#pragma once
#include <memory>
#include <string>

#include "app/framework/model/common/MediaLoader.h"
#include "engine/task/Task.h"

class LoadTxtUrl : public MediaLoader {
 public:
  struct Result {
    AbsentString Text;  // absent for an empty address
    bool Ok = false;
  };

  // Completes with the text in `result` (when given) and in TxtData().
  engine::Task TxtLoading(std::string name, AbsentString url,
                          std::shared_ptr<Result> result = nullptr);
  const AbsentString& TxtData() const { return _txtData; }

  static std::string WithoutBom(std::string text);

 private:
  AbsentString _txtData;
};
