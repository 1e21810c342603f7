#pragma once

#include "charts/SkewCounts.h"

#include <algorithm>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The GC and AT skew of a sequence in windows: a window of Window positions starts at positions
// 1, 1 + Step, 1 + 2 Step, ... Positions are those of TLetterPositions: every letter of the
// sequence lines, N and the other codes included, though they count in no column.
//
// On a linear sequence windows start while at least half a window of positions is left (the
// first always), windows are cut at the sequence's end, and the last one runs on to the end: a
// remainder shorter than half a window joins the window before it rather than standing as a
// window of a few letters whose skew is noise. On a circular one (Wrap) a window starts at
// every step within the sequence and runs on across its end into its start, so that every
// window has Window positions (at most the sequence's length).

// A window size and step in positions; 0 asks for the default (DefaultSkewWindow), Step the
// window size.
struct TSkewWindows {
  std::uint64_t Window = 0;
  std::uint64_t Step = 0;
  bool Wrap = false; // the sequence is circular: windows run on across its end
  friend bool operator==(const TSkewWindows&, const TSkewWindows&) = default;
};

// The default window for a sequence of APositions positions (n): about a thousand windows on a
// long sequence (⌈n / 1000⌉), never under 1,000 positions where the sequence has room for 20 of
// them, and 20 windows on a shorter one (⌈n / 20⌉): a 9.6 kb plasmid gets windows of 481, not of
// 10 whose skews are noise. At least 1.
std::uint64_t DefaultSkewWindow(std::uint64_t APositions) noexcept;

// AWindows with its defaults filled in for a sequence of APositions positions.
TSkewWindows ResolvedSkewWindows(std::uint64_t APositions, TSkewWindows AWindows) noexcept;

// How many windows a sequence of APositions positions has with AWindows (0 for no positions).
std::uint64_t SkewWindowCount(std::uint64_t APositions, TSkewWindows AWindows) noexcept;

// One window of the table.
struct TSkewRow {
  std::uint64_t Start = 0; // its first position, from 1
  // Its last position: Start + Window - 1, or the sequence's last. On a circular sequence a
  // window across the end counts on past it: its last position is then End - n (WrappedEnd).
  std::uint64_t End = 0;
  TNucleotideCounts Counts;
  double GcSkew = 0; // (G - C) / (G + C); 0 where G + C is 0
  double AtSkew = 0; // (A - T) / (A + T); 0 where A + T is 0
  // The GC skews of this window and all before it, summed in window order: the value the
  // cumulative curve reaches at End, the last position the sum covers.
  double CumulativeGcSkew = 0;
  double CumulativeAtSkew = 0; // the same for the AT skews
  // The position a window's own skews stand for in a plot: its middle, rounded down.
  std::uint64_t Middle() const noexcept { return Start + (End - Start) / 2; }
  // Whether the window holds no walked letter (a run of N): its skews are no measure.
  bool Empty() const noexcept { return Counts.G + Counts.C + Counts.A + Counts.T == 0; }
  // End as a position of a sequence of APositions positions.
  std::uint64_t WrappedEnd(std::uint64_t APositions) const noexcept {
    return End > APositions ? End - APositions : End;
  }
};

// The windows one after the other, so that a table of millions of them needs no memory of its
// own. Each window costs two look-ups in ACounts (one where it starts after the last one's
// end), none of its letters.
class TSkewCursor {
public:
  // ACounts must outlive the cursor. The cursor starts at window AFirstWindow (from 0); the
  // cumulative skews it gives then sum the windows from that one on.
  TSkewCursor(const TSkewCounts& ACounts, TSkewWindows AWindows,
              std::uint64_t AFirstWindow = 0) noexcept;
  // Fills ARow with the next window and returns true; false (ARow untouched) after the last.
  bool Next(TSkewRow& ARow) noexcept;
  // The window size and step in use, defaults filled in.
  TSkewWindows Windows() const noexcept { return FWindows; }

private:
  const TSkewCounts& FCounts;
  TSkewWindows FWindows;
  std::uint64_t FCount = 0; // the windows of the table
  std::uint64_t FNext = 0;  // the next window's index
  // The last window's end and the counts up to it, which the next window starts from when the
  // windows meet, as they do by default.
  std::uint64_t FLastEnd = 0;
  TNucleotideCounts FUpToLastEnd;
  double FCumulativeGc = 0;
  double FCumulativeAt = 0;
};

// The whole table: SkewWindowCount rows. Throws std::bad_alloc when they do not fit.
std::vector<TSkewRow> SkewTable(const TSkewCounts& ACounts, TSkewWindows AWindows = {});

// Where the cumulative GC skew turns: where it is lowest, which on a bacterial chromosome marks
// the replication origin (the leading strand's G excess changes sign there), and where it is
// highest, the terminus. A table alone gives the windows where the sum is lowest and highest
// (the first in table order on a tie), at their cumulative positions (TSkewSummary::CumulativeAt);
// with the sequence's counts (FillSkewTable, SkewSummaryOf with counts) the positions are the
// exact letters where the running count of G less C turns (TSkewCounts::GcTurns), the same
// whatever the window and step (on E. coli K-12: 3,923,620 and 1,550,413), and the window is the
// one a plot marks it on.
struct TSkewTurn {
  std::size_t Window = 0;      // the window's index in the table, from 0
  std::uint64_t Position = 0;  // the turn's position
  double CumulativeGcSkew = 0; // the window's cumulative GC skew (0 before the first window's)
};
struct TSkewTurns {
  TSkewTurn Origin;   // lowest cumulative GC skew
  TSkewTurn Terminus; // highest
};
// Nothing for a table without rows.
std::optional<TSkewTurns> SkewOriginTerminus(std::span<const TSkewRow> ATable) noexcept;

// What a plot of a table needs to know of all its rows, whatever span it shows: the lowest and
// highest window skew (GC and AT) and cumulative skew, each range holding 0, and the turns. A
// page that paints one table many times keeps it rather than reading a million rows each time.
struct TSkewSummary {
  double SkewLow = 0;
  double SkewHigh = 0;
  double CumulativeLow = 0;
  double CumulativeHigh = 0;
  std::optional<TSkewTurns> Turns;
  // The step between the windows' starts and the window size (a table of one row: its length,
  // both).
  std::uint64_t Step = 0;
  std::uint64_t Window = 0;
  // Where a window's cumulative skews stand in a plot: Start + (W + S) / 2 - 1 for a window of W
  // positions and the step S (rounded down), never past its end. That is its end when the windows
  // meet (S = W: the sum then covers every letter up to there), and tends to its middle as the
  // step shrinks, so that the curve's turns stay where the letters turn whatever the step. A
  // window cut short by the sequence's end takes its own length as W; the last one, grown by a
  // remainder of the sequence, stands at its end, the last letter the sum covers.
  std::uint64_t CumulativeAt(const TSkewRow& ARow) const noexcept {
    const std::uint64_t Length = ARow.End - ARow.Start + 1;
    if (Length > Window) {
      return ARow.End;
    }
    const std::uint64_t Lag = Length / 2 + Step / 2 + (Length % 2 + Step % 2) / 2;
    return std::min(ARow.End, ARow.Start + Lag - 1);
  }
};
// One pass over ATable; the turns are those of its windows.
TSkewSummary SkewSummaryOf(std::span<const TSkewRow> ATable) noexcept;
// The same, ATable being a table of ACounts: the turns are the exact ones.
TSkewSummary SkewSummaryOf(std::span<const TSkewRow> ATable, const TSkewCounts& ACounts) noexcept;

// The whole table into ATable, whose memory is kept: a new window or step for the same sequence
// then touches no fresh memory unless it has more windows than any before (a table of a million
// windows is 80 MB). Returns the table's summary, gathered as the rows are written. A long table
// is filled by two threads, with the same values to the last bit as one would give. ATable is
// left empty when memory runs out (std::bad_alloc).
TSkewSummary FillSkewTable(const TSkewCounts& ACounts, TSkewWindows AWindows,
                           std::vector<TSkewRow>& ATable);

// The table as tab-separated text: the header line
// start<TAB>end<TAB>g<TAB>c<TAB>a<TAB>t<TAB>gc_skew<TAB>at_skew<TAB>cumulative_gc_skew<TAB>
// cumulative_at_skew, then a line per window; counts in plain decimal, the four skews with six
// decimals (std::to_chars, fixed, precision 6: the C locale's "%.6f" whatever the locale), a value
// that rounds to zero always as 0.000000, never -0.000000. Lines end with LF. The header alone for
// no positions. Streamed to AOut in blocks of about a megabyte; once AOut fails, writing stops and
// the caller checks AOut. Throws only std::bad_alloc.
void WriteSkewTable(std::ostream& AOut, const TSkewCounts& ACounts, TSkewWindows AWindows = {});

// The header line, with its LF.
std::string SkewTableHeader();
// AValue as the table writes a skew.
std::string SkewText(double AValue);
