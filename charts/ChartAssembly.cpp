#include "charts/ChartAssembly.h"

#include "vector/VectorialPage.h"

#include <algorithm>

namespace {

// A document with one cleared page, the current one.
std::unique_ptr<TvVectorialDocument> NewChartDocument(TvVectorialPage*& APage) {
  auto document = std::make_unique<TvVectorialDocument>();
  APage = document->AddPage();
  APage->Clear();
  return document;
}

void AddSegment(TvVectorialPage& APage, std::int64_t AX0, std::int64_t AY0, std::int64_t AX,
                std::int64_t AY) {
  APage.StartPath(static_cast<double>(AX0), static_cast<double>(AY0));
  APage.AddLineToPath(static_cast<double>(AX), static_cast<double>(AY));
  APage.EndPath(false);
}

} // namespace

TRalvaneChart DrawMetaRalvane(const std::array<std::string_view, 3>& Frames,
                              const TChartSettings& Settings, std::int32_t XScale,
                              std::int32_t YScale, TPicRect& PicRect) {
  TRalvaneChart chart;
  TvVectorialPage* page = nullptr;
  chart.Document = NewChartDocument(page);
  for (std::size_t frame = 0; frame < Frames.size(); ++frame) {
    if (Settings.FramesShown[frame]) {
      const auto penWidth = static_cast<std::int32_t>(frame + 1);
      chart.Branches[frame] =
          BranchDraw(Frames[frame], Settings, 0, 0, XScale, YScale, penWidth, *page, PicRect);
    }
  }
  DrawAxes(*page, 0, 0, PicRect, Settings.Magnitude);
  return chart;
}

TSelvaneChart DrawMetaSelvane(std::string_view WholeSequence, const TChartSettings& Settings,
                              std::int32_t XScale, std::int32_t YScale, TPicRect& PicRect) {
  TSelvaneChart chart;
  TvVectorialPage* page = nullptr;
  chart.Document = NewChartDocument(page);
  chart.Branch = BranchDraw(WholeSequence, Settings, 0, 0, XScale, YScale, 2, *page, PicRect);
  DrawAxes(*page, 0, 0, PicRect, Settings.Magnitude);
  return chart;
}

void DrawAxes(TvVectorialPage& Vec, std::int64_t X0, std::int64_t Y0, const TPicRect& PicRect,
              TMagnitude Magnitude) {
  AddSegment(Vec, X0, Y0, PicRect.XMax, Y0);
  AddSegment(Vec, X0, Y0, X0, PicRect.YMax);
  AddSegment(Vec, X0, Y0, PicRect.XMin, Y0);
  AddSegment(Vec, X0, Y0, X0, PicRect.YMin);
  if (Magnitude == mgNatural) {
    const std::int64_t m = std::min(PicRect.XMax, PicRect.YMax);
    AddSegment(Vec, X0, Y0, X0 + m, Y0 + m);
  }
}
