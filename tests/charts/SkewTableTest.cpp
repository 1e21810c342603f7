#include "charts/SkewTable.h"

#include "intake/Extraction.h"
#include "intake/Nucleotides.h"
#include "tests/support/EColiGenome.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A sequence as its lines hold it: the walked letters with their positions, and every letter
// of the lines (the positions) for counting by hand.
struct TLines {
  std::string Walked;
  TLetterPositions Positions;
  std::string Letters;

  void Add(const std::string& ALine) {
    Positions.AddLine(ALine);
    for (const char Byte : ALine) {
      if (NUC.Contains(Byte)) {
        Walked += Byte;
      }
      if ((Byte >= 'A' && Byte <= 'Z') || (Byte >= 'a' && Byte <= 'z')) {
        Letters += Byte;
      }
    }
  }
};

// Random lines of about ALetters letters of every case, U, N and other codes, digits and blanks
// between them, and now and then a long run of N, which the position map keeps as a shift.
TLines RandomLines(std::size_t ALetters, std::uint32_t ASeed) {
  std::mt19937 Random(ASeed);
  static constexpr std::string_view Alphabet = "ACGTUacgtuACGTacgtGGCCNnRY 1";
  TLines Lines;
  while (Lines.Letters.size() < ALetters) {
    std::string Line;
    if (Random() % 16 == 0) {
      Line.assign(Random() % 300, 'N');
    }
    for (std::size_t I = Random() % 120; I > 0; --I) {
      Line += Alphabet[Random() % Alphabet.size()];
    }
    Lines.Add(Line);
  }
  return Lines;
}

// The letters of AText counted one by one.
TNucleotideCounts CountedByHand(std::string_view AText) {
  TNucleotideCounts Counts;
  for (const char Letter : AText) {
    switch (Letter & ~0x20) {
    case 'G':
      ++Counts.G;
      break;
    case 'C':
      ++Counts.C;
      break;
    case 'A':
      ++Counts.A;
      break;
    case 'T':
    case 'U':
      ++Counts.T;
      break;
    default:
      break;
    }
  }
  return Counts;
}

// The table counted letter by letter over the positions. On a linear sequence a window starts
// only where half a window is left (the first always) and the last runs on to the end; round a
// circle (AWrap) a window starts at every step and runs on across the end.
std::vector<TSkewRow> CountedTable(const std::string& ALetters, std::uint64_t AWindow,
                                   std::uint64_t AStep, bool AWrap = false) {
  const std::uint64_t Size = ALetters.size();
  const std::uint64_t Window = AWrap ? std::min(AWindow, Size) : AWindow;
  std::vector<std::uint64_t> Starts;
  for (std::uint64_t Start = 1; Start <= Size; Start += AStep) {
    if (!AWrap && Start > 1 && 2 * (Size - Start + 1) < Window) {
      break;
    }
    Starts.push_back(Start);
  }
  const std::string Twice = ALetters + ALetters;
  std::vector<TSkewRow> Table;
  double CumulativeGc = 0;
  double CumulativeAt = 0;
  for (const std::uint64_t Start : Starts) {
    TSkewRow Row;
    Row.Start = Start;
    Row.End = AWrap ? Start + Window - 1 : std::min<std::uint64_t>(Start + Window - 1, Size);
    if (!AWrap && Start == Starts.back() && 2 * (Size - Row.End) < Window) {
      Row.End = Size;
    }
    Row.Counts = CountedByHand(std::string_view(Twice).substr(Start - 1, Row.End - Start + 1));
    const TNucleotideCounts& N = Row.Counts;
    Row.GcSkew = N.G + N.C == 0 ? 0 : (double(N.G) - double(N.C)) / double(N.G + N.C);
    Row.AtSkew = N.A + N.T == 0 ? 0 : (double(N.A) - double(N.T)) / double(N.A + N.T);
    Row.CumulativeGcSkew = CumulativeGc += Row.GcSkew;
    Row.CumulativeAtSkew = CumulativeAt += Row.AtSkew;
    Table.push_back(Row);
  }
  return Table;
}

void ExpectSameTable(const std::vector<TSkewRow>& AGot, const std::vector<TSkewRow>& AWanted,
                     const std::string& AWhat) {
  ASSERT_EQ(AGot.size(), AWanted.size()) << AWhat;
  for (std::size_t I = 0; I < AGot.size(); ++I) {
    const TSkewRow& Got = AGot[I];
    const TSkewRow& Wanted = AWanted[I];
    ASSERT_TRUE(Got.Start == Wanted.Start && Got.End == Wanted.End && Got.Counts == Wanted.Counts &&
                Got.GcSkew == Wanted.GcSkew && Got.AtSkew == Wanted.AtSkew &&
                Got.CumulativeGcSkew == Wanted.CumulativeGcSkew &&
                Got.CumulativeAtSkew == Wanted.CumulativeAtSkew)
        << AWhat << ", window " << I << ": start " << Got.Start << " end " << Got.End << " G "
        << Got.Counts.G << " C " << Got.Counts.C << " A " << Got.Counts.A << " T " << Got.Counts.T
        << ", wanted start " << Wanted.Start << " end " << Wanted.End << " G " << Wanted.Counts.G
        << " C " << Wanted.Counts.C << " A " << Wanted.Counts.A << " T " << Wanted.Counts.T;
  }
}

// Every window and step against a count letter by letter, on sequences short and long (past a
// run of 65,536 letters), with their N runs, other codes, U and both cases.
TSkewCounts::TGcTurns GcTurnsByHand(const std::string& ALetters) {
  std::int64_t Value = 0;
  std::int64_t Lowest = 0;
  std::int64_t Highest = 0;
  TSkewCounts::TGcTurns Turns;
  for (std::size_t Index = 0; Index < ALetters.size(); ++Index) {
    const char Letter =
        static_cast<char>(std::toupper(static_cast<unsigned char>(ALetters[Index])));
    if (std::string_view("ACGTU").find(Letter) == std::string_view::npos) {
      continue;
    }
    Value += (Letter == 'G') - (Letter == 'C');
    if (Value < Lowest) {
      Lowest = Value;
      Turns.Lowest = Index + 1;
    }
    if (Value > Highest) {
      Highest = Value;
      Turns.Highest = Index + 1;
    }
  }
  return Turns;
}

TEST(SkewTableTest, WindowsAgreeWithACountByHand) {
  struct TCase {
    std::size_t Letters;
    std::uint64_t Window;
    std::uint64_t Step;
    bool Wrap = false;
  };
  const TCase Cases[] = {
      {1, 1, 1},
      {1, 5, 3},
      {63, 64, 64},
      {64, 64, 1},
      {65, 1, 1},
      {200, 7, 7},
      {200, 7, 3},
      {200, 7, 11},
      {200, 500, 1},
      {200, 500, 1000},
      {1000, 0, 0},
      {1001, 0, 0},
      {1001, 0, 1},
      {3000, 33, 0},
      {3000, 1, 1},
      {150000, 0, 0},
      {150000, 4097, 0},
      {150000, 70000, 65536},
      {150000, 1, 977},
      {150000, 150000, 1000},
      // Tables long enough to be filled by two threads.
      {300000, 150, 1},
      {600001, 5, 2},
      // Round a circle.
      {1, 5, 3, true},
      {200, 7, 3, true},
      {200, 500, 1, true},
      {1001, 0, 0, true},
      {150000, 4097, 0, true},
      {150000, 70000, 65536, true},
      {600001, 5, 2, true},
  };
  std::uint32_t Seed = 1;
  std::vector<TSkewRow> Refilled;
  for (const TCase& C : Cases) {
    const TLines Lines = RandomLines(C.Letters, Seed++);
    const TSkewCounts Counts(Lines.Walked, Lines.Positions);
    ASSERT_EQ(Counts.Positions(), Lines.Letters.size());
    const TSkewWindows Windows{C.Window, C.Step, C.Wrap};
    const TSkewWindows Resolved = ResolvedSkewWindows(Counts.Positions(), Windows);
    const std::string What = std::to_string(Lines.Letters.size()) + " positions, window " +
                             std::to_string(Resolved.Window) + ", step " +
                             std::to_string(Resolved.Step) + (C.Wrap ? ", circular" : "");
    const std::vector<TSkewRow> Wanted =
        CountedTable(Lines.Letters, Resolved.Window, Resolved.Step, C.Wrap);
    ExpectSameTable(SkewTable(Counts, Windows), Wanted, What);
    // Refilled over the table of the case before.
    const TSkewSummary Summary = FillSkewTable(Counts, Windows, Refilled);
    ExpectSameTable(Refilled, Wanted, What + ", refilled");
    const TSkewSummary WantedSummary = SkewSummaryOf(Wanted, Counts);
    EXPECT_TRUE(Summary.SkewLow == WantedSummary.SkewLow &&
                Summary.SkewHigh == WantedSummary.SkewHigh &&
                Summary.CumulativeLow == WantedSummary.CumulativeLow &&
                Summary.CumulativeHigh == WantedSummary.CumulativeHigh &&
                Summary.Turns->Origin.Window == WantedSummary.Turns->Origin.Window &&
                Summary.Turns->Terminus.Window == WantedSummary.Turns->Terminus.Window)
        << What;
    EXPECT_EQ(SkewWindowCount(Counts.Positions(), Windows), Wanted.size()) << What;
    // The turns are the letters where the count of G less C turns, whatever the windows.
    EXPECT_EQ(Counts.GcTurns(), GcTurnsByHand(Lines.Letters)) << What;
    EXPECT_EQ(Summary.Turns->Origin.Position, Counts.GcTurns().Lowest) << What;
    EXPECT_EQ(Summary.Turns->Terminus.Position, Counts.GcTurns().Highest) << What;
  }
}

// Any stretch of positions, with the letters taken as their own positions too.
TEST(SkewTableTest, CountsBetweenAnyTwoPositions) {
  const TLines Lines = RandomLines(140000, 99);
  const TSkewCounts Counts(Lines.Walked, Lines.Positions);
  const TSkewCounts Plain(Lines.Walked);
  ASSERT_EQ(Plain.Positions(), Lines.Walked.size());
  std::mt19937 Random(7);
  const std::uint64_t Size = Lines.Letters.size();
  for (int Trial = 0; Trial < 300; ++Trial) {
    const std::uint64_t First = 1 + Random() % Size;
    const std::uint64_t Last = First + Random() % (Trial % 2 == 0 ? 200 : 100000);
    EXPECT_EQ(Counts.Between(First, Last),
              CountedByHand(std::string_view(Lines.Letters).substr(First - 1, Last - First + 1)))
        << First << " to " << Last;
  }
  EXPECT_EQ(Plain.Between(0, Plain.Positions()), CountedByHand(Lines.Walked));
  EXPECT_EQ(Counts.Between(5, 4), TNucleotideCounts{});
  EXPECT_EQ(Counts.Between(Counts.Positions() + 1, ~std::uint64_t{0}), TNucleotideCounts{});
}

TEST(SkewTableTest, EmptyAndOneLetterSequences) {
  EXPECT_TRUE(SkewTable(TSkewCounts()).empty());
  EXPECT_TRUE(SkewTable(TSkewCounts(""), {5, 1}).empty());
  EXPECT_EQ(SkewWindowCount(0, {}), 0u);
  EXPECT_FALSE(SkewOriginTerminus({}));

  const std::vector<TSkewRow> OneU = SkewTable(TSkewCounts("u"));
  ASSERT_EQ(OneU.size(), 1u);
  EXPECT_EQ(OneU[0].Start, 1u);
  EXPECT_EQ(OneU[0].End, 1u);
  EXPECT_EQ(OneU[0].Counts, (TNucleotideCounts{0, 0, 0, 1}));
  EXPECT_EQ(OneU[0].AtSkew, -1.0);
  EXPECT_EQ(OneU[0].GcSkew, 0.0);

  // One N: a position that counts in no column.
  TLetterPositions OneN;
  OneN.AddLine("N");
  const std::vector<TSkewRow> NoLetter = SkewTable(TSkewCounts("", OneN), {3, 0});
  ASSERT_EQ(NoLetter.size(), 1u);
  EXPECT_EQ(NoLetter[0].End, 1u);
  EXPECT_EQ(NoLetter[0].Counts, TNucleotideCounts{});
  EXPECT_EQ(NoLetter[0].CumulativeGcSkew, 0.0);
}

// A thousandth of a long sequence, 1,000 on a middling one, 20 windows on a short one.
TEST(SkewTableTest, DefaultWindowSuitsTheSequence) {
  const std::pair<std::uint64_t, std::uint64_t> Cases[] = {
      {0, 1},          {1, 1},          {19, 1},         {21, 2},
      {999, 50},       {9612, 481},     {20000, 1000},   {20001, 1000},
      {1000000, 1000}, {1000001, 1001}, {4639675, 4640}, {64444167, 64445}};
  for (const auto& [positions, window] : Cases) {
    EXPECT_EQ(ResolvedSkewWindows(positions, {}), (TSkewWindows{window, window})) << positions;
    EXPECT_EQ(ResolvedSkewWindows(positions, {0, 3}), (TSkewWindows{window, 3})) << positions;
  }
  EXPECT_EQ(ResolvedSkewWindows(10, {4, 0}), (TSkewWindows{4, 4}));
  // A window or step beyond any sequence.
  const TSkewCounts Counts("ACGT");
  const std::vector<TSkewRow> Huge = SkewTable(Counts, {~std::uint64_t{0}, ~std::uint64_t{0}});
  ASSERT_EQ(Huge.size(), 1u);
  EXPECT_EQ(Huge[0].End, 4u);
}

// The letters of a linear sequence past the last full window join it when fewer than half a
// window: no window of a few letters spikes the plot. Its cumulative skews stand at its end.
TEST(SkewTableTest, AShortRemainderJoinsTheLastWindow) {
  const std::string Letters = std::string(1000, 'G') + std::string(30, 'C');
  const TSkewCounts Counts(Letters);
  std::vector<TSkewRow> Table;
  const TSkewSummary Summary = FillSkewTable(Counts, {100, 100}, Table);
  ASSERT_EQ(Table.size(), 10u);
  EXPECT_EQ(Table.back().Start, 901u);
  EXPECT_EQ(Table.back().End, 1030u);
  EXPECT_EQ(Table.back().Counts, (TNucleotideCounts{100, 30, 0, 0}));
  EXPECT_EQ(Summary.CumulativeAt(Table.back()), 1030u);
  EXPECT_EQ(Summary.CumulativeAt(Table.front()), 100u);
  // Half a window left or more stands as a window of its own.
  EXPECT_EQ(SkewTable(TSkewCounts(std::string(1050, 'A')), {100, 100}).back().Start, 1001u);

  // Round a circle the last window runs on into the start, and the table names its end there.
  const TSkewCounts Circle(std::string(1030, 'A'));
  const std::vector<TSkewRow> Round = SkewTable(Circle, {100, 100, true});
  ASSERT_EQ(Round.size(), 11u);
  EXPECT_EQ(Round.back().End, 1100u);
  EXPECT_EQ(Round.back().WrappedEnd(Circle.Positions()), 70u);
  std::ostringstream Text;
  WriteSkewTable(Text, Circle, {100, 100, true});
  EXPECT_NE(Text.str().find("\n1001\t70\t0\t0\t100\t0\t"), std::string::npos) << Text.str();
}

TEST(SkewTableTest, RefusesLettersItCannotCount) {
  EXPECT_THROW(TSkewCounts("ACGN"), std::invalid_argument);
  EXPECT_THROW(TSkewCounts(std::string(100, 'A') + '\0'), std::invalid_argument);
  TLetterPositions Two;
  Two.AddLine("AC");
  EXPECT_THROW(TSkewCounts("ACG", Two), std::invalid_argument);
  // A map that counted nothing numbers the letters themselves.
  EXPECT_EQ(TSkewCounts("ACG", TLetterPositions()).Positions(), 3u);
}

TEST(SkewTableTest, CountsTakeUnderHalfAByteALetter) {
  const std::string Letters(1000000, 'G');
  const TSkewCounts Counts(Letters);
  EXPECT_LE(Counts.MemoryBytes(), Letters.size() * 38 / 100);
  EXPECT_EQ(Counts.Between(1, Letters.size()).G, Letters.size());
}

TEST(SkewTableTest, SkewsWithSixDecimals) {
  const std::pair<double, const char*> Values[] = {
      {0.0, "0.000000"},   {-0.0, "0.000000"},
      {-1e-7, "0.000000"}, {-5.551115123125783e-17, "0.000000"},
      {-0.5, "-0.500000"}, {2.0 / 3, "0.666667"},
      {-1.0, "-1.000000"}, {1234567.25, "1234567.250000"}};
  for (const auto& [value, text] : Values) {
    EXPECT_EQ(SkewText(value), text) << value;
  }
  // GC skews -0.1, -0.2 and 0.3 in windows of 20 sum in order to -5.6e-17, not 0: the table
  // still shows zero without a sign.
  const std::string Letters = std::string(9, 'G') + std::string(11, 'c') + std::string(4, 'g') +
                              std::string(6, 'C') + std::string(10, 'a') + std::string(13, 'G') +
                              std::string(7, 'C');
  const TSkewCounts Counts(Letters);
  std::ostringstream Out;
  WriteSkewTable(Out, Counts, {20, 0});
  EXPECT_EQ(Out.str(), "start\tend\tg\tc\ta\tt\tgc_skew\tat_skew\tcumulative_gc_skew\t"
                       "cumulative_at_skew\n"
                       "1\t20\t9\t11\t0\t0\t-0.100000\t0.000000\t-0.100000\t0.000000\n"
                       "21\t40\t4\t6\t10\t0\t-0.200000\t1.000000\t-0.300000\t1.000000\n"
                       "41\t60\t13\t7\t0\t0\t0.300000\t0.000000\t0.000000\t1.000000\n");
  std::ostringstream Empty;
  WriteSkewTable(Empty, TSkewCounts());
  EXPECT_EQ(Empty.str(), SkewTableHeader());
}

TEST(SkewTableTest, OriginAndTerminusWhereTheCumulativeGcSkewTurns) {
  // GC skews by window of 4: -1, -1, 1, 1, then 0.6 for the fifth, which takes the last letter
  // (GGGGC): lowest after the second window, highest after the fifth, at its end.
  const TSkewCounts Counts("CCCCCCCCGGGGGGAGGGGGC");
  const std::vector<TSkewRow> Table = SkewTable(Counts, {4, 0});
  const auto Turns = SkewOriginTerminus(Table);
  ASSERT_TRUE(Turns);
  EXPECT_EQ(Turns->Origin.Window, 1u);
  EXPECT_EQ(Turns->Origin.Position, 8u);
  EXPECT_EQ(Turns->Origin.CumulativeGcSkew, -2.0);
  EXPECT_EQ(Turns->Terminus.Window, 4u);
  EXPECT_EQ(Turns->Terminus.Position, 21u);
  EXPECT_EQ(Turns->Terminus.CumulativeGcSkew, 0.6);
  // The ranges a plot's axes take, each holding 0: AT skews 0, 0, 0, 1 (GGAG), 0.
  const TSkewSummary Summary = SkewSummaryOf(Table);
  EXPECT_EQ(Summary.SkewLow, -1.0);
  EXPECT_EQ(Summary.SkewHigh, 1.0);
  EXPECT_EQ(Summary.CumulativeLow, -2.0);
  EXPECT_EQ(Summary.CumulativeHigh, 1.0);
  EXPECT_EQ(Summary.Turns->Origin.Window, Turns->Origin.Window);
}

// The lowest cumulative GC skew of E. coli K-12 MG1655 with the default window lies within 5 kb
// of the annotated replication origin, 3,923,767..3,923,998.
TEST(SkewTableTest, EColiOrigin) {
  const std::string Source = UnpackedEColiGenome();
  if (Source.empty()) {
    GTEST_SKIP() << LargeDataAbsent(EColiGenomeFile);
  }
  TLetterPositions Positions;
  const std::string Letters = SourceToWholeSequence(Source, &Positions);
  const TSkewCounts Counts(Letters, Positions);
  const auto Turns = SkewOriginTerminus(SkewTable(Counts));
  ASSERT_TRUE(Turns);
  EXPECT_GE(Turns->Origin.Position, 3923767u - 5000);
  EXPECT_LE(Turns->Origin.Position, 3923998u + 5000);
  // The terminus lies across the chromosome, about 1.55 Mb from the start.
  EXPECT_GT(Turns->Terminus.Position, 1400000u);
  EXPECT_LT(Turns->Terminus.Position, 1800000u);
  // With the counts, the turns are the walk's turning letters whatever the window and step; the
  // cumulative curve's own lowest and highest windows stay near them as the step shrinks.
  for (const TSkewWindows Windows :
       {TSkewWindows{}, TSkewWindows{100000, 100000}, TSkewWindows{100000, 1000}}) {
    std::vector<TSkewRow> Table;
    const TSkewSummary Summary = FillSkewTable(Counts, Windows, Table);
    EXPECT_EQ(Summary.Turns->Origin.Position, 3923620u);
    EXPECT_EQ(Summary.Turns->Terminus.Position, 1550413u);
    const auto ByWindows = SkewSummaryOf(Table).Turns;
    const double Window = Windows.Window == 0 ? 4641.0 : static_cast<double>(Windows.Window);
    EXPECT_NEAR(static_cast<double>(ByWindows->Origin.Position), 3923620.0, Window)
        << Windows.Window << " " << Windows.Step;
    EXPECT_NEAR(static_cast<double>(ByWindows->Terminus.Position), 1550413.0, Window)
        << Windows.Window << " " << Windows.Step;
  }
}

} // namespace
