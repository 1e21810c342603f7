/*
 * Builds charts as one-page documents: each walk is traced as one path, and the axis paths are
 * appended after them. The walks are traced into bounds that start fresh for the chart, and the
 * caller's starting bounds are joined in only for the axes. Because the axes come last on the
 * page, a chart can later drop and redraw them by entity index without touching the walks.
 */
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
                       std::vector<TChartWalk> AWalks, TMagnitude AMagnitude,
                       const TPicRect& AStart, const TPicRect& AExtent) {
  const TPicRect Span = Enclosing(AStart, AExtent);
  // The axes must be on the page before the chart is constructed, because the constructor finds
  // them by counting back from the last entity.
  DrawAxes(APage, 0, 0, Span, AMagnitude);
  return TWalkChart(std::move(ADocument), std::move(AWalks), AMagnitude, Span);
}

} // namespace

TWalkChart::TWalkChart(std::unique_ptr<TvVectorialDocument> ADocument,
                       std::vector<TChartWalk> AWalks, TMagnitude AMagnitude,
                       const TPicRect& AAxesSpan)
    : FDocument(std::move(ADocument)), FWalks(std::move(AWalks)), FMagnitude(AMagnitude),
      FAxesSpan(AAxesSpan) {
  for (const TChartWalk& Walk : FWalks) {
    FExtent = Enclosing(FExtent, Walk.Traced.PicRectAfter);
  }
  // Must match the number of paths DrawAxes appends. With three walks and Natural magnitudes the
  // page holds 8 entities, so the first axis is 8 - 5 = 3.
  const std::int32_t AxisCount = FMagnitude == mgNatural ? 5 : 4;
  FFirstAxis = FDocument->GetCurrentPageAsVectorial()->GetEntitiesCount() - AxisCount;
}

const TChartWalk* TWalkChart::WalkOfFrame(int AFrame) const noexcept {
  const auto Found = std::find_if(FWalks.begin(), FWalks.end(), [AFrame](const TChartWalk& AWalk) {
    return AWalk.Identity.Frame == AFrame;
  });
  // The pointer leads into FWalks, so it must not outlive the chart's walks.
  return Found == FWalks.end() ? nullptr : &*Found;
}

bool TWalkChart::SpanAxesFrom(const TPicRect& AStart) {
  if (AxesSpanFrom(AStart)) {
    return false;
  }
  // Joined with FExtent rather than the old FAxesSpan, so the axes can shrink again as well as
  // grow.
  const TPicRect Span = Enclosing(AStart, FExtent);
  TvVectorialPage& Page = *FDocument->GetCurrentPageAsVectorial();
  // Deleting from the end leaves the indices of the walks' paths unchanged. The new axes then
  // start at FFirstAxis again, so that index stays valid.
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
  std::vector<TChartWalk> Walks;
  for (std::size_t Frame = 0; Frame < AFrames.size(); ++Frame) {
    if (Settings.FramesShown[Frame]) {
      const auto PenWidth = static_cast<std::int32_t>(Frame + 1);
      const int Number = static_cast<int>(Frame) + 1;
      // Walks.size() is read before the new walk is added, so it is the index of the path just
      // traced. With frames 1 and 3 shown, the entities are 0 and 1 but the pen widths 1 and 3.
      Walks.push_back(TChartWalk{
          TWalkIdentity{Number, std::to_string(Number), {}},
          BranchDraw(AFrames[Frame], Settings, 0, 0, XScale, YScale, PenWidth, *Page, Traced),
          static_cast<std::int32_t>(Walks.size()), PenWidth, FrameColours[Frame]});
    }
  }
  return FinishChart(std::move(Document), *Page, std::move(Walks), Settings.Magnitude, AStart,
                     Traced);
}

TWalkChart DrawMetaSelvane(std::string_view AWholeSequence, const TChartSettings& Settings,
                           std::int32_t XScale, std::int32_t YScale, const TPicRect& AStart) {
  TvVectorialPage* Page = nullptr;
  std::unique_ptr<TvVectorialDocument> Document = NewChartDocument(Page);
  TPicRect Traced;
  std::vector<TChartWalk> Walks{
      TChartWalk{TWalkIdentity{0, "whole", {}},
                 BranchDraw(AWholeSequence, Settings, 0, 0, XScale, YScale, 2, *Page, Traced), 0, 2,
                 colBlack}};
  return FinishChart(std::move(Document), *Page, std::move(Walks), Settings.Magnitude, AStart,
                     Traced);
}

void DrawAxes(TvVectorialPage& Vec, std::int64_t X0, std::int64_t Y0, const TPicRect& PicRect,
              TMagnitude Magnitude) {
  AddSegment(Vec, X0, Y0, PicRect.XMax, Y0);
  AddSegment(Vec, X0, Y0, X0, PicRect.YMax);
  AddSegment(Vec, X0, Y0, PicRect.XMin, Y0);
  AddSegment(Vec, X0, Y0, X0, PicRect.YMin);
  if (Magnitude == mgNatural) {
    // M is an offset from the origin, not a coordinate: XMax 120 and YMax 80 give a diagonal to
    // (80, 80) from (0, 0). The path is added even when M is 0, which keeps the axis count at
    // five.
    const std::int64_t M = std::min(PicRect.XMax, PicRect.YMax);
    AddSegment(Vec, X0, Y0, X0 + M, Y0 + M);
  }
}
