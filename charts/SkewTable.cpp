#include "charts/SkewTable.h"

#include "charts/SecondThread.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <new>
#include <ostream>

namespace {

// The skew (AMore - ALess) / (AMore + ALess), 0 where both are 0.
double Skew(std::uint64_t AMore, std::uint64_t ALess) noexcept {
  const std::uint64_t Sum = AMore + ALess;
  if (Sum == 0) {
    return 0;
  }
  return (static_cast<double>(AMore) - static_cast<double>(ALess)) / static_cast<double>(Sum);
}

// Writes AValue with six decimals at AAt (room for 32 bytes) and returns the end.
char* PutSkew(char* AAt, double AValue) noexcept {
  char* const End = std::to_chars(AAt, AAt + 32, AValue, std::chars_format::fixed, 6).ptr;
  constexpr std::string_view NegativeZero = "-0.000000";
  if (static_cast<std::size_t>(End - AAt) == NegativeZero.size() &&
      std::string_view(AAt, NegativeZero.size()) == NegativeZero) {
    std::memcpy(AAt, NegativeZero.data() + 1, NegativeZero.size() - 1);
    return End - 1;
  }
  return End;
}

char* PutRow(char* AAt, const TSkewRow& ARow, std::uint64_t APositions) noexcept {
  for (const std::uint64_t Number : {ARow.Start, ARow.WrappedEnd(APositions), ARow.Counts.G,
                                     ARow.Counts.C, ARow.Counts.A, ARow.Counts.T}) {
    AAt = std::to_chars(AAt, AAt + 20, Number).ptr;
    *AAt++ = '\t';
  }
  for (const double Value :
       {ARow.GcSkew, ARow.AtSkew, ARow.CumulativeGcSkew, ARow.CumulativeAtSkew}) {
    AAt = PutSkew(AAt, Value);
    *AAt++ = '\t';
  }
  AAt[-1] = '\n';
  return AAt;
}

// Gathers a TSkewSummary from the rows of a table in table order.
class TSummaryBuilder {
public:
  TSummaryBuilder(std::uint64_t AStep, std::uint64_t AWindow) noexcept {
    FSummary.Step = AStep;
    FSummary.Window = AWindow;
  }
  void Add(const TSkewRow& ARow, std::size_t AIndex) noexcept {
    FSummary.SkewLow = std::min({FSummary.SkewLow, ARow.GcSkew, ARow.AtSkew});
    FSummary.SkewHigh = std::max({FSummary.SkewHigh, ARow.GcSkew, ARow.AtSkew});
    FSummary.CumulativeLow =
        std::min({FSummary.CumulativeLow, ARow.CumulativeGcSkew, ARow.CumulativeAtSkew});
    FSummary.CumulativeHigh =
        std::max({FSummary.CumulativeHigh, ARow.CumulativeGcSkew, ARow.CumulativeAtSkew});
    const TSkewTurn Here{AIndex, FSummary.CumulativeAt(ARow), ARow.CumulativeGcSkew};
    if (!FSummary.Turns) {
      FSummary.Turns = TSkewTurns{Here, Here};
      return;
    }
    // The first window in table order on a tie.
    TSkewTurns& Turns = *FSummary.Turns;
    if (Here.CumulativeGcSkew < Turns.Origin.CumulativeGcSkew) {
      Turns.Origin = Here;
    }
    if (Here.CumulativeGcSkew > Turns.Terminus.CumulativeGcSkew) {
      Turns.Terminus = Here;
    }
  }
  const TSkewSummary& Summary() const noexcept { return FSummary; }

private:
  TSkewSummary FSummary;
};

// The step and window of a table's windows: the distance between its first two rows' starts (the
// length of its one row), and its first row's length.
TSummaryBuilder BuilderFor(std::span<const TSkewRow> ATable) noexcept {
  if (ATable.empty()) {
    return {0, 0};
  }
  const std::uint64_t Window = ATable[0].End - ATable[0].Start + 1;
  return {ATable.size() > 1 ? ATable[1].Start - ATable[0].Start : Window, Window};
}

// The exact turns of ACounts, each with the window whose cumulative position is the last at or
// before it (the first window when none is), where a plot marks it on the cumulative curve.
TSkewTurns ExactTurns(const TSkewCounts& ACounts, std::span<const TSkewRow> ATable,
                      const TSkewSummary& ASummary) noexcept {
  const auto TurnAt = [&](std::uint64_t APosition) {
    const auto After =
        std::partition_point(ATable.begin(), ATable.end(), [&](const TSkewRow& ARow) {
          return ASummary.CumulativeAt(ARow) <= APosition;
        });
    // Before the first window's cumulative position the curve is at its start, 0.
    if (After == ATable.begin()) {
      return TSkewTurn{0, APosition, 0.0};
    }
    const auto Window = static_cast<std::size_t>(After - ATable.begin()) - 1;
    return TSkewTurn{Window, APosition, ATable[Window].CumulativeGcSkew};
  };
  const TSkewCounts::TGcTurns Turns = ACounts.GcTurns();
  return TSkewTurns{TurnAt(Turns.Lowest), TurnAt(Turns.Highest)};
}

} // namespace

std::uint64_t DefaultSkewWindow(std::uint64_t APositions) noexcept {
  const auto Parts = [APositions](std::uint64_t AParts) {
    return APositions / AParts + (APositions % AParts != 0 ? 1 : 0);
  };
  return std::max<std::uint64_t>({1, Parts(1000), std::min<std::uint64_t>(1000, Parts(20))});
}

TSkewWindows ResolvedSkewWindows(std::uint64_t APositions, TSkewWindows AWindows) noexcept {
  if (AWindows.Window == 0) {
    AWindows.Window = DefaultSkewWindow(APositions);
  }
  if (AWindows.Step == 0) {
    AWindows.Step = AWindows.Window;
  }
  // A window round a circle holds each position once at most.
  if (AWindows.Wrap && APositions > 0) {
    AWindows.Window = std::min(AWindows.Window, APositions);
  }
  return AWindows;
}

std::uint64_t SkewWindowCount(std::uint64_t APositions, TSkewWindows AWindows) noexcept {
  if (APositions == 0) {
    return 0;
  }
  const TSkewWindows Windows = ResolvedSkewWindows(APositions, AWindows);
  if (Windows.Wrap) {
    return (APositions - 1) / Windows.Step + 1;
  }
  // Windows after the first start where at least half a window is left: Start + ⌈W / 2⌉ - 1 <= n.
  const std::uint64_t Half = Windows.Window / 2 + Windows.Window % 2;
  return 1 + (APositions >= Half ? (APositions - Half) / Windows.Step : 0);
}

TSkewCursor::TSkewCursor(const TSkewCounts& ACounts, TSkewWindows AWindows,
                         std::uint64_t AFirstWindow) noexcept
    : FCounts(ACounts), FWindows(ResolvedSkewWindows(ACounts.Positions(), AWindows)),
      FCount(SkewWindowCount(ACounts.Positions(), FWindows)), FNext(AFirstWindow) {}

bool TSkewCursor::Next(TSkewRow& ARow) noexcept {
  if (FNext >= FCount) {
    return false;
  }
  const std::uint64_t Last = FCounts.Positions();
  const std::uint64_t Start = 1 + FNext * FWindows.Step;
  ++FNext;
  ARow.Start = Start;
  // Counted so as never to pass the largest number, whatever the window and step.
  const bool Cut = Last - Start < FWindows.Window - 1;
  if (FWindows.Wrap && Cut) {
    // Across the circle's end: the positions from Start to the end, then from the start on.
    ARow.End = Start + (FWindows.Window - 1);
    ARow.Counts = (FCounts.UpTo(Last) - FCounts.UpTo(Start - 1)) + FCounts.UpTo(ARow.End - Last);
    FLastEnd = std::numeric_limits<std::uint64_t>::max();
  } else {
    ARow.End = Cut ? Last : Start + (FWindows.Window - 1);
    // A remainder of fewer than half a window after the last one joins it.
    if (!FWindows.Wrap && FNext == FCount &&
        Last - ARow.End < FWindows.Window / 2 + FWindows.Window % 2) {
      ARow.End = Last;
    }
    const TNucleotideCounts UpToEnd = FCounts.UpTo(ARow.End);
    ARow.Counts = UpToEnd - (Start - 1 == FLastEnd ? FUpToLastEnd : FCounts.UpTo(Start - 1));
    FLastEnd = ARow.End;
    FUpToLastEnd = UpToEnd;
  }
  ARow.GcSkew = Skew(ARow.Counts.G, ARow.Counts.C);
  ARow.AtSkew = Skew(ARow.Counts.A, ARow.Counts.T);
  FCumulativeGc += ARow.GcSkew;
  FCumulativeAt += ARow.AtSkew;
  ARow.CumulativeGcSkew = FCumulativeGc;
  ARow.CumulativeAtSkew = FCumulativeAt;
  return true;
}

std::vector<TSkewRow> SkewTable(const TSkewCounts& ACounts, TSkewWindows AWindows) {
  std::vector<TSkewRow> Table;
  FillSkewTable(ACounts, AWindows, Table);
  return Table;
}

TSkewSummary FillSkewTable(const TSkewCounts& ACounts, TSkewWindows AWindows,
                           std::vector<TSkewRow>& ATable) {
  // Every field of every row is written below, so rows kept from the last fill are not cleared
  // first: a refill of a million rows then writes their 80 MB once.
  try {
    ATable.resize(SkewWindowCount(ACounts.Positions(), AWindows));
  } catch (const std::bad_alloc&) {
    ATable.clear();
    throw;
  }
  // From a quarter of a million windows up, a second thread fills the second half of the table
  // meanwhile, its cumulative skews summed from 0; they are then carried on from the first
  // half's in window order, as one thread would have summed them.
  const std::size_t Rows = ATable.size();
  const std::size_t Half = Rows / 2;
  std::future<void> Second = OnSecondThread(Rows, [&ACounts, AWindows, &ATable, Half] {
    TSkewCursor Cursor(ACounts, AWindows, Half);
    for (std::size_t Index = Half; Index < ATable.size(); ++Index) {
      Cursor.Next(ATable[Index]);
    }
  });
  // Without a second thread this one fills the whole table.
  const std::size_t Split = Second.valid() ? Half : Rows;
  TSkewCursor Cursor(ACounts, AWindows);
  const TSkewWindows Windows = ResolvedSkewWindows(ACounts.Positions(), AWindows);
  TSummaryBuilder Summary(Windows.Step, Windows.Window);
  for (std::size_t Index = 0; Index < Split; ++Index) {
    Cursor.Next(ATable[Index]);
    Summary.Add(ATable[Index], Index);
  }
  if (Second.valid()) {
    Second.get();
    double CumulativeGc = ATable[Split - 1].CumulativeGcSkew;
    double CumulativeAt = ATable[Split - 1].CumulativeAtSkew;
    for (std::size_t Index = Split; Index < Rows; ++Index) {
      TSkewRow& Row = ATable[Index];
      CumulativeGc += Row.GcSkew;
      CumulativeAt += Row.AtSkew;
      Row.CumulativeGcSkew = CumulativeGc;
      Row.CumulativeAtSkew = CumulativeAt;
      Summary.Add(Row, Index);
    }
  }
  TSkewSummary Made = Summary.Summary();
  if (Made.Turns) {
    Made.Turns = ExactTurns(ACounts, ATable, Made);
  }
  return Made;
}

std::optional<TSkewTurns> SkewOriginTerminus(std::span<const TSkewRow> ATable) noexcept {
  return SkewSummaryOf(ATable).Turns;
}

TSkewSummary SkewSummaryOf(std::span<const TSkewRow> ATable) noexcept {
  TSummaryBuilder Summary = BuilderFor(ATable);
  for (std::size_t Index = 0; Index < ATable.size(); ++Index) {
    Summary.Add(ATable[Index], Index);
  }
  return Summary.Summary();
}

TSkewSummary SkewSummaryOf(std::span<const TSkewRow> ATable, const TSkewCounts& ACounts) noexcept {
  TSkewSummary Summary = SkewSummaryOf(ATable);
  if (Summary.Turns) {
    Summary.Turns = ExactTurns(ACounts, ATable, Summary);
  }
  return Summary;
}

std::string SkewTableHeader() {
  return "start\tend\tg\tc\ta\tt\tgc_skew\tat_skew\tcumulative_gc_skew\tcumulative_at_skew\n";
}

std::string SkewText(double AValue) {
  char Text[32];
  return std::string(Text, PutSkew(Text, AValue));
}

void WriteSkewTable(std::ostream& AOut, const TSkewCounts& ACounts, TSkewWindows AWindows) {
  const std::string Header = SkewTableHeader();
  AOut.write(Header.data(), static_cast<std::streamsize>(Header.size()));
  // Six numbers of at most 20 digits and four skews of at most 32 characters, with their tabs.
  constexpr std::size_t RowRoom = 6 * 21 + 4 * 33;
  constexpr std::size_t BlockBytes = std::size_t{1} << 20;
  std::string Block(BlockBytes + RowRoom, '\0');
  char* At = Block.data();
  TSkewCursor Cursor(ACounts, AWindows);
  for (TSkewRow Row; AOut && Cursor.Next(Row);) {
    At = PutRow(At, Row, ACounts.Positions());
    if (static_cast<std::size_t>(At - Block.data()) >= BlockBytes) {
      AOut.write(Block.data(), At - Block.data());
      At = Block.data();
    }
  }
  if (AOut) {
    AOut.write(Block.data(), At - Block.data());
  }
}
