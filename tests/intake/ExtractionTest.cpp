#include "intake/Extraction.h"
#include "intake/SourceText.h"
#include "tests/support/EColiGenome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace {

TEST(IntakeExtraction, EmptySourceGivesNothing) {
  const TExtraction Result = ExtractSequence("");
  EXPECT_EQ(Result.Format, sfText);
  EXPECT_TRUE(Result.WorkingLines.empty());
  EXPECT_EQ(Result.WholeSequence, "");
  EXPECT_EQ(Result.Frames, (TFrameStrings{"", "", ""}));
  EXPECT_EQ(Result.SizeReport, "Size: 0 = 0 + 0 + 0");
}

// Headers full of nucleotide letters: none of them may reach the sequence.
TEST(IntakeExtraction, MultiRecordFastaKeepsOnlySequenceLines) {
  const std::string Source = ReadSourceFile(RALVANE_TEST_DATA_DIR "/intake/two_records_crlf.fasta");
  const TExtraction Result = ExtractSequence(Source);
  EXPECT_EQ(Result.Format, sfFasta);
  EXPECT_EQ(Result.WorkingLines, (TWorkingLines{"ACGT", "acgu", "", "GGNNT"}));
  EXPECT_EQ(Result.WholeSequence, "ACGTacguGGT");
  EXPECT_EQ(Result.Frames, (TFrameStrings{"ATgG", "CauT", "GcG"}));
  EXPECT_EQ(Result.SizeReport, "Size: 11 = 4 + 4 + 3");
}

// The one-pass letter extraction follows the same rules as the line lists, on sources that
// probe every rule: markers at the first character only, first GenBank record, header lines,
// every kind of line break, a source of nothing but breaks, binary bytes.
TEST(IntakeExtraction, OnePassLettersEqualTheLineByLineChain) {
  using namespace std::string_view_literals;
  const std::string_view Sources[] = {
      "",
      "\r",
      "\r\n",
      "\n\n\n\nACGT",
      "ACGT",
      "ACGT\rTTTT\r\ngg\nuu",
      ">x\nACGT\n>y cat\r\nGG\r>z\n",
      " >x\nACGT",
      "LOCUS a\nORIGIN\n        1 acgtacgtac gt\n//\nLOCUS b\nORIGIN\n  1 tttt\n//\n",
      "LOCUS a\n  ORIGIN\nacgt\nORIGIN\nccgg\n //\ngg",
      "LOCUS a\nORIGIN\n//\nacgt",
      "locus a\nORIGIN\nacgt",
      std::string_view("\0ACG\xff\r\n\xe2\x80\x99T\0u\n\n\r\r", 18),
      // Each break kind around the GenBank markers, and empty lines in the sequence.
      "LOCUS a\rORIGIN\r 1 ac\r\r 5 gt\r//\r 9 gg\r",
      "LOCUS a\r\nFEATURES\r\nORIGIN\r\n 1 ac gt\r\n\r\n 9 tt\r\n//\r\ncc\r\n",
      "LOCUS a\n\rORIGIN\n\r 1 ac\r\r\n//\n\rgg",
      ">x\n\n\nAC\r\n\r\n>y\rGT\r\r",
      // ORIGIN at line 0 is plain text; "//" before ORIGIN ends nothing.
      "ORIGIN\nacgt\n//\ngg",
      "LOCUS a\n//\nacgt\nORIGIN\ngg\n//\ntt",
      "LOCUS a\r\nORIGIN\r\n",
      // Headers alone.
      ">x acgt",
      ">x acgt\n",
      ">x\r\n>y acgt\r\n",
      // The sequence in the very last byte.
      "LOCUS\nORIGIN\na",
      "x\na",
      // NUL and high bytes inside markers and sequence lines.
      "LOCUS\0a\nORIGIN\0\n\0ac\xff\n/\0/g\n//\xc3\xa9\ntt"sv,
      ">\0\xff a\n\0c\xe9g\n>\xc3\n\xc3\xa9t\x80"sv,
      "\xff\xfe\nA\0C\r\0\r\n\x80G"sv,
  };
  for (const std::string_view Source : Sources) {
    const std::string Letters = SourceToWholeSequence(Source);
    EXPECT_EQ(Letters, Seq2Mono(File2Seq(SplitSourceLines(Source))))
        << testing::PrintToString(std::string(Source));
    EXPECT_EQ(CountLetters(Source), Letters.size()) << testing::PrintToString(std::string(Source));

    // Packed in place: over the text itself, and from the start of a buffer in which the text
    // follows other bytes (a record after others). Without letters the text stays as it was.
    for (const std::string_view Before : {""sv, "ac\ngt\n"sv}) {
      std::string Buffer = std::string(Before) + std::string(Source);
      const std::string_view Text = std::string_view(Buffer).substr(Before.size());
      const char* End = PackWholeSequence(Text, Buffer.data());
      EXPECT_EQ(std::string_view(Buffer.data(), static_cast<std::size_t>(End - Buffer.data())),
                Letters)
          << testing::PrintToString(std::string(Source));
      if (Letters.empty()) {
        EXPECT_EQ(Text, Source) << testing::PrintToString(std::string(Source));
      }
    }
  }
}

struct TWhyCase {
  std::string Name;
  std::string_view Text;
  std::optional<std::string> Why;

  friend void PrintTo(const TWhyCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class IntakeWhyNoLetters : public testing::TestWithParam<TWhyCase> {};

TEST_P(IntakeWhyNoLetters, NamesTheLikelyCause) {
  EXPECT_EQ(WhyNoLetters(GetParam().Text), GetParam().Why);
}

const std::string TitleOnly = "Everything is on the first line, which a plain-text file uses as "
                              "its title: put the sequence on the lines after it.";
const std::string Generic = "There is no A, C, G, T or U in the lines that hold the sequence.";

INSTANTIATE_TEST_SUITE_P(
    Cases, IntakeWhyNoLetters,
    testing::Values(
        TWhyCase{"Letters", "title\nNNa", std::nullopt},
        TWhyCase{"FastaLetters", ">x\nu", std::nullopt},
        TWhyCase{"Empty", "", "The file is empty."},
        TWhyCase{"Blank", " \r\n\t\n\n", "The file holds nothing but blanks and line breaks."},
        TWhyCase{"GenBankNoOrigin", "LOCUS a\nFEATURES\n//\n",
                 "The GenBank record has no sequence: it has no ORIGIN line."},
        // ORIGIN in line 0 is no ORIGIN line.
        TWhyCase{"GenBankOriginOnlyFirst", "LOCUS ORIGIN\n",
                 "The GenBank record has no sequence: "
                 "it has no ORIGIN line."},
        TWhyCase{"GenBankEmptyOrigin", "LOCUS a\nORIGIN\n//\nLOCUS b\n",
                 "The GenBank record has no sequence: no letters follow its ORIGIN line."},
        // Letters after ORIGIN, none of them walked: told as a FASTA file of N is.
        TWhyCase{"GenBankAllN", "LOCUS a 8 bp DNA\nORIGIN\n        1 nnnnnnnn\n//\n", Generic},
        TWhyCase{"SequenceAsTitle", "ACGTACGT", TitleOnly},
        TWhyCase{"SequenceAsTitleThenBlanks", "ACGTACGT\r\n  \n\n", TitleOnly},
        TWhyCase{"TextWithoutLetters", "title\nNNNN\n", Generic},
        TWhyCase{"FastaHeadersOnly", ">acgt\n>ttt\n", Generic}),
    [](const auto& Info) { return Info.param.Name; });

struct TFileCase {
  std::string File;
  TSourceFormat Format;
  std::string Report;

  // Names the case in test listings instead of dumping its bytes.
  friend void PrintTo(const TFileCase& ACase, std::ostream* AOut) { *AOut << ACase.File; }
};

class IntakeRealFile : public testing::TestWithParam<TFileCase> {};

TEST_P(IntakeRealFile, GivesTheRecordedSequenceLength) {
  const std::string Path = std::string(RALVANE_REAL_DATA_DIR "/") + GetParam().File;
  const std::string Source = ReadSourceFile(Path);
  const TExtraction Result = ExtractSequence(Source);
  EXPECT_EQ(Result.Format, GetParam().Format);
  EXPECT_EQ(Result.SizeReport, GetParam().Report);
  EXPECT_EQ(Result.SizeReport, SizeReport(Seq2Trio(File2Seq(SplitSourceLines(Source)))));
  EXPECT_EQ(SourceToWholeSequence(Source), Result.WholeSequence);
  for (const std::string_view Line : Result.WorkingLines) {
    ASSERT_EQ(Line.find_first_of("\r\n"), std::string_view::npos) << "a line break in " << Line;
  }
}

// Sizes from each GenBank record's LOCUS line; for FASTA, the letters of the non-header lines.
INSTANTIATE_TEST_SUITE_P(
    Files, IntakeRealFile,
    testing::Values(TFileCase{"NC_005816.gb", sfGenBank, "Size: 9609 = 3203 + 3203 + 3203"},
                    TFileCase{"NC_005816.cr.gb", sfGenBank, "Size: 9609 = 3203 + 3203 + 3203"},
                    TFileCase{"NC_005816.fna", sfFasta, "Size: 9609 = 3203 + 3203 + 3203"},
                    TFileCase{"pBAD30.gb", sfGenBank, "Size: 4923 = 1641 + 1641 + 1641"},
                    TFileCase{"NC_000932.gb", sfGenBank, "Size: 154478 = 51493 + 51493 + 51492"},
                    TFileCase{"cor6_6.gb", sfGenBank, "Size: 513 = 171 + 171 + 171"},
                    TFileCase{"no_origin_no_end.gb", sfGenBank, "Size: 0 = 0 + 0 + 0"},
                    TFileCase{"ls_orchid.fasta", sfFasta, "Size: 66977 = 22326 + 22326 + 22325"},
                    TFileCase{"lupine.nu", sfFasta, "Size: 653 = 218 + 218 + 217"},
                    TFileCase{"rna1.seq", sfFasta, "Size: 40 = 14 + 13 + 13"},
                    TFileCase{"pTYB1.seq", sfFasta, "Size: 229 = 77 + 76 + 76"}),
    [](const auto& Info) {
      std::string Name = Info.param.File;
      std::replace_if(
          Name.begin(), Name.end(), [](char C) { return !std::isalnum(C); }, '_');
      return Name;
    });

std::string ReadData(const std::string& AFile) {
  return ReadSourceFile(std::string(RALVANE_REAL_DATA_DIR "/") + AFile);
}

std::string UpperCase(std::string AText) {
  std::transform(AText.begin(), AText.end(), AText.begin(),
                 [](char AC) { return static_cast<char>(std::toupper(AC)); });
  return AText;
}

TEST(IntakeExtraction, OneRecordGivesTheSameLettersInEveryFormAndLineEnd) {
  const std::string Lf = ReadData("NC_005816.gb");
  const std::string Cr = ReadData("NC_005816.cr.gb");
  const TExtraction FromLf = ExtractSequence(Lf);
  const TExtraction FromCr = ExtractSequence(Cr);
  const std::string Fasta = ReadData("NC_005816.fna");
  EXPECT_EQ(FromCr.WorkingLines, FromLf.WorkingLines);
  EXPECT_EQ(FromCr.WholeSequence, FromLf.WholeSequence);
  // The GenBank record is in lower case, the FASTA file in upper case.
  EXPECT_EQ(UpperCase(FromLf.WholeSequence), ExtractSequence(Fasta).WholeSequence);
  EXPECT_EQ(FromLf.WholeSequence.substr(0, 12), "tgtaacgaacgg");
  EXPECT_EQ(FromLf.Frames[0].substr(0, 4), "tagc");
}

// A whole genome: the 4,639,675 letters of E. coli K-12 MG1655, and the published fact that the
// running count of C minus G peaks at letter 3,923,620 (next to the replication origin), which
// holds only if every letter is kept in its place.
TEST(IntakeExtraction, WholeGenomeKeepsEveryLetterInPlace) {
  const std::string Source = UnpackedEColiGenome();
  if (Source.empty()) {
    GTEST_SKIP() << LargeDataAbsent(EColiGenomeFile);
  }

  const TExtraction Result = ExtractSequence(Source);
  EXPECT_EQ(Result.Format, sfGenBank);
  EXPECT_EQ(Result.SizeReport, "Size: 4639675 = 1546559 + 1546558 + 1546558");
  long Skew = 0;
  long MaxSkew = -1;
  std::size_t MaxAt = 0;
  for (std::size_t I = 0; I < Result.WholeSequence.size(); ++I) {
    const char C = static_cast<char>(std::toupper(Result.WholeSequence[I]));
    Skew += (C == 'C') - (C == 'G');
    if (Skew > MaxSkew) {
      MaxSkew = Skew;
      MaxAt = I + 1;
    }
  }
  EXPECT_EQ(MaxAt, 3923620u);
}

} // namespace
