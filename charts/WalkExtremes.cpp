#include "charts/WalkExtremes.h"

#include "charts/BranchDraw.h"
#include "charts/WalkStep.h"

#include <algorithm>
#include <charconv>

namespace {

// Where a walk stands before a letter: the letter and the point.
struct TWalkPoint {
  const unsigned char* Letter = nullptr;
  std::int64_t X = 0;
  std::int64_t Y = 0;
};

// The letters are walked in blocks: inside a block only the block's extremes are kept, without
// a branch (a drifting walk sets a new extreme every few letters, which a branch per letter
// would mispredict); a block that goes beyond an extreme so far is remembered, with the point it
// started from. The letter that first reaches an extreme is the first letter to take the walk
// to that value, so it lies in the first block that went beyond the earlier extreme, and is found
// by walking that one block again at the end.
constexpr std::ptrdiff_t BlockLetters = 1024;

// The extremes of one coordinate: its least and greatest values, and the blocks that first took
// the walk there.
struct TRange {
  std::int64_t Min = 0;
  std::int64_t Max = 0;
  TWalkPoint MinBlock;
  TWalkPoint MaxBlock;

  // Takes the least and greatest values of the block that starts at ABlock, remembering the
  // block for each extreme it goes beyond.
  void TakeBlock(std::int64_t ABlockMin, std::int64_t ABlockMax, const TWalkPoint& ABlock) {
    if (ABlockMin < Min) {
      Min = ABlockMin;
      MinBlock = ABlock;
    }
    if (ABlockMax > Max) {
      Max = ABlockMax;
      MaxBlock = ABlock;
    }
  }
};

// The first letter from AFrom on after which coordinate AAxis (0 for X, 1 for Y) is AValue.
const unsigned char* FirstReaching(const TWalkPoint& AFrom, int AAxis, std::int64_t AValue,
                                   const TWalkStepTable& ASteps) {
  std::int64_t Value = AAxis == 0 ? AFrom.X : AFrom.Y;
  const unsigned char* Letter = AFrom.Letter;
  for (;; ++Letter) {
    const TWalkStep& Step = ASteps[*Letter];
    Value += AAxis == 0 ? Step.DX : Step.DY;
    if (Value == AValue) {
      return Letter;
    }
  }
}

// Walks the window of St and fills ARow, the At fields holding the 1-based number of the letter
// within the window (0 for the start point) for the caller to turn into whole-sequence numbers.
void WalkWindow(std::string_view St, const TWalkWindow& AWindow, const TWalkStepTable& ASteps,
                TWalkExtremes& ARow) {
  const auto* const First = reinterpret_cast<const unsigned char*>(St.data()) + AWindow.Offset;
  const auto* const End = First + AWindow.Count;
  TRange XRange;
  TRange YRange;
  TWalkPoint At{First, 0, 0};
  while (At.Letter != End) {
    const unsigned char* const BlockEnd = At.Letter + std::min(BlockLetters, End - At.Letter);
    std::int64_t X = At.X;
    std::int64_t Y = At.Y;
    std::int64_t MinX = X, MaxX = X, MinY = Y, MaxY = Y;
    for (const unsigned char* Letter = At.Letter; Letter != BlockEnd; ++Letter) {
      const TWalkStep& Step = ASteps[*Letter];
      X += Step.DX;
      Y += Step.DY;
      MinX = std::min(MinX, X);
      MaxX = std::max(MaxX, X);
      MinY = std::min(MinY, Y);
      MaxY = std::max(MaxY, Y);
    }
    XRange.TakeBlock(MinX, MaxX, At);
    YRange.TakeBlock(MinY, MaxY, At);
    At = TWalkPoint{BlockEnd, X, Y};
  }
  // An extreme still at 0 is the start point's; any other was reached inside its block.
  const auto Extreme = [&](std::int64_t AValue, const TWalkPoint& ABlock, int AAxis) {
    return AValue == 0
               ? TWalkExtreme{}
               : TWalkExtreme{AValue, FirstReaching(ABlock, AAxis, AValue, ASteps) - First + 1};
  };
  ARow.Letters = static_cast<std::int64_t>(AWindow.Count);
  ARow.EndX = At.X;
  ARow.EndY = At.Y;
  ARow.MinX = Extreme(XRange.Min, XRange.MinBlock, 0);
  ARow.MaxX = Extreme(XRange.Max, XRange.MaxBlock, 0);
  ARow.MinY = Extreme(YRange.Min, YRange.MinBlock, 1);
  ARow.MaxY = Extreme(YRange.Max, YRange.MaxBlock, 1);
}

// The row of one walk of St: AFrame 1 to 3 for a frame string, 0 for the whole sequence.
TWalkExtremes WalkRow(std::string AWalk, std::string_view St, int AFrame,
                      const TChartSettings& Settings) {
  TWalkExtremes Row;
  Row.Walk = std::move(AWalk);
  const TWalkWindow Window = GetWalkWindow(St, Settings);
  WalkWindow(St, Window, WalkStepTable(Settings.Magnitude), Row);
  const auto Offset = static_cast<std::int64_t>(Window.Offset);
  for (TWalkExtreme* Extreme : {&Row.MinX, &Row.MaxX, &Row.MinY, &Row.MaxY}) {
    if (Extreme->At != 0) {
      Extreme->At = WholeLetterNumber(AFrame, Offset + Extreme->At - 1);
    }
  }
  return Row;
}

void AppendNumber(std::string& AText, std::int64_t AValue) {
  char Digits[24];
  const auto Result = std::to_chars(Digits, Digits + sizeof Digits, AValue);
  AText.push_back('\t');
  AText.append(Digits, Result.ptr);
}

} // namespace

std::vector<TWalkExtremes> RalvaneExtremes(const std::array<std::string_view, 3>& AFrames,
                                           const TChartSettings& Settings) {
  static constexpr std::array<const char*, 3> Names{"1", "2", "3"};
  std::vector<TWalkExtremes> Rows;
  for (std::size_t Frame = 0; Frame < AFrames.size(); ++Frame) {
    if (Settings.FramesShown[Frame] && !AFrames[Frame].empty()) {
      Rows.push_back(WalkRow(Names[Frame], AFrames[Frame], static_cast<int>(Frame + 1), Settings));
    }
  }
  return Rows;
}

std::vector<TWalkExtremes> SelvaneExtremes(std::string_view AWholeSequence,
                                           const TChartSettings& Settings) {
  std::vector<TWalkExtremes> Rows;
  if (!AWholeSequence.empty()) {
    Rows.push_back(WalkRow("whole", AWholeSequence, 0, Settings));
  }
  return Rows;
}

std::string ExtremesTable(const std::vector<TWalkExtremes>& ARows,
                          const TLetterPositions& APositions) {
  std::string Text = "walk\tletters\tend_x\tend_y\tmin_x\tmin_x_at\tmax_x\tmax_x_at\tmin_y\t"
                     "min_y_at\tmax_y\tmax_y_at\n";
  const auto Position = [&APositions](std::int64_t ALetter) {
    return static_cast<std::int64_t>(APositions.PositionOf(static_cast<std::uint64_t>(ALetter)));
  };
  for (const TWalkExtremes& Row : ARows) {
    Text += Row.Walk;
    for (const std::int64_t Value :
         {Row.Letters, Row.EndX, Row.EndY, Row.MinX.Value, Position(Row.MinX.At), Row.MaxX.Value,
          Position(Row.MaxX.At), Row.MinY.Value, Position(Row.MinY.At), Row.MaxY.Value,
          Position(Row.MaxY.At)}) {
      AppendNumber(Text, Value);
    }
    Text.push_back('\n');
  }
  return Text;
}

std::int64_t WholeLetterNumber(int AFrame, std::int64_t AIndex) {
  return AFrame == 0 ? AIndex + 1 : 3 * AIndex + AFrame;
}
