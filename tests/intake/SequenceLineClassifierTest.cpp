#include "intake/SequenceLineClassifier.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

using namespace std::literals;

namespace {

struct TRoleCase {
  std::string Name;
  std::optional<TSourceFormat> Given; // the format handed to the classifier, if any
  std::vector<std::string_view> Lines;
  TSourceFormat Format;
  std::string Roles; // one letter per line: '-' skipped, 'S' sequence, 'E' ended

  // Names the case in test listings instead of dumping its bytes.
  friend void PrintTo(const TRoleCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

char Letter(TLineRole ARole) {
  switch (ARole) {
  case lrSkip:
    return '-';
  case lrSequence:
    return 'S';
  case lrEnd:
    return 'E';
  }
  return '?';
}

class IntakeLineClassifier : public testing::TestWithParam<TRoleCase> {};

TEST_P(IntakeLineClassifier, TellsEachLineItsRole) {
  const TRoleCase& Case = GetParam();
  TSequenceLineClassifier Classifier =
      Case.Given ? TSequenceLineClassifier(*Case.Given) : TSequenceLineClassifier();
  std::string Roles;
  for (const std::string_view Line : Case.Lines) {
    // Plain text past line 0 is the one state in which the rest may be taken unasked.
    EXPECT_EQ(Classifier.RestIsSequence(), !Roles.empty() && Case.Format == sfText) << Roles;
    Roles.push_back(Letter(Classifier.Classify(Line)));
  }
  EXPECT_EQ(Roles, Case.Roles);
  EXPECT_EQ(Classifier.Format(), Case.Format);
}

INSTANTIATE_TEST_SUITE_P(
    ByLineZero, IntakeLineClassifier,
    testing::Values(
        // Markers mean nothing in plain text, and a blank line 0 is plain text.
        TRoleCase{"Text", {}, {"ACGT", "", "LOCUS", ">x", "//", "ORIGIN"}, sfText, "-SSSSS"},
        TRoleCase{"BlankLineZero", {}, {"", "AC"}, sfText, "-S"},
        TRoleCase{"OriginAtLineZero", {}, {"ORIGIN", "ac", "//", "gg"}, sfText, "-SSS"},
        TRoleCase{"IndentedLocus", {}, {" LOCUS", "ORIGIN", "ac", "//"}, sfText, "-SSS"},
        TRoleCase{"Fasta", {}, {">x", "AC", ">y", "", " >z", ">", "GG"}, sfFasta, "-S-SS-S"},
        TRoleCase{"HeaderOnlyFasta", {}, {">x acgt"}, sfFasta, "-"},
        // "//" before ORIGIN ends nothing; only the first ORIGIN opens the sequence, and the
        // first "//" after it ends it for good.
        TRoleCase{"GenBank",
                  {},
                  {"LOCUS a", "//", " ORIGIN", "ORIGIN", "  1 ac", "", "ORIGIN", " //", "//x",
                   "  5 gg", "ORIGIN", ""},
                  sfGenBank,
                  "----SSSSEEEE"},
        TRoleCase{"OriginPrefix", {}, {"LOCUS", "ORIGINAL", "ac"}, sfGenBank, "--S"},
        TRoleCase{"NoOrigin", {}, {"LOCUS", "DEFINITION", " 1 ac", "//", "gg"}, sfGenBank, "-----"},
        TRoleCase{"NulAndHighBytes",
                  {},
                  {"LOCUS\0"sv, "ORIGIN\xff", "\0ac\xc3\xa9"sv, "/\0/"sv, "//\x80", "gg"},
                  sfGenBank,
                  "--SSEE"}),
    [](const auto& Info) { return Info.param.Name; });

// A format given beforehand: line 0 is skipped unread, whatever it holds.
INSTANTIATE_TEST_SUITE_P(
    Given, IntakeLineClassifier,
    testing::Values(TRoleCase{"GenBank",
                              sfGenBank,
                              {"ORIGIN", "ac", "ORIGIN", "gg", "//", "tt"},
                              sfGenBank,
                              "---SEE"},
                    TRoleCase{"Fasta", sfFasta, {"LOCUS", ">h", "AC"}, sfFasta, "--S"},
                    TRoleCase{"Text", sfText, {">x", ">y", "//"}, sfText, "-SS"}),
    [](const auto& Info) { return Info.param.Name; });

} // namespace
