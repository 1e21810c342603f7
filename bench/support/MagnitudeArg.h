#pragma once

#include "charts/ChartSettings.h"

#include <benchmark/benchmark.h>

// The start-up chart settings with the magnitude the benchmark's first argument names: 0 for
// Natural, any other value for Equal.
inline TChartSettings MagnitudeArgSettings(const benchmark::State& AState) {
  TChartSettings Settings;
  Settings.Magnitude = AState.range(0) == 0 ? mgNatural : mgEqual;
  return Settings;
}
