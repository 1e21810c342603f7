#pragma once

#include "vector/CompactPoints.h"
#include "vector/Entity.h"
#include "vector/PathSegment.h"
#include "vector/SegmentStorage.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// A reading position in the points of a compact path, with the segment that shows the point
// there: st2DLine or, for the first point, the path's first type; no neighbours.
class TCompactCursor {
public:
  std::int32_t Index = -1; // the point shown; -1 before the first
  std::int64_t X = 0;
  std::int64_t Y = 0;
  T2DSegment Segment;

  // Moves to the next of the first ALen points of APoints and shows it in Segment. After the
  // last one it returns false and goes back to before the first.
  bool Advance(const TCompactPoints& APoints, std::int32_t ALen) noexcept;
  // Takes over the position of AOther, and refreshes Segment from it.
  void CopyFrom(const TCompactCursor& AOther) noexcept;
  // Shows the point (AX, AY) at the current position.
  void Show(TSegmentType AType, std::int64_t AX, std::int64_t AY) noexcept;
};

// The point of a path nearest a query point, as TPath::NearestVertex finds it.
struct TNearestVertex {
  // 0-based point index in the path: 0 is the first point (a walk's start), k the point after
  // the k-th segment. For a chain, the index of the segment whose end point this is.
  std::int32_t Index = 0;
  double X = 0; // the point, in page units
  double Y = 0;
  double Distance = 0; // Euclidean distance from the query point, in page units
};

// A path entity: Len segments, read in order with PrepareForSequentialReading and Next (or a
// TPathReader). Made with no segments, a black solid pen of width 1 and a clear blue brush.
//
// A path keeps its segments in one of two ways:
// - compactly (IsCompact), while it is a first segment (move-to or line) followed by straight
//   lines to points with integer coordinates of magnitude at most 2^53: every walk and every
//   axis. The points are a TCompactPoints of about one byte per segment, Points and PointsEnd
//   are null, and Next hands out one segment object of the path's own that shows the segment
//   read (see Next).
// - as a doubly linked chain of segment objects from Points to PointsEnd, owned by the path:
//   every other path. A compact path turns into a chain (ConvertToChain) as soon as it gets a
//   segment that does not fit the compact form, or a change that may give one (Rotate, a Move
//   by a fraction), and whenever a caller asks for the chain.
// Both read back alike: the same segment types and end points through Next, the same SVG text
// and the same drawing calls. Rendering only reads the path: it uses neither the reading cursor
// nor any other member as scratch space, so a path that nobody changes can be rendered from
// several threads at once.
class TPath : public TvEntityWithPenAndBrush {
public:
  std::int32_t Len = 0;
  TPathSegment* Points = nullptr;    // first segment of the chain; null while compact
  TPathSegment* PointsEnd = nullptr; // last segment of the chain; null while compact
  TPathSegment* CurPoint = nullptr;  // reading cursor of Next; rendering leaves it alone
  TPath* ClipPath = nullptr;         // not owned
  TvClipMode ClipMode = vcmNonzeroWindingRule;

  explicit TPath(TvPage* APage) : TvEntityWithPenAndBrush(APage) {}
  ~TPath() override;

  // Frees every segment, empties the path, then sets X, Y and Z to 0.
  void Clear() override;

  // Copies Len, the segments, CurPoint, Pen, Brush, ClipPath and ClipMode from APath. The
  // segments are shared afterwards, not duplicated: the caller makes sure
  // that only one of the two paths keeps them (see TakeSegmentsFrom); compact points stay alive
  // as long as one of the paths refers to them. The render index follows the segments: kept
  // when it already describes them (handed over by TakeSegmentsFrom), else copied from APath,
  // else built from the segments.
  void Assign(const TPath& APath);

  // Links ASegment after the last segment (or makes it the only one) in constant time, and
  // extends the render index by it; a compact path turns into a chain first. The path takes
  // ownership of a heap-allocated segment; segments made by NewSegment are owned already.
  // Throws EvVectorialError when the path would exceed the 32-bit length.
  void AppendSegment(TPathSegment* ASegment);

  // Appends a T2DSegment of type AType ending at (AX, AY): what NewSegment<T2DSegment> with
  // those fields and AppendSegment would append, read back alike, but kept compactly when it
  // fits (see the class comment): a move-to or line that starts an empty path, or a line after
  // compact points, at integer coordinates. Throws EvVectorialError when the path would exceed
  // the 32-bit length, and std::bad_alloc with the path unchanged.
  void AppendPoint(TSegmentType AType, double AX, double AY);
  // AppendPoint(st2DLine, AX, AY). Inline for the case of nearly every step of a walk: no call,
  // no allocation, a byte written and the render index widened.
  void AppendLine(double AX, double AY);
  // AppendPoint(st2DLine, X, Y) for each point in order, with X and Y converted to double.
  // While the path stays compact the points go in runs that cost a few instructions each.
  void AppendLines(std::span<const TvWholePoint> APoints);
  // Appends one line per symbol of ASymbols, each ending at the point before it moved by that
  // symbol's step (ASteps), the first from the path's last point (a path without points first
  // gets a move-to (0, 0)). The same path results as from AppendLines with those points, but
  // while the path is compact the steps go straight into its codes and its render index, at a
  // few instructions each. ABox widens by each point appended. Throws EvVectorialError when the
  // path would exceed the 32-bit length, and std::bad_alloc.
  void AppendSteps(std::span<const unsigned char> ASymbols, const TvSymbolSteps& ASteps,
                   TvWholeBox& ABox);
  // Makes room for the path to grow to ASegments segments without allocating again, when it is
  // compact (its points and its render index) or a chain (its render index).
  void Reserve(std::size_t ASegments);

  // Whether the segments are kept compactly; the compact points, or null for a chain.
  bool IsCompact() const noexcept { return FCompact != nullptr; }
  const TCompactPoints* CompactPoints() const noexcept { return FCompact.get(); }
  // Turns compact points into a chain of T2DSegment objects (no change for a chain), for code
  // that walks or changes Points to PointsEnd in place. The reading cursor stays on the segment
  // it showed. Throws std::bad_alloc, with the path unchanged when the segments cannot be made
  // and without a render index when only that cannot (rendering then draws every segment).
  void ConvertToChain();

  // Makes a segment of type T in the path's bulk storage; append it with AppendSegment.
  template <class T> T* NewSegment() {
    void* Memory = FStorage.Allocate(sizeof(T), alignof(T));
    T* Segment = new (Memory) T();
    Segment->FInPathStorage = true;
    return Segment;
  }

  // Hands the segment storage of APath and its render index over to this path, in constant
  // time. Together with Assign (best after this, so the index need not be copied) this moves
  // all segments from one path to another; APath is to forget them (DetachSegments).
  void TakeSegmentsFrom(TPath& APath);

  // Forgets the segments without freeing a chain (its owner is another path now); compact
  // points are let go of (freed when no other path refers to them).
  void DetachSegments();

  // Bytes held for this path's segments: its chain's bulk storage and the compact points it
  // reads (for measuring memory use).
  std::size_t SegmentStorageBytes() const noexcept {
    return FStorage.ReservedBytes() + (FCompact != nullptr ? FCompact->Bytes() : 0);
  }
  // Bytes held by the render index (for measuring memory use).
  std::size_t RenderIndexBytes() const noexcept {
    return (FRenderChunks.capacity() + FRenderGroups.capacity()) * sizeof(TRenderChunk);
  }

  void PrepareForSequentialReading() { CurPoint = nullptr; }
  // Advances the reading cursor: to the first segment when it is null, else to the next one;
  // null after the last. For a chain the segment is the chain's own. For a compact path it is a
  // T2DSegment of the path's own, rewritten by the next call (its Previous and Next are null):
  // its fields read exactly as a chain's segment would, and changing them changes nothing in
  // the path (ConvertToChain first to change segments in place).
  TPathSegment* Next() {
    if (FCompact != nullptr) {
      return NextCompact();
    }
    CurPoint = CurPoint == nullptr ? Points : CurPoint->Next;
    return CurPoint;
  }

  void CalculateBoundingBox(double& ALeft, double& ABottom, double& ARight,
                            double& ATop) const override;
  void Move(double ADeltaX, double ADeltaY) override;
  void MoveSubpart(double ADeltaX, double ADeltaY, int ASubpart) override;
  int GetSubpartCount() const override;
  void Rotate(double AAngle, double ABaseX, double ABaseY) override;
  void Render(TvDrawingSurface& ADest, TvRenderInfo ARenderInfo, std::int32_t ADestX,
              std::int32_t ADestY, double AMulX, double AMulY) const override;
  std::string GenerateDebugTree() const override;

  // The point of the path nearest (AX, AY) among those at a distance of at most ARadius
  // (Euclidean, page units), or nullopt when there is none (a negative or NaN radius, or a NaN
  // query point, finds none). Of points at the same distance (the same double), the one with
  // the lowest index. The points are the end points of the segments, each with its segment's
  // index; a segment without an end point has none. Compact points are searched through the
  // render index, nearest box first, skipping runs and groups whose box is farther than the
  // radius or the best point so far: on a walk of 60 million points a query reads the few runs
  // near the query point, in microseconds. A chain, or compact points without a matching index,
  // is scanned. Only reads the path, like rendering, so it may run while other threads render
  // or query the path.
  std::optional<TNearestVertex> NearestVertex(double AX, double AY, double ARadius) const;

  // A run of the render index as ReadPointsOrRuns offers it: its box, which holds every point
  // of the run and the point it starts from, and the run's last point (which may lie past the
  // last segment asked for).
  struct TRunBox {
    double MinX, MaxX, MinY, MaxY;
    double EndX, EndY;
  };
  // Whole-number coordinates [LowX, HighX] x [LowY, HighY]; empty by default.
  struct TPointBox {
    std::int64_t LowX = 1, HighX = 0, LowY = 1, HighY = 0;
  };
  // Reads the points of segments AFirst to ALast (a segment's point is its end point; segment 0
  // is the path's first), in order, as cheaply as drawing them at a scale allows: each run of the
  // render index that holds some of them is offered whole first, as AOnRun(its TRunBox); when
  // AOnRun returns true (the caller took the run's points in that range as one, say because the
  // box lands on one pixel) they are not read, else APoint(X, Y) is called with each of them.
  // APoint answers with a box of points it needs no more of (say those on the pixel of the point
  // given): compact points pass over the points after it while they stay in that box (within
  // the run), a chain reads them all. Compact points with a matching index only read the runs
  // that are not taken; other paths read every segment up to ALast. ALast is cut at the last
  // segment; AFirst > ALast reads nothing.
  void ReadPointsOrRuns(std::int64_t AFirst, std::int64_t ALast,
                        const std::function<bool(const TRunBox&)>& AOnRun,
                        const std::function<TPointBox(double, double)>& APoint) const;

  // The fill step: with a brush other than bsClear, fills the sub-polygons of the path (a new
  // one starts at every move-to after the first segment) with the pen set to psClear.
  void RenderInternalPolygon(TvDrawingSurface& ADest, const TvRenderInfo& ARenderInfo,
                             std::int32_t ADestX, std::int32_t ADestY, double AMulX,
                             double AMulY) const;

  // Builds the render index (see below) from the segments again, in one walk. The path's own
  // operations keep the index right; this is needed only after changing segments in place or
  // relinking the chain through the public fields. Throws std::bad_alloc when memory runs
  // out, leaving no index (rendering then draws every segment).
  void InvalidateRenderIndex();

  // Segments per run of the render index (below).
  static constexpr std::int32_t RenderChunkSize = 256;
  // Runs per group of the render index (below).
  static constexpr std::size_t RenderGroupSize = 256;

private:
  friend class TPathReader;

  // The render index cuts the segments into runs of RenderChunkSize and keeps the box of each
  // run, including the point each run starts from. Rendering onto a surface with a visible
  // area skips whole runs of plain lines whose box cannot reach it, so a walk that is mostly
  // off-screen costs little to repaint. The index is always up to date, so rendering only
  // reads it: appending extends it, TakeSegmentsFrom hands it over with the segments, and
  // whatever else changes the segments or their points builds it again at once. Should the
  // index not match the path's length and storage (the public fields were changed by hand),
  // rendering draws every segment instead. Compact and chain paths of the same segments have
  // the same index, so they draw alike.
  //
  // A second level sums up RenderGroupSize runs at a time, for every run but the last (which
  // appending still widens): group G covers runs G * RenderGroupSize on, and the last group
  // may hold fewer. On a surface that merges lines within a pixel, a run or a whole group whose
  // box lands on one pixel is drawn as one zero-length line there, so a walk shrunk far costs
  // what the pixels it crosses cost, not its length.
  struct TRenderChunk {
    TPathSegment* Last; // the run's last segment in a chain; null for compact points
    std::int32_t Count;
    bool OnlyLines; // every segment a straight line with an end point
    double MinX, MaxX, MinY, MaxY;
    double EndX, EndY; // the drawing point after the run

    // Widens the box to hold the point (AX, AY).
    void Include(double AX, double AY) {
      MinX = std::min(MinX, AX);
      MaxX = std::max(MaxX, AX);
      MinY = std::min(MinY, AY);
      MaxY = std::max(MaxY, AY);
    }
  };
  struct TRenderState;
  struct TNearestSearch;

  void FreeSegments() noexcept;
  // Empties the index; it then matches an empty path only.
  void ResetRenderIndex() noexcept;
  bool RenderIndexMatches() const noexcept {
    return FIndexedLen == Len && FIndexedEnd == PointsEnd && FIndexedCompact == FCompact.get();
  }
  // Makes room in the index for the next segment, so that indexing it allocates nothing.
  void ReserveRenderChunk();
  // Makes room in the groups for the run that the next run completes.
  void ReserveRenderGroup();
  void IndexSegment(TPathSegment* ASegment);
  // Extends the index by a segment of type AType, ending at (AX, AY) when AHasPoint; ASegment
  // is the chain's segment, or null for compact points.
  void IndexEntry(TSegmentType AType, bool AHasPoint, double AX, double AY, TPathSegment* ASegment);
  // Adds run ARun, number AIndex, to its group; the groups have room for it.
  void FoldRun(const TRenderChunk& ARun, std::size_t AIndex) noexcept;
  // Whether the groups sum up exactly every run but the last.
  bool RenderGroupsMatch() const noexcept;
  // AppendSteps while the path is compact and indexed and the points stay within reach of
  // compact coordinates; false (nothing appended) otherwise.
  bool AppendCompactSteps(std::span<const unsigned char> ASymbols, const TvSymbolSteps& ASteps,
                          TvWholeBox& ABox);
  // AppendPoint for a line to a whole point after compact points; false when the points' table
  // of differences is full.
  bool AppendCompactLine(std::int64_t AX, std::int64_t AY, double ADoubleX, double ADoubleY);
  // Gives the path compact points of its own, holding exactly its Len points, before they are
  // changed in place.
  void OwnCompactPoints();
  // Shows the point at the reading cursor again after the points changed.
  void RefreshCursor() noexcept;
  TPathSegment* NextCompact() noexcept;
  void DrawSegment(TvDrawingSurface& ADest, const TPathSegment& ASegment,
                   TRenderState& AState) const;
  // Goes through the runs of the index for a render onto a surface with the visible area
  // AArea: passes over runs of plain lines that cannot reach it (lines AReach pixels wide at
  // most), draws a run on one pixel as one zero-length line when the surface merges lines within
  // a pixel (groups of runs too), and has ADraw draw every other run segment by segment. APass
  // is told of each run or group passed over without ADraw, to keep the reading place in step.
  template <class TPass, class TDraw>
  void RenderRuns(TvDrawingSurface& ADest, TRenderState& AState, const TvSurfaceArea& AArea,
                  double AReach, TPass&& APass, TDraw&& ADraw) const;
  // Draws segments AFirst to ALast - 1 of the compact points; AX, AY hold the point before
  // AFirst (ignored for 0) on entry and the point ALast - 1 on return.
  void DrawCompact(TvDrawingSurface& ADest, TRenderState& AState, std::int32_t AFirst,
                   std::int32_t ALast, std::int64_t& AX, std::int64_t& AY) const;
  // NearestVertex of compact points with a render index: scans the runs whose boxes may hold a
  // better point than ASearch's best, nearest box first, groups of runs before their runs.
  void NearestIndexed(TNearestSearch& ASearch) const;

  std::int32_t FCurrentMoveSubPartIndex = -1;
  TPathSegment* FCurrentMoveSubPartSegment = nullptr; // null for compact points
  TSegmentStorage FStorage;
  // The compact points this path reads, or null for a chain. Shared by Assign.
  std::shared_ptr<TCompactPoints> FCompact;
  TCompactCursor FCursor; // what CurPoint shows for compact points
  std::vector<TRenderChunk> FRenderChunks;
  // Count is in segments; Last is that of the group's last run.
  std::vector<TRenderChunk> FRenderGroups;
  std::int32_t FIndexedLen = 0;                    // segments the index covers, from the first
  TPathSegment* FIndexedEnd = nullptr;             // the last of them in a chain
  const TCompactPoints* FIndexedCompact = nullptr; // the compact points they are from
  double FIndexEndX = 0;                           // the drawing point after them
  double FIndexEndY = 0;
};

// Reads the segments of a path in order, whatever its storage, without moving the path's own
// reading cursor: for code that holds the path const, and for several readers at once. The path
// must not change while it is read.
class TPathReader {
public:
  explicit TPathReader(const TPath& APath) noexcept : FPath(APath) {}

  // The next segment, or null after the Len-th. For a chain it is the chain's own; for compact
  // points it is a T2DSegment of the reader's, rewritten by the next call.
  const TPathSegment* Next() noexcept;

private:
  const TPath& FPath;
  std::int32_t FRead = 0;
  const TPathSegment* FSegment = nullptr;
  TCompactCursor FCursor;
};

// APath.NearestVertex(AX, AY, ARadius).
inline std::optional<TNearestVertex> NearestVertex(const TPath& APath, double AX, double AY,
                                                   double ARadius) {
  return APath.NearestVertex(AX, AY, ARadius);
}

inline void TPath::AppendLine(double AX, double AY) {
  std::int64_t X = 0;
  std::int64_t Y = 0;
  TCompactPoints* Compact = FCompact.get();
  if (Compact != nullptr && Len % RenderChunkSize != 0 &&
      Len != std::numeric_limits<std::int32_t>::max() && FIndexedLen == Len &&
      FIndexedCompact == Compact && Compact->Count() == static_cast<std::size_t>(Len) &&
      TCompactPoints::ToCoordinate(AX, X) && TCompactPoints::ToCoordinate(AY, Y) &&
      Compact->TryAppendFast(X, Y)) {
    ++Len;
    ++FIndexedLen;
    TRenderChunk& Chunk = FRenderChunks.back();
    ++Chunk.Count;
    Chunk.Include(AX, AY);
    Chunk.EndX = AX;
    Chunk.EndY = AY;
    FIndexEndX = AX;
    FIndexEndY = AY;
    return;
  }
  AppendPoint(st2DLine, AX, AY);
}
