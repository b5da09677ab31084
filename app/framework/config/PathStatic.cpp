/*
 * Derives the cache folder paths from one root. It builds strings only and creates no folders, so
 * calling Init again simply replaces the paths.
 */
#include "app/framework/config/PathStatic.h"

void PathStatic::PersistentDataPath::Init(const std::string& root) {
  auto sub = [&](const char* name) { return root + "/" + name; };
  PERSISTENTDATA = root;
  DATAPACKET = sub("datapacket");
  BUNDLEFILE = sub("assetpak");
  PACKAGECACHE = sub(PACKAGE_FOLDER);
  VIDEOFILE = sub("videofile");
  AUDIOFILE = sub("audiofile");
  TEXTUREFILE = sub("texturefile");
  TEXTFILE = sub("textfile");
  OTHERFILE = sub("otherfile");
}
