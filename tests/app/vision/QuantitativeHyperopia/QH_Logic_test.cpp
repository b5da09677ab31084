// The hyperopia drill's rules without a scene: the level and size tables, the picture side,
// the date text, the history cap, the drill's steps through levels and pictures, and the
// code-drawn optotypes.
#include <gtest/gtest.h>

#include <cmath>

#include "app/vision/QuantitativeHyperopia/QH_DrillWalk.h"
#include "app/vision/QuantitativeHyperopia/QH_Optotype.h"
#include "app/vision/QuantitativeHyperopia/QH_Tool.h"
#include "engine/core/LocalTime.h"

namespace {

// Exercises the drill's parts as plain objects: QH_Tool's tables, size formula, date text and
// history handling, QH_DrillWalk's steps, and QH_Optotype's pixels. Captions tie them together: a
// level's caption looks up its acuity and picture count, and is also the key under which the walk
// keeps one record per visited level in its QH_DataDic. Record() builds such a record, with the
// level in PlanDropdown and the picture size, not the viewing distance, in DistanceDropdown. The
// finished records are what MergeHistory later puts in front of the stored ones. Only the clock is
// shared between tests, and it has to be released after use.
QH_Data Record(const std::string& level, const std::string& size = "一米（小）") {
  QH_Data d;
  d.VersionDropdown = "C字表";
  d.DistanceDropdown = size;
  d.PlanDropdown = level;
  d.EyeDropdown = "双眼";
  d.EyeDistanceDropdown = "一米";
  return d;
}

TEST(QH_ToolTest, LevelsGiveTheirAcuityAndPictureCount) {
  struct Case {
    const char* caption;
    float acuity;
    int pictures;
  } cases[] = {{"0.1（4.0）", 0.1f, 2},   {"0.12（4.1）", 0.12f, 2},
               {"0.15（4.2）", 0.15f, 2}, {"0.2（4.3）", 0.2f, 3},
               {"0.25（4.4）", 0.25f, 3}, {"0.3（4.5）", 0.3f, 3},
               {"0.4（4.6）", 0.4f, 4},   {"0.5（4.7）", 0.5f, 4},
               {"0.6（4.8）", 0.6f, 5},   {"0.8（4.9）", 0.8f, 5},
               {"1.0（5.0）", 1.0f, 6},   {"1.2（5.1）", 1.2f, 6},
               {"1.5（5.2）", 1.5f, 7},   {"1.0", 0, 0},
               {"1.0(5.0)", 0, 0},        {"", 0, 0},
               {"2.0（5.3）", 0, 0}};
  // Captions match only as a whole, full-width brackets included: 1.0 alone or with ASCII brackets
  // gives 0 for both values, which callers must take as an unknown level.
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(QH_Tool::GetVisionValue(c.caption), c.acuity) << c.caption;
    EXPECT_EQ(QH_Tool::GeTLoadNumber(c.caption), c.pictures) << c.caption;
  }
  // Equals the number of known captions in the table above, so a level added to QH_Tool without a
  // case here fails.
  EXPECT_EQ(QH_Tool::Levels().size(), 13u);
}

TEST(QH_ToolTest, SizesSetsAndSeconds) {
  struct Size {
    const char* caption;
    int cm;
  } sizes[] = {
      {"一米（小）", 100}, {"二米（中）", 200}, {"三米（大）", 300}, {"四米", 100}, {"", 100}};
  // An unknown size falls back to one metre instead of failing.
  for (const Size& s : sizes) EXPECT_EQ(QH_Tool::GetDistanceDate(s.caption), s.cm) << s.caption;
  struct Set {
    int index;
    const char* name;
    float seconds;
  } sets[] = {{0, "standard", 3},     {1, "graph", 5},     {2, "fruits", 5},
              {3, "alphanumeric", 5}, {4, "ctable", 3},    {5, "concavetable", 3},
              {-1, "请检查数据", 0},  {6, "请检查数据", 0}};
  // Indices on either side of 0 to 5 give a message in place of a name and 0 seconds. Zero means
  // no automatic step, not a step without delay.
  for (const Set& s : sets) {
    EXPECT_EQ(QH_Tool::GetSkinName(s.index), s.name) << s.index;
    EXPECT_FLOAT_EQ(QH_Tool::GetSkinTime(s.index), s.seconds) << s.index;
  }
}

TEST(QH_ToolTest, PictureSidesPerLevelAndSize) {
  // The details subtend 1 / V arc minutes: at these small angles the side is 25 units per metre
  // over V to within a few parts per million.
  const char* sizes[] = {"一米（小）", "二米（中）", "三米（大）"};
  for (int s = 0; s < 3; ++s)
    for (const auto& level : QH_Tool::Levels()) {
      QH_Data d = Record(level.Caption, sizes[s]);
      // The sizes are listed in metre order, so s + 1 is the distance in metres: three metres at
      // 0.1 gives 25 * 3 / 0.1 = 750 units. The matching 4.363335 cm is five details of 10 arc
      // minutes each seen from 300 cm, 5 * 300 * tan(10').
      float want = 25.0f * (s + 1) / level.Acuity;
      EXPECT_NEAR(QH_Tool::GetEyeSizeTexture(d), want, want * 1e-4) << level.Caption << sizes[s];
      // In centimetres of screen: 4.363335 cm per 750 units.
      EXPECT_NEAR(QH_Tool::GetEyeSizeCentimetres(d), want * 4.363335 / 750, want * 1e-6);
    }
  EXPECT_NEAR(QH_Tool::GetEyeSizeTexture(Record("0.1（4.0）", "三米（大）")), 750, 0.01);
  EXPECT_NEAR(QH_Tool::GetEyeSizeTexture(Record("1.0（5.0）", "一米（小）")), 25, 0.001);
  // No acuity: no size, never a division by zero.
  EXPECT_EQ(QH_Tool::GetEyeSizeTexture(Record("5.0")), 0);
  EXPECT_EQ(QH_Tool::GetEyeSizeCentimetres(Record("")), 0);
}

TEST(QH_ToolTest, DateTextIsMonthDayHourMinuteWithATrailingBlank) {
  struct Case {
    const char* now;
    const char* text;
  } cases[] = {{"2027-03-07 09:05", "03/07 09:05 "},
               {"2026-12-31 23:59", "12/31 23:59 "},
               {"2027-01-01 00:00", "01/01 00:00 "}};
  for (const Case& c : cases) {
    // Asserted, because with a refused time the text would come from the running clock and the
    // comparison would mean nothing.
    ASSERT_TRUE(engine::LocalTime::Fix(c.now));
    EXPECT_EQ(QH_Tool::GetDateTime(), c.text);
  }
  // The fixed time is shared by the whole process; without this the tests that follow would still
  // read the last case's New Year.
  engine::LocalTime::Follow();
}

// Tags each record through DateTime so that a test can tell which one ended up where. All of them
// carry the same level, which also shows that merging does not fold records of one level together.
std::vector<QH_Data> Numbered(const std::string& prefix, int n) {
  std::vector<QH_Data> list;
  for (int i = 0; i < n; ++i) {
    QH_Data d = Record("0.1（4.0）");
    d.DateTime = prefix + std::to_string(i);
    list.push_back(d);
  }
  return list;
}

TEST(QH_ToolTest, TheHistoryKeepsTheNewestTwoHundred) {
  struct Case {
    int stored, fresh;
    size_t total;
    const char* lastKept;  // the oldest record kept ("" for none)
  } cases[] = {{0, 3, 3, "new2"},       {150, 13, 163, "old149"}, {197, 3, 200, "old196"},
               {199, 3, 200, "old196"}, {200, 1, 200, "old198"},  {201, 1, 200, "old198"},
               {200, 0, 200, "old199"}, {5, 250, 200, "new199"}};
  // New records go in front and the list is cut at 200 from the old end. 199 stored and 3 new make
  // 202, so old197 and old198 drop out and old196 is last; 250 new ones fill the list alone and
  // end at new199.
  for (const Case& c : cases) {
    auto merged = QH_Tool::MergeHistory(Numbered("old", c.stored), Numbered("new", c.fresh));
    // Asserted first, since front(), back() and the loop below rely on this size.
    ASSERT_EQ(merged.size(), c.total) << c.stored << "+" << c.fresh;
    if (c.fresh > 0) EXPECT_EQ(merged.front().DateTime, "new0");
    EXPECT_EQ(merged.back().DateTime, c.lastKept) << c.stored << "+" << c.fresh;
    // The new records come first, in their order, then the stored ones, in theirs.
    for (size_t i = 0; i < merged.size(); ++i) {
      bool isNew = i < static_cast<size_t>(c.fresh);
      // The stored records restart at 0 behind the new ones: with 13 new, position 13 holds old0.
      int k = isNew ? static_cast<int>(i) : static_cast<int>(i) - std::min(c.fresh, 200);
      EXPECT_EQ(merged[i].DateTime, (isNew ? "new" : "old") + std::to_string(k));
    }
  }
}

TEST(QH_ToolTest, StoredHistoryTextsRead) {
  struct Case {
    const char* text;
    bool reads;
    size_t count;
  } cases[] = {
      {R"({"Datas":[]})", true, 0},
      {R"({"Datas":[{"PlanDropdown":"0.1（4.0）","TrueCount":2}]})", true, 1},
      {R"({})", true, 0},
      {"{not json", false, 0},
      {R"({"Datas":"x"})", false, 0},
      {R"({"Datas":[{"TrueCount":"two"}]})", false, 0},
      {"[]", false, 0},
  };
  for (const Case& c : cases) {
    // The list starts with two records to show that reading replaces its content even on failure.
    // A missing Datas key reads as an empty history, while one field of the wrong type rejects the
    // whole list.
    std::vector<QH_Data> out = Numbered("x", 2);
    EXPECT_EQ(QH_Tool::ReadHistory(c.text, out), c.reads) << c.text;
    EXPECT_EQ(out.size(), c.count) << c.text;
  }
}

// Step takes the direction, whether the step counts as a picture seen, the length of the loaded
// picture list and the date text for a level entered for the first time. Each test gets its own
// walk.
class QH_WalkTest : public ::testing::Test {
 protected:
  QH_DrillWalk w;
  // Takes the first level for the opening record, so the list must not be empty.
  void Start(std::vector<std::string> levels) { w.Start(Record(levels.front()), levels, "t0 "); }
};

TEST_F(QH_WalkTest, OneLevelWrapsWithinItself) {
  Start({"0.1（4.0）"});
  w.Step(true, true, 8, "t1 ");
  EXPECT_EQ(w.index, 1);
  w.Step(true, true, 8, "t1 ");
  EXPECT_EQ(w.index, 0);  // two pictures at 0.1
  EXPECT_EQ(w.Level(), "0.1（4.0）");
  w.Step(false, true, 8, "t1 ");
  EXPECT_EQ(w.index, 1);  // before the first: the level's last
  // Wrapping re-enters the same level, and that finds the record already held instead of adding
  // one. All three steps were counted, the backward one too.
  EXPECT_EQ(w.DataDic.Count(), 1u);
  EXPECT_EQ(w.data().TextureCount, 3);
}

TEST_F(QH_WalkTest, AfterTheLastLevelTheFirstContinuesItsRecord) {
  Start({"0.1（4.0）", "0.12（4.1）", "0.15（4.2）"});
  // Answers are counted before the step, so they land on the level that was on screen even when
  // the step leaves it.
  w.Count(true);
  w.Step(true, true, 8, "t1 ");  // the answer's step: counted before any level change
  EXPECT_EQ(w.data().TrueCount, 1);
  EXPECT_EQ(w.data().TextureCount, 1);
  // The first of these leaves 0.1, the second moves within 0.12, the third enters 0.15. The step
  // that leaves a level still counts on it, which brings 0.1 to 2.
  for (int i = 0; i < 3; ++i) w.Step(true, true, 8, "t2 ");
  EXPECT_EQ(w.Level(), "0.15（4.2）");
  EXPECT_EQ(w.index, 0);
  w.Step(true, true, 8, "t3 ");
  w.Step(true, true, 8, "t3 ");
  EXPECT_EQ(w.Level(), "0.1（4.0）");
  EXPECT_EQ(w.data().TrueCount, 1);
  EXPECT_EQ(w.data().TextureCount, 2);
  // Coming back keeps the date of the first visit; the t3 text is not used for a level that
  // already has a record.
  EXPECT_EQ(w.data().DateTime, "t0 ");
  w.Count(false);
  EXPECT_EQ(w.data().FalseCount, 1);
  ASSERT_EQ(w.DataDic.Count(), 3u);
  // Dated with the text given to the step that entered the level, while the other choices, such as
  // the size, are copied from the opening record.
  EXPECT_EQ(w.DataDic.Records()[1].DateTime, "t2 ");
  EXPECT_EQ(w.DataDic.Records()[1].TextureCount, 2);
  EXPECT_EQ(w.DataDic.Records()[1].DistanceDropdown, "一米（小）");
}

TEST_F(QH_WalkTest, RecordsKeepTheOrderOfTheFirstVisit) {
  Start({"0.5（4.7）", "0.6（4.8）", "0.8（4.9）", "1.0（5.0）"});
  w.Step(false, false, 8, "t1 ");  // before the first level: the last
  EXPECT_EQ(w.Level(), "1.0（5.0）");
  EXPECT_EQ(w.index, 5);
  // The picture list is as long as the level here. Five steps go from index 5 down to 0 and the
  // sixth enters the level before.
  w.Step(false, false, 6, "t1 ");
  w.Step(false, false, 6, "t1 ");
  w.Step(false, false, 6, "t1 ");
  w.Step(false, false, 6, "t1 ");
  w.Step(false, false, 6, "t1 ");
  w.Step(false, false, 6, "t1 ");
  EXPECT_EQ(w.Level(), "0.8（4.9）");
  std::vector<std::string> order;
  for (const auto& r : w.DataDic.Records()) order.push_back(r.PlanDropdown);
  // Visit order, not level order, and 0.6 has no record because it was never shown.
  EXPECT_EQ(order, (std::vector<std::string>{"0.5（4.7）", "1.0（5.0）", "0.8（4.9）"}));
  EXPECT_EQ(w.DataDic.Records()[1].TextureCount, 0);  // automatic steps count nothing
}

TEST_F(QH_WalkTest, AShortPictureListEndsTheLevelAtItsEnd) {
  // Four pictures at a level of seven: the index never reaches 4, where no picture is.
  Start({"1.5（5.2）", "0.1（4.0）"});
  for (int i = 1; i < 4; ++i) {
    w.Step(true, true, 4, "t ");
    EXPECT_EQ(w.index, i);
  }
  w.Step(true, true, 4, "t ");
  EXPECT_EQ(w.index, 0);
  EXPECT_EQ(w.Level(), "0.1（4.0）");
  // Going back enters a level at its last available picture: the smaller of 7 and 4, less one, is
  // 3.
  w.Step(false, true, 4, "t ");
  EXPECT_EQ(w.Level(), "1.5（5.2）");
  EXPECT_EQ(w.index, 3);
}

TEST_F(QH_WalkTest, EachDrillStartsAtItsFirstPicture) {
  Start({"0.2（4.3）"});
  w.Step(true, true, 8, "t ");
  w.Step(true, true, 8, "t ");
  EXPECT_EQ(w.index, 2);
  // A second Start must drop index, records and counts. An index of 2 carried over would point
  // past the end of a level with only two pictures.
  Start({"0.2（4.3）"});
  EXPECT_EQ(w.index, 0);
  EXPECT_EQ(w.DataDic.Count(), 1u);
  EXPECT_EQ(w.data().TextureCount, 0);
  EXPECT_EQ(w.data().DateTime, "t0 ");
}

TEST(QH_DataDicTest, KeepsInsertionOrderAndOneRecordPerLevel) {
  QH_DataDic dic;
  // The captions are deliberately out of sorted order, so a container that sorts its keys would
  // fail the checks below.
  for (const char* level : {"1.0（5.0）", "0.1（4.0）", "0.5（4.7）", "0.12（4.1）"})
    dic.Add(Record(level));
  QH_Data again = Record("0.1（4.0）");
  again.TrueCount = 9;
  // Add hands back the record in the dictionary, not the one passed in, so the 9 is lost. This is
  // how a level visited again goes on with its old counts.
  EXPECT_EQ(dic.Add(again).TrueCount, 0);  // the record already held stays
  ASSERT_EQ(dic.Count(), 4u);
  EXPECT_EQ(dic.Records()[0].PlanDropdown, "1.0（5.0）");
  EXPECT_EQ(dic.Records()[1].PlanDropdown, "0.1（4.0）");
  EXPECT_EQ(dic.Records()[2].PlanDropdown, "0.5（4.7）");
  EXPECT_EQ(dic.Records()[3].PlanDropdown, "0.12（4.1）");
  EXPECT_EQ(dic.Find("0.3（4.5）"), nullptr);
}

TEST(QH_OptotypeTest, GapsOpenWhereTheirDirectionPoints) {
  // A 25-pixel optotype: one detail is 5 pixels. Probes in the middle of the stroke at the eight
  // compass points (right first, counter-clockwise).
  const int side = 25;
  // Column and row, with rows running downwards. The stroke covers the outer 5 pixels, so its
  // middle is 10 from the centre at 12: 22 and 2 on the axes, and 12 plus or minus 7 on the
  // diagonals.
  const int probe[8][2] = {{22, 12}, {19, 5}, {12, 2},  {5, 5},
                           {2, 12},  {5, 19}, {12, 22}, {19, 19}};
  for (int d = 0; d < 8; ++d)
    for (int p = 0; p < 8; ++p) {
      bool black = QH_Optotype::Black(QH_Optotype::Ring, d, probe[p][0], probe[p][1], side);
      EXPECT_EQ(black, p != d) << "ring direction " << d << " probe " << p;
    }
  // The square ring opens only to its four sides, but its direction is still counted in eighths of
  // a turn, hence 2 * d: up is 2, left is 4.
  const int sideProbe[4][2] = {{22, 12}, {12, 2}, {2, 12}, {12, 22}};
  for (int d = 0; d < 4; ++d)
    for (int p = 0; p < 4; ++p) {
      bool black = QH_Optotype::Black(QH_Optotype::SquareRing, 2 * d, sideProbe[p][0],
                                      sideProbe[p][1], side);
      EXPECT_EQ(black, p != d) << "square direction " << 2 * d << " probe " << p;
    }
  // The inside is white, the square's corners black, the ring's corners white.
  EXPECT_FALSE(QH_Optotype::Black(QH_Optotype::Ring, 0, 12, 12, side));
  EXPECT_TRUE(QH_Optotype::Black(QH_Optotype::SquareRing, 0, 0, 0, side));
  EXPECT_FALSE(QH_Optotype::Black(QH_Optotype::Ring, 0, 0, 0, side));
}

TEST(QH_OptotypeTest, PaintsPureBlackOnWhiteAtTheFullSide) {
  QH_Optotype o;
  for (int side : {5, 23, 25, 698}) {
    std::vector<uint8_t> px(static_cast<size_t>(side) * side * 4);
    // Opening at 45 degrees: the ring's top, bottom, left and right edges are all drawn.
    o.Set(QH_Optotype::Ring, 1);
    o.Paint(px.data(), side, side);
    // The box starts inside out, so a picture without black pixels gives a negative width and
    // fails.
    int x0 = side, x1 = -1, y0 = side, y1 = -1;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        const uint8_t* p = &px[(static_cast<size_t>(y) * side + x) * 4];
        // Only full black or full white passes; a smoothed grey edge would blur the measured size.
        ASSERT_TRUE(p[0] == 0 || p[0] == 255) << side;
        ASSERT_EQ(p[0], p[1]);
        ASSERT_EQ(p[3], 255);
        if (p[0] == 0) {
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
          y0 = std::min(y0, y);
          y1 = std::max(y1, y);
        }
      }
    // For side 25 the black columns must run from 0 to 24: 24 - 0 + 1 = 25.
    EXPECT_EQ(x1 - x0 + 1, side) << side;
    EXPECT_EQ(y1 - y0 + 1, side) << side;
  }
}

}  // namespace
