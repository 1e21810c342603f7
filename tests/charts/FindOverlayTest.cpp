#include "charts/FindOverlay.h"

#include "charts/ChartAssembly.h"
#include "intake/Nucleotides.h"

#include <gtest/gtest.h>

namespace {

// ACGTNNACGT: positions 5 and 6 are N, so walked letters 5..8 stand at positions 7..10.
struct TSample {
  TLetterPositions Positions;
  TSequenceStrings Strings;
  TSample() {
    Positions.AddLine("ACGTNNACGT");
    Strings = SequenceStringsOf("ACGTACGT", Positions);
  }
};

} // namespace

// A hit maps to the walked letters it holds, on every walk, coloured by strand; a hit on N alone
// gives none.
TEST(FindOverlay, MotifHitsBecomeStretchesOfTheirWalkedLetters) {
  const TSample Sample;
  const TWalkChart Whole =
      DrawMetaSelvane(Sample.Strings.WholeSequence, TChartSettings{}, 1, 1, TPicRect{});
  const std::vector<TMotifHit> Hits{{2, 3, msPlus}, {4, 7, msMinus}, {5, 6, msPlus}};
  EXPECT_EQ(MotifHitStretches(TWalkLocator(Whole), Hits, Sample.Positions),
            (std::vector<TOverlayStretch>{{0, 1, 3, "+", MotifPlusColour, MotifStretchWidth},
                                          {0, 3, 5, "-", MotifMinusColour, MotifStretchWidth}}));
  // Frame 2 holds letters 2, 5, 8: the first hit (letters 2..3) covers its first letter only.
  const std::array<std::string_view, 3> Frames{Sample.Strings.Frames[0], Sample.Strings.Frames[1],
                                               Sample.Strings.Frames[2]};
  const TWalkChart Three = DrawMetaRalvane(Frames, TChartSettings{}, 1, 1, TPicRect{});
  const std::vector<TOverlayStretch> OnFrames =
      MotifHitStretches(TWalkLocator(Three), {Hits[0]}, Sample.Positions);
  ASSERT_EQ(OnFrames.size(), 2u);
  EXPECT_EQ(OnFrames[0].Walk, 1u);
  EXPECT_EQ(OnFrames[0].First, 0);
  EXPECT_EQ(OnFrames[0].Last, 1);
  EXPECT_EQ(OnFrames[1].Walk, 2u);
}

// The ring stands on the walk of the letter's own frame, at the point after it: letter 6 is C.
TEST(FindOverlay, TheFoundRingStandsAfterItsLetterOnTheWalksSteppingOnIt) {
  const TSample Sample;
  const TWalkChart Whole =
      DrawMetaSelvane(Sample.Strings.WholeSequence, TChartSettings{}, 1, 1, TPicRect{});
  const TWalkLocator WholeLocator(Whole);
  const std::vector<TOverlayMark> Marks = FoundMarks(WholeLocator, 6, "8");
  ASSERT_EQ(Marks.size(), 1u);
  // A (left 1), C (up 4), G (down 3), T (right 2), A, C: x = -1 + 2 - 1 = 0, y = 4 - 3 + 4 = 5.
  EXPECT_EQ(Marks[0].At, (TPagePoint{0, 5}));
  EXPECT_EQ(Marks[0].Label, "8");
  EXPECT_EQ(Marks[0].Colour, FoundMarkColour);
  EXPECT_TRUE(FoundMarks(WholeLocator, 0, "x").empty());
  EXPECT_TRUE(FoundMarks(WholeLocator, 9, "x").empty());

  const std::array<std::string_view, 3> Frames{Sample.Strings.Frames[0], Sample.Strings.Frames[1],
                                               Sample.Strings.Frames[2]};
  TChartSettings Settings;
  const TWalkChart Three = DrawMetaRalvane(Frames, Settings, 1, 1, TPicRect{});
  const std::optional<TWalkPoint> OnFrame = WalkSteppingOn(TWalkLocator(Three), 6);
  ASSERT_TRUE(OnFrame);
  EXPECT_EQ(OnFrame->Walk, 2u); // frame 3: letters 3, 6
  EXPECT_EQ(OnFrame->Point, 2);
  EXPECT_EQ(FoundMarks(TWalkLocator(Three), 6, "8").size(), 1u);
  // From each frame's second letter on, frame 1 no longer steps on letter 1.
  Settings.Position = 2;
  const TWalkChart Later = DrawMetaRalvane(Frames, Settings, 1, 1, TPicRect{});
  EXPECT_FALSE(WalkSteppingOn(TWalkLocator(Later), 1));
}
