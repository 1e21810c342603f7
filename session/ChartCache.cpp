#include "session/ChartCache.h"

std::shared_ptr<const TWalkChart> TChartCache::Find(const TChartKey& AKey, const TPicRect& AStart) {
  if (!Holds(AKey)) {
    return nullptr;
  }
  if (!FChart->AxesSpanFrom(AStart)) {
    if (FChart.use_count() != 1) {
      return nullptr; // a holder, such as a save under way, keeps the chart it was given
    }
    FChart->SpanAxesFrom(AStart);
  }
  return FChart;
}

void TChartCache::Keep(const TChartKey& AKey, std::shared_ptr<TWalkChart> AChart) {
  FKey = AKey;
  FChart = std::move(AChart);
}

std::shared_ptr<TWalkChart> TChartCache::Release() noexcept {
  return std::move(FChart);
}
