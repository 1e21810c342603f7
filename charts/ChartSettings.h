#pragma once

#include <array>
#include <cstdint>

// Step lengths of the walks. Natural: A 1, T and U 2, C 4, G 3 scale units; Equal: every
// step one scale unit (WalkStepOf, charts/WalkStep.h).
enum TMagnitude : std::uint8_t { mgNatural, mgEqual };

// The settings the charts are built with, as the window's controls hold them. The scale is
// not here: it is passed to each build as XScale and YScale.
struct TChartSettings {
  // 1-based index of the first letter walked, in every string (1 to 32000 in the window).
  // Values below 1 are taken as 1.
  std::int32_t Position = 1;
  // How far a walk runs beyond Position (0 to 10000 in the window): 0 walks to the end of the
  // string; L > 0 walks letters Position to Position + L (L + 1 letters), cut at the end.
  std::int32_t Length = 0;
  TMagnitude Magnitude = mgNatural;
  // Which frames of the three-frame chart are shown: element 0 is frame 1.
  std::array<bool, 3> FramesShown{true, true, true};

  friend bool operator==(const TChartSettings&, const TChartSettings&) = default;
};
