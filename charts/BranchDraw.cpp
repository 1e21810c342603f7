#include "charts/BranchDraw.h"

#include "vector/VectorialPage.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

struct TStep {
  std::int64_t DX = 0;
  std::int64_t DY = 0;
};

using TStepTable = std::array<TStep, 256>;

// One entry per byte value, so the walk looks each letter up once and never branches on it.
// Bytes other than the ten nucleotide letters stay at (0, 0).
TStepTable MakeStepTable(TMagnitude AMagnitude, std::int32_t AXScale, std::int32_t AYScale) {
  const bool Natural = AMagnitude == mgNatural;
  const std::int64_t Xs = AXScale;
  const std::int64_t Ys = AYScale;
  const TStep A{-Xs, 0};
  const TStep T{Natural ? 2 * Xs : Xs, 0};
  const TStep C{0, Natural ? 4 * Ys : Ys};
  const TStep G{0, Natural ? -3 * Ys : -Ys};
  TStepTable Table{};
  for (const auto& [letters, step] : {std::pair{"Aa", A}, {"TtUu", T}, {"Cc", C}, {"Gg", G}}) {
    for (const char* Letter = letters; *Letter != '\0'; ++Letter) {
      Table[static_cast<unsigned char>(*Letter)] = step;
    }
  }
  return Table;
}

// Walks the window of St from (AX0, AY0), hands every vertex after the start to AVertex and
// folds it into APicRect. The bounds are kept in locals and stored once at the end; max and
// min give the same result as the strict tests one vertex at a time.
template <class TVertexSink>
void Walk(std::string_view ASt, const TWalkWindow& AWindow, const TStepTable& ASteps,
          std::int64_t AX0, std::int64_t AY0, TPicRect& APicRect, TVertexSink&& AVertex) {
  const auto* Letter = reinterpret_cast<const unsigned char*>(ASt.data()) + AWindow.Offset;
  const auto* const End = Letter + AWindow.Count;
  std::int64_t X = AX0;
  std::int64_t Y = AY0;
  TPicRect Bounds = APicRect;
  for (; Letter != End; ++Letter) {
    const TStep& Step = ASteps[*Letter];
    X += Step.DX;
    Y += Step.DY;
    AVertex(X, Y);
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
  const TStepTable Steps = MakeStepTable(Settings.Magnitude, XScale, YScale);
  MyMetaCanvas.StartPath(static_cast<double>(X0), static_cast<double>(Y0));
  // StartPath resets the pen, so the width goes on afterwards.
  MyMetaCanvas.SetPenWidth(PenWidth);
  // One line per letter: the path's memory is made once, in a few large pieces.
  MyMetaCanvas.ReservePathLines(Window.Count);
  // The vertices go to the page in batches that stay in the first-level cache; the page takes
  // each batch as one AddLineToPath per vertex.
  std::array<TvWholePoint, 1024> Batch;
  std::size_t Batched = 0;
  Walk(St, Window, Steps, X0, Y0, PicRect,
       [&MyMetaCanvas, &Batch, &Batched](std::int64_t AX, std::int64_t AY) {
         Batch[Batched] = TvWholePoint{AX, AY};
         if (++Batched == Batch.size()) {
           MyMetaCanvas.AddLinesToPath(Batch);
           Batched = 0;
         }
       });
  MyMetaCanvas.AddLinesToPath(std::span<const TvWholePoint>(Batch.data(), Batched));
  MyMetaCanvas.EndPath(false);
  return TBranchResult{Window, PicRect};
}

void TraceBounds(std::string_view St, const TChartSettings& Settings, std::int64_t X0,
                 std::int64_t Y0, std::int32_t XScale, std::int32_t YScale, TPicRect& PicRect) {
  const TWalkWindow Window = GetWalkWindow(St, Settings);
  const TStepTable Steps = MakeStepTable(Settings.Magnitude, XScale, YScale);
  Walk(St, Window, Steps, X0, Y0, PicRect, [](std::int64_t, std::int64_t) {});
}
