#pragma once

#include "charts/ChartAssembly.h"
#include "charts/ChartSettings.h"
#include "charts/PicRect.h"
#include "session/ChartCache.h"
#include "session/SequenceStore.h"
#include "session/WholeSequenceTracer.h"

#include <cstdint>
#include <memory>

// A chart as a redraw shows it: the chart (shared with the session, which may keep it for
// later redraws) and the running bounds as they stood before its walks. Everything a redraw
// shows follows from these: the walked letters of each walk, the bounds after each walk
// (BoundsAfterWalk), and the document to paint or save.
struct TDrawnChart {
  std::shared_ptr<const TWalkChart> Chart;
  TPicRect Start;

  TPicRect BoundsAfterWalk(std::size_t AWalk) const { return Chart->BoundsAfterWalk(AWalk, Start); }
};

// What the window computes between reading its controls and painting: the data store, the
// last build of each chart, the running bounds PicRect shared by both charts, and the worker
// that traces the whole-sequence chart ahead. Values go in (settings, scale) and come out
// (charts, bounds); no call reaches back into the window.
class TChartSession {
public:
  TSequenceStore& Store() noexcept { return FStore; }
  const TSequenceStore& Store() const noexcept { return FStore; }

  // The running bounds of every vertex traced since they were last zeroed; they only grow.
  const TPicRect& PicRect() const noexcept { return FPicRect; }
  void ZeroPicRect() noexcept { FPicRect = TPicRect{}; }

  // The three-frame chart of the present strings with these settings, its axes spanning the
  // running bounds joined with its walks; the running bounds then take that span. The last
  // build is used again when it traced the same walks. Throws only std::bad_alloc.
  TDrawnChart RalvaneChart(std::int32_t AXScale, std::int32_t AYScale,
                           const TChartSettings& ASettings);
  // The whole-sequence chart likewise (ASettings.FramesShown does not matter). Takes the chart
  // traced ahead when it was traced with these settings.
  TDrawnChart SelvaneChart(std::int32_t AXScale, std::int32_t AYScale,
                           const TChartSettings& ASettings);
  // Starts tracing the whole-sequence chart with these settings on the worker, unless the last
  // build already holds its walks or a trace is under way. The last build cannot serve then,
  // so the worker lets it go first.
  void TraceSelvaneAhead(std::int32_t AXScale, std::int32_t AYScale,
                         const TChartSettings& ASettings);

private:
  TChartKey SelvaneKey(std::int32_t AXScale, std::int32_t AYScale,
                       const TChartSettings& ASettings) const;
  // The chart ACache keeps for AKey, else the one ABuild() returns, kept in its place.
  template <class TBuild>
  TDrawnChart KeptOrBuilt(TChartCache& ACache, const TChartKey& AKey, TBuild&& ABuild);
  // AChart as drawn from the running bounds, which then take its axes' span.
  TDrawnChart Drawn(std::shared_ptr<const TWalkChart> AChart);

  TSequenceStore FStore;
  TPicRect FPicRect;
  TChartCache FRalvane;
  TChartCache FSelvane;
  // Declared last: destroyed first, so a trace still running ends before anything else goes.
  TWholeSequenceTracer FTracer;
};
