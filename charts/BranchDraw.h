#pragma once

#include "charts/ChartSettings.h"
#include "charts/PicRect.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

class TvVectorialPage;

// The letters one walk covers, as a place in the walked string rather than a copy (a
// whole-genome walk covers millions of letters). Offset + Count <= the string's size and
// Offset <= its size always hold, also for an empty window.
struct TWalkWindow {
  std::size_t Offset = 0; // 0-based index of the first walked letter
  std::size_t Count = 0;  // number of letters walked; 0 for an empty window

  // The walked letters of St, the string the window was computed for.
  std::string_view Letters(std::string_view St) const { return St.substr(Offset, Count); }

  friend bool operator==(const TWalkWindow&, const TWalkWindow&) = default;
};

// What one traced walk leaves for the window: the letters for the walk's label, and the
// running bounds right after this walk, against which the window widens its scroll ranges
// (once per walk, in tracing order).
struct TBranchResult {
  TWalkWindow Walked;
  TPicRect PicRectAfter;
};

// The window of St that a walk covers with these settings: letters Position to E (1-based,
// inclusive), E being the string's length when Length is 0, else the smaller of
// Position + Length and that length. Empty when E < Position (an empty string, a Position
// beyond the end, a negative Length).
TWalkWindow GetWalkWindow(std::string_view St, const TChartSettings& Settings);

// Traces one walk of St onto MyMetaCanvas as one path entity, appended last on the page:
// StartPath(X0, Y0), SetPenWidth(PenWidth), then one AddLineToPath per walked letter, then
// EndPath. Each letter moves the point by its step times XScale (A left, T and U right) or
// YScale (C up, G down), as Settings.Magnitude says; upper and lower case alike; any other
// byte adds a repeated vertex. Every vertex after the start point widens PicRect; the start
// point itself is not folded in. An empty window still adds a one-point path. Coordinates are
// exact integers (held as 64-bit) handed to the page as doubles. Only std::bad_alloc and the
// page's own errors can escape; the page then holds no half-built entity of this walk.
TBranchResult BranchDraw(std::string_view St, const TChartSettings& Settings, std::int64_t X0,
                         std::int64_t Y0, std::int32_t XScale, std::int32_t YScale,
                         std::int32_t PenWidth, TvVectorialPage& MyMetaCanvas, TPicRect& PicRect);

// Widens PicRect exactly as BranchDraw with the same arguments would, without building a
// path. For callers that need the bounds of a walk whose drawing they throw away.
void TraceBounds(std::string_view St, const TChartSettings& Settings, std::int64_t X0,
                 std::int64_t Y0, std::int32_t XScale, std::int32_t YScale, TPicRect& PicRect);
