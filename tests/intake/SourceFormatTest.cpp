#include "intake/SourceFormat.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct TFormatCase {
  std::string Name;
  std::string_view Source;
  TSourceFormat Format;
  std::vector<std::string_view> WorkingLines;

  // Names the case in test listings instead of dumping its bytes.
  friend void PrintTo(const TFormatCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class IntakeFile2Seq : public testing::TestWithParam<TFormatCase> {};

TEST_P(IntakeFile2Seq, TellsTheFormatAndCopiesTheSequenceLines) {
  const TSourceLines Source = SplitSourceLines(GetParam().Source);
  EXPECT_EQ(DetectSourceFormat(Source), GetParam().Format);
  const TWorkingLines Working = File2Seq(Source);
  EXPECT_EQ(std::vector<std::string_view>(Working.begin(), Working.end()), GetParam().WorkingLines);
}

INSTANTIATE_TEST_SUITE_P(
    Text, IntakeFile2Seq,
    testing::Values(
        TFormatCase{"Empty", "", sfText, {}},
        TFormatCase{"LineZeroNeverCopied", "ACGT\nTTTT\n", sfText, {"TTTT"}},
        TFormatCase{"OneLineGivesNothing", "ACGTACGT", sfText, {}},
        TFormatCase{"BlankFirstLine", "\nAC", sfText, {"AC"}},
        TFormatCase{"IndentedLocus", "  LOCUS x\nORIGIN\nAC\n//", sfText, {"ORIGIN", "AC", "//"}},
        TFormatCase{"LowerCaseLocus", "locus x\nGG", sfText, {"GG"}},
        TFormatCase{"IndentedHeader", " >x\nGG\n>y", sfText, {"GG", ">y"}}),
    [](const auto& Info) { return Info.param.Name; });

INSTANTIATE_TEST_SUITE_P(
    Fasta, IntakeFile2Seq,
    testing::Values(
        TFormatCase{"LaterHeadersDropped", ">x\nACGT\n>y cat\nGG", sfFasta, {"ACGT", "GG"}},
        TFormatCase{"HeaderOnly", ">x", sfFasta, {}},
        TFormatCase{"IndentedLaterHeaderKept", ">x\nAC\n >y\n", sfFasta, {"AC", " >y"}},
        TFormatCase{"CrLf", ">x\r\nAC\r\n\r\n>y\r\nGT\r\n", sfFasta, {"AC", "", "GT"}}),
    [](const auto& Info) { return Info.param.Name; });

constexpr std::string_view TwoRecords = R"(LOCUS       ONE   12 bp    DNA
FEATURES             Location/Qualifiers
ORIGIN
        1 acgtacgtac gt
//
LOCUS       TWO   4 bp    DNA
ORIGIN
        1 tttt
//
)";

INSTANTIATE_TEST_SUITE_P(
    GenBank, IntakeFile2Seq,
    testing::Values(
        TFormatCase{"FirstRecordOnly", TwoRecords, sfGenBank, {"        1 acgtacgtac gt"}},
        TFormatCase{"NoEndMarkerRunsToTheEnd",
                    "LOCUS\nORIGIN  \n 1 ac\n 3 gt",
                    sfGenBank,
                    {" 1 ac", " 3 gt"}},
        TFormatCase{"NoOrigin", "LOCUS\nDEFINITION x\n 1 acgt\n//", sfGenBank, {}},
        // Markers count only at the first character; "//" before ORIGIN ends nothing.
        TFormatCase{"MarkersAtFirstCharacterOnly",
                    "LOCUS\n//\n ORIGIN\nORIGINAL\n 1 ac\n //\n 3 gt\n//x\n 5 tt",
                    sfGenBank,
                    {" 1 ac", " //", " 3 gt"}},
        TFormatCase{"OriginOnLastLine", "LOCUS\nORIGIN", sfGenBank, {}},
        TFormatCase{"LocusAloneIsGenBank", "LOCUS", sfGenBank, {}},
        TFormatCase{"CrOnly", "LOCUS\rORIGIN\r 1 ac\r//\r", sfGenBank, {" 1 ac"}}),
    [](const auto& Info) { return Info.param.Name; });

// Each format's own function follows its rules without looking at line 0, whatever that line
// says, and File2Seq gives what the function of the detected format gives.
TEST(IntakeNamedFormats, FollowTheirOwnRulesWhateverLineZeroSays) {
  struct TCase {
    std::string_view Source;
    std::vector<std::string_view> GenBank, Fasta, Text;
  };
  const TCase Cases[] = {
      {"ORIGIN\nac\n>h\n//\ngg", {}, {"ac", "//", "gg"}, {"ac", ">h", "//", "gg"}},
      {">x\nORIGIN\nac\n>h\n//\ngg",
       {"ac", ">h"},
       {"ORIGIN", "ac", "//", "gg"},
       {"ORIGIN", "ac", ">h", "//", "gg"}},
      {"LOCUS\r>h\rORIGIN\r\rac\r//",
       {"", "ac"},
       {"ORIGIN", "", "ac", "//"},
       {">h", "ORIGIN", "", "ac", "//"}},
      {"LOCUS", {}, {}, {}},
      {"", {}, {}, {}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(Case.Source)));
    const TSourceLines Source = SplitSourceLines(Case.Source);
    const TWorkingLines GenBank = Gbk2Seq(Source);
    const TWorkingLines Fasta = Fasta2Seq(Source);
    const TWorkingLines Text = Text2Seq(Source);
    EXPECT_EQ(GenBank, Case.GenBank);
    EXPECT_EQ(Fasta, Case.Fasta);
    EXPECT_EQ(Text, Case.Text);
    const TSourceFormat Format = DetectSourceFormat(Source);
    EXPECT_EQ(File2Seq(Source), Format == sfGenBank ? GenBank : Format == sfFasta ? Fasta : Text);
  }
}

} // namespace
