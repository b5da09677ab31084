/*
 * Serves preferences from an in-memory map and writes each change to an SQLite table as well.
 * Getters and setters first call Open, which tries the file once: OpenFile creates it, configures
 * the connection and checks it, then Load merges its rows into the map. Changes go to the map
 * first and then through WithRecovery, which replaces the file and writes the whole map back if
 * the failure was flagged in _lastCorrupt. That flag is how the low-level methods tell Open and
 * WithRecovery that a new file is needed.
 */
#include "engine/store/PrefStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// How a value is tagged in the file. Floats are kept as their 32 bits, so every float (negative
// zero, NaN payloads, subnormals) reads back bit for bit; SQLite would turn a NaN REAL into NULL.
enum StoredType : int { TYPE_INT = 0, TYPE_FLOAT = 1, TYPE_STRING = 2 };

// Extended result codes keep the primary code in their low byte, so SQLITE_CORRUPT_INDEX, 779 = 3
// * 256 + 11, is reduced to SQLITE_CORRUPT, 11.
bool IsCorruptCode(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Finalises the statement on every way out of a scope. Finalising null does nothing, so a failed
// prepare needs no special case.
struct Statement {
  sqlite3_stmt* s = nullptr;
  ~Statement() { sqlite3_finalize(s); }
};

// Has no colons or spaces, so it can go into a file name. It counts whole seconds, so two calls
// may give the same text; MoveAside deals with that.
std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

std::unique_ptr<PrefStore>& SharedSlot() {
  static std::unique_ptr<PrefStore> store;
  return store;
}

}  // namespace

// The path is compared on each call, and a changed folder destroys the old store, so a returned
// reference must not be kept across a folder change or CloseShared. Without a folder the path is
// empty, which Open refuses.
PrefStore& PrefStore::Shared() {
  const std::string& folder = Application::PersistentDataPath();
  std::string want = folder.empty() ? std::string() : (fs::path(folder) / FILE_NAME).string();
  auto& slot = SharedSlot();
  if (!slot || slot->Path() != want) slot = std::make_unique<PrefStore>(want);
  return *slot;
}

void PrefStore::CloseShared() {
  SharedSlot().reset();
}

PrefStore::PrefStore(std::string path, Durability durability)
    : _path(std::move(path)), _durability(durability) {}

PrefStore::~PrefStore() {
  CloseDb();
}

void PrefStore::CloseDb() {
  if (_db) sqlite3_close_v2(_db);
  _db = nullptr;
}

Result<void> PrefStore::Open() {
  if (_db) return {};
  // After a failed first try, later calls return the stored text and do not touch the disk again.
  if (_openTried) return Result<void>::Fail(_openError);
  _openTried = true;
  if (_path.empty()) {
    _openError = "preference store: no persistent data folder";
    return Result<void>::Fail(_openError);
  }

  auto opened = OpenFile();
  // Only a file judged corrupt is moved away and replaced, and only once. After other failures,
  // such as a denied permission, it stays where it is.
  if (!opened && _lastCorrupt) {
    MoveAside(opened.ErrorText());
    opened = OpenFile();
  }
  if (!opened) {
    _openError = "preference store " + _path + " could not be opened: " + opened.ErrorText();
    Log::Error(_openError + "; values are kept for this run only");
    // OpenFile can fail with the connection already open. Closing it makes _db null, which IsOpen
    // and Open take to mean not open.
    CloseDb();
  }
  return opened;
}

Result<void> PrefStore::OpenFile() {
  // Cleared so that a failure unrelated to the content does not inherit the verdict of an earlier
  // one.
  _lastCorrupt = false;
  CloseDb();
  std::error_code ec;
  fs::path p(_path);
  // The error code is not examined, because the open below fails and reports it if the folder is
  // missing.
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);

  // Create the file ourselves so that it is born readable by its user only; SQLite gives its
  // -wal and -shm files the same mode.
  int fd = ::open(_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  // A symbolic link as the last part of the path also ends here, because of O_NOFOLLOW.
  if (fd < 0) return Result<void>::Fail("open " + _path + ": " + std::strerror(errno));
  ::fchmod(fd, 0600);
  ::close(fd);

  // SQLITE_OPEN_CREATE is not needed, as the file exists by now and SQLite takes an empty file for
  // an empty database. NOMUTEX leaves out the connection's lock, so two threads must not use it at
  // once.
  int rc =
      sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite can return a handle even when opening fails. The message is copied before CloseDb
    // frees the handle that owns it.
    std::string msg = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
    _lastCorrupt = IsCorruptCode(rc);
    CloseDb();
    return Result<void>::Fail("sqlite open: " + msg);
  }
  sqlite3_extended_result_codes(_db, 1);
  // A lock held by another connection is waited for up to 2000 ms, and the calling thread blocks
  // meanwhile.
  sqlite3_busy_timeout(_db, 2000);

  // With a write-ahead log, NORMAL still commits each write to the file before the call returns;
  // only the flush to the device waits for the next checkpoint.
  const char* sync =
      _durability == Durability::Device ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
  // Opening does not yet read the content, so a file that is no database usually shows itself at
  // the first statement here, where Exec sets _lastCorrupt.
  for (const char* sql : {"PRAGMA journal_mode=WAL", sync})
    if (auto r = Exec(sql); !r) return r;

  {
    Statement check;
    if (sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &check.s, nullptr) != SQLITE_OK ||
        sqlite3_step(check.s) != SQLITE_ROW) {
      _lastCorrupt = true;
      return Result<void>::Fail(std::string("integrity check: ") + sqlite3_errmsg(_db));
    }
    // A sound file yields the single row "ok"; otherwise the rows describe problems, and the first
    // is enough for the message.
    const unsigned char* verdict = sqlite3_column_text(check.s, 0);
    if (!verdict || std::strcmp(reinterpret_cast<const char*>(verdict), "ok") != 0) {
      _lastCorrupt = true;
      std::string first = verdict ? reinterpret_cast<const char*>(verdict) : "no answer";
      // Keeps the reason to one line for the log.
      if (size_t nl = first.find('\n'); nl != std::string::npos) first.resize(nl);
      return Result<void>::Fail("integrity check: " + first);
    }
  }
  // The value column has no declared type, so SQLite keeps the storage class that Write bound, and
  // Load can check it against the tag.
  if (auto r = Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
                    "type INTEGER NOT NULL, value)");
      !r)
    return r;
  return Load();
}

Result<void> PrefStore::Exec(const char* sql) {
  char* err = nullptr;
  int rc = sqlite3_exec(_db, sql, nullptr, nullptr, &err);
  if (rc == SQLITE_OK) return {};
  // The text in err belongs to SQLite, so it is copied here before sqlite3_free releases it.
  std::string msg = std::string(sql) + ": " + (err ? err : sqlite3_errstr(rc));
  sqlite3_free(err);
  _lastCorrupt = IsCorruptCode(sqlite3_extended_errcode(_db));
  return Result<void>::Fail(msg);
}

Result<void> PrefStore::Load() {
  Statement q;
  if (sqlite3_prepare_v2(_db, "SELECT key, type, value FROM prefs", -1, &q.s, nullptr) !=
      SQLITE_OK) {
    _lastCorrupt = IsCorruptCode(sqlite3_extended_errcode(_db));
    return Result<void>::Fail(std::string("read: ") + sqlite3_errmsg(_db));
  }
  // Rows are collected in a local map that replaces _values only after the last row, so a read
  // that fails midway leaves the values in memory unchanged.
  std::map<std::string, Value, std::less<>> loaded;
  int rc;
  while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
    const char* k = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0));
    // The byte count is asked for after the text, so it is the length of that text. Passing it
    // explicitly keeps zero bytes inside a key.
    std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(q.s, 0)));
    int type = sqlite3_column_int(q.s, 1);
    int storage = sqlite3_column_type(q.s, 2);
    if (type == TYPE_INT && storage == SQLITE_INTEGER) {
      loaded[key] = static_cast<int32_t>(sqlite3_column_int64(q.s, 2));
    } else if (type == TYPE_FLOAT && storage == SQLITE_INTEGER) {
      loaded[key] = std::bit_cast<float>(static_cast<uint32_t>(sqlite3_column_int64(q.s, 2)));
    } else if (type == TYPE_STRING && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
      // SQLite gives a null pointer for an empty blob, and std::string must not be built from
      // null.
      const char* v = reinterpret_cast<const char*>(sqlite3_column_blob(q.s, 2));
      loaded[key] = std::string(v ? v : "", static_cast<size_t>(sqlite3_column_bytes(q.s, 2)));
    } else {
      Log::Warning("Preference store: ignored the malformed entry " + key);
    }
  }
  // The loop also ends on an error, so only SQLITE_DONE proves that all rows were read.
  if (rc != SQLITE_DONE) {
    _lastCorrupt = IsCorruptCode(sqlite3_extended_errcode(_db));
    return Result<void>::Fail(std::string("read: ") + sqlite3_errmsg(_db));
  }
  // Values set before the file could be read stay the newer ones.
  for (auto& [k, v] : _values) loaded[k] = v;
  _values = std::move(loaded);
  return {};
}

void PrefStore::MoveAside(const std::string& reason) {
  // The connection must be gone before its file is renamed.
  CloseDb();
  std::string aside = _path + ".corrupt-" + UtcStamp();
  std::error_code ec;
  // If the name is taken, "-1" is appended, then "-2" and so on, until a free one is found.
  for (int n = 1; fs::exists(aside, ec); ++n)
    aside = _path + ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
  fs::rename(_path, aside, ec);
  if (ec) {
    Log::Warning("Preference store " + _path + " is unreadable (" + reason +
                 ") and could not be moved aside (" + ec.message() + "); it is replaced");
    fs::remove(_path, ec);
    // An empty name records that the file was not kept: the loop below then deletes the side files
    // instead of renaming them, and MovedAsidePath returns "".
    aside.clear();
  } else {
    Log::Warning("Preference store " + _path + " is unreadable (" + reason + "); moved it to " +
                 aside + " and started with an empty store");
  }
  // A write-ahead log left next to the bad file belongs to it, not to the new store.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::error_code e2;
    if (!fs::exists(_path + suffix, e2)) continue;
    // SQLite finds these files by the database's name, so they get the same new name and stay
    // usable with the old file.
    if (!aside.empty()) fs::rename(_path + suffix, aside + suffix, e2);
    if (aside.empty() || e2) fs::remove(_path + suffix, e2);
  }
  _movedAside = aside;
}

template <typename Fn>
Result<void> PrefStore::WithRecovery(Fn&& fn) {
  // If the file cannot be opened, the change ends here with the error, but the caller has already
  // put it in _values.
  if (auto r = Open(); !r) return r;
  auto r = fn();
  // Errors that are not corruption, such as a full disk, go back to the caller without a second
  // try.
  if (r || !_lastCorrupt) return r;
  // The file went bad under us: start a fresh file and write back everything this run knows.
  MoveAside(r.ErrorText());
  if (auto o = OpenFile(); !o) {
    CloseDb();
    return o;
  }
  // fn is not run again. Its caller changed _values beforehand, so writing the whole map includes
  // that change. One transaction makes the new file receive all the values or none.
  if (auto b = Exec("BEGIN IMMEDIATE"); !b) return b;
  for (auto& [k, v] : _values)
    if (auto w = Write(k, v); !w) {
      Exec("ROLLBACK");
      return w;
    }
  return Exec("COMMIT");
}

// Commits by itself when called from a setter; inside WithRecovery's transaction it becomes
// permanent only with the COMMIT.
Result<void> PrefStore::Write(const std::string& key, const Value& value) {
  Statement st;
  // REPLACE works through the primary key on key: an existing row is replaced whole, so a key can
  // change its type.
  if (sqlite3_prepare_v2(_db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)",
                         -1, &st.s, nullptr) != SQLITE_OK) {
    _lastCorrupt = IsCorruptCode(sqlite3_extended_errcode(_db));
    return Result<void>::Fail(std::string("write: ") + sqlite3_errmsg(_db));
  }
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the binding does not depend on the string's
  // lifetime.
  sqlite3_bind_text(st.s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (auto* i = std::get_if<int32_t>(&value)) {
    sqlite3_bind_int(st.s, 2, TYPE_INT);
    sqlite3_bind_int64(st.s, 3, *i);
  } else if (auto* f = std::get_if<float>(&value)) {
    sqlite3_bind_int(st.s, 2, TYPE_FLOAT);
    // Going through uint32_t keeps the stored integer from being negative: -0.0f has the bits
    // 0x80000000 and is stored as 2147483648. Load reverses both steps.
    sqlite3_bind_int64(st.s, 3, std::bit_cast<uint32_t>(*f));
  } else {
    const auto& s = std::get<std::string>(value);
    sqlite3_bind_int(st.s, 2, TYPE_STRING);
    sqlite3_bind_text(st.s, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
  if (sqlite3_step(st.s) != SQLITE_DONE) {
    _lastCorrupt = IsCorruptCode(sqlite3_extended_errcode(_db));
    return Result<void>::Fail(std::string("write ") + key + ": " + sqlite3_errmsg(_db));
  }
  return {};
}

namespace {
// Matches the exact type and converts nothing: a key set to the integer 3 gives no value when read
// as a float.
template <typename T>
std::optional<T> Pick(const std::map<std::string, PrefStore::Value, std::less<>>& values,
                      const std::string& key) {
  auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  if (auto* v = std::get_if<T>(&it->second)) return *v;
  return std::nullopt;
}
}  // namespace

Result<void> PrefStore::SetInt(const std::string& key, int32_t value) {
  // The result can be dropped because WithRecovery calls Open again and returns the stored error.
  // The map is changed before the write so that a rebuilt file contains the new value.
  Open();
  _values[key] = value;
  return WithRecovery([&] { return Write(key, _values[key]); });
}

Result<void> PrefStore::SetFloat(const std::string& key, float value) {
  Open();
  _values[key] = value;
  return WithRecovery([&] { return Write(key, _values[key]); });
}

Result<void> PrefStore::SetString(const std::string& key, const std::string& value) {
  Open();
  _values[key] = value;
  return WithRecovery([&] { return Write(key, _values[key]); });
}

std::optional<int32_t> PrefStore::GetInt(const std::string& key) {
  Open();
  return Pick<int32_t>(_values, key);
}

std::optional<float> PrefStore::GetFloat(const std::string& key) {
  Open();
  return Pick<float>(_values, key);
}

std::optional<std::string> PrefStore::GetString(const std::string& key) {
  Open();
  return Pick<std::string>(_values, key);
}

// True for a value of any type, so a typed getter may still return nothing for the same key.
bool PrefStore::Has(const std::string& key) {
  Open();
  return _values.count(key) > 0;
}

std::vector<std::string> PrefStore::KeysWithPrefix(const std::string& prefix) {
  Open();
  std::vector<std::string> keys;
  // The map is sorted, so keys sharing a prefix are neighbours. With "a", "day.1", "day.2" and
  // "e", the prefix "day." starts at "day.1" and stops at "e". An empty prefix returns all keys.
  for (auto it = _values.lower_bound(prefix); it != _values.end(); ++it) {
    if (it->first.compare(0, prefix.size(), prefix) != 0) break;
    keys.push_back(it->first);
  }
  return keys;
}

Result<void> PrefStore::Delete(const std::string& key) {
  Open();
  // Erased from the map first, so a file rebuilt by WithRecovery does not bring the key back.
  _values.erase(key);
  return WithRecovery([&]() -> Result<void> {
    Statement st;
    if (sqlite3_prepare_v2(_db, "DELETE FROM prefs WHERE key = ?1", -1, &st.s, nullptr) !=
        SQLITE_OK) {
      _lastCorrupt = IsCorruptCode(sqlite3_extended_errcode(_db));
      return Result<void>::Fail(std::string("delete: ") + sqlite3_errmsg(_db));
    }
    sqlite3_bind_text(st.s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // Deleting a key that is not there also ends in SQLITE_DONE, so it counts as success.
    if (sqlite3_step(st.s) != SQLITE_DONE) {
      _lastCorrupt = IsCorruptCode(sqlite3_extended_errcode(_db));
      return Result<void>::Fail(std::string("delete ") + key + ": " + sqlite3_errmsg(_db));
    }
    return {};
  });
}

Result<void> PrefStore::Flush() {
  // Without a connection there is no log to copy, so this only opens the file or returns the
  // stored error.
  if (!_db) return Open();
  return Exec("PRAGMA wal_checkpoint(FULL)");
}

Result<void> PrefStore::DeleteAll() {
  Open();
  // Cleared before the statement runs, so that if recovery replaces the file, it has nothing to
  // write back and the new store is empty too.
  _values.clear();
  return WithRecovery([&] { return Exec("DELETE FROM prefs"); });
}

}  // namespace engine
