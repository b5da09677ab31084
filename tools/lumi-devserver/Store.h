// Store: the server's one SQLite database (a file or in memory), shared by every request thread.
// Every statement is prepared and takes its values as bound parameters; no request text is ever
// spliced into SQL. Calls are serialised by one lock; Transaction runs a group of calls atomically.
#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace devserver {

using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;
using SqlRow = std::vector<SqlValue>;

// Readers for one column of a row; a NULL or a value of another type gives the fallback.
std::string Text(const SqlRow& row, size_t i, const std::string& fallback = "");
std::int64_t Int(const SqlRow& row, size_t i, std::int64_t fallback = 0);
double Real(const SqlRow& row, size_t i, double fallback = 0.0);
bool IsNull(const SqlRow& row, size_t i);

class Store {
 public:
  Store() = default;
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Opens (creating when missing) the database; ":memory:" keeps it in memory.
  bool Open(const std::string& path, std::string& error);

  // Runs one statement; returns the number of changed rows, or -1 on an error (logged).
  std::int64_t Run(const std::string& sql, const std::vector<SqlValue>& params = {});
  // Runs one statement and returns its rows.
  std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlValue>& params = {});
  std::optional<SqlRow> QueryOne(const std::string& sql, const std::vector<SqlValue>& params = {});
  std::int64_t LastInsertId();
  // Several statements without parameters (the schema).
  bool ExecScript(const std::string& sql);

  // Runs `body` inside one transaction under the store's lock; commits when it returns true.
  bool Transaction(const std::function<bool()>& body);

 private:
  bool Prepare(const std::string& sql, const std::vector<SqlValue>& params, sqlite3_stmt** out);

  sqlite3* _db = nullptr;
  std::recursive_mutex _mutex;
};

}  // namespace devserver
