/*
 * A reply that parses replaces the held rows whole, never appending, and its success and code
 * fields play no part in that.
 */
#include "app/vision/AstigmatismSelfTest/AstigmatiTestManager.h"

#include "engine/core/Log.h"

bool AstigmatiTestManager::InitAstiData(const std::string& json) {
  auto reply = HttpRecord::Read<AstigmatiTestConfig::AstiTestUserData>(json);
  if (!reply) {
    engine::Log::Warning("AstigmatiTestManager: records reply: " + reply.ErrorText());
    return false;
  }
  _userResults =
      reply.Value().result.value_or(std::vector<AstigmatiTestConfig::AstiTestUserResult>{});
  return true;
}
