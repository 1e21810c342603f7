#include "intake/SourceRecord.h"

#include "intake/Extraction.h"
#include "intake/SourceText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Name, letters, start, begin, end.
using TRecordRow = std::tuple<std::string, std::uint64_t, std::uint64_t, std::size_t, std::size_t>;

std::vector<TRecordRow> Rows(std::string_view AText) {
  std::vector<TRecordRow> Result;
  for (const TSourceRecord& Record : ListRecords(AText)) {
    Result.emplace_back(Record.Name, Record.Letters, Record.Start, Record.Begin, Record.End);
  }
  return Result;
}

struct TListCase {
  std::string Name;
  std::string_view Text;
  std::vector<TRecordRow> Records;

  friend void PrintTo(const TListCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class IntakeListRecords : public testing::TestWithParam<TListCase> {};

TEST_P(IntakeListRecords, ListsTheRecords) {
  EXPECT_EQ(Rows(GetParam().Text), GetParam().Records);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntakeListRecords,
    testing::Values(
        TListCase{"Empty", "", {}},
        // Plain text: one record, named by the title's first word; the title gives no letters.
        TListCase{"Text", "ACGT title\nacgt\n", {{"ACGT", 4, 1, 0, 16}}},
        TListCase{"TextBlankTitle", "\nAC", {{"", 2, 1, 0, 3}}},
        // Every break kind; a header without letters is a record too.
        TListCase{"Fasta",
                  ">a desc\nAC\r\n>b\rGT\n\n>\tc\n",
                  {{"a", 2, 1, 0, 12}, {"b", 2, 3, 12, 19}, {"c", 0, 5, 19, 23}}},
        TListCase{"GenBank",
                  "LOCUS       A1  5 bp\nORIGIN\n 1 acgta\n//\n\nLOCUS B2\nORIGIN\n 1 gg\n//\n",
                  {{"A1", 5, 1, 0, 41}, {"B2", 2, 6, 41, 66}}},
        // A record without ORIGIN holds no letters of its own, even though the whole text, read
        // as usual, would find the next record's.
        TListCase{"GenBankWithoutOrigin",
                  "LOCUS a\n//\nLOCUS b\nORIGIN\nacgt\n//\n",
                  {{"a", 0, 1, 0, 11}, {"b", 4, 1, 11, 34}}},
        // LOCUS only at a line's start opens a record; the indented one is sequence (C, U).
        TListCase{
            "GenBankIndentedLocus", "LOCUS a\nORIGIN\n LOCUS x\nac\n//\n", {{"a", 4, 1, 0, 30}}}),
    [](const auto& Info) { return Info.param.Name; });

TEST(IntakeRecordText, CutsOffsetsBackToTheText) {
  EXPECT_EQ(RecordText("abcdef", TSourceRecord{"", 0, 1, 2, 4, 0, {}}), "cd");
  EXPECT_EQ(RecordText("abcdef", TSourceRecord{"", 0, 1, 4, 99, 0, {}}), "ef");
  EXPECT_EQ(RecordText("abcdef", TSourceRecord{"", 0, 1, 9, 99, 0, {}}), "");
  EXPECT_EQ(RecordText("abcdef", TSourceRecord{"", 0, 1, 4, 2, 0, {}}), "");
}

struct TFileCase {
  std::string File;
  std::size_t Count;
  std::string FirstName;
  std::string LastName;

  friend void PrintTo(const TFileCase& ACase, std::ostream* AOut) { *AOut << ACase.File; }
};

class IntakeRecordsOfRealFiles : public testing::TestWithParam<TFileCase> {};

// The records cover the text without gaps; each one's text alone gives its letters; a FASTA
// file's records joined give what the whole file gives, and a GenBank file's first record is the
// one read by default.
TEST_P(IntakeRecordsOfRealFiles, RecordsReadAloneGiveTheirLetters) {
  const TFileCase& C = GetParam();
  const std::string Path = std::string(RALVANE_REAL_DATA_DIR "/") + C.File;
  const std::string Text = ReadSourceFile(Path);
  const std::vector<TSourceRecord> Records = ListRecords(Text);
  ASSERT_EQ(Records.size(), C.Count);
  EXPECT_EQ(Records.front().Name, C.FirstName);
  EXPECT_EQ(Records.back().Name, C.LastName);
  std::size_t End = 0;
  std::uint64_t Start = 1;
  std::string Joined;
  for (const TSourceRecord& Record : Records) {
    EXPECT_EQ(Record.Begin, End);
    End = Record.End;
    EXPECT_EQ(Record.Start, Start);
    Start += Record.Positions;
    const std::string Letters = SourceToWholeSequence(RecordText(Text, Record));
    EXPECT_EQ(Letters.size(), Record.Letters) << Record.Name;
    Joined += Letters;
  }
  EXPECT_EQ(End, Text.size());
  const std::string Whole = SourceToWholeSequence(Text);
  if (Text.starts_with(">")) {
    EXPECT_EQ(Joined, Whole);
  } else {
    EXPECT_EQ(SourceToWholeSequence(RecordText(Text, Records.front())), Whole);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, IntakeRecordsOfRealFiles,
    testing::Values(TFileCase{"ls_orchid.fasta", 94, "gi|2765658|emb|Z78533.1|CIZ78533",
                              "gi|2765564|emb|Z78439.1|PBZ78439"},
                    TFileCase{"cor6_6.gb", 6, "ATCOR66M", "AF297471"},
                    TFileCase{"NC_005816.cr.gb", 1, "NC_005816", "NC_005816"},
                    TFileCase{"pBAD30.gb", 1, "pBAD30", "pBAD30"},
                    TFileCase{"lupine.nu", 1, "gi|5049839|gb|AI730987.1|AI730987",
                              "gi|5049839|gb|AI730987.1|AI730987"},
                    TFileCase{"rna1.seq", 1, "rna1", "rna1"}),
    [](const auto& Info) {
      std::string Name = Info.param.File;
      for (char& C : Name) {
        C = std::isalnum(static_cast<unsigned char>(C)) ? C : '_';
      }
      return Name;
    });

} // namespace

// Each record says what it holds: the FASTA header after the name, GenBank's DEFINITION with
// its lines joined, cut short when long.
TEST(IntakeListRecords, DescribesEachRecord) {
  const std::string Fasta =
      ">a  Escherichia coli  plasmid \nAC\n>b\nGT\n>c " + std::string(300, 'x') + "\nA\n";
  const std::vector<TSourceRecord> FastaRecords = ListRecords(Fasta);
  ASSERT_EQ(FastaRecords.size(), 3u);
  EXPECT_EQ(FastaRecords[0].Description, "Escherichia coli  plasmid");
  EXPECT_EQ(FastaRecords[1].Description, "");
  EXPECT_EQ(FastaRecords[2].Description, std::string(TSourceRecord::MaxDescription, 'x'));
  const std::string GenBank = "LOCUS       ONE 4 bp\nDEFINITION  First record,\n"
                              "            on two lines.\nACCESSION   X\nORIGIN\n        1 acgt\n"
                              "//\nLOCUS       TWO 2 bp\nFEATURES    x\nDEFINITION  late\nORIGIN\n"
                              "        1 ac\n//\n";
  const std::vector<TSourceRecord> GenBankRecords = ListRecords(GenBank);
  ASSERT_EQ(GenBankRecords.size(), 2u);
  EXPECT_EQ(GenBankRecords[0].Description, "First record, on two lines.");
  EXPECT_EQ(GenBankRecords[1].Description, "") << "DEFINITION comes before the features";
}
