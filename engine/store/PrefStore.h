// PrefStore: the key-value preference store (32-bit integers, 32-bit floats, strings) in one SQLite
// file that only its user may read (mode 0600). The file opens on first use; every write is its own
// committed transaction in write-ahead-log mode, so a value whose Set returned survives the process
// being killed. By default a commit does not wait for the device (a power cut may lose the last
// writes, never the file's consistency); Durability::Device makes every commit wait for it. A file
// that is not a readable store is renamed aside with a warning and the store starts empty. Reads
// are served from memory, so a value written is read back in the same run even when the disk
// refused it (the Set then returns the error). Frame-loop thread only.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include <variant>

#include "engine/core/Result.h"

struct sqlite3;

namespace engine {

class PrefStore {
 public:
  using Value = std::variant<int32_t, float, std::string>;

  // The store of the app: "prefs.sqlite" in the persistent data folder. When that folder changes
  // (tests that give each case its own folder), the next call opens the store of the new folder.
  static PrefStore& Shared();
  // Closes the shared store; the next Shared() opens it again from disk (a restart, in tests).
  static void CloseShared();
  static constexpr const char* FILE_NAME = "prefs.sqlite";

  enum class Durability {
    Process,  // a returned write survives the app's end or kill (no device wait per write)
    Device,   // a returned write is on the device (one flush per write, milliseconds each)
  };

  explicit PrefStore(std::string path, Durability durability = Durability::Process);
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  const std::string& Path() const { return _path; }

  Result<void> SetInt(const std::string& key, int32_t value);
  Result<void> SetFloat(const std::string& key, float value);
  Result<void> SetString(const std::string& key, const std::string& value);
  // Absent when the key holds nothing or a value of another type.
  std::optional<int32_t> GetInt(const std::string& key);
  std::optional<float> GetFloat(const std::string& key);
  std::optional<std::string> GetString(const std::string& key);
  bool Has(const std::string& key);
  // Keys that begin with `prefix`, in key order (for families of keys such as one per date).
  std::vector<std::string> KeysWithPrefix(const std::string& prefix);
  Result<void> Delete(const std::string& key);
  Result<void> DeleteAll();
  // Puts everything written so far on the device (the app calls it when it goes to the
  // background); closing the store does the same.
  Result<void> Flush();

  // Opens the file now (otherwise the first operation does); the error says why it could not.
  Result<void> Open();
  bool IsOpen() const { return _db != nullptr; }
  // Path of the last file moved aside as unreadable ("" if none).
  const std::string& MovedAsidePath() const { return _movedAside; }

 private:
  Result<void> OpenFile();
  Result<void> Load();
  Result<void> Write(const std::string& key, const Value& value);
  Result<void> Exec(const char* sql);
  void MoveAside(const std::string& reason);
  void CloseDb();
  // Runs a write; on a corrupt-file error the file is moved aside and the write tried once more.
  template <typename Fn>
  Result<void> WithRecovery(Fn&& fn);

  std::string _path;
  Durability _durability;
  sqlite3* _db = nullptr;
  bool _openTried = false;
  std::string _openError;
  bool _lastCorrupt = false;  // the last failure said the file is not a sound store
  std::string _movedAside;
  std::map<std::string, Value, std::less<>> _values;
};

}  // namespace engine
