/*
 * Checks how working lines become the whole nucleotide string, its three frames and the size
 * report. One table of cases drives two tests: the first calls the separate functions, the second
 * the single call that builds everything, so both routes must give the same results. A plain test
 * before them pins the letter set that the expected strings rely on.
 */
#include "intake/Nucleotides.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

using namespace std::literals;

namespace {

TEST(IntakeNuc, HoldsExactlyTheTenNucleotideLetters) {
  std::string Members;
  // The counter is an int because a char could not reach 256 and the loop would not end.
  for (int Value = 0; Value < 256; ++Value) {
    if (NUC.Contains(static_cast<char>(Value))) {
      Members.push_back(static_cast<char>(Value));
    }
  }
  // Letters are gathered in rising byte value, so capitals come first and the expected string must
  // keep this order.
  EXPECT_EQ(Members, "ACGTUacgtu");
}

struct TSplitCase {
  std::string Name;
  // Views do not own their bytes, so cases use literals; one holding a NUL needs the sv suffix, or
  // it would be cut there.
  std::vector<std::string_view> WorkingLines;
  std::string Whole;
  TFrameStrings Frames;
  std::string Report;

  // Names the case in test listings instead of dumping its bytes.
  friend void PrintTo(const TSplitCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class IntakeFrameSplit : public testing::TestWithParam<TSplitCase> {};

TEST_P(IntakeFrameSplit, KeepsNucleotidesAndDealsThemIntoFrames) {
  const TSplitCase& Case = GetParam();
  EXPECT_EQ(Seq2Mono(Case.WorkingLines), Case.Whole);
  const TFrameStrings Frames = Seq2Trio(Case.WorkingLines);
  EXPECT_EQ(Frames, Case.Frames);
  EXPECT_EQ(SizeReport(Frames), Case.Report);
  // Dealing the joined string must match dealing line by line, which fails if the frame count
  // restarts at a line break.
  EXPECT_EQ(DealFrames(Case.Whole), Case.Frames);
}

TEST_P(IntakeFrameSplit, BuildsEveryStringInOneCall) {
  const TSplitCase& Case = GetParam();
  const TSequenceStrings Strings = BuildSequenceStrings(Case.WorkingLines);
  EXPECT_EQ(Strings.WholeSequence, Case.Whole);
  EXPECT_EQ(Strings.Frames, Case.Frames);
  EXPECT_EQ(Strings.SizeReport, Case.Report);
}

// The name generator passes Name to GoogleTest, so names must be unique and hold no spaces or
// dashes.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntakeFrameSplit,
    testing::Values(
        TSplitCase{"NoLines", {}, "", {"", "", ""}, "Size: 0 = 0 + 0 + 0"},
        TSplitCase{"EmptyLines", {"", ""}, "", {"", "", ""}, "Size: 0 = 0 + 0 + 0"},
        TSplitCase{"OneLetter", {"g"}, "g", {"g", "", ""}, "Size: 1 = 1 + 0 + 0"},
        TSplitCase{"TwoLetters", {"GA"}, "GA", {"G", "A", ""}, "Size: 2 = 1 + 1 + 0"},
        TSplitCase{"OneLine", {"ACGTA"}, "ACGTA", {"AT", "CA", "G"}, "Size: 5 = 2 + 2 + 1"},
        TSplitCase{"DealingRunsAcrossLines",
                   {"AC", "", "GTA"},
                   "ACGTA",
                   {"AT", "CA", "G"},
                   "Size: 5 = 2 + 2 + 1"},
        TSplitCase{"CaseKept", {"acgu"}, "acgu", {"au", "c", "g"}, "Size: 4 = 2 + 1 + 1"},
        TSplitCase{"GenBankLine",
                   {"        1 acgtacgtac gt"},
                   "acgtacgtacgt",
                   {"atgc", "catg", "gcat"},
                   "Size: 12 = 4 + 4 + 4"},
        // Other letters, digits, punctuation, NUL and the bytes of UTF-8 letters (é is C3 A9,
        // Ü is C3 9C) do not shift the frames.
        TSplitCase{"OtherBytesSkipped",
                   {"AnNRYX-*C", "\0G\xc3\xa9\xc3\x9cT\xff\x80U"sv},
                   "ACGTU",
                   {"AT", "CU", "G"},
                   "Size: 5 = 2 + 2 + 1"},
        TSplitCase{"TenLetters",
                   {"ACGTACGTAC"},
                   "ACGTACGTAC",
                   {"ATGC", "CAT", "GCA"},
                   "Size: 10 = 4 + 3 + 3"}),
    [](const auto& Info) { return Info.param.Name; });

} // namespace
