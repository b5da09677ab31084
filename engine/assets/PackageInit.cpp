/*
 * Turns a play mode into its fixed text; a value outside the enum comes back as "Host".
 */
#include "engine/assets/PackageInit.h"

namespace engine {

const char* PlayModeName(PlayMode mode) {
  switch (mode) {
    case PlayMode::EditorSimulate:
      return "EditorSimulate";
    case PlayMode::Offline:
      return "Offline";
    case PlayMode::Host:
      return "Host";
    case PlayMode::Web:
      return "Web";
  }
  return "Host";
}

}  // namespace engine
