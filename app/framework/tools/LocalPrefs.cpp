/*
 * Forwards each call to the shared PrefStore and keeps store errors away from callers. Writes and
 * deletes hand their result to Report, while typed reads replace an empty answer with the default.
 * The one-argument getters go through the two-argument ones with 0, 0.0f or "".
 */
#include "app/framework/tools/LocalPrefs.h"

#include "engine/core/Log.h"
#include "engine/store/PrefStore.h"

namespace {
engine::PrefStore& Store() {
  return engine::PrefStore::Shared();
}

// Values can be secrets (the saved login): only the key and the store's reason are logged.
void Report(const engine::Result<void>& r, const char* op, const std::string& key) {
  // The public writes return nothing, so this log line is the only sign of a failure.
  if (!r) engine::Log::Error(std::string("LocalPrefs.") + op + "(" + key + "): " + r.ErrorText());
}
}  // namespace

void LocalPrefs::SetInt(const std::string& key, int value) {
  Report(Store().SetInt(key, value), "SetInt", key);
}
// A stored 0 and an absent key look alike here; HasKey tells them apart.
int LocalPrefs::GetInt(const std::string& key) {
  return GetInt(key, 0);
}
int LocalPrefs::GetInt(const std::string& key, int defaultValue) {
  // The default is only returned, not stored.
  return Store().GetInt(key).value_or(defaultValue);
}

void LocalPrefs::SetFloat(const std::string& key, float value) {
  Report(Store().SetFloat(key, value), "SetFloat", key);
}
float LocalPrefs::GetFloat(const std::string& key) {
  return GetFloat(key, 0.0f);
}
float LocalPrefs::GetFloat(const std::string& key, float defaultValue) {
  return Store().GetFloat(key).value_or(defaultValue);
}

void LocalPrefs::SetString(const std::string& key, const std::string& value) {
  Report(Store().SetString(key, value), "SetString", key);
}
std::string LocalPrefs::GetString(const std::string& key) {
  return GetString(key, "");
}
std::string LocalPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Store().GetString(key).value_or(defaultValue);
}

bool LocalPrefs::HasKey(const std::string& key) {
  return Store().Has(key);
}
std::vector<std::string> LocalPrefs::KeysWithPrefix(const std::string& prefix) {
  return Store().KeysWithPrefix(prefix);
}
void LocalPrefs::DeleteKey(const std::string& key) {
  Report(Store().Delete(key), "DeleteKey", key);
}
void LocalPrefs::DeleteAll() {
  // No single key is concerned, so the log shows empty brackets.
  Report(Store().DeleteAll(), "DeleteAll", "");
}
