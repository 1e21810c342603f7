#pragma once

#include "charts/ChartSettings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What the walk tests build their cases from: frames dealt by hand and settings in one call.

// The frames dealt from a whole sequence: letters 1, 4, 7, ... to frame 1 and so on.
inline std::array<std::string, 3> DealtFrames(std::string_view AWhole) {
  std::array<std::string, 3> Frames;
  for (std::size_t I = 0; I < AWhole.size(); ++I) {
    Frames[I % 3].push_back(AWhole[I]);
  }
  return Frames;
}

// The three frames as the charts take them.
inline std::array<std::string_view, 3> FrameViews(const std::array<std::string, 3>& AFrames) {
  return {AFrames[0], AFrames[1], AFrames[2]};
}

inline TChartSettings WalkSettings(std::int32_t APosition, std::int32_t ALength,
                                   TMagnitude AMagnitude = mgNatural,
                                   std::array<bool, 3> AShown = {true, true, true}) {
  TChartSettings Made;
  Made.Position = APosition;
  Made.Length = ALength;
  Made.Magnitude = AMagnitude;
  Made.FramesShown = AShown;
  return Made;
}
