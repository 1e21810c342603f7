#include "charts/WalkExtremes.h"

#include "charts/BranchDraw.h"
#include "tests/support/WalkCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

const std::string Header = "walk\tletters\tend_x\tend_y\tmin_x\tmin_x_at\tmax_x\tmax_x_at\tmin_y\t"
                           "min_y_at\tmax_y\tmax_y_at\n";

std::string Repeated(std::string_view APiece, std::size_t ATimes) {
  std::string Text;
  for (std::size_t I = 0; I < ATimes; ++I) {
    Text += APiece;
  }
  return Text;
}

struct TTableCase {
  const char* Name;
  bool Whole; // the whole-sequence walk, else the frames dealt from Sequence
  std::string Sequence;
  TChartSettings Settings;
  // Rows with single spaces between the columns: walk letters end_x end_y min_x min_x_at max_x
  // max_x_at min_y min_y_at max_y max_y_at.
  std::vector<std::string> Rows;
};

void PrintTo(const TTableCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class ExtremesTableTest : public testing::TestWithParam<TTableCase> {};

// Every case was worked out by hand, letter by letter.
TEST_P(ExtremesTableTest, RowsOfTheChartsWalks) {
  const TTableCase& C = GetParam();
  const std::array<std::string, 3> Frames = DealtFrames(C.Sequence);
  const std::vector<TWalkExtremes> Rows = C.Whole ? SelvaneExtremes(C.Sequence, C.Settings)
                                                  : RalvaneExtremes(FrameViews(Frames), C.Settings);
  std::string Expected = Header;
  for (std::string Row : C.Rows) {
    std::replace(Row.begin(), Row.end(), ' ', '\t');
    Expected += Row + "\n";
  }
  EXPECT_EQ(ExtremesTable(Rows, {}), Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtremesTableTest,
    testing::Values(
        // A revisited extreme keeps its first letter; 0 reached again keeps the start point.
        TTableCase{"TiesKeepTheFirstLetter",
                   true,
                   "ATATCGCG",
                   WalkSettings(1, 0, mgEqual),
                   {"whole 8 0 0 -1 1 0 0 0 0 1 5"}},
        // The same ties thousands of letters later.
        TTableCase{"LateTiesKeepTheFirstLetter",
                   true,
                   "CA" + Repeated("GCTA", 3000),
                   WalkSettings(1, 0, mgEqual),
                   {"whole 12002 -1 1 -1 2 0 0 0 0 1 1"}},
        TTableCase{"NaturalEitherCase",
                   true,
                   "gCcAtU",
                   WalkSettings(1, 0, mgNatural),
                   {"whole 6 3 5 -1 4 3 6 -3 1 5 3"}},
        TTableCase{"EqualEitherCase",
                   true,
                   "gCcAtU",
                   WalkSettings(1, 0, mgEqual),
                   {"whole 6 1 1 -1 4 1 6 -1 1 1 3"}},
        TTableCase{"OtherBytesStayPut",
                   true,
                   "A-NA",
                   WalkSettings(1, 0, mgEqual),
                   {"whole 4 -2 0 -2 4 0 0 0 0 0 0"}},
        TTableCase{"WholeWindowNumbersInTheSequence",
                   true,
                   "ACGTACGT",
                   WalkSettings(3, 2, mgNatural),
                   {"whole 3 1 -3 0 0 2 4 -3 3 0 0"}},
        TTableCase{"WholeIgnoresTheFrames",
                   true,
                   "ACGT",
                   WalkSettings(1, 0, mgNatural, {false, false, false}),
                   {"whole 4 1 1 -1 1 1 4 0 0 4 2"}},
        // Frames ATGC, CAT, GCA; letters 2 and 3 of each are whole letters 4 7, 5 8, 6 9.
        TTableCase{
            "FrameWindowsNumberedInTheWholeSequence",
            false,
            "ACGTACGTAC",
            WalkSettings(2, 1, mgNatural),
            {"1 2 2 -3 0 0 2 4 -3 7 0 0", "2 2 1 0 -1 5 1 8 0 0 0 0", "3 2 -1 4 -1 9 0 0 0 0 4 6"}},
        TTableCase{"HiddenFrameGivesNoRow",
                   false,
                   "ACGTACGTAC",
                   WalkSettings(2, 1, mgNatural, {true, false, true}),
                   {"1 2 2 -3 0 0 2 4 -3 7 0 0", "3 2 -1 4 -1 9 0 0 0 0 4 6"}},
        TTableCase{
            "PositionPastAFramesEnd",
            false,
            "ACGTACGTAC",
            WalkSettings(4, 0, mgNatural),
            {"1 1 0 4 0 0 0 0 0 0 4 10", "2 0 0 0 0 0 0 0 0 0 0 0", "3 0 0 0 0 0 0 0 0 0 0 0"}},
        TTableCase{"EmptyFramesGiveNoRow",
                   false,
                   "g",
                   WalkSettings(1, 0, mgEqual),
                   {"1 1 0 -1 0 0 0 0 -1 1 0 0"}},
        TTableCase{"EmptySequenceFrames", false, "", WalkSettings(1, 0, mgNatural), {}},
        TTableCase{"EmptySequenceWhole", true, "", WalkSettings(1, 0, mgNatural), {}}),
    [](const testing::TestParamInfo<TTableCase>& AInfo) { return AInfo.param.Name; });

// TraceBounds of the walk up to an extreme's letter must reach the extreme and, one letter
// earlier, fall short of it; the bounds of the whole walk are the extremes times the scale.
// Checked on a long random walk, so every extreme is reached late and many times over.
TEST(WalkExtremesTest, AgreesWithTheTracedBounds) {
  std::mt19937 Random(20261216);
  const std::string Alphabet = "ACGTUacgtuN-";
  std::string Whole(5000, ' ');
  for (char& Letter : Whole) {
    Letter = Alphabet[Random() % Alphabet.size()];
  }
  const std::array<std::string, 3> Frames = DealtFrames(Whole);
  constexpr std::int32_t XScale = 3;
  constexpr std::int32_t YScale = 5;
  for (const TChartSettings& Walked :
       {WalkSettings(1, 0, mgNatural), WalkSettings(57, 1200, mgEqual),
        WalkSettings(700, 0, mgEqual)}) {
    std::vector<TWalkExtremes> Rows = RalvaneExtremes(FrameViews(Frames), Walked);
    const std::vector<TWalkExtremes> WholeRows = SelvaneExtremes(Whole, Walked);
    Rows.insert(Rows.end(), WholeRows.begin(), WholeRows.end());
    ASSERT_EQ(Rows.size(), 4u);
    for (std::size_t R = 0; R < Rows.size(); ++R) {
      const TWalkExtremes& Row = Rows[R];
      const int Frame = R < 3 ? static_cast<int>(R + 1) : 0;
      const std::string_view St = R < 3 ? std::string_view(Frames[R]) : std::string_view(Whole);
      SCOPED_TRACE("walk " + Row.Walk + ", Position " + std::to_string(Walked.Position));
      EXPECT_EQ(Row.Letters, static_cast<std::int64_t>(GetWalkWindow(St, Walked).Count));
      TPicRect Bounds;
      TraceBounds(St, Walked, 0, 0, XScale, YScale, Bounds);
      EXPECT_EQ(Bounds, (TPicRect{Row.MinX.Value * XScale, Row.MaxX.Value * XScale,
                                  Row.MinY.Value * YScale, Row.MaxY.Value * YScale}));
      // The bounds of the walk from Position to the letter numbered ALetter in St: the walk to
      // the end of St cut after that letter.
      const auto BoundsUpTo = [&](std::int64_t ALetter) {
        TPicRect Upto;
        TChartSettings ToTheEnd = Walked;
        ToTheEnd.Length = 0;
        TraceBounds(St.substr(0, static_cast<std::size_t>(ALetter)), ToTheEnd, 0, 0, 1, 1, Upto);
        return Upto;
      };
      const auto Check = [&](const TWalkExtreme& AExtreme, std::int64_t TPicRect::*ASide) {
        if (AExtreme.At == 0) {
          EXPECT_EQ(AExtreme.Value, 0);
          return;
        }
        ASSERT_EQ((AExtreme.At - Frame) % 3 == 0 || Frame == 0, true) << AExtreme.At;
        const std::int64_t Letter = Frame == 0 ? AExtreme.At : (AExtreme.At - Frame) / 3 + 1;
        EXPECT_EQ(AExtreme.At, WholeLetterNumber(Frame, Letter - 1));
        EXPECT_EQ(BoundsUpTo(Letter).*ASide, AExtreme.Value);
        EXPECT_NE(BoundsUpTo(Letter - 1).*ASide, AExtreme.Value);
      };
      Check(Row.MinX, &TPicRect::XMin);
      Check(Row.MaxX, &TPicRect::XMax);
      Check(Row.MinY, &TPicRect::YMin);
      Check(Row.MaxY, &TPicRect::YMax);
    }
  }
}

} // namespace
