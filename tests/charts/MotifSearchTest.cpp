#include "charts/MotifSearch.h"

#include "intake/Extraction.h"
#include "tests/support/MotifReference.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <sstream>
#include <string>
#include <vector>

void PrintTo(const TReferenceHit& AHit, std::ostream* AOut) {
  *AOut << AHit.Hit.Start << ".." << AHit.Hit.End << StrandSign(AHit.Hit.Strand) << AHit.Match;
}

void PrintTo(const TMotifHit& AHit, std::ostream* AOut) {
  *AOut << AHit.Start << ".." << AHit.End << StrandSign(AHit.Strand);
}

void PrintTo(const TWalkedLetters& ALetters, std::ostream* AOut) {
  *AOut << "letters " << ALetters.First << ".." << ALetters.Last;
}

namespace {

// A FASTA text holding ALetters: two records (joined, as the window shows them; the second
// begins at letter SecondRecord), lines of random lengths, with blanks and digits among the
// letters, which are no positions.
std::size_t SecondRecord(const std::string& ALetters) {
  return ALetters.size() / 2;
}

std::string FastaText(const std::string& ALetters, std::mt19937& ARandom) {
  std::string Text = ">first record\n";
  const std::size_t Second = SecondRecord(ALetters);
  std::size_t Column = 0;
  for (std::size_t I = 0; I < ALetters.size(); ++I) {
    if (I == Second) {
      Text += "\r\n>second\r\n";
      Column = 0;
    }
    if (ARandom() % 17 == 0) {
      Text += ARandom() % 2 == 0 ? " " : "7";
    }
    Text += ALetters[I];
    if (++Column >= 1 + ARandom() % 90) {
      Text += '\n';
      Column = 0;
    }
  }
  return Text;
}

// Letters mostly A, C, G, T in either case, with U, N and other codes, and copies of AMotif (its
// codes resolved to a nucleotide, or left as they are) on either strand, some with a letter
// changed, so that hits with 0 to 2 mismatches are frequent.
std::string RandomLetters(std::size_t ALength, const std::string& AMotif, std::mt19937& ARandom) {
  static const std::string Alphabet = "ACGTACGTACGTacgtacgtUuNnRyXk";
  std::string Letters;
  while (Letters.size() < ALength) {
    if (ARandom() % 8 == 0) {
      std::string Copy = ARandom() % 2 == 0 ? AMotif : ReverseComplementMotif(AMotif);
      for (char& Code : Copy) {
        const std::string& Choices = IupacCodes().at(UpperLetter(Code));
        if (ARandom() % 4 != 0) {
          Code = Choices[ARandom() % Choices.size()];
        }
        if (ARandom() % 2 == 0) {
          Code = static_cast<char>(std::tolower(static_cast<unsigned char>(Code)));
        }
      }
      for (std::uint32_t Changes = ARandom() % 3; Changes > 0; --Changes) {
        Copy[ARandom() % Copy.size()] = Alphabet[ARandom() % Alphabet.size()];
      }
      Letters += Copy;
    } else {
      Letters += Alphabet[ARandom() % Alphabet.size()];
    }
  }
  Letters.resize(ALength);
  return Letters;
}

// Motifs of every kind: plain, palindromic, every code, U, lower case, one letter, N alone, and
// lengths on both sides of what the bit-parallel search takes (32 letters with one mismatch, 21
// with two).
const std::vector<std::string> Motifs{"TTATCCACA",
                                      "GAATTC",
                                      "acgu",
                                      "RYSWKMBDHV",
                                      "N",
                                      "NNAN",
                                      "G",
                                      "TGTGGATAA",
                                      "ACGTACGTACGTACGTACGTAC",
                                      "TTATCCACATTATCCACATTATCCACATTATC",
                                      "TTATCCACATTATCCACATTATCCACATTATCC",
                                      "CCCGGGNNNNNNNNNNNNCCCGGGAAA"};

class MotifSearchTest : public testing::TestWithParam<std::string> {};

// Every motif with 0 to 2 mismatches against the letter-by-letter search, on random sequences of
// 0 to 3,000 letters and on one of 100,000 (which spans several chunks of the search).
TEST_P(MotifSearchTest, FindsWhatALetterByLetterSearchFinds) {
  const std::string& Motif = GetParam();
  std::mt19937 Random(static_cast<std::uint32_t>(std::hash<std::string>{}(Motif)));
  for (int Round = 0; Round < 12; ++Round) {
    const std::size_t Length = Round == 0 ? 100000 : Random() % 3000;
    const std::string Letters = RandomLetters(Length, Motif, Random);
    const std::string Text = FastaText(Letters, Random);
    for (std::size_t Mismatches = 0; Mismatches <= std::min<std::size_t>(2, Motif.size());
         ++Mismatches) {
      const std::vector<TReferenceHit> Expected =
          ReferenceHits(Letters, Motif, Mismatches, {SecondRecord(Letters)});
      ASSERT_EQ(SearchedHits(ParseMotif(Motif, static_cast<std::int64_t>(Mismatches)), Text),
                Expected)
          << "length " << Length << ", " << Mismatches << " mismatches";
      if (Round == 0) {
        EXPECT_GT(Expected.size(), 100u) << "too few hits to tell anything";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Motifs, MotifSearchTest, testing::ValuesIn(Motifs));

// As many mismatches as letters: every window is a hit on both strands, across the chunks of the
// search, whether the motif is sought whole bit-parallel or its windows compared place by place.
TEST(MotifSearchEdgeTest, AsManyMismatchesAsLettersTakeEveryWindow) {
  for (const std::string& Motif : {std::string("ACG"), std::string(40, 'T')}) {
    const std::string Letters(100000, 'x');
    const std::vector<TMotifHit> Hits =
        FindMotif(ParseMotif(Motif, static_cast<std::int64_t>(Motif.size())), "\n" + Letters);
    ASSERT_EQ(Hits.size(), 2 * (Letters.size() - Motif.size() + 1));
    for (std::size_t I = 0; I < Hits.size(); ++I) {
      ASSERT_EQ(Hits[I],
                (TMotifHit{I / 2 + 1, I / 2 + Motif.size(), I % 2 == 0 ? msPlus : msMinus}));
    }
  }
}

// The sequence lines are those the walks take their letters from: a GenBank record's after
// ORIGIN, with the numbers and blanks there no positions, and nothing after "//".
TEST(MotifSearchEdgeTest, ReadsTheSequenceLinesAlone) {
  const std::string GenBank = "LOCUS       X\nFEATURES  GAATTC\nORIGIN\n        1 ttgaat\n"
                              "        7 tcaa\n//\nGAATTC\n";
  EXPECT_EQ(FindMotif(ParseMotif("GAATTC"), GenBank),
            (std::vector<TMotifHit>{{3, 8, msPlus}, {3, 8, msMinus}}));
  EXPECT_EQ(FindMotif(ParseMotif("GAATTC"), ""), std::vector<TMotifHit>{});
  EXPECT_EQ(FindMotif(ParseMotif("GAATTC"), "GAATTC"), std::vector<TMotifHit>{})
      << "a plain text's first line is its title";
}

// Joined records are one walk but never one molecule: a hit lies within one record, numbered
// in the records joined. Short motifs (sought whole), long ones (compared place by place) and a
// join after the first chunk of letters alike.
TEST(MotifSearchEdgeTest, NoHitSpansAJoinOfRecords) {
  const std::string Long = std::string(35, 'A') + std::string(35, 'C');
  const std::string Far = std::string(100000, 't');
  struct TCase {
    std::string Motif;
    std::string Text;
    std::vector<TMotifHit> Hits;
  };
  const std::vector<TCase> Cases{
      {"GAATTC", ">a\nCCCCCGAA\n>b\nTTCGGGGG\n", {}},
      {"GAATTC", ">a\nCCCCCGAA\n>b\nGAATTCGG\n", {{9, 14, msPlus}, {9, 14, msMinus}}},
      {"GAATTC", ">a\nGAA\n>empty\n>b\nTTC\n>c\ngaattc", {{7, 12, msPlus}, {7, 12, msMinus}}},
      {Long, ">a\n" + std::string(40, 'A') + "\n>b\n" + std::string(40, 'C') + "\n", {}},
      {Long, ">a\n" + Long + "\n>b\n" + Long + "\n", {{1, 70, msPlus}, {71, 140, msPlus}}},
      {"GAATTC",
       ">a\n" + Far + "GAA\n>b\nTTCGAATTC\n",
       {{100007, 100012, msPlus}, {100007, 100012, msMinus}}},
  };
  for (const TCase& Case : Cases) {
    EXPECT_EQ(FindMotif(ParseMotif(Case.Motif), Case.Text), Case.Hits)
        << Case.Motif << " in " << Case.Text.substr(0, 60);
  }
  // With a mismatch, a window across the join is no hit either.
  EXPECT_EQ(FindMotif(ParseMotif("GAATTC", 1), ">a\nCCCCCGAA\n>b\nTTCCCCCC\n"),
            std::vector<TMotifHit>{});
}

TEST(MotifSearchEdgeTest, TheVisitorStopsTheSearch) {
  const std::string Text = "\n" + std::string(1000, 'A');
  int Visits = 0;
  ForEachMotifHit(ParseMotif("AA"), Text, [&Visits](const TMotifHit& AHit, std::string_view) {
    EXPECT_EQ(AHit.Start, 1u + static_cast<std::uint64_t>(Visits));
    return ++Visits < 3;
  });
  EXPECT_EQ(Visits, 3);
}

// The progress hears how far the search has got, in the text's bytes, as it goes on, and stops
// it as the visitor does: no hit is given after that.
TEST(MotifSearchEdgeTest, TheProgressFollowsAndStopsTheSearch) {
  std::string Text = ">long\n";
  for (int Line = 0; Line < 20000; ++Line) {
    Text += "ACGTACGTAATTCCGGACGTACGTAATTCCGGACGTACGTAATTCCGGACGTACGTAATT\n";
  }
  std::vector<std::uint64_t> Done;
  std::uint64_t Hits = 0;
  std::uint64_t LastHit = 0;
  const auto Visit = [&](const TMotifHit& AHit, std::string_view) {
    ++Hits;
    LastHit = AHit.End;
    return true;
  };
  ForEachMotifHit(ParseMotif("AATTCC"), Text, Visit,
                  [&](std::uint64_t ADone, std::uint64_t ATotal) {
                    EXPECT_EQ(ATotal, Text.size());
                    EXPECT_TRUE(Done.empty() || ADone > Done.back());
                    Done.push_back(ADone);
                    return true;
                  });
  EXPECT_GT(Done.size(), 10u);
  EXPECT_LE(Done.back(), Text.size());
  EXPECT_EQ(Hits, FindMotif(ParseMotif("AATTCC"), Text).size());

  Hits = 0;
  int Calls = 0;
  ForEachMotifHit(ParseMotif("AATTCC"), Text, Visit,
                  [&](std::uint64_t, std::uint64_t) { return ++Calls < 2; });
  EXPECT_EQ(Calls, 2);
  EXPECT_GT(Hits, 0u);
  // Stopped at the second call: the hits end well before the text does.
  EXPECT_LT(LastHit, Done.back() / 2);
}

// The walked letters inside each stretch, counted by hand, over N and over the join of two
// records; and of hits over N and a line break (no hit spans the join).
TEST(MotifSearchEdgeTest, HitsMapToTheWalkedLettersTheyHold) {
  // Positions 1 to 12: N N A C R R C C | n n G G (walked letters 1 2 at 3 4, 3 4 at 7 8, 5 6 at 11
  // 12).
  const std::string Text = ">a\nNNAC\nRRCC\n>b\nnnGG\n";
  TLetterPositions Positions;
  (void)SourceToWholeSequence(Text, &Positions);
  const auto Walked = [&](std::uint64_t AStart, std::uint64_t AEnd) {
    return WalkedLettersOf(TMotifHit{AStart, AEnd, msPlus}, Positions);
  };
  EXPECT_EQ(Walked(1, 3), (TWalkedLetters{1, 1}));
  EXPECT_EQ(Walked(4, 7), (TWalkedLetters{2, 3}));
  EXPECT_EQ(Walked(5, 6), (TWalkedLetters{3, 2}));
  EXPECT_TRUE(Walked(9, 10).Empty());
  EXPECT_EQ(Walked(8, 12), (TWalkedLetters{4, 6}));
  EXPECT_EQ(Walked(1, 12), (TWalkedLetters{1, 6}));
  // Hits found by the search map the same way: C C n n G, and C n n G G for CNNGG, in one record
  // of the same positions.
  EXPECT_EQ(FindMotif(ParseMotif("CCNNG"), Text), std::vector<TMotifHit>{});
  const std::vector<TMotifHit> Hits = FindMotif(ParseMotif("CCNNG"), ">a\nNNAC\nRRCC\nnnGG\n");
  ASSERT_EQ(Hits, (std::vector<TMotifHit>{{7, 11, msPlus}, {8, 12, msMinus}}));
  EXPECT_EQ(WalkedLettersOf(Hits[0], Positions), (TWalkedLetters{3, 5}));
  EXPECT_EQ(WalkedLettersOf(Hits[1], Positions), (TWalkedLetters{4, 6}));
}

// Random hits map to the walked letters they hold, counted from the letters themselves.
TEST(MotifSearchEdgeTest, WalkedLettersAgreeWithACount) {
  std::mt19937 Random(7);
  const std::string Letters = RandomLetters(5000, "NNRN", Random);
  const std::string Text = FastaText(Letters, Random);
  TLetterPositions Positions;
  (void)SourceToWholeSequence(Text, &Positions);
  // Walked letters before each position.
  std::vector<std::uint64_t> Before{0};
  for (const char Letter : Letters) {
    Before.push_back(Before.back() + (std::string("ACGTUacgtu").find(Letter) != std::string::npos));
  }
  const std::vector<TMotifHit> Hits = FindMotif(ParseMotif("NNRN", 1), Text);
  ASSERT_GT(Hits.size(), 1000u);
  for (const TMotifHit& Hit : Hits) {
    const TWalkedLetters Walked = WalkedLettersOf(Hit, Positions);
    EXPECT_EQ(Walked.First, Before[Hit.Start - 1] + 1);
    EXPECT_EQ(Walked.Last, Before[Hit.End]);
  }
}

TEST(MotifSearchEdgeTest, WritesTheTable) {
  std::ostringstream Out;
  // Positions 1 to 15: g g A A T T c c | u N A A U U C; the motif is its own reverse complement.
  const std::string Text = ">x\nggAATTcc\nuNAAUUC\n";
  EXPECT_EQ(WriteMotifTable(Out, ParseMotif("GAATTC", 1), Text), 4u);
  EXPECT_EQ(Out.str(), "start\tend\tstrand\tmatch\n"
                       "2\t7\t+\tGAATTC\n"
                       "2\t7\t-\tGAATTC\n"
                       "10\t15\t+\tNAAUUC\n"
                       "10\t15\t-\tNAAUUC\n");
  std::ostringstream Empty;
  EXPECT_EQ(WriteMotifTable(Empty, ParseMotif("GAATTC"), ">x\n"), 0u);
  EXPECT_EQ(Empty.str(), "start\tend\tstrand\tmatch\n");
}

} // namespace
