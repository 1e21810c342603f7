#include "intake/LetterPositions.h"
#include "intake/Extraction.h"
#include "intake/SourceRecord.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

bool IsWalked(char AByte) {
  return std::string_view("ACGTUacgtu").find(AByte) != std::string_view::npos;
}

// The positions of the walked letters of ALines, counted one byte at a time.
std::vector<std::uint64_t> CountedPositions(const std::vector<std::string>& ALines) {
  std::vector<std::uint64_t> Positions;
  std::uint64_t Position = 0;
  for (const std::string& Line : ALines) {
    for (const char Byte : Line) {
      Position += std::isalpha(static_cast<unsigned char>(Byte)) != 0;
      if (IsWalked(Byte)) {
        Positions.push_back(Position);
      }
    }
  }
  return Positions;
}

TLetterPositions MapOf(const std::vector<std::string>& ALines) {
  TLetterPositions Map;
  for (const std::string& Line : ALines) {
    Map.AddLine(Line);
  }
  return Map;
}

// Every walked letter's position and, for every position, the walked letter there or next.
void ExpectMapMatches(const std::vector<std::string>& ALines) {
  const std::vector<std::uint64_t> Expected = CountedPositions(ALines);
  const TLetterPositions Map = MapOf(ALines);
  ASSERT_EQ(Map.Letters(), Expected.size());
  EXPECT_EQ(Map.PositionOf(0), 0u);
  EXPECT_EQ(Map.LetterAt(0), 0u);
  for (std::size_t I = 0; I < Expected.size(); ++I) {
    ASSERT_EQ(Map.PositionOf(I + 1), Expected[I]) << "letter " << I + 1;
  }
  std::size_t Next = 0; // index of the first walked letter at or after the position
  for (std::uint64_t Position = 1; Position <= Map.Positions() + 2; ++Position) {
    while (Next < Expected.size() && Expected[Next] < Position) {
      ++Next;
    }
    ASSERT_EQ(Map.LetterAt(Position), Next + 1) << "position " << Position;
  }
  EXPECT_EQ(Map.Identity(), Expected.empty() || Expected.back() == Expected.size());
}

struct TMapCase {
  const char* Name;
  std::vector<std::string> Lines;
};

class LetterPositions : public testing::TestWithParam<TMapCase> {};

TEST_P(LetterPositions, AgreeWithACountOfEveryLetter) {
  ExpectMapMatches(GetParam().Lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LetterPositions,
    testing::Values(TMapCase{"Empty", {}}, TMapCase{"OnlyWalked", {"ACGT", "acgu"}},
                    TMapCase{"NRunInsideALine", {"ACNNNGT"}},
                    TMapCase{"LeadingAndTrailingN", {"NNNAC", "GTNN"}},
                    // A line of N alone shifts the whole next line, which has no other letter.
                    TMapCase{"LineOfN", {"ACGT", "NNNNNNNN", "ACGT", "NN", "", "TTTT"}},
                    TMapCase{"IupacCodes", {"ARYSWKMBDHVNacgt", "rysw"}},
                    TMapCase{"DigitsAndBlanksDoNotCount", {"  1 acg tn", "61 nnc"}},
                    TMapCase{"NothingWalked", {"NNNN", "RYK"}}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST(LetterPositionsRandom, AgreeWithACountOfEveryLetter) {
  std::mt19937 Random(20261216);
  const std::string Alphabet = "ACGTNNNNacgtnRYu0 \t-*";
  for (int Round = 0; Round < 200; ++Round) {
    std::vector<std::string> Lines(Random() % 6);
    for (std::string& Line : Lines) {
      Line.resize(Random() % 40);
      const std::size_t Kinds = Random() % 2 == 0 ? 4 : Alphabet.size();
      for (char& Byte : Line) {
        Byte = Alphabet[Random() % Kinds];
      }
    }
    ExpectMapMatches(Lines);
  }
}

// Counting by kind agrees with a count of each byte, past the 65,535 bytes one sum holds.
TEST(LetterPositionsCounts, CountEachKindOverLongLines) {
  std::mt19937 Random(3);
  const std::string Alphabet = "ACGTUacgtuNnRy0 -\xff";
  std::string Line(200000, ' ');
  for (char& Byte : Line) {
    Byte = Alphabet[Random() % Alphabet.size()];
  }
  TLetterCounts Expected;
  for (const char Byte : Line) {
    Expected.Walked += IsWalked(Byte);
    Expected.Other += std::isalpha(static_cast<unsigned char>(Byte)) != 0 && !IsWalked(Byte);
  }
  EXPECT_EQ(CountLetterKinds(Line), Expected);
  EXPECT_EQ(CountSequenceLetters(">x\n" + Line), Expected);
  ExpectMapMatches({Line.substr(0, 70000), Line.substr(70000)});
}

// Through the intake: a FASTA file whose sequence holds N runs and ambiguity codes, and records
// whose starts count every letter of the ones before.
TEST(LetterPositionsIntake, TheExtractionAndTheRecordsCountEveryLetter) {
  const std::string Text = ">a\nNNAC\nGRT\n>b\nnnnn\nTTA\n";
  TLetterPositions Positions;
  EXPECT_EQ(SourceToWholeSequence(Text, &Positions), "ACGTTTA");
  EXPECT_EQ(Positions.Positions(), 14u);
  EXPECT_EQ(Positions.PositionOf(1), 3u);
  EXPECT_EQ(Positions.PositionOf(4), 7u);
  EXPECT_EQ(Positions.PositionOf(5), 12u);
  EXPECT_EQ(ExtractSequence(Text).Positions, Positions);

  std::string Packed = Text;
  TLetterPositions InPlace;
  const char* End = PackWholeSequence(Packed, Packed.data(), &InPlace);
  EXPECT_EQ(std::string_view(Packed.data(), static_cast<std::size_t>(End - Packed.data())),
            "ACGTTTA");
  EXPECT_EQ(InPlace, Positions);

  const std::vector<TSourceRecord> Records = ListRecords(Text);
  ASSERT_EQ(Records.size(), 2u);
  EXPECT_EQ(Records[0].Positions, 7u);
  EXPECT_EQ(Records[1].Start, 8u);
  EXPECT_EQ(Records[1].Letters, 3u);
  EXPECT_EQ(Records[1].Positions, 7u);
}

} // namespace
