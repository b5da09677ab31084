// GameStatic: process-wide login and app state, read and written in place by every subsystem on
// the frame loop. Nothing here is saved; start-up and the saved login fill it. The enumerations
// of the app's state sit beside it.
#pragma once
#include <optional>
#include <string>

// A string that may be absent ("null"): concatenating it adds nothing, an emptiness test counts
// it as empty, but it stays distinct from "".
using AbsentString = std::optional<std::string>;
inline std::string Str(const AbsentString& s) {
  return s.value_or("");
}
inline bool IsNullOrEmpty(const AbsentString& s) {
  return !s || s->empty();
}

enum class UpdateMode {
  EditorSimulateMode = 0,
  OfflinePlayMode = 1,
  HostPlayMode = 2,
  WebPlayMode = 3
};
enum class InputModel { Keyboard = 0, Gamepad = 1, Touch = 2, Both = 3 };
enum class BundleText { Common = 0, Theme = 1 };
enum class DownloadFileType {
  TEXTUREFILE = 0,
  AUDIOFILE = 1,
  VIDEOFILE = 2,
  TEXTFILE = 3,
  BUNDLEFILE = 4
};

const char* ToString(BundleText value);

struct GameStatic {
  static inline bool IsLogin = false;
  static inline bool IsGameMain = true;
  static inline bool IsPortrait = false;
  static inline bool IsMyUserStatement = false;
  static inline bool IsSetActiveRequest = false;
  static inline bool IsInitAd = false;
  static inline int GameTrainDifficulty = 0;
  static inline AbsentString User_token;
  static inline AbsentString User_phone;
  static inline AbsentString RasterCNName;
  static inline std::string PackageName = "";
  static inline AbsentString WebViewUrl;
  static inline AbsentString CourseName;
  static inline ::UpdateMode UpdateMode = ::UpdateMode::OfflinePlayMode;
  static inline ::InputModel InputModel = ::InputModel::Keyboard;
  static inline AbsentString MainPackageName;

  // Back to the values of a fresh process (tests only).
  static void ResetForTests();
};
