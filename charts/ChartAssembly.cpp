#include "charts/ChartAssembly.h"

#include "vector/VectorialPage.h"

#include <algorithm>

namespace {

// A document with one cleared page, the current one.
std::unique_ptr<TvVectorialDocument> NewChartDocument(TvVectorialPage*& APage) {
  auto Document = std::make_unique<TvVectorialDocument>();
  APage = Document->AddPage();
  APage->Clear();
  return Document;
}

void AddSegment(TvVectorialPage& APage, std::int64_t AX0, std::int64_t AY0, std::int64_t AX,
                std::int64_t AY) {
  APage.StartPath(static_cast<double>(AX0), static_cast<double>(AY0));
  APage.AddLineToPath(static_cast<double>(AX), static_cast<double>(AY));
  APage.EndPath(false);
}

// The chart of the walks already on APage, with the axes over AStart and the walks' bounds.
TWalkChart FinishChart(std::unique_ptr<TvVectorialDocument> ADocument, TvVectorialPage& APage,
                       const TChartWalks& AWalks, TMagnitude AMagnitude, const TPicRect& AStart,
                       const TPicRect& AExtent, bool AWholeSequence) {
  const TPicRect Span = Enclosing(AStart, AExtent);
  DrawAxes(APage, 0, 0, Span, AMagnitude);
  return TWalkChart(std::move(ADocument), AWalks, AMagnitude, Span, AWholeSequence);
}

} // namespace

TWalkChart::TWalkChart(std::unique_ptr<TvVectorialDocument> ADocument, const TChartWalks& AWalks,
                       TMagnitude AMagnitude, const TPicRect& AAxesSpan, bool AWholeSequence)
    : FDocument(std::move(ADocument)), FWalks(AWalks), FMagnitude(AMagnitude), FAxesSpan(AAxesSpan),
      FWholeSequence(AWholeSequence) {
  for (const std::optional<TBranchResult>& Walk : FWalks) {
    if (Walk) {
      FExtent = Enclosing(FExtent, Walk->PicRectAfter);
    }
  }
  const std::int32_t AxisCount = FMagnitude == mgNatural ? 5 : 4;
  FFirstAxis = FDocument->GetCurrentPageAsVectorial()->GetEntitiesCount() - AxisCount;
}

bool TWalkChart::SpanAxesFrom(const TPicRect& AStart) {
  if (AxesSpanFrom(AStart)) {
    return false;
  }
  const TPicRect Span = Enclosing(AStart, FExtent);
  TvVectorialPage& Page = *FDocument->GetCurrentPageAsVectorial();
  while (Page.GetEntitiesCount() > FFirstAxis) {
    Page.DeleteEntity(static_cast<std::uint32_t>(Page.GetEntitiesCount() - 1));
  }
  DrawAxes(Page, 0, 0, Span, FMagnitude);
  FAxesSpan = Span;
  return true;
}

TWalkChart DrawMetaRalvane(const std::array<std::string_view, 3>& AFrames,
                           const TChartSettings& Settings, std::int32_t XScale, std::int32_t YScale,
                           const TPicRect& AStart) {
  TvVectorialPage* Page = nullptr;
  std::unique_ptr<TvVectorialDocument> Document = NewChartDocument(Page);
  // The walks are traced into bounds of their own, so the chart can serve any later start.
  TPicRect Traced;
  TChartWalks Walks;
  for (std::size_t Frame = 0; Frame < AFrames.size(); ++Frame) {
    if (Settings.FramesShown[Frame]) {
      const auto PenWidth = static_cast<std::int32_t>(Frame + 1);
      Walks[Frame] =
          BranchDraw(AFrames[Frame], Settings, 0, 0, XScale, YScale, PenWidth, *Page, Traced);
    }
  }
  return FinishChart(std::move(Document), *Page, Walks, Settings.Magnitude, AStart, Traced, false);
}

TWalkChart DrawMetaSelvane(std::string_view AWholeSequence, const TChartSettings& Settings,
                           std::int32_t XScale, std::int32_t YScale, const TPicRect& AStart) {
  TvVectorialPage* Page = nullptr;
  std::unique_ptr<TvVectorialDocument> Document = NewChartDocument(Page);
  TPicRect Traced;
  TChartWalks Walks;
  Walks[0] = BranchDraw(AWholeSequence, Settings, 0, 0, XScale, YScale, 2, *Page, Traced);
  return FinishChart(std::move(Document), *Page, Walks, Settings.Magnitude, AStart, Traced, true);
}

void DrawAxes(TvVectorialPage& Vec, std::int64_t X0, std::int64_t Y0, const TPicRect& PicRect,
              TMagnitude Magnitude) {
  AddSegment(Vec, X0, Y0, PicRect.XMax, Y0);
  AddSegment(Vec, X0, Y0, X0, PicRect.YMax);
  AddSegment(Vec, X0, Y0, PicRect.XMin, Y0);
  AddSegment(Vec, X0, Y0, X0, PicRect.YMin);
  if (Magnitude == mgNatural) {
    const std::int64_t M = std::min(PicRect.XMax, PicRect.YMax);
    AddSegment(Vec, X0, Y0, X0 + M, Y0 + M);
  }
}
