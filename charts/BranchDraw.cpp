#include "charts/BranchDraw.h"

#include "vector/VectorialPage.h"

#include <algorithm>
#include <array>

namespace {

struct TStep {
  std::int64_t DX = 0;
  std::int64_t DY = 0;
};

using TStepTable = std::array<TStep, 256>;

// One entry per byte value, so the walk looks each letter up once and never branches on it.
// Bytes other than the ten nucleotide letters stay at (0, 0).
TStepTable MakeStepTable(TMagnitude AMagnitude, std::int32_t AXScale, std::int32_t AYScale) {
  const bool natural = AMagnitude == mgNatural;
  const std::int64_t xs = AXScale;
  const std::int64_t ys = AYScale;
  const TStep a{-xs, 0};
  const TStep t{natural ? 2 * xs : xs, 0};
  const TStep c{0, natural ? 4 * ys : ys};
  const TStep g{0, natural ? -3 * ys : -ys};
  TStepTable table{};
  for (const auto& [letters, step] : {std::pair{"Aa", a}, {"TtUu", t}, {"Cc", c}, {"Gg", g}}) {
    for (const char* letter = letters; *letter != '\0'; ++letter) {
      table[static_cast<unsigned char>(*letter)] = step;
    }
  }
  return table;
}

// Walks the window of St from (AX0, AY0), hands every vertex after the start to AVertex and
// folds it into APicRect. The bounds are kept in locals and stored once at the end; max and
// min give the same result as the strict tests one vertex at a time.
template <class TVertexSink>
void Walk(std::string_view ASt, const TWalkWindow& AWindow, const TStepTable& ASteps,
          std::int64_t AX0, std::int64_t AY0, TPicRect& APicRect, TVertexSink&& AVertex) {
  const auto* letter = reinterpret_cast<const unsigned char*>(ASt.data()) + AWindow.Offset;
  const auto* const end = letter + AWindow.Count;
  std::int64_t x = AX0;
  std::int64_t y = AY0;
  TPicRect bounds = APicRect;
  for (; letter != end; ++letter) {
    const TStep& step = ASteps[*letter];
    x += step.DX;
    y += step.DY;
    AVertex(x, y);
    bounds.XMax = std::max(bounds.XMax, x);
    bounds.XMin = std::min(bounds.XMin, x);
    bounds.YMax = std::max(bounds.YMax, y);
    bounds.YMin = std::min(bounds.YMin, y);
  }
  APicRect = bounds;
}

} // namespace

TWalkWindow GetWalkWindow(std::string_view St, const TChartSettings& Settings) {
  const std::int64_t size = static_cast<std::int64_t>(St.size());
  const std::int64_t position = std::max<std::int64_t>(Settings.Position, 1);
  const std::int64_t length = Settings.Length;
  std::int64_t last = size;
  if (length != 0 && position + length <= size) {
    last = position + length;
  }
  if (last < position) {
    return TWalkWindow{static_cast<std::size_t>(std::min(position - 1, size)), 0};
  }
  return TWalkWindow{static_cast<std::size_t>(position - 1),
                     static_cast<std::size_t>(last - position + 1)};
}

TBranchResult BranchDraw(std::string_view St, const TChartSettings& Settings, std::int64_t X0,
                         std::int64_t Y0, std::int32_t XScale, std::int32_t YScale,
                         std::int32_t PenWidth, TvVectorialPage& MyMetaCanvas, TPicRect& PicRect) {
  const TWalkWindow window = GetWalkWindow(St, Settings);
  const TStepTable steps = MakeStepTable(Settings.Magnitude, XScale, YScale);
  MyMetaCanvas.StartPath(static_cast<double>(X0), static_cast<double>(Y0));
  // StartPath resets the pen, so the width goes on afterwards.
  MyMetaCanvas.SetPenWidth(PenWidth);
  Walk(St, window, steps, X0, Y0, PicRect, [&MyMetaCanvas](std::int64_t AX, std::int64_t AY) {
    MyMetaCanvas.AddLineToPath(static_cast<double>(AX), static_cast<double>(AY));
  });
  MyMetaCanvas.EndPath(false);
  return TBranchResult{window, PicRect};
}

void TraceBounds(std::string_view St, const TChartSettings& Settings, std::int64_t X0,
                 std::int64_t Y0, std::int32_t XScale, std::int32_t YScale, TPicRect& PicRect) {
  const TWalkWindow window = GetWalkWindow(St, Settings);
  const TStepTable steps = MakeStepTable(Settings.Magnitude, XScale, YScale);
  Walk(St, window, steps, X0, Y0, PicRect, [](std::int64_t, std::int64_t) {});
}
