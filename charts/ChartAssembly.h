#pragma once

#include "charts/BranchDraw.h"
#include "charts/ChartSettings.h"
#include "charts/PicRect.h"
#include "vector/VectorialDocument.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

class TvVectorialPage;

// A freshly built three-frame chart. The caller owns the document: one page (the current
// one) holding, in order, the walks of the shown frames 1, 2, 3 (pen widths 1, 2, 3), the four
// axis segments and, with Natural magnitudes, the diagonal.
struct TRalvaneChart {
  std::unique_ptr<TvVectorialDocument> Document;
  // Element k - 1 for frame k: its walk when the frame is shown, else empty (the frame's
  // label then keeps its text). Windows refer to the frame strings passed to the build.
  std::array<std::optional<TBranchResult>, 3> Branches;
};

// A freshly built whole-sequence chart. The caller owns the document: one page holding the
// walk of the whole sequence (pen width 2), the four axis segments and, with Natural
// magnitudes, the diagonal.
struct TSelvaneChart {
  std::unique_ptr<TvVectorialDocument> Document;
  TBranchResult Branch; // the window refers to the whole-sequence string passed to the build
};

// Builds the three-frame chart of Frames (element 0 is frame 1) into a new document: a walk
// from (0, 0) for each frame that Settings.FramesShown shows, each widening PicRect, then the
// axis cross over PicRect as it stands after those walks (so it spans everything traced into
// PicRect since it was zeroed, not only these walks). Throws only std::bad_alloc.
TRalvaneChart DrawMetaRalvane(const std::array<std::string_view, 3>& Frames,
                              const TChartSettings& Settings, std::int32_t XScale,
                              std::int32_t YScale, TPicRect& PicRect);

// Builds the whole-sequence chart of WholeSequence into a new document: one walk from (0, 0)
// that widens PicRect, then the axis cross over PicRect. Throws only std::bad_alloc.
TSelvaneChart DrawMetaSelvane(std::string_view WholeSequence, const TChartSettings& Settings,
                              std::int32_t XScale, std::int32_t YScale, TPicRect& PicRect);

// Appends the axis cross around (X0, Y0) to Vec: two-point paths of the default pen (width 1)
// to (XMax, Y0), (X0, YMax), (XMin, Y0), (X0, YMin) of PicRect, in that order, and with
// Natural magnitudes a fifth to (X0 + m, Y0 + m), m = min(XMax, YMax). PicRect is not changed.
void DrawAxes(TvVectorialPage& Vec, std::int64_t X0, std::int64_t Y0, const TPicRect& PicRect,
              TMagnitude Magnitude);
