/*
 * Runs SQL on one SQLite connection and turns its columns into variant values, which the free
 * functions read back with a fallback. Query and Run share Prepare, which binds the parameters,
 * and both finalize their statement before returning. Public calls after opening hold a recursive
 * lock, so a Transaction body can call them again on the same thread while other threads wait.
 * Open must have succeeded before any statement is run.
 */
#include "Store.h"

#include "ServerLog.h"

namespace devserver {

std::string Text(const SqlRow& row, size_t i, const std::string& fallback) {
  if (i < row.size())
    if (auto* s = std::get_if<std::string>(&row[i])) return *s;
  return fallback;
}

// Accepts a floating-point column too and drops its fraction, so 4.75 reads as 4. Text is not
// parsed and gives the fallback.
std::int64_t Int(const SqlRow& row, size_t i, std::int64_t fallback) {
  if (i < row.size()) {
    if (auto* v = std::get_if<std::int64_t>(&row[i])) return *v;
    if (auto* d = std::get_if<double>(&row[i])) return static_cast<std::int64_t>(*d);
  }
  return fallback;
}

double Real(const SqlRow& row, size_t i, double fallback) {
  if (i < row.size()) {
    if (auto* d = std::get_if<double>(&row[i])) return *d;
    if (auto* v = std::get_if<std::int64_t>(&row[i])) return static_cast<double>(*v);
  }
  return fallback;
}

// A column past the end of the row counts as NULL.
bool IsNull(const SqlRow& row, size_t i) {
  return i >= row.size() || std::holds_alternative<std::nullptr_t>(row[i]);
}

Store::~Store() {
  if (_db) sqlite3_close(_db);
}

bool Store::Open(const std::string& path, std::string& error) {
  std::lock_guard lock(_mutex);
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &_db, flags, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails; it carries the message and must
    // still be closed, in that order.
    error = _db ? sqlite3_errmsg(_db) : "out of memory";
    if (_db) sqlite3_close(_db);
    _db = nullptr;
    return false;
  }
  // Waits up to 5 seconds for a lock held by another connection before a statement fails as busy.
  sqlite3_busy_timeout(_db, 5000);
  // Foreign keys are set per connection, and the token cascade in the schema depends on them.
  sqlite3_exec(_db, "PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL;", nullptr, nullptr,
               nullptr);
  return true;
}

// The caller holds the lock and finalizes *out even when this returns false; finalizing a null
// statement does nothing.
bool Store::Prepare(const std::string& sql, const std::vector<SqlValue>& params,
                    sqlite3_stmt** out) {
  if (sqlite3_prepare_v2(_db, sql.c_str(), -1, out, nullptr) != SQLITE_OK) {
    LogLine("database: cannot prepare a statement: " + std::string(sqlite3_errmsg(_db)));
    return false;
  }
  for (size_t i = 0; i < params.size(); ++i) {
    // SQLite numbers its parameters from 1.
    int index = static_cast<int>(i) + 1;
    const SqlValue& v = params[i];
    if (std::holds_alternative<std::nullptr_t>(v))
      sqlite3_bind_null(*out, index);
    else if (auto* n = std::get_if<std::int64_t>(&v))
      sqlite3_bind_int64(*out, index, *n);
    else if (auto* d = std::get_if<double>(&v))
      sqlite3_bind_double(*out, index, *d);
    else {
      const auto& s = std::get<std::string>(v);
      // SQLITE_TRANSIENT makes SQLite copy the text, so the parameter list need not outlive the
      // statement.
      sqlite3_bind_text(*out, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
  }
  return true;
}

std::vector<SqlRow> Store::Query(const std::string& sql, const std::vector<SqlValue>& params) {
  std::lock_guard lock(_mutex);
  std::vector<SqlRow> rows;
  sqlite3_stmt* stmt = nullptr;
  if (!Prepare(sql, params, &stmt)) {
    sqlite3_finalize(stmt);
    return rows;
  }
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    int n = sqlite3_column_count(stmt);
    SqlRow row;
    row.reserve(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c) {
      switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_INTEGER:
          row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(stmt, c)));
          break;
        case SQLITE_FLOAT:
          row.emplace_back(sqlite3_column_double(stmt, c));
          break;
        case SQLITE_NULL:
          row.emplace_back(nullptr);
          break;
        // Text and blobs both land here. The text is fetched before its length, because fetching
        // it may convert the value and change the byte count.
        default: {
          auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
          int len = sqlite3_column_bytes(stmt, c);
          row.emplace_back(std::string(text ? text : "", static_cast<size_t>(len)));
        }
      }
    }
    rows.push_back(std::move(row));
  }
  // The rows read before the error are still returned.
  if (rc != SQLITE_DONE) LogLine("database: query failed: " + std::string(sqlite3_errmsg(_db)));
  sqlite3_finalize(stmt);
  return rows;
}

std::optional<SqlRow> Store::QueryOne(const std::string& sql, const std::vector<SqlValue>& params) {
  auto rows = Query(sql, params);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

std::int64_t Store::Run(const std::string& sql, const std::vector<SqlValue>& params) {
  std::lock_guard lock(_mutex);
  sqlite3_stmt* stmt = nullptr;
  if (!Prepare(sql, params, &stmt)) {
    sqlite3_finalize(stmt);
    return -1;
  }
  int rc = sqlite3_step(stmt);
  sqlite3_finalize(stmt);
  // A statement that yields a row also counts as success; the row itself is dropped.
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
    LogLine("database: statement failed: " + std::string(sqlite3_errmsg(_db)));
    return -1;
  }
  return sqlite3_changes(_db);
}

// The lock is released between calls, so another thread may insert after a Run. To pair an insert
// with its id, make both calls inside one Transaction.
std::int64_t Store::LastInsertId() {
  std::lock_guard lock(_mutex);
  return sqlite3_last_insert_rowid(_db);
}

bool Store::ExecScript(const std::string& sql) {
  std::lock_guard lock(_mutex);
  char* err = nullptr;
  if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    LogLine("database: script failed: " + std::string(err ? err : "?"));
    sqlite3_free(err);
    return false;
  }
  return true;
}

bool Store::Transaction(const std::function<bool()>& body) {
  std::lock_guard lock(_mutex);
  // IMMEDIATE takes the write lock at the start, so a conflict with another connection shows up
  // before the body runs. If BEGIN fails, as it does inside an open transaction, the body is not
  // called.
  if (sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  bool ok = body();
  sqlite3_exec(_db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
  return ok;
}

}  // namespace devserver
