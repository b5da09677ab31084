// UtilityTool: stateless general operations, grouped in nested static classes. Each nested class
// has its own header; this one declares the group and brings them all in.
#pragma once

class UtilityTool {
 public:
  class PathUtility;
  class StringUtility;
  class FileUtility;
  class HashUtility;
  class UIUtility;
  class StashUtility;
  class TimeUtility;
  class PlatformUtility;
  class ScenesUtility;
};

#include "app/framework/tools/FileUtility.h"
#include "app/framework/tools/HashUtility.h"
#include "app/framework/tools/PathUtility.h"
#include "app/framework/tools/PlatformUtility.h"
#include "app/framework/tools/ScenesUtility.h"
#include "app/framework/tools/StashUtility.h"
#include "app/framework/tools/StringUtility.h"
#include "app/framework/tools/TimeUtility.h"
#include "app/framework/tools/UIUtility.h"
