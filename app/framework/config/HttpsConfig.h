// HttpsConfig: endpoint settings by role and the backend's interface paths. The endpoint values
// are settings (settings file, LUMI_* environment variables, compiled-in defaults) applied once at
// start by ApplySettings; the paths are fixed.
#pragma once
#include <string>

struct HttpsConfig {
  // Customer-service link; replaced at run time by the one the home data bring.
  static inline std::string ServiceUrl;
  // Content base: content host + "/QelShuXue".
  static inline std::string ResourceUrl;
  // Fallback content base for the package tree.
  static inline std::string FallbackUrl;
  // Error-report prefix: log-service base + "/logstores/kivra/track?APIVersion=0.6.0&".
  static inline std::string FormAppLog;
  static inline std::string PickUpUrl;
  // API base (scheme and host) and the "/app" base derived from it.
  static inline std::string ComFormalUrl;
  static inline std::string FormalUrl;
  // The app's own application identifier in the app stores, and the web page of the store that
  // shows an app by its identifier (page + id); "" when there is none, as on a desktop.
  static inline std::string AppStoreId;
  static inline std::string StoreWebPage;

  static constexpr const char* SendCode = "/send_code";
  // Ends in one blank, which never reaches a request (see Url).
  static constexpr const char* ModifyPassword = "/forget_password ";
  static constexpr const char* CodeLogin = "/code_register_login";
  static constexpr const char* PasswordLogin = "/login";
  static constexpr const char* UserWriteOff = "/user_write_off";
  static constexpr const char* UserHomePage = "/user_home_page";
  static constexpr const char* UserVisionLabels = "/user_vision_labels";
  static constexpr const char* CourseModule = "/wkdhpaCourseModuleList";
  static constexpr const char* ClassicCase = "/app/classicCaseList";
  static constexpr const char* GeneralClickLog = "/app/generalClickLog";
  static constexpr const char* FromSubmitInfo = "/app/fromSubmitInfo";
  static constexpr const char* TeacherInfo = "/app/teacher_info_evaluation_list";
  static constexpr const char* TeacherEvaluation = "/app/submit_teacher_evaluation";

  // Store ids of the two companion apps (settings "companion_app_a", "companion_app_b").
  static inline std::string CompanionAppA;
  static inline std::string CompanionAppB;
  // Signature of the classic-case request, 21 letters and digits (setting "case_sign").
  static inline std::string CaseSign;

  // Joins a base and a path the way address parsing would: trailing blanks of the result go.
  static std::string Url(const std::string& base, const std::string& path);

  // Reads the endpoint settings; the compiled-in defaults are used for missing ones.
  static void ApplySettings();
};
