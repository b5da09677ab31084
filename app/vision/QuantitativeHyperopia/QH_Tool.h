// QH_Tool: the tables and shared operations of the hyperopia drill: acuity levels by caption,
// picture sizes, picture sets, the date text, the picture side and the history kept under
// "QH_HistoryData" (newest drill first, at most 200 records).
#pragma once
#include <string>
#include <vector>

#include "app/vision/QuantitativeHyperopia/QH_Data.h"

class QH_Tool {
 public:
  static constexpr const char* HISTORY_KEY = "QH_HistoryData";
  static constexpr int HISTORY_CAP = 200;
  static constexpr int SKIN_COUNT = 6;
  // The screen span the drill's sizes were first drawn for: 4.363335 cm as 750 canvas units.
  static constexpr float NOMINAL_CM = 4.363335f;
  static constexpr float NOMINAL_UNITS = 750;

  struct Level {
    const char* Caption;
    float Acuity;
    int Pictures;
  };
  // The 13 levels, lowest acuity first.
  static const std::vector<Level>& Levels();
  // Decimal acuity of a level caption; 0 for a caption outside the table.
  static float GetVisionValue(const std::string& caption);
  // Pictures per level; 0 for a caption outside the table.
  static int GeTLoadNumber(const std::string& caption);
  // Centimetres of a picture-size caption; 100 for any other caption.
  static int GetDistanceDate(const std::string& caption);
  static std::string GetSkinName(int index);
  // Seconds per picture of set `index` in automatic mode; 0 outside 0 to 5.
  static float GetSkinTime(int index);
  // Now as "MM/dd HH:mm " (with its trailing blank).
  static std::string GetDateTime();

  // Side of d's picture in centimetres of screen: its details subtend 1 / V arc minutes at the
  // size caption's distance, the optotype five details. 0 when the level has no acuity.
  static float GetEyeSizeCentimetres(const QH_Data& d);
  // The same side in the canvas units of the fixed span above (single precision, in the order
  // D x tan(...) x 5 / 4.363335 x 750): 25 units at 100 cm and 1.0. 0 without an acuity.
  static float GetEyeSizeTexture(const QH_Data& d);

  // The history; empty when none is stored, and empty with a warning when what is stored does
  // not read as one.
  static std::vector<QH_Data> GetPrefsData();
  // Puts `records` in front of the stored history, dropping the oldest past 200, and stores it.
  static void SetPrefsData(const std::vector<QH_Data>& records);
  // What SetPrefsData stores: `fresh` (at most 200) followed by the newest of `stored`.
  static std::vector<QH_Data> MergeHistory(const std::vector<QH_Data>& stored,
                                           const std::vector<QH_Data>& fresh);
  // Reads a stored history text; false (and an empty list) when it does not read.
  static bool ReadHistory(const std::string& text, std::vector<QH_Data>& out);
};
