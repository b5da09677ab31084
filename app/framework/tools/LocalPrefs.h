// LocalPrefs: the app's static door to the preference store. Each call hands its arguments to the
// engine's PrefStore and returns its answer; getters give their default for an absent key (or one
// that holds another type). A write the disk refused is logged by key and still read back in this
// run.
#pragma once
#include <string>
#include <vector>

class LocalPrefs {
 public:
  static void SetInt(const std::string& key, int value);
  static int GetInt(const std::string& key);
  static int GetInt(const std::string& key, int defaultValue);
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key);
  static float GetFloat(const std::string& key, float defaultValue);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key);
  static std::string GetString(const std::string& key, const std::string& defaultValue);
  static bool HasKey(const std::string& key);
  // Keys that begin with `prefix`, in key order.
  static std::vector<std::string> KeysWithPrefix(const std::string& prefix);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
};
