// ScenesUtility: the active scene's name and loading scenes by name (through the engine's
// SceneLibrary) or again from the active scene's file. Loads run at the end of the current frame;
// the Async forms return a signal that is set once the load has run.
#pragma once
#include <string>

#include "app/framework/tools/UtilityTool.h"
#include "engine/task/Task.h"

class UtilityTool::ScenesUtility {
 public:
  // Name of the active scene ("" with no engine).
  static std::string GetActiveScene();
  // Whether a scene built into the app has this file name (without extension); logs the first.
  static bool IsGetFileNameWithoutExtension(const std::string& scene);
  static void LoadScene(const std::string& sceneName, bool isAdditive);
  static engine::Signal LoadSceneAsync(const std::string& sceneName, bool isAdditive);
  // The active scene again from its file: no package update, no global reset.
  static void LoadLocalScene(bool isAdditive);
  static engine::Signal LoadLocalSceneAsync(bool isAdditive);
};
