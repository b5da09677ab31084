// PathStatic: built-in asset paths and the cache folders under the persistent data folder.
// PersistentDataPath is filled by Init once the data folder is known (at start, before any use).
#pragma once
#include <string>

struct PathStatic {
  struct Resources {
    static constexpr const char* TEXTDATA = "TextData/";
    static constexpr const char* CONFIG = "DataAsset/";
    static inline const std::string NATIVESCENECONFIG = std::string(CONFIG) + "NativeSceneConfig";
    static inline const std::string LOCALDATACONFIG = std::string(CONFIG) + "LocalDataConfig";
    static inline const std::string RASTERTYPECONFIG = std::string(CONFIG) + "RasterTypeConfig";
    static inline const std::string OLDALLRASTERDATA = std::string(TEXTDATA) + "OldAllRasterData";
    static inline const std::string ChangeNickname = std::string(TEXTDATA) + "ChangeNickname";
    static inline const std::string MainListData = std::string(TEXTDATA) + "MainListData";
    static inline const std::string RASTERSETDATA = std::string(TEXTDATA) + "RasterSetData";
  };

  struct PersistentDataPath {
    static inline std::string PERSISTENTDATA;
    static inline std::string DATAPACKET;
    static inline std::string BUNDLEFILE;
    static inline std::string PACKAGECACHE;
    static inline std::string VIDEOFILE;
    static inline std::string AUDIOFILE;
    static inline std::string TEXTUREFILE;
    static inline std::string TEXTFILE;
    static inline std::string OTHERFILE;

    // Folder name reserved for the content-package system.
    static constexpr const char* PACKAGE_FOLDER = "packages";
    static void Init(const std::string& persistentDataFolder);
  };
};
