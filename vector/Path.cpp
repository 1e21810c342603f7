#include "vector/Path.h"

#include "vector/CanvasMapping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using TSurfacePolygons = std::vector<std::vector<TvSurfacePoint>>;

constexpr int BezierSteps = 16;

// Cuts a path into polygons of mapped end points; a new one starts at every move-to that is
// not the first segment, so compact points make one polygon. Reads the points or walks the
// links directly, so no reading cursor moves.
TSurfacePolygons CollectSubPolygons(const TPath& APath, const TvCanvasMapping& AMap) {
  TSurfacePolygons Polygons;
  if (const TCompactPoints* Compact = APath.CompactPoints()) {
    if (APath.Len <= 0) {
      return Polygons;
    }
    std::vector<TvSurfacePoint>& Polygon = Polygons.emplace_back();
    Polygon.reserve(static_cast<std::size_t>(APath.Len));
    const auto Add = [&Polygon, &AMap](std::int64_t AX, std::int64_t AY) {
      Polygon.push_back({AMap.CoordToCanvasX(static_cast<double>(AX)),
                         AMap.CoordToCanvasY(static_cast<double>(AY))});
    };
    std::int64_t X = Compact->FirstX();
    std::int64_t Y = Compact->FirstY();
    Add(X, Y);
    Compact->Walk(1, static_cast<std::size_t>(APath.Len), X, Y, Add);
    return Polygons;
  }
  const TPathSegment* AFirst = APath.Points;
  for (const TPathSegment* Segment = AFirst; Segment != nullptr; Segment = Segment->Next) {
    if (Polygons.empty() || (Segment->SegmentType == stMoveTo && Segment != AFirst)) {
      Polygons.emplace_back();
    }
    double X = 0;
    double Y = 0;
    if (Segment->GetEndPoint(X, Y)) {
      Polygons.back().push_back({AMap.CoordToCanvasX(X), AMap.CoordToCanvasY(Y)});
    }
  }
  return Polygons;
}

// The cubic curve from P0 through the control points P1, P2 to P3, as a list of points.
std::vector<TvSurfacePoint> FlattenBezier(const std::array<double, 8>& AP,
                                          const TvCanvasMapping& AMap) {
  std::vector<TvSurfacePoint> Points;
  Points.reserve(BezierSteps + 1);
  for (int I = 0; I <= BezierSteps; ++I) {
    const double T = static_cast<double>(I) / BezierSteps;
    const double U = 1 - T;
    const double B0 = U * U * U;
    const double B1 = 3 * U * U * T;
    const double B2 = 3 * U * T * T;
    const double B3 = T * T * T;
    const double X = B0 * AP[0] + B1 * AP[2] + B2 * AP[4] + B3 * AP[6];
    const double Y = B0 * AP[1] + B1 * AP[3] + B2 * AP[5] + B3 * AP[7];
    Points.push_back({AMap.CoordToCanvasX(X), AMap.CoordToCanvasY(Y)});
  }
  return Points;
}

// Pen width in pixels for a path: the path's width times AMulX, at least 1, and capped at
// 2 or 5 for the thin widths so that thin walks stay thin when a chart is magnified.
std::int32_t SurfacePenWidth(std::int32_t APenWidth, double AMulX) {
  std::int32_t Width = RoundToSurface(static_cast<double>(APenWidth) * AMulX);
  Width = std::max(Width, 1);
  if (APenWidth <= 2 && Width > 2) {
    Width = 2;
  }
  if (APenWidth <= 5 && Width > 5) {
    Width = 5;
  }
  return Width;
}

// Whether a run with this box, drawn with a pen reaching AReach pixels beyond it, cannot
// colour any pixel of AArea.
bool RunOutside(double AMinX, double AMaxX, double AMinY, double AMaxY, const TvCanvasMapping& AMap,
                const TvSurfaceArea& AArea, double AReach) {
  const auto Outside = [AReach](double ALow, double AHigh, double AMul, std::int32_t AOffset,
                                std::int32_t AFirst, std::int32_t AEnd) {
    const double A = ALow * AMul + AOffset;
    const double B = AHigh * AMul + AOffset;
    return std::max(A, B) + AReach < AFirst || std::min(A, B) - AReach >= AEnd;
  };
  return Outside(AMinX, AMaxX, AMap.MulX, AMap.DestX, AArea.Left, AArea.Right) ||
         Outside(AMinY, AMaxY, AMap.MulY, AMap.DestY, AArea.Top, AArea.Bottom);
}

} // namespace

bool TCompactCursor::Advance(const TCompactPoints& APoints, std::int32_t ALen) noexcept {
  if (Index < 0) {
    if (ALen <= 0) {
      return false;
    }
    Index = 0;
    X = APoints.FirstX();
    Y = APoints.FirstY();
    Show(APoints.FirstType(), X, Y);
    return true;
  }
  if (Index + 1 >= ALen) {
    Index = -1;
    return false;
  }
  ++Index;
  const TCompactPoints::TDelta& Delta =
      APoints.Deltas()[APoints.Codes()[static_cast<std::size_t>(Index) - 1]];
  X += Delta.DX;
  Y += Delta.DY;
  Show(st2DLine, X, Y);
  return true;
}

void TCompactCursor::CopyFrom(const TCompactCursor& AOther) noexcept {
  Index = AOther.Index;
  X = AOther.X;
  Y = AOther.Y;
  Show(AOther.Segment.SegmentType, X, Y);
}

void TCompactCursor::Show(TSegmentType AType, std::int64_t AX, std::int64_t AY) noexcept {
  Segment.SegmentType = AType;
  Segment.Previous = nullptr;
  Segment.Next = nullptr;
  Segment.X = static_cast<double>(AX);
  Segment.Y = static_cast<double>(AY);
}

const TPathSegment* TPathReader::Next() noexcept {
  if (const TCompactPoints* Compact = FPath.CompactPoints()) {
    return FCursor.Advance(*Compact, FPath.Len) ? &FCursor.Segment : nullptr;
  }
  if (FRead >= FPath.Len) {
    return nullptr;
  }
  FSegment = FRead == 0 ? FPath.Points : FSegment->Next;
  if (FSegment != nullptr) {
    ++FRead;
  }
  return FSegment;
}

// The drawing point of a render, in drawing units and mapped, so that each line maps only
// its new end.
struct TPath::TRenderState {
  TvCanvasMapping Map;
  TvRenderInfo RenderInfo;
  double PosX;
  double PosY;
  std::int32_t PosCanvasX;
  std::int32_t PosCanvasY;

  // On a surface that merges lines within a pixel, the last few lines handed to it since the
  // pen last may have changed; a line among them is left out, as drawing it again would change
  // nothing. A walk shrunk far goes back and forth over a pixel's edge with the same few lines.
  struct TRecentLine {
    std::int32_t X1, Y1, X2, Y2;
  };
  static constexpr std::size_t RecentCount = 8;
  bool Merge = false;
  bool PenBehind = false; // a line was left out, so the surface's pen position lags
  std::size_t RecentNext = 0;
  std::array<TRecentLine, RecentCount> Recent{};
  std::size_t RecentUsed = 0;

  void ForgetRecent() noexcept {
    RecentUsed = 0;
    RecentNext = 0;
  }
  // Hands the line to ADest unless it is one of the recent ones.
  void DrawLine(TvDrawingSurface& ADest, std::int32_t AX1, std::int32_t AY1, std::int32_t AX2,
                std::int32_t AY2) {
    for (std::size_t I = 0; I < RecentUsed; ++I) {
      const TRecentLine& Line = Recent[I];
      if (Line.X1 == AX1 && Line.Y1 == AY1 && Line.X2 == AX2 && Line.Y2 == AY2) {
        PenBehind = true;
        return;
      }
    }
    ADest.Line(AX1, AY1, AX2, AY2);
    PenBehind = false;
    Recent[RecentNext] = {AX1, AY1, AX2, AY2};
    RecentNext = (RecentNext + 1) % RecentCount;
    RecentUsed = std::max(RecentUsed, RecentNext == 0 ? RecentCount : RecentNext);
  }
};

TPath::~TPath() {
  FreeSegments();
}

void TPath::FreeSegments() noexcept {
  TPathSegment* Segment = Points;
  while (Segment != nullptr) {
    TPathSegment* Next = Segment->Next;
    if (Segment->FInPathStorage) {
      Segment->~TPathSegment();
    } else {
      delete Segment;
    }
    Segment = Next;
  }
  FStorage.Release();
  FCompact.reset();
  FCursor.Index = -1;
  Points = nullptr;
  PointsEnd = nullptr;
  CurPoint = nullptr;
  Len = 0;
  ResetRenderIndex();
}

void TPath::ResetRenderIndex() noexcept {
  FRenderChunks.clear();
  FRenderGroups.clear();
  FIndexedLen = 0;
  FIndexedEnd = nullptr;
  FIndexedCompact = nullptr;
  FIndexEndX = 0;
  FIndexEndY = 0;
}

void TPath::InvalidateRenderIndex() {
  ResetRenderIndex();
  // Reserving first means that indexing itself allocates nothing, so running out of memory
  // leaves the index empty rather than half built.
  FRenderChunks.reserve(static_cast<std::size_t>(Len / RenderChunkSize) + 1);
  FRenderGroups.reserve(static_cast<std::size_t>(Len / RenderChunkSize) / RenderGroupSize + 1);
  if (const TCompactPoints* Compact = FCompact.get()) {
    FIndexedCompact = Compact;
    if (Len <= 0) {
      return;
    }
    std::int64_t X = Compact->FirstX();
    std::int64_t Y = Compact->FirstY();
    IndexEntry(Compact->FirstType(), true, static_cast<double>(X), static_cast<double>(Y), nullptr);
    Compact->Walk(1, static_cast<std::size_t>(Len), X, Y, [this](std::int64_t AX, std::int64_t AY) {
      IndexEntry(st2DLine, true, static_cast<double>(AX), static_cast<double>(AY), nullptr);
    });
    return;
  }
  std::int32_t Count = 0;
  for (TPathSegment* Segment = Points; Segment != nullptr && Count < Len;
       Segment = Segment->Next, ++Count) {
    IndexSegment(Segment);
  }
}

void TPath::ReserveRenderChunk() {
  if (FIndexedLen % RenderChunkSize != 0) {
    return;
  }
  ReserveRenderGroup();
  if (FRenderChunks.size() == FRenderChunks.capacity()) {
    FRenderChunks.reserve(std::max<std::size_t>(16, FRenderChunks.capacity() * 2));
  }
}

void TPath::ReserveRenderGroup() {
  // The run that a new run completes starts a group when its number is a multiple of the size.
  const std::size_t Runs = FRenderChunks.size();
  if (Runs > 0 && (Runs - 1) % RenderGroupSize == 0 &&
      FRenderGroups.size() == FRenderGroups.capacity()) {
    FRenderGroups.reserve(std::max<std::size_t>(4, FRenderGroups.capacity() * 2));
  }
}

void TPath::FoldRun(const TRenderChunk& ARun, std::size_t AIndex) noexcept {
  if (AIndex % RenderGroupSize == 0) {
    FRenderGroups.push_back(ARun);
    return;
  }
  TRenderChunk& Group = FRenderGroups.back();
  Group.Last = ARun.Last;
  Group.Count += ARun.Count;
  Group.OnlyLines = Group.OnlyLines && ARun.OnlyLines;
  Group.Include(ARun.MinX, ARun.MinY);
  Group.Include(ARun.MaxX, ARun.MaxY);
  Group.EndX = ARun.EndX;
  Group.EndY = ARun.EndY;
}

bool TPath::RenderGroupsMatch() const noexcept {
  const std::size_t Folded = FRenderChunks.empty() ? 0 : FRenderChunks.size() - 1;
  return FRenderGroups.size() == (Folded + RenderGroupSize - 1) / RenderGroupSize;
}

void TPath::IndexSegment(TPathSegment* ASegment) {
  double X = 0;
  double Y = 0;
  const bool HasPoint = ASegment->GetEndPoint(X, Y);
  IndexEntry(ASegment->SegmentType, HasPoint, X, Y, ASegment);
}

void TPath::IndexEntry(TSegmentType AType, bool AHasPoint, double AX, double AY,
                       TPathSegment* ASegment) {
  const bool IsLine = AHasPoint && (AType == st2DLine || AType == st3DLine);
  if (FIndexedLen % RenderChunkSize == 0) {
    // Room for the group first, so that once the new run is in, summing up the run before it
    // cannot fail.
    ReserveRenderGroup();
    // A run's box starts with the point its first line starts from.
    FRenderChunks.push_back(
        {ASegment, 0, true, FIndexEndX, FIndexEndX, FIndexEndY, FIndexEndY, 0, 0});
    if (FRenderChunks.size() >= 2) {
      // The run before is complete now.
      FoldRun(FRenderChunks[FRenderChunks.size() - 2], FRenderChunks.size() - 2);
    }
  }
  TRenderChunk& Chunk = FRenderChunks.back();
  Chunk.Last = ASegment;
  ++Chunk.Count;
  Chunk.OnlyLines = Chunk.OnlyLines && IsLine;
  // The renderer moves its drawing point to the end of every segment of a known kind.
  if (AHasPoint && AType <= st2DEllipticalArc) {
    FIndexEndX = AX;
    FIndexEndY = AY;
    Chunk.Include(AX, AY);
  }
  Chunk.EndX = FIndexEndX;
  Chunk.EndY = FIndexEndY;
  FIndexedEnd = ASegment;
  ++FIndexedLen;
}

void TPath::Clear() {
  FreeSegments();
  TvEntity::Clear();
}

void TPath::Assign(const TPath& APath) {
  if (this != &APath) {
    FCompact = APath.FCompact;
    if (APath.CurPoint != nullptr && APath.CurPoint == &APath.FCursor.Segment) {
      FCursor.CopyFrom(APath.FCursor);
    }
  }
  Len = APath.Len;
  Points = APath.Points;
  PointsEnd = APath.PointsEnd;
  CurPoint = APath.CurPoint != nullptr && APath.CurPoint == &APath.FCursor.Segment
                 ? &FCursor.Segment
                 : APath.CurPoint;
  Pen = APath.Pen;
  Brush = APath.Brush;
  ClipPath = APath.ClipPath;
  ClipMode = APath.ClipMode;
  if (this == &APath || RenderIndexMatches()) {
    return;
  }
  if (APath.RenderIndexMatches()) {
    FRenderChunks = APath.FRenderChunks;
    FRenderGroups = APath.FRenderGroups;
    FIndexedLen = APath.FIndexedLen;
    FIndexedEnd = APath.FIndexedEnd;
    FIndexedCompact = APath.FIndexedCompact;
    FIndexEndX = APath.FIndexEndX;
    FIndexEndY = APath.FIndexEndY;
  } else {
    InvalidateRenderIndex();
  }
}

void TPath::AppendSegment(TPathSegment* ASegment) {
  if (Len == std::numeric_limits<std::int32_t>::max()) {
    throw EvVectorialError("TPath.AppendSegment: Too many segments in one path");
  }
  ConvertToChain();
  const bool Indexed = RenderIndexMatches();
  if (PointsEnd != nullptr) {
    PointsEnd->Next = ASegment;
    ASegment->Previous = PointsEnd;
  } else {
    Points = ASegment;
  }
  PointsEnd = ASegment;
  ++Len;
  if (Indexed) {
    IndexSegment(ASegment);
  }
}

void TPath::AppendPoint(TSegmentType AType, double AX, double AY) {
  if (Len == std::numeric_limits<std::int32_t>::max()) {
    throw EvVectorialError("TPath.AppendSegment: Too many segments in one path");
  }
  std::int64_t X = 0;
  std::int64_t Y = 0;
  const bool Whole = (AType == stMoveTo || AType == st2DLine) &&
                     TCompactPoints::ToCoordinate(AX, X) && TCompactPoints::ToCoordinate(AY, Y);
  if (Whole && Len == 0 && Points == nullptr) {
    // An empty path starts compact points.
    auto Compact = std::make_shared<TCompactPoints>(AType, X, Y);
    ResetRenderIndex();
    ReserveRenderChunk();
    FCompact = std::move(Compact);
    FCursor.Index = -1;
    Len = 1;
    FIndexedCompact = FCompact.get();
    IndexEntry(AType, true, AX, AY, nullptr);
    return;
  }
  if (Whole && AType == st2DLine && FCompact != nullptr && AppendCompactLine(X, Y, AX, AY)) {
    return;
  }
  ConvertToChain();
  auto* Segment = NewSegment<T2DSegment>();
  Segment->SegmentType = AType;
  Segment->X = AX;
  Segment->Y = AY;
  AppendSegment(Segment);
}

void TPath::AppendLines(std::span<const TvWholePoint> APoints) {
  std::size_t Done = 0;
  while (Done < APoints.size()) {
    TCompactPoints* Compact = FCompact.get();
    if (Compact != nullptr && Len % RenderChunkSize != 0 && FIndexedLen == Len &&
        FIndexedCompact == Compact && Compact->Count() == static_cast<std::size_t>(Len)) {
      // A run within the current chunk of the index, whose box it widens. The box of compact
      // points holds whole numbers only, so it goes through integers exactly.
      TRenderChunk& Chunk = FRenderChunks.back();
      TCompactPoints::TBox Box{
          static_cast<std::int64_t>(Chunk.MinX), static_cast<std::int64_t>(Chunk.MaxX),
          static_cast<std::int64_t>(Chunk.MinY), static_cast<std::int64_t>(Chunk.MaxY)};
      const std::size_t Room = static_cast<std::size_t>(std::min(
          RenderChunkSize - Len % RenderChunkSize, std::numeric_limits<std::int32_t>::max() - Len));
      const std::size_t Run =
          Compact->AppendRun(APoints.data() + Done, std::min(Room, APoints.size() - Done), Box);
      if (Run > 0) {
        const auto Count = static_cast<std::int32_t>(Run);
        Len += Count;
        FIndexedLen += Count;
        Chunk.Count += Count;
        Chunk.MinX = static_cast<double>(Box.MinX);
        Chunk.MaxX = static_cast<double>(Box.MaxX);
        Chunk.MinY = static_cast<double>(Box.MinY);
        Chunk.MaxY = static_cast<double>(Box.MaxY);
        Chunk.EndX = static_cast<double>(Compact->LastX());
        Chunk.EndY = static_cast<double>(Compact->LastY());
        FIndexEndX = Chunk.EndX;
        FIndexEndY = Chunk.EndY;
        Done += Run;
        continue;
      }
    }
    // A new chunk, a new difference, a full block, a point that is not compact, or a chain.
    const TvWholePoint& Point = APoints[Done];
    AppendPoint(st2DLine, static_cast<double>(Point.X), static_cast<double>(Point.Y));
    ++Done;
  }
}

bool TPath::AppendCompactLine(std::int64_t AX, std::int64_t AY, double ADoubleX, double ADoubleY) {
  if (FCompact->Count() != static_cast<std::size_t>(Len)) {
    OwnCompactPoints();
  }
  const bool Indexed = RenderIndexMatches();
  if (Indexed) {
    ReserveRenderChunk();
  }
  if (!FCompact->TryAppend(AX, AY)) {
    return false;
  }
  ++Len;
  if (Indexed) {
    IndexEntry(st2DLine, true, ADoubleX, ADoubleY, nullptr);
  }
  return true;
}

void TPath::Reserve(std::size_t ASegments) {
  if (FCompact != nullptr && FCompact->Count() == static_cast<std::size_t>(Len)) {
    FCompact->Reserve(ASegments);
  }
  if (RenderIndexMatches()) {
    FRenderChunks.reserve(ASegments / RenderChunkSize + 1);
    FRenderGroups.reserve(ASegments / RenderChunkSize / RenderGroupSize + 1);
  }
}

void TPath::OwnCompactPoints() {
  if (FCompact.use_count() == 1 && FCompact->Count() == static_cast<std::size_t>(Len)) {
    return;
  }
  const bool Indexed = RenderIndexMatches();
  FCompact = FCompact->Clone(static_cast<std::size_t>(Len));
  if (Indexed) {
    FIndexedCompact = FCompact.get();
  } else {
    // An index of other points must not come to match these by their address.
    ResetRenderIndex();
  }
}

void TPath::ConvertToChain() {
  if (FCompact == nullptr) {
    return;
  }
  const TCompactPoints& Compact = *FCompact;
  const std::int32_t CursorIndex = CurPoint == &FCursor.Segment ? FCursor.Index : -1;
  TPathSegment* First = nullptr;
  TPathSegment* Last = nullptr;
  TPathSegment* Cursor = nullptr;
  std::int32_t Index = 0;
  const auto Make = [&](TSegmentType AType, std::int64_t AX, std::int64_t AY) {
    auto* Segment = NewSegment<T2DSegment>();
    Segment->SegmentType = AType;
    Segment->X = static_cast<double>(AX);
    Segment->Y = static_cast<double>(AY);
    Segment->Previous = Last;
    if (Last != nullptr) {
      Last->Next = Segment;
    } else {
      First = Segment;
    }
    Last = Segment;
    if (Index == CursorIndex) {
      Cursor = Segment;
    }
    ++Index;
  };
  if (Len > 0) {
    std::int64_t X = Compact.FirstX();
    std::int64_t Y = Compact.FirstY();
    Make(Compact.FirstType(), X, Y);
    Compact.Walk(1, static_cast<std::size_t>(Len), X, Y,
                 [&Make](std::int64_t AX, std::int64_t AY) { Make(st2DLine, AX, AY); });
  }
  // The segments stand; from here on nothing can fail but the index.
  const bool Indexed = RenderIndexMatches();
  Points = First;
  PointsEnd = Last;
  CurPoint = Cursor;
  FCompact.reset();
  FCursor.Index = -1;
  if (Indexed) {
    // The runs keep their boxes; they only learn their last segments.
    TPathSegment* Segment = First;
    for (TRenderChunk& Chunk : FRenderChunks) {
      for (std::int32_t I = 1; I < Chunk.Count; ++I) {
        Segment = Segment->Next;
      }
      Chunk.Last = Segment;
      Segment = Segment->Next;
    }
    for (std::size_t Group = 0; Group < FRenderGroups.size(); ++Group) {
      const std::size_t LastRun =
          std::min((Group + 1) * RenderGroupSize, FRenderChunks.size() - 1) - 1;
      FRenderGroups[Group].Last = FRenderChunks[LastRun].Last;
    }
    FIndexedEnd = Last;
    FIndexedCompact = nullptr;
  } else {
    InvalidateRenderIndex();
  }
}

void TPath::RefreshCursor() noexcept {
  if (CurPoint == &FCursor.Segment && FCompact != nullptr && FCursor.Index >= 0) {
    const TCompactPoints::TPoint Point = FCompact->PointAt(static_cast<std::size_t>(FCursor.Index));
    FCursor.X = Point.X;
    FCursor.Y = Point.Y;
    FCursor.Show(FCursor.Segment.SegmentType, Point.X, Point.Y);
  }
}

TPathSegment* TPath::NextCompact() noexcept {
  if (CurPoint != &FCursor.Segment) {
    FCursor.Index = -1;
  }
  CurPoint = FCursor.Advance(*FCompact, Len) ? &FCursor.Segment : nullptr;
  return CurPoint;
}

void TPath::TakeSegmentsFrom(TPath& APath) {
  FStorage = std::move(APath.FStorage);
  FRenderChunks = std::move(APath.FRenderChunks);
  FRenderGroups = std::move(APath.FRenderGroups);
  FIndexedLen = APath.FIndexedLen;
  FIndexedEnd = APath.FIndexedEnd;
  FIndexedCompact = APath.FIndexedCompact;
  FIndexEndX = APath.FIndexEndX;
  FIndexEndY = APath.FIndexEndY;
  APath.ResetRenderIndex();
}

void TPath::DetachSegments() {
  Points = nullptr;
  PointsEnd = nullptr;
  CurPoint = nullptr;
  Len = 0;
  FCompact.reset();
  FCursor.Index = -1;
  ResetRenderIndex();
}

void TPath::CalculateBoundingBox(double& ALeft, double& ABottom, double& ARight,
                                 double& ATop) const {
  if (const TCompactPoints* Compact = FCompact.get()) {
    const auto Widen = [&](std::int64_t AX, std::int64_t AY) {
      const auto X = static_cast<double>(AX);
      const auto Y = static_cast<double>(AY);
      ALeft = std::min(ALeft, X);
      ARight = std::max(ARight, X);
      ABottom = std::min(ABottom, Y);
      ATop = std::max(ATop, Y);
    };
    if (Len > 0) {
      std::int64_t X = Compact->FirstX();
      std::int64_t Y = Compact->FirstY();
      Widen(X, Y);
      Compact->Walk(1, static_cast<std::size_t>(Len), X, Y, Widen);
    }
    return;
  }
  for (const TPathSegment* Segment = Points; Segment != nullptr; Segment = Segment->Next) {
    Segment->CalculateBoundingBox(ALeft, ABottom, ARight, ATop);
  }
}

void TPath::Move(double ADeltaX, double ADeltaY) {
  if (const TCompactPoints* Compact = FCompact.get()) {
    std::int64_t DX = 0;
    std::int64_t DY = 0;
    if (Len > 0 && TCompactPoints::ToCoordinate(ADeltaX, DX) &&
        TCompactPoints::ToCoordinate(ADeltaY, DY)) {
      // A whole move keeps the points compact when they all stay within reach.
      std::int64_t X = Compact->FirstX();
      std::int64_t Y = Compact->FirstY();
      std::int64_t MinX = X;
      std::int64_t MaxX = X;
      std::int64_t MinY = Y;
      std::int64_t MaxY = Y;
      Compact->Walk(1, static_cast<std::size_t>(Len), X, Y, [&](std::int64_t AX, std::int64_t AY) {
        MinX = std::min(MinX, AX);
        MaxX = std::max(MaxX, AX);
        MinY = std::min(MinY, AY);
        MaxY = std::max(MaxY, AY);
      });
      const std::int64_t Limit = TCompactPoints::MaxCoordinate;
      if (MinX + DX >= -Limit && MaxX + DX <= Limit && MinY + DY >= -Limit && MaxY + DY <= Limit) {
        OwnCompactPoints();
        FCompact->Shift(DX, DY);
        RefreshCursor();
        InvalidateRenderIndex();
        return;
      }
    }
    ConvertToChain();
  }
  for (TPathSegment* Segment = Points; Segment != nullptr; Segment = Segment->Next) {
    Segment->Move(ADeltaX, ADeltaY);
  }
  InvalidateRenderIndex();
}

void TPath::MoveSubpart(double ADeltaX, double ADeltaY, int ASubpart) {
  if (const TCompactPoints* Compact = FCompact.get()) {
    if (ASubpart < 0 || ASubpart >= Len) {
      return;
    }
    std::int64_t DX = 0;
    std::int64_t DY = 0;
    if (TCompactPoints::ToCoordinate(ADeltaX, DX) && TCompactPoints::ToCoordinate(ADeltaY, DY)) {
      const auto Index = static_cast<std::size_t>(ASubpart);
      const TCompactPoints::TPoint Previous =
          Index > 0 ? Compact->PointAt(Index - 1) : TCompactPoints::TPoint{0, 0};
      const TCompactPoints::TPoint Point = Compact->PointAt(Index);
      const TCompactPoints::TPoint After = Index + 1 < static_cast<std::size_t>(Len)
                                               ? Compact->PointAt(Index + 1)
                                               : TCompactPoints::TPoint{0, 0};
      const std::int64_t X = Point.X + DX;
      const std::int64_t Y = Point.Y + DY;
      const std::int64_t Limit = TCompactPoints::MaxCoordinate;
      if (X >= -Limit && X <= Limit && Y >= -Limit && Y <= Limit) {
        OwnCompactPoints();
        if (FCompact->SetPoint(Index, X, Y, Previous, After)) {
          FCurrentMoveSubPartIndex = ASubpart;
          FCurrentMoveSubPartSegment = nullptr;
          RefreshCursor();
          InvalidateRenderIndex();
          return;
        }
      }
    }
    ConvertToChain();
  }
  int Index = 0;
  for (TPathSegment* Segment = Points; Segment != nullptr; Segment = Segment->Next, ++Index) {
    if (Index == ASubpart) {
      Segment->Move(ADeltaX, ADeltaY);
      FCurrentMoveSubPartIndex = ASubpart;
      FCurrentMoveSubPartSegment = Segment;
      InvalidateRenderIndex();
      return;
    }
  }
}

int TPath::GetSubpartCount() const {
  return Len;
}

void TPath::Rotate(double AAngle, double ABaseX, double ABaseY) {
  // Rotated points are rarely whole numbers: the chain holds them.
  ConvertToChain();
  for (TPathSegment* Segment = Points; Segment != nullptr; Segment = Segment->Next) {
    Segment->Rotate(AAngle, ABaseX, ABaseY);
  }
  InvalidateRenderIndex();
}

std::string TPath::GenerateDebugTree() const {
  return "Path " + Name + " segments=" + std::to_string(Len);
}

void TPath::Render(TvDrawingSurface& ADest, TvRenderInfo ARenderInfo, std::int32_t ADestX,
                   std::int32_t ADestY, double AMulX, double AMulY) const {
  const TvCanvasMapping Map{ADestX, ADestY, AMulX, AMulY};

  ADest.SetBrushStyle(bsClear);
  ADest.MoveTo(ADestX, ADestY);
  ADest.SetPenStyle(Pen.Style);
  ADest.SetPenWidth(SurfacePenWidth(Pen.Width, AMulX));
  ADest.SetPenColor(AdjustColorToBackground(Pen.Color, ARenderInfo));
  ADest.SetBrushColor(Brush.Color);

  if (ClipPath != nullptr) {
    ADest.PushClipRegion(CollectSubPolygons(*ClipPath, Map), ClipMode);
  }
  // Restores the clip region however drawing ends.
  struct TClipGuard {
    TvDrawingSurface* Surface;
    ~TClipGuard() {
      if (Surface != nullptr) {
        Surface->PopClipRegion();
      }
    }
  } ClipGuard{ClipPath != nullptr ? &ADest : nullptr};

  RenderInternalPolygon(ADest, ARenderInfo, ADestX, ADestY, AMulX, AMulY);
  ADest.SetPenStyle(Pen.Style);

  TRenderState State{Map, ARenderInfo, 0, 0, Map.CoordToCanvasX(0), Map.CoordToCanvasY(0)};
  TvSurfaceArea Area;
  const bool SkipRuns = ADest.GetVisibleArea(Area) && Len > RenderChunkSize && RenderIndexMatches();
  // How far beyond its box a run's lines may colour pixels: the pen, its square caps and
  // the rounding of the end points.
  const double Reach = static_cast<double>(SurfacePenWidth(Pen.Width, AMulX)) + 3;

  if (FCompact != nullptr) {
    // The point before the next segment to draw.
    std::int64_t X = 0;
    std::int64_t Y = 0;
    if (!SkipRuns) {
      DrawCompact(ADest, State, 0, Len, X, Y);
      return;
    }
    std::int32_t First = 0;
    RenderRuns(
        ADest, State, Area, Reach,
        [&](const TRenderChunk& ARun) {
          X = static_cast<std::int64_t>(ARun.EndX);
          Y = static_cast<std::int64_t>(ARun.EndY);
          First += ARun.Count;
        },
        [&](const TRenderChunk& ARun) {
          DrawCompact(ADest, State, First, First + ARun.Count, X, Y);
          First += ARun.Count;
        });
    return;
  }

  // The render's own reading cursor: the next segment to draw. Len segments are drawn at most.
  const TPathSegment* Segment = Points;
  if (!SkipRuns) {
    for (std::int32_t I = 0; I < Len && Segment != nullptr; ++I, Segment = Segment->Next) {
      DrawSegment(ADest, *Segment, State);
    }
    return;
  }

  // The last segment of the runs passed over since the last drawn one, or null. Its successor is
  // looked up only when a run is drawn, so that passing over a run touches no segment.
  const TPathSegment* Passed = nullptr;
  RenderRuns(
      ADest, State, Area, Reach, [&](const TRenderChunk& ARun) { Passed = ARun.Last; },
      [&](const TRenderChunk& ARun) {
        if (Passed != nullptr) {
          Segment = Passed->Next;
          Passed = nullptr;
        }
        for (std::int32_t I = 0; I < ARun.Count; ++I, Segment = Segment->Next) {
          DrawSegment(ADest, *Segment, State);
        }
      });
}

template <class TPass, class TDraw>
void TPath::RenderRuns(TvDrawingSurface& ADest, TRenderState& AState, const TvSurfaceArea& AArea,
                       double AReach, TPass&& APass, TDraw&& ADraw) const {
  const TvCanvasMapping& Map = AState.Map;
  const bool Merge = ADest.MayMergeLinesWithinPixel();
  AState.Merge = Merge;
  AState.ForgetRecent();
  // Passes over a run or group of plain lines that cannot show, or draws one that lies on a
  // single pixel as one zero-length line there; false for one to draw segment by segment.
  const auto TakeWhole = [&](const TRenderChunk& ARun) {
    if (!ARun.OnlyLines) {
      return false;
    }
    if (RunOutside(ARun.MinX, ARun.MaxX, ARun.MinY, ARun.MaxY, Map, AArea, AReach)) {
      // None of these lines can show: the drawing point and the pen position move past them.
      APass(ARun);
      AState.PosX = ARun.EndX;
      AState.PosY = ARun.EndY;
      AState.PosCanvasX = Map.CoordToCanvasX(ARun.EndX);
      AState.PosCanvasY = Map.CoordToCanvasY(ARun.EndY);
      ADest.MoveTo(AState.PosCanvasX, AState.PosCanvasY);
      AState.PenBehind = false;
      return true;
    }
    if (!Merge) {
      return false;
    }
    // Mapping and rounding never reverse the order of two coordinates, so when both corners of
    // the box land on one pixel, every point of the run does: each of its lines, the first one
    // from the point before the run included, is the zero-length line on that pixel.
    const std::int32_t PixelX = Map.CoordToCanvasX(ARun.MinX);
    const std::int32_t PixelY = Map.CoordToCanvasY(ARun.MinY);
    if (PixelX != Map.CoordToCanvasX(ARun.MaxX) || PixelY != Map.CoordToCanvasY(ARun.MaxY)) {
      return false;
    }
    APass(ARun);
    AState.DrawLine(ADest, PixelX, PixelY, PixelX, PixelY);
    AState.PosX = ARun.EndX;
    AState.PosY = ARun.EndY;
    AState.PosCanvasX = PixelX;
    AState.PosCanvasY = PixelY;
    return true;
  };
  const auto DrawRun = [&](const TRenderChunk& ARun) {
    if (!TakeWhole(ARun)) {
      ADraw(ARun);
    }
  };

  std::size_t Run = 0;
  const std::size_t Runs = FRenderChunks.size();
  if (Merge && RenderGroupsMatch()) {
    // Whole groups first, every one of them complete; the runs after them one by one.
    const std::size_t Groups = (Runs - 1) / RenderGroupSize;
    for (std::size_t Group = 0; Group < Groups; ++Group) {
      if (!TakeWhole(FRenderGroups[Group])) {
        for (std::size_t I = 0; I < RenderGroupSize; ++I) {
          DrawRun(FRenderChunks[Run + I]);
        }
      }
      Run += RenderGroupSize;
    }
  }
  for (; Run < Runs; ++Run) {
    DrawRun(FRenderChunks[Run]);
  }
  if (AState.PenBehind) {
    ADest.MoveTo(AState.PosCanvasX, AState.PosCanvasY);
  }
}

void TPath::DrawCompact(TvDrawingSurface& ADest, TRenderState& AState, std::int32_t AFirst,
                        std::int32_t ALast, std::int64_t& AX, std::int64_t& AY) const {
  if (AFirst >= ALast) {
    return;
  }
  const TCompactPoints& Compact = *FCompact;
  const TvCanvasMapping& Map = AState.Map;
  std::int32_t PosCanvasX = AState.PosCanvasX;
  std::int32_t PosCanvasY = AState.PosCanvasY;
  if (AFirst == 0) {
    // The first segment as the chain's would be drawn: a move-to, or a line from the drawing
    // point the render starts with.
    AX = Compact.FirstX();
    AY = Compact.FirstY();
    const std::int32_t CanvasX = Map.CoordToCanvasX(static_cast<double>(AX));
    const std::int32_t CanvasY = Map.CoordToCanvasY(static_cast<double>(AY));
    if (Compact.FirstType() == stMoveTo) {
      ADest.MoveTo(CanvasX, CanvasY);
    } else {
      ADest.Line(PosCanvasX, PosCanvasY, CanvasX, CanvasY);
    }
    PosCanvasX = CanvasX;
    PosCanvasY = CanvasY;
    AFirst = 1;
  }
  if (AState.Merge) {
    Compact.Walk(static_cast<std::size_t>(AFirst), static_cast<std::size_t>(ALast), AX, AY,
                 [&](std::int64_t APointX, std::int64_t APointY) {
                   const std::int32_t CanvasX = Map.CoordToCanvasX(static_cast<double>(APointX));
                   const std::int32_t CanvasY = Map.CoordToCanvasY(static_cast<double>(APointY));
                   AState.DrawLine(ADest, PosCanvasX, PosCanvasY, CanvasX, CanvasY);
                   PosCanvasX = CanvasX;
                   PosCanvasY = CanvasY;
                 });
  } else {
    Compact.Walk(static_cast<std::size_t>(AFirst), static_cast<std::size_t>(ALast), AX, AY,
                 [&](std::int64_t APointX, std::int64_t APointY) {
                   const std::int32_t CanvasX = Map.CoordToCanvasX(static_cast<double>(APointX));
                   const std::int32_t CanvasY = Map.CoordToCanvasY(static_cast<double>(APointY));
                   ADest.Line(PosCanvasX, PosCanvasY, CanvasX, CanvasY);
                   PosCanvasX = CanvasX;
                   PosCanvasY = CanvasY;
                 });
  }
  AState.PosX = static_cast<double>(AX);
  AState.PosY = static_cast<double>(AY);
  AState.PosCanvasX = PosCanvasX;
  AState.PosCanvasY = PosCanvasY;
}

void TPath::DrawSegment(TvDrawingSurface& ADest, const TPathSegment& ASegment,
                        TRenderState& AState) const {
  const TvCanvasMapping& Map = AState.Map;
  double X = 0;
  double Y = 0;
  if (!ASegment.GetEndPoint(X, Y)) {
    return;
  }
  if (AState.PenBehind && ASegment.SegmentType != st2DLine && ASegment.SegmentType != st3DLine) {
    // The pen goes where the lines left out would have taken it before anything else is drawn.
    ADest.MoveTo(AState.PosCanvasX, AState.PosCanvasY);
    AState.PenBehind = false;
  }
  switch (ASegment.SegmentType) {
  case stMoveTo:
    ADest.MoveTo(Map.CoordToCanvasX(X), Map.CoordToCanvasY(Y));
    break;
  case st2DLine:
  case st3DLine: {
    const std::int32_t CanvasX = Map.CoordToCanvasX(X);
    const std::int32_t CanvasY = Map.CoordToCanvasY(Y);
    if (AState.Merge) {
      AState.DrawLine(ADest, AState.PosCanvasX, AState.PosCanvasY, CanvasX, CanvasY);
    } else {
      ADest.Line(AState.PosCanvasX, AState.PosCanvasY, CanvasX, CanvasY);
    }
    AState.PosX = X;
    AState.PosY = Y;
    AState.PosCanvasX = CanvasX;
    AState.PosCanvasY = CanvasY;
    return;
  }
  case st2DLineWithPen: {
    if (const auto* WithPen = dynamic_cast<const T2DSegmentWithPen*>(&ASegment)) {
      ADest.SetPenColor(AdjustColorToBackground(WithPen->Pen.Color, AState.RenderInfo));
    }
    ADest.Line(AState.PosCanvasX, AState.PosCanvasY, Map.CoordToCanvasX(X), Map.CoordToCanvasY(Y));
    ADest.SetPenColor(Pen.Color);
    break;
  }
  case st2DBezier:
  case st3DBezier: {
    const double PosX = AState.PosX;
    const double PosY = AState.PosY;
    std::array<double, 8> Controls{PosX, PosY, X, Y, X, Y, X, Y};
    if (const auto* Bezier = dynamic_cast<const T2DBezierSegment*>(&ASegment)) {
      Controls = {PosX, PosY, Bezier->X2, Bezier->Y2, Bezier->X3, Bezier->Y3, X, Y};
    } else if (const auto* Bezier3 = dynamic_cast<const T3DBezierSegment*>(&ASegment)) {
      Controls = {PosX, PosY, Bezier3->X2, Bezier3->Y2, Bezier3->X3, Bezier3->Y3, X, Y};
    }
    const std::vector<TvSurfacePoint> Points = FlattenBezier(Controls, Map);
    ADest.SetBrushStyle(Brush.Style);
    if (Points.size() >= 3) {
      ADest.Polygon(Points);
    }
    break;
  }
  case st2DEllipticalArc: {
    ADest.SetBrushStyle(Brush.Style);
    if (const auto* Arc = dynamic_cast<const T2DEllipticalArcSegment*>(&ASegment)) {
      const std::int32_t X1 = Map.CoordToCanvasX(Arc->CX - Arc->RX);
      const std::int32_t X2 = Map.CoordToCanvasX(Arc->CX + Arc->RX);
      const std::int32_t Y1 = Map.CoordToCanvasY(Arc->CY - Arc->RY);
      const std::int32_t Y2 = Map.CoordToCanvasY(Arc->CY + Arc->RY);
      TvSurfacePoint Start{AState.PosCanvasX, AState.PosCanvasY};
      TvSurfacePoint End{Map.CoordToCanvasX(X), Map.CoordToCanvasY(Y)};
      if (Arc->ClockwiseArcFlag) {
        std::swap(Start, End);
      }
      ADest.EllipticalArc(std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2), std::max(Y1, Y2),
                          Start, End);
    }
    break;
  }
  default:
    return; // an unknown kind leaves the drawing point where it is
  }
  // Every other kind may change the pen colour or fill over lines already drawn.
  AState.ForgetRecent();
  AState.PosX = X;
  AState.PosY = Y;
  AState.PosCanvasX = Map.CoordToCanvasX(X);
  AState.PosCanvasY = Map.CoordToCanvasY(Y);
}

void TPath::RenderInternalPolygon(TvDrawingSurface& ADest, const TvRenderInfo&, std::int32_t ADestX,
                                  std::int32_t ADestY, double AMulX, double AMulY) const {
  if (Brush.Style == bsClear) {
    return;
  }
  ADest.SetBrushStyle(Brush.Style);
  ADest.SetPenStyle(psClear);
  const TvCanvasMapping Map{ADestX, ADestY, AMulX, AMulY};
  for (const std::vector<TvSurfacePoint>& Polygon : CollectSubPolygons(*this, Map)) {
    ADest.Polygon(Polygon);
  }
}

namespace {

// The largest squared distance whose square root is at most ARadius, so that a point lies
// within the radius exactly when its squared distance is at most this; -1 for a negative or
// NaN radius, which nothing lies within. R * R may round either way; the steps correct it.
double SquaredReach(double ARadius) {
  if (!(ARadius >= 0)) {
    return -1;
  }
  constexpr double Infinity = std::numeric_limits<double>::infinity();
  double Square = ARadius * ARadius;
  while (std::sqrt(Square) > ARadius) {
    Square = std::nextafter(Square, 0.0);
  }
  while (Square < Infinity && std::sqrt(std::nextafter(Square, Infinity)) <= ARadius) {
    Square = std::nextafter(Square, Infinity);
  }
  return Square;
}

} // namespace

// A NearestVertex search: the query point and the best point so far. The squared radius is
// the distance to beat until a point is found, with an index no point has, so that the first
// point within the radius wins. Every squared distance, of a point or of a box, is computed
// the same way; rounding keeps order, so a box is never farther than a point inside it.
struct TPath::TNearestSearch {
  double X;
  double Y;
  double BestSquare;
  std::int32_t BestIndex = std::numeric_limits<std::int32_t>::max();
  double BestX = 0;
  double BestY = 0;

  void Consider(std::int32_t AIndex, double APointX, double APointY) noexcept {
    const double DX = APointX - X;
    const double DY = APointY - Y;
    const double Square = DX * DX + DY * DY;
    if (Square < BestSquare || (Square == BestSquare && AIndex < BestIndex)) {
      BestSquare = Square;
      BestIndex = AIndex;
      BestX = APointX;
      BestY = APointY;
    }
  }
  // The squared distance from the query point to the nearest point of ABox's box.
  double BoxSquare(const TRenderChunk& ABox) const noexcept {
    const double DX = std::max({ABox.MinX - X, X - ABox.MaxX, 0.0});
    const double DY = std::max({ABox.MinY - Y, Y - ABox.MaxY, 0.0});
    return DX * DX + DY * DY;
  }
  // Whether points at squared distance ASquare or more, with indices AFirst or more, may
  // still beat the best.
  bool MayImprove(double ASquare, std::size_t AFirst) const noexcept {
    return ASquare < BestSquare ||
           (ASquare == BestSquare && AFirst < static_cast<std::size_t>(BestIndex));
  }
};

std::optional<TNearestVertex> TPath::NearestVertex(double AX, double AY, double ARadius) const {
  if (std::isnan(AX) || std::isnan(AY)) {
    return std::nullopt;
  }
  TNearestSearch Search{AX, AY, SquaredReach(ARadius)};
  if (Search.BestSquare < 0 || Len <= 0) {
    return std::nullopt;
  }
  if (const TCompactPoints* Compact = FCompact.get()) {
    if (RenderIndexMatches()) {
      NearestIndexed(Search);
    } else {
      std::int64_t X = Compact->FirstX();
      std::int64_t Y = Compact->FirstY();
      Search.Consider(0, static_cast<double>(X), static_cast<double>(Y));
      std::int32_t Index = 1;
      Compact->Walk(
          1, static_cast<std::size_t>(Len), X, Y, [&](std::int64_t APointX, std::int64_t APointY) {
            Search.Consider(Index++, static_cast<double>(APointX), static_cast<double>(APointY));
          });
    }
  } else {
    std::int32_t Index = 0;
    for (const TPathSegment* Segment = Points; Segment != nullptr && Index < Len;
         Segment = Segment->Next, ++Index) {
      double X = 0;
      double Y = 0;
      if (Segment->GetEndPoint(X, Y)) {
        Search.Consider(Index, X, Y);
      }
    }
  }
  if (Search.BestIndex == std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return TNearestVertex{Search.BestIndex, Search.BestX, Search.BestY, std::sqrt(Search.BestSquare)};
}

void TPath::NearestIndexed(TNearestSearch& ASearch) const {
  const TCompactPoints& Compact = *FCompact;
  const std::size_t Runs = FRenderChunks.size();
  // Boxes to look into: a group's runs, or a single run.
  struct TCandidate {
    double Square;
    std::size_t FirstRun;
    std::size_t EndRun;
  };
  const auto Offer = [&ASearch](std::vector<TCandidate>& AList, const TRenderChunk& ABox,
                                std::size_t AFirstRun, std::size_t AEndRun) {
    const double Square = ASearch.BoxSquare(ABox);
    if (ASearch.MayImprove(Square, AFirstRun * RenderChunkSize)) {
      AList.push_back({Square, AFirstRun, AEndRun});
    }
  };
  const auto NearestFirst = [](std::vector<TCandidate>& AList) {
    std::sort(AList.begin(), AList.end(), [](const TCandidate& AOne, const TCandidate& AOther) {
      return AOne.Square < AOther.Square ||
             (AOne.Square == AOther.Square && AOne.FirstRun < AOther.FirstRun);
    });
  };
  const auto ScanRun = [&](std::size_t ARun) {
    const std::size_t First = ARun * RenderChunkSize;
    const std::size_t Last = First + static_cast<std::size_t>(FRenderChunks[ARun].Count);
    std::int64_t X = 0;
    std::int64_t Y = 0;
    if (First == 0) {
      X = Compact.FirstX();
      Y = Compact.FirstY();
      ASearch.Consider(0, static_cast<double>(X), static_cast<double>(Y));
    } else {
      // The run before ends at the point before this run's first.
      X = static_cast<std::int64_t>(FRenderChunks[ARun - 1].EndX);
      Y = static_cast<std::int64_t>(FRenderChunks[ARun - 1].EndY);
    }
    auto Index = static_cast<std::int32_t>(std::max<std::size_t>(First, 1));
    Compact.Walk(std::max<std::size_t>(First, 1), Last, X, Y,
                 [&](std::int64_t APointX, std::int64_t APointY) {
                   ASearch.Consider(Index++, static_cast<double>(APointX),
                                    static_cast<double>(APointY));
                 });
  };

  // The groups sum up every run but the last; without them every run is a candidate of its own.
  std::vector<TCandidate> Candidates;
  std::size_t Grouped = 0;
  if (Runs > 0 && RenderGroupsMatch()) {
    Grouped = Runs - 1;
    for (std::size_t Group = 0; Group < FRenderGroups.size(); ++Group) {
      const std::size_t FirstRun = Group * RenderGroupSize;
      Offer(Candidates, FRenderGroups[Group], FirstRun,
            std::min(FirstRun + RenderGroupSize, Grouped));
    }
  }
  for (std::size_t Run = Grouped; Run < Runs; ++Run) {
    Offer(Candidates, FRenderChunks[Run], Run, Run + 1);
  }
  NearestFirst(Candidates);
  // In that order, once a box cannot beat the best, no box after it can.
  std::vector<TCandidate> GroupRuns;
  for (const TCandidate& Candidate : Candidates) {
    if (!ASearch.MayImprove(Candidate.Square, Candidate.FirstRun * RenderChunkSize)) {
      break;
    }
    if (Candidate.EndRun - Candidate.FirstRun == 1) {
      ScanRun(Candidate.FirstRun);
      continue;
    }
    GroupRuns.clear();
    for (std::size_t Run = Candidate.FirstRun; Run < Candidate.EndRun; ++Run) {
      Offer(GroupRuns, FRenderChunks[Run], Run, Run + 1);
    }
    NearestFirst(GroupRuns);
    for (const TCandidate& Run : GroupRuns) {
      if (!ASearch.MayImprove(Run.Square, Run.FirstRun * RenderChunkSize)) {
        break;
      }
      ScanRun(Run.FirstRun);
    }
  }
}
