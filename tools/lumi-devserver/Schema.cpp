/*
 * Creates the tables and fills them with generated sample rows. The sample data is computed from
 * row numbers and fixed lists, with no randomness, so the same call gives the same cases and
 * ratings each time. Seeding on start looks at cases and teachers separately and fills whichever
 * is empty. A reset empties the tables in one transaction and then goes through that same seeding
 * path. The schema must exist before any of the seeding functions run.
 */
#include "Schema.h"

#include <array>
#include <cstdio>
#include <string>

namespace devserver {

namespace {

// IF NOT EXISTS leaves a table that is already there untouched, so a column added here does not
// reach an existing database file. Deleting a user removes its tokens through ON DELETE CASCADE,
// which SQLite obeys only while foreign keys are switched on, as Store::Open does. Evaluations
// refer to a teacher by name and without a foreign key, so renaming a teacher would detach its
// ratings.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS users (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  phone TEXT NOT NULL UNIQUE,
  password_hash TEXT,
  user_type TEXT NOT NULL DEFAULT '',
  name TEXT NOT NULL DEFAULT '',
  nick_name TEXT NOT NULL DEFAULT '',
  gender TEXT NOT NULL DEFAULT '0',
  age TEXT NOT NULL DEFAULT '',
  head_img TEXT NOT NULL DEFAULT '',
  vision_label TEXT,
  device_info TEXT,
  created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS codes (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  phone TEXT NOT NULL,
  purpose TEXT NOT NULL,
  code_hash TEXT NOT NULL,
  expires_at INTEGER NOT NULL,
  attempts INTEGER NOT NULL DEFAULT 0,
  used INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS codes_phone ON codes(phone, purpose);
CREATE TABLE IF NOT EXISTS tokens (
  token_hash TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  expires_at INTEGER NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS leads (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id INTEGER,
  register_phone TEXT,
  phone TEXT NOT NULL,
  wx TEXT NOT NULL DEFAULT '',
  age TEXT NOT NULL DEFAULT '',
  source TEXT,
  created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS cases (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  type INTEGER NOT NULL,
  name TEXT NOT NULL,
  age TEXT NOT NULL,
  img TEXT NOT NULL,
  age_code INTEGER NOT NULL,
  amblyopia_code INTEGER NOT NULL,
  eyes_code INTEGER NOT NULL,
  train_time_code INTEGER NOT NULL,
  severity_code INTEGER NOT NULL,
  progress_code INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS teachers (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL UNIQUE,
  cover_image TEXT NOT NULL,
  introduction_image TEXT NOT NULL,
  voice TEXT NOT NULL,
  video TEXT NOT NULL,
  sort INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS evaluations (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  type TEXT NOT NULL,
  teacher_name TEXT,
  nick_name TEXT,
  service_quality REAL NOT NULL DEFAULT 0,
  parent_experience REAL NOT NULL DEFAULT 0,
  baby_like REAL NOT NULL DEFAULT 0,
  evaluation TEXT NOT NULL,
  channel TEXT,
  phone TEXT,
  user_id INTEGER,
  seeded INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS click_logs (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id INTEGER,
  phone TEXT,
  source TEXT,
  china_name TEXT NOT NULL,
  button_name TEXT NOT NULL,
  click_time TEXT NOT NULL,
  device_info TEXT,
  received_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS log_reports (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  api_version TEXT,
  phone TEXT,
  scene_name TEXT,
  message TEXT,
  stack_trace TEXT,
  version_os TEXT,
  query TEXT NOT NULL,
  received_at INTEGER NOT NULL
);
)sql";

constexpr std::array kSurnames = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周",
                                  "徐", "孙", "马", "朱", "胡", "郭", "何", "林", "罗", "高"};
constexpr std::array kGivenNames = {"小雨", "子涵", "欣怡", "浩然", "梓萱", "宇轩", "若汐",
                                    "俊杰", "一诺", "思彤", "嘉懿", "沐阳", "语桐", "晨曦"};

struct SampleTeacher {
  const char* name;
  // Base name of the teacher's picture, audio and video files.
  const char* slug;
  // When false, the video column holds an empty string, since it is NOT NULL, and MediaUrl passes
  // that through unchanged.
  bool hasVideo;
  std::array<double, 3> scores;  // service, parents, children, for the seeded ratings
};

constexpr std::array kTeachers = {
    SampleTeacher{"李静怡", "lijingyi", true, {5.0, 4.5, 5.0}},
    SampleTeacher{"王思远", "wangsiyuan", true, {4.5, 4.5, 4.0}},
    SampleTeacher{"陈雨桐", "chenyutong", false, {4.0, 5.0, 4.5}},
    SampleTeacher{"张晓梅", "zhangxiaomei", true, {5.0, 5.0, 5.0}},
    SampleTeacher{"刘子墨", "liuzimo", true, {3.5, 4.0, 4.5}},
};

constexpr std::array kComments = {"老师非常耐心，孩子每天都盼着上课。",
                                  "训练方法讲得很清楚，家长也学到很多。",
                                  "孩子视力复查有进步，感谢老师！"};

// Meant for an empty teachers table: a teacher whose name exists is ignored, but the two ratings
// are inserted again on each call and would shift the averages.
void SeedTeachers(Store& store) {
  int sort = 0;
  for (const auto& t : kTeachers) {
    std::string base = std::string("/QelShuXue/Picture/Teacher/") + t.slug;
    store.Run(
        "INSERT OR IGNORE INTO teachers(name, cover_image, introduction_image, voice, video, sort) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        {std::string(t.name), base + "_cover.png", base + "_intro.png",
         std::string("/QelShuXue/Audio/Teacher/") + t.slug + ".mp3",
         t.hasVideo ? std::string("/QelShuXue/Video/Teacher/") + t.slug + ".mp4" : std::string(),
         std::int64_t{sort++}});
    // Two sample ratings per teacher so that the scores are averages from the start.
    for (int i = 0; i < 2; ++i) {
      // The second rating is half a point lower in each score. Scores of 5.0, 4.5 and 5.0 become
      // 4.5, 4.0 and 4.5, which average 4.75, 4.25 and 4.75.
      double shift = i == 0 ? 0.0 : -0.5;
      auto score = [&](double s) { return s + shift < 0 ? 0.0 : s + shift; };
      // Sample ratings are marked by seeded = 1 and created_at = 0. As sort has already been
      // advanced, the first teacher gets comments 1 and 2 and the second gets 2 and 0.
      store.Run(
          "INSERT INTO evaluations(type, teacher_name, nick_name, service_quality, "
          "parent_experience, baby_like, evaluation, channel, phone, seeded, created_at) "
          "VALUES ('1', ?, ?, ?, ?, ?, ?, 'Zelvino', NULL, 1, 0)",
          {std::string(t.name), std::string(i == 0 ? "乐乐妈妈" : "果果爸爸"), score(t.scores[0]),
           score(t.scores[1]), score(t.scores[2]), std::string(kComments[(sort + i) % 3])});
    }
  }
}

}  // namespace

// SQLite runs the script statement by statement and stops at the first error; tables created
// before it remain.
bool CreateSchema(Store& store) {
  return store.ExecScript(kSchema);
}

// The delete and the inserts share one transaction, so other users of the store see either the old
// set or the new one. A count of 0 just removes the cases of that type.
void SeedCases(Store& store, int type, int count) {
  store.Transaction([&] {
    store.Run("DELETE FROM cases WHERE type = ?", {std::int64_t{type}});
    // Selects the picture names only; a type other than 1 gets the amblyopia pictures.
    const char* kind = type == 1 ? "strabismus" : "amblyopia";
    for (int i = 0; i < count; ++i) {
      std::string name = std::string(kSurnames[static_cast<size_t>(i) % kSurnames.size()]) +
                         kGivenNames[static_cast<size_t>(i * 7 + type) % kGivenNames.size()];
      // 7 and 10 have no common factor, so ten rows in a row cover all ten ages. For type 2, rows
      // 0 to 3 give ages 5, 12, 9 and 6.
      int age = 3 + (i * 7 + type) % 10;  // 3 to 12 years
      // Ages 3 to 5 give code 1, 6 to 8 give code 2, and 9 to 12 give code 3.
      int ageCode = age <= 5 ? 1 : age <= 8 ? 2 : 3;
      char img[96];
      // The content tree holds three drawn pictures per kind (content/media/ClassicCase).
      std::snprintf(img, sizeof img, "/QelShuXue/Picture/ClassicCase/%s_%d.png", kind, i % 3 + 1);
      // The codes cycle at different speeds so that filters meet varied combinations. Row 5 gets
      // amblyopia 2, eyes 2, train time 3, severity 3 and progress 2.
      store.Run(
          "INSERT INTO cases(type, name, age, img, age_code, amblyopia_code, eyes_code, "
          "train_time_code, severity_code, progress_code) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {std::int64_t{type}, name, std::to_string(age), std::string(img), std::int64_t{ageCode},
           std::int64_t{i % 4 + 1}, std::int64_t{i % 2 + 1}, std::int64_t{i % 3 + 1},
           std::int64_t{(i / 2) % 3 + 1}, std::int64_t{(i / 3) % 3 + 1}});
    }
    return true;
  });
}

// A count query that fails gives no row, and then nothing is seeded for that table.
void SeedWhenEmpty(Store& store) {
  auto cases = store.QueryOne("SELECT COUNT(*) FROM cases");
  if (cases && Int(*cases, 0) == 0) {
    // More amblyopia cases than one page of 70 holds, so the app's paging is exercised.
    SeedCases(store, 2, 141);
    SeedCases(store, 1, 48);
  }
  auto teachers = store.QueryOne("SELECT COUNT(*) FROM teachers");
  if (teachers && Int(*teachers, 0) == 0) SeedTeachers(store);
}

void ResetData(Store& store) {
  store.Transaction([&] {
    // AUTOINCREMENT counters survive the deletes, so new rows continue from the old ids and do not
    // start again at 1.
    for (const char* table : {"tokens", "codes", "users", "leads", "evaluations", "click_logs",
                              "log_reports", "cases", "teachers"})
      store.Run(std::string("DELETE FROM ") + table);
    return true;
  });
  // Runs after the transaction has ended, because SeedCases begins its own and SQLite does not
  // allow one BEGIN inside another.
  SeedWhenEmpty(store);
}

}  // namespace devserver
