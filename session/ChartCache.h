#pragma once

#include "charts/ChartAssembly.h"
#include "charts/ChartSettings.h"

#include <cstdint>
#include <memory>

// What the walks of a chart depend on: the revision of the sequence strings walked, the scale
// and the settings. Two builds with equal keys trace the same walks.
struct TChartKey {
  std::uint64_t Revision = 0;
  std::int32_t XScale = 0;
  std::int32_t YScale = 0;
  TChartSettings Settings;

  friend bool operator==(const TChartKey&, const TChartKey&) = default;
};

// The last build of one chart, kept so that a redraw that would trace the same walks (a scroll
// step, a resize, a spinner arrow that ends where it began) uses them again. A chart handed
// out stays alive, unchanged, for as long as anyone holds a share of it: the cache changes the
// axes of its chart only while no one else holds it.
class TChartCache {
public:
  // The kept chart when it was built with AKey, its axes made to span AStart joined with its
  // walks. Null when none was built with AKey, or when its axes would have to change while
  // someone else holds it. Throws only std::bad_alloc.
  std::shared_ptr<const TWalkChart> Find(const TChartKey& AKey, const TPicRect& AStart);
  // Whether the kept chart was built with AKey.
  bool Holds(const TChartKey& AKey) const noexcept { return FChart && FKey == AKey; }
  // Keeps AChart as the build of AKey, in place of the one kept before.
  void Keep(const TChartKey& AKey, std::shared_ptr<TWalkChart> AChart);
  // Forgets the kept chart and hands it over (null when none is kept). A genome chart holds
  // hundreds of megabytes: a caller about to build the next one lets it go first.
  std::shared_ptr<TWalkChart> Release() noexcept;

private:
  TChartKey FKey;
  std::shared_ptr<TWalkChart> FChart;
};
