#include "charts/Motif.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each code's nucleotides, as the IUPAC table writes them; N takes every letter besides.
TEST(MotifTest, CodesTakeTheirNucleotidesAndTheReverseComplementIsTheirs) {
  const TMotif Motif = ParseMotif("acgtuRYSWKMBDHVn", 3);
  EXPECT_EQ(Motif.Letters(), "ACGTURYSWKMBDHVN");
  EXPECT_EQ(Motif.Mismatches(), 3u);
  const std::vector<std::string> Takes{"A",  "C",  "G",  "T",   "T",   "AG",  "CT",  "CG",
                                       "AT", "GT", "AC", "CGT", "AGT", "ACT", "ACG", "ACGTX"};
  // The complement of each code, read backwards for the reverse strand.
  const std::string Complements = "TGCAAYRSWMKVHDBN";
  ASSERT_EQ(Motif.Size(), Takes.size());
  for (std::size_t Place = 0; Place < Takes.size(); ++Place) {
    for (const char Letter : std::string("ACGTUXacgtun")) {
      const char Upper = static_cast<char>(std::toupper(Letter));
      const char Nucleotide = Upper == 'U' ? 'T' : Upper == 'N' ? 'X' : Upper;
      const bool Takes1 = Takes[Place].find(Nucleotide) != std::string::npos;
      EXPECT_EQ((Motif.Forward()[Place] & SequenceLetterSet(Letter)) != 0, Takes1)
          << Motif.Letters()[Place] << " and " << Letter;
    }
    const std::size_t Back = Takes.size() - 1 - Place;
    EXPECT_EQ(Motif.Reverse()[Back], MotifLetterSet(Complements[Place])) << Motif.Letters()[Place];
  }
  EXPECT_EQ(SequenceLetterSet('7'), 0);
  EXPECT_EQ(MotifLetterSet('X'), 0);
}

TEST(MotifTest, MismatchesRangeFromNoneToTheMotifsLength) {
  EXPECT_EQ(ParseMotif("ACG", 0).Mismatches(), 0u);
  EXPECT_EQ(ParseMotif("ACG", 3).Mismatches(), 3u);
  EXPECT_EQ(ParseMotifText("ACG", "2"), ParseMotif("ACG", 2));
  EXPECT_EQ(ParseMotifText("ACG", "-0"), ParseMotif("ACG", 0));
}

struct TBadCase {
  const char* Name;
  std::string Motif;
  std::string Mismatches;
  TMotifField Field;
  std::string Reason;
};

void PrintTo(const TBadCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

// The reason for a motif whose letter APlace, shown as AShown, is no IUPAC code.
std::string NotACode(int APlace, const std::string& AShown) {
  return "letter " + std::to_string(APlace) + " of the motif, \"" + AShown +
         "\", is not one of A C G T U R Y S W K M B D H V N";
}

class MotifErrorTest : public testing::TestWithParam<TBadCase> {};

// The reason names the fault, the letter and its place; what() puts the input's name before it.
TEST_P(MotifErrorTest, SaysWhatIsWrong) {
  const TBadCase& C = GetParam();
  try {
    (void)ParseMotifText(C.Motif, C.Mismatches);
    FAIL() << "no error";
  } catch (const TMotifError& Error) {
    EXPECT_EQ(Error.Field(), C.Field);
    EXPECT_EQ(Error.Reason(), C.Reason);
    EXPECT_EQ(std::string(Error.what()),
              (C.Field == mfMotif ? "Motif: " : "Mismatches: ") + C.Reason);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MotifErrorTest,
    testing::Values(TBadCase{"Empty", "", "0", mfMotif,
                             "empty motif (give IUPAC letters: A C G T U R Y S W K M B D H V N)"},
                    TBadCase{"LetterOutsideTheCodes", "TTAXCC", "0", mfMotif, NotACode(4, "X")},
                    TBadCase{"Blank", "TTA TCC", "0", mfMotif, NotACode(4, " ")},
                    TBadCase{"LineBreakEscaped", "AC\n", "0", mfMotif, NotACode(3, "\\n")},
                    // A UTF-8 character is shown whole; a byte that starts none as \xNN.
                    TBadCase{"Utf8CharacterShownWhole", "A\xC3\xA9G\xE2\x82\xAC", "0", mfMotif,
                             NotACode(2, "\xC3\xA9")},
                    TBadCase{"StrayByte", "ACG\xFF", "0", mfMotif, NotACode(4, "\\xff")},
                    TBadCase{"CutCharacter", "A\xE2\x82", "0", mfMotif, NotACode(2, "\\xe2")},
                    // The motif is checked before the mismatches.
                    TBadCase{"MotifBeforeMismatches", "AZ", "x", mfMotif, NotACode(2, "Z")},
                    TBadCase{"MoreMismatchesThanLetters", "TTATCCACA", "10", mfMismatches,
                             "10 is out of range (0 to 9, the motif's length)"},
                    TBadCase{"Negative", "ACG", "-1", mfMismatches,
                             "-1 is out of range (0 to 3, the motif's length)"},
                    TBadCase{
                        "Huge", "ACG", "99999999999999999999999", mfMismatches,
                        "99999999999999999999999 is out of range (0 to 3, the motif's length)"},
                    TBadCase{"NotANumber", "ACG", "one", mfMismatches, "\"one\" is not a number"},
                    TBadCase{"EmptyNumber", "ACG", "", mfMismatches, "\"\" is not a number"},
                    TBadCase{"PlusSign", "ACG", "+1", mfMismatches, "\"+1\" is not a number"},
                    TBadCase{"TrailingBlank", "ACG", "1 ", mfMismatches, "\"1 \" is not a number"}),
    [](const testing::TestParamInfo<TBadCase>& AInfo) { return AInfo.param.Name; });

TEST(MotifTest, NumericMismatchesOutOfRange) {
  for (const std::int64_t Mismatches : {std::int64_t{-1}, std::int64_t{5}, INT64_MIN}) {
    try {
      (void)ParseMotif("ACGT", Mismatches);
      FAIL() << Mismatches;
    } catch (const TMotifError& Error) {
      EXPECT_EQ(Error.Reason(),
                std::to_string(Mismatches) + " is out of range (0 to 4, the motif's length)");
    }
  }
}

} // namespace
