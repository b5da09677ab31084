// GifSource: plays a built-in GIF, named in scene files by resource path ("ui/spinner.gif",
// under SpriteLibrary's root), on its object: when the object is first active it decodes the
// file (once per path; decoded GIFs are shared) and hands it to the object's GifPlayer (added
// when missing), which shows it in the object's RawImage or Image. A missing or bad file is
// logged and shows nothing.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/media/GifImage.h"

namespace engine {

class GifSource : public Component {
 public:
  std::string Path;

  // Loads `path` now (an empty path stops the player).
  void SetPath(std::string path);
  void OnCreate() override;

  // The decoded GIF of a resource path, from the shared cache when read before.
  static Result<std::shared_ptr<const GifImage>> Load(const std::string& path);
  static void ClearCache();

 private:
  void Apply();
};

}  // namespace engine
