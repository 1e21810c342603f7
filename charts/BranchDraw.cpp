#include "charts/BranchDraw.h"

#include "charts/WalkStep.h"
#include "vector/VectorialPage.h"

#include <algorithm>
#include <span>

namespace {

// The walk's steps in drawing units: each byte's step (WalkStepOf) times the scale.
TvSymbolSteps MakeStepTable(TMagnitude AMagnitude, std::int32_t AXScale, std::int32_t AYScale) {
  const TWalkStepTable Unit = WalkStepTable(AMagnitude);
  TvSymbolSteps Table;
  for (std::size_t Byte = 0; Byte < Unit.size(); ++Byte) {
    Table.DX[Byte] = Unit[Byte].DX * AXScale;
    Table.DY[Byte] = Unit[Byte].DY * AYScale;
  }
  return Table;
}

// Walks the window of St from (AX0, AY0) and folds every vertex after the start into APicRect.
// The bounds are kept in locals and stored once at the end; max and min give the same result as
// the strict tests one vertex at a time.
void WalkBounds(std::string_view ASt, const TWalkWindow& AWindow, const TvSymbolSteps& ASteps,
                std::int64_t AX0, std::int64_t AY0, TPicRect& APicRect) {
  const auto* Letter = reinterpret_cast<const unsigned char*>(ASt.data()) + AWindow.Offset;
  const auto* const End = Letter + AWindow.Count;
  std::int64_t X = AX0;
  std::int64_t Y = AY0;
  TPicRect Bounds = APicRect;
  for (; Letter != End; ++Letter) {
    X += ASteps.DX[*Letter];
    Y += ASteps.DY[*Letter];
    Bounds.XMax = std::max(Bounds.XMax, X);
    Bounds.XMin = std::min(Bounds.XMin, X);
    Bounds.YMax = std::max(Bounds.YMax, Y);
    Bounds.YMin = std::min(Bounds.YMin, Y);
  }
  APicRect = Bounds;
}

} // namespace

TWalkWindow GetWalkWindow(std::string_view St, const TChartSettings& Settings) {
  const std::int64_t Size = static_cast<std::int64_t>(St.size());
  const std::int64_t Position = std::max<std::int64_t>(Settings.Position, 1);
  const std::int64_t Length = Settings.Length;
  std::int64_t Last = Size;
  if (Length != 0 && Position + Length <= Size) {
    Last = Position + Length;
  }
  if (Last < Position) {
    return TWalkWindow{static_cast<std::size_t>(std::min(Position - 1, Size)), 0};
  }
  return TWalkWindow{static_cast<std::size_t>(Position - 1),
                     static_cast<std::size_t>(Last - Position + 1)};
}

TBranchResult BranchDraw(std::string_view St, const TChartSettings& Settings, std::int64_t X0,
                         std::int64_t Y0, std::int32_t XScale, std::int32_t YScale,
                         std::int32_t PenWidth, TvVectorialPage& MyMetaCanvas, TPicRect& PicRect) {
  const TWalkWindow Window = GetWalkWindow(St, Settings);
  const TvSymbolSteps Steps = MakeStepTable(Settings.Magnitude, XScale, YScale);
  MyMetaCanvas.StartPath(static_cast<double>(X0), static_cast<double>(Y0));
  // StartPath resets the pen, so the width goes on afterwards.
  MyMetaCanvas.SetPenWidth(PenWidth);
  // One line per letter: the path's memory is made once, in a few large pieces, and each letter
  // goes in as a step of the page's path.
  MyMetaCanvas.ReservePathLines(Window.Count);
  const std::string_view Letters = Window.Letters(St);
  TvWholeBox Box;
  MyMetaCanvas.AddStepsToPath(
      std::span(reinterpret_cast<const unsigned char*>(Letters.data()), Letters.size()), Steps,
      Box);
  if (!Box.Empty()) {
    PicRect = Enclosing(PicRect, TPicRect{Box.MinX, Box.MaxX, Box.MinY, Box.MaxY});
  }
  MyMetaCanvas.EndPath(false);
  return TBranchResult{Window, PicRect};
}

void TraceBounds(std::string_view St, const TChartSettings& Settings, std::int64_t X0,
                 std::int64_t Y0, std::int32_t XScale, std::int32_t YScale, TPicRect& PicRect) {
  const TWalkWindow Window = GetWalkWindow(St, Settings);
  const TvSymbolSteps Steps = MakeStepTable(Settings.Magnitude, XScale, YScale);
  WalkBounds(St, Window, Steps, X0, Y0, PicRect);
}
