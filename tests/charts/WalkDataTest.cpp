#include "charts/WalkData.h"

#include "tests/support/WalkCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

const std::string Header = "walk\tletter\tx\ty\n";

std::string Table(const std::string& ASequence, bool AWhole, const TChartSettings& ASettings,
                  std::uint64_t AEvery) {
  std::ostringstream Out;
  if (AWhole) {
    WriteSelvaneWalkData(Out, ASequence, ASettings, AEvery, {});
  } else {
    WriteRalvaneWalkData(Out, FrameViews(DealtFrames(ASequence)), ASettings, AEvery, {});
  }
  return Out.str();
}

struct TDataCase {
  const char* Name;
  bool Whole; // the whole-sequence walk, else the frames dealt from Sequence
  std::string Sequence;
  TChartSettings Settings;
  std::uint64_t Every;
  std::vector<std::string> Rows; // walk letter x y, single spaces between the columns
};

void PrintTo(const TDataCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class WalkDataTest : public testing::TestWithParam<TDataCase> {};

// Every case was worked out by hand, letter by letter.
TEST_P(WalkDataTest, RowsOfTheChartsWalks) {
  const TDataCase& C = GetParam();
  std::string Expected = Header;
  for (std::string Row : C.Rows) {
    std::replace(Row.begin(), Row.end(), ' ', '\t');
    Expected += Row + "\n";
  }
  EXPECT_EQ(Table(C.Sequence, C.Whole, C.Settings, C.Every), Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WalkDataTest,
    testing::Values(
        // ACGTTGCA deals into ATC (letters 1 4 7), CTA (2 5 8) and GG (3 6).
        TDataCase{"FramesNaturalEveryLetter",
                  false,
                  "ACGTTGCA",
                  WalkSettings(1, 0, mgNatural),
                  1,
                  {"1 0 0 0", "1 1 -1 0", "1 4 1 0", "1 7 1 4", "2 0 0 0", "2 2 0 4", "2 5 2 4",
                   "2 8 1 4", "3 0 0 0", "3 3 0 -3", "3 6 0 -6"}},
        // Rows after letters 3 and 6 and after the last, 8.
        TDataCase{"WholeEqualEveryThird",
                  true,
                  "ACGTTGCA",
                  WalkSettings(1, 0, mgEqual),
                  3,
                  {"whole 0 0 0", "whole 3 -1 0", "whole 6 1 -1", "whole 8 0 0"}},
        // Letters 2 and 3 of ATC (whole 4 and 7), and of GG only its second (whole 6);
        // frame 2 is not shown.
        TDataCase{"FramesWindowOneAndThree",
                  false,
                  "ACGTTGCA",
                  WalkSettings(2, 1, mgNatural, {true, false, true}),
                  1,
                  {"1 0 0 0", "1 4 2 0", "1 7 2 4", "3 0 0 0", "3 6 0 -3"}},
        // Lower case and U walk as upper case and T; the last letter always gives a row.
        TDataCase{"EveryBeyondTheLastLetter",
                  true,
                  "acgu",
                  WalkSettings(1, 0, mgNatural),
                  100,
                  {"whole 0 0 0", "whole 4 1 1"}},
        // Bytes other than the letters are walked without a move, as the charts walk them.
        TDataCase{"OtherBytesStandStill",
                  true,
                  "AxNT",
                  WalkSettings(1, 0, mgNatural),
                  1,
                  {"whole 0 0 0", "whole 1 -1 0", "whole 2 -1 0", "whole 3 -1 0", "whole 4 1 0"}},
        TDataCase{"EveryZeroIsEveryLetter",
                  true,
                  "GC",
                  WalkSettings(1, 0, mgEqual),
                  0,
                  {"whole 0 0 0", "whole 1 0 -1", "whole 2 0 0"}},
        TDataCase{"PositionBeyondTheEndGivesTheStartAlone",
                  true,
                  "ACG",
                  WalkSettings(10, 0, mgNatural),
                  1,
                  {"whole 0 0 0"}},
        // AC deals into A, C and nothing: frame 3 has no walk.
        TDataCase{"EmptyFrameHasNoRows",
                  false,
                  "AC",
                  WalkSettings(1, 0, mgNatural),
                  1,
                  {"1 0 0 0", "1 1 -1 0", "2 0 0 0", "2 2 0 4"}},
        TDataCase{"NoLettersGiveTheHeaderAlone", true, "", WalkSettings(1, 0, mgNatural), 1, {}},
        TDataCase{"NoFramesShown",
                  false,
                  "ACGT",
                  WalkSettings(1, 0, mgNatural, {false, false, false}),
                  1,
                  {}}),
    [](const testing::TestParamInfo<TDataCase>& AInfo) { return AInfo.param.Name; });

// The table of a walk long enough to cross many blocks, against rows made one at a time.
TEST(WalkDataBlocks, LongWalksAsRowByRow) {
  std::mt19937 Random(7);
  std::string Sequence(400'000, 'A');
  for (char& Letter : Sequence) {
    Letter = "ACGT"[Random() % 4];
  }
  for (const std::uint64_t Every : {1, 7}) {
    std::string Expected = Header;
    std::int64_t X = 0;
    std::int64_t Y = 0;
    Expected += "whole\t0\t0\t0\n";
    for (std::size_t I = 0; I < Sequence.size(); ++I) {
      const char Letter = Sequence[I];
      X += Letter == 'A' ? -1 : Letter == 'T' ? 2 : 0;
      Y += Letter == 'C' ? 4 : Letter == 'G' ? -3 : 0;
      if ((I + 1) % Every == 0 || I + 1 == Sequence.size()) {
        Expected += "whole\t" + std::to_string(I + 1) + "\t" + std::to_string(X) + "\t" +
                    std::to_string(Y) + "\n";
      }
    }
    ASSERT_GT(Expected.size(), std::size_t{1} << 20) << "more than a block";
    EXPECT_TRUE(Table(Sequence, true, WalkSettings(1, 0, mgNatural), Every) == Expected)
        << "every " << Every;
  }
}

// Takes ALimit bytes, then fails every write; counts the calls that reach it.
class TFullDisk : public std::streambuf {
public:
  explicit TFullDisk(std::size_t ALimit) : FLimit(ALimit) {}
  std::size_t Calls = 0;

protected:
  std::streamsize xsputn(const char*, std::streamsize ACount) override {
    ++Calls;
    if (static_cast<std::size_t>(ACount) > FLimit) {
      return 0;
    }
    FLimit -= static_cast<std::size_t>(ACount);
    return ACount;
  }
  int_type overflow(int_type) override { return traits_type::eof(); }

private:
  std::size_t FLimit;
};

// A genome's table is a hundred megabytes: a stream that fails is not written to again.
TEST(WalkDataBlocks, StopsWhenTheStreamFails) {
  const std::string Sequence(2'000'000, 'C');
  TFullDisk Disk(100);
  std::ostream Out(&Disk);
  WriteSelvaneWalkData(Out, Sequence, WalkSettings(1, 0, mgNatural), 1, {});
  EXPECT_FALSE(Out.good());
  EXPECT_EQ(Disk.Calls, 1u);
}

} // namespace
