// TPath's storage and changes: its segments, kept as compact points or as a chain, growing
// by appending, assigned, handed over, moved and rotated, and their bounding box. The render
// index, rendering, the nearest-point search and reading live in the other Path*.cpp files.
#include "vector/Path.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <utility>

// Keeps three things in step while a path changes: the segments in either storage form, the
// reading cursor and the render index. Appends try the compact form first and fall back to a
// chain, and a chain becomes compact again only once the path is emptied or assigned. Compact
// points can be shared between paths, so changes in place first go through OwnCompactPoints. The
// index is matched by length, last segment and the address of the compact points, so methods test
// it before they touch those fields. Appends extend a matching index, while changes to existing
// points rebuild it.
TPath::~TPath() {
  FreeSegments();
}

void TPath::FreeSegments() noexcept {
  TPathSegment* Segment = Points;
  while (Segment != nullptr) {
    // Read before the segment is destroyed, as its fields are gone afterwards.
    TPathSegment* Next = Segment->Next;
    // A segment from NewSegment lies in memory that FStorage owns, so only its destructor runs
    // here and Release gives the memory back after the walk. Any other segment is an allocation of
    // its own and is deleted singly.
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
  // A cursor on compact points must lead to this path's own FCursor. The plain pointer would lead
  // into APath, change as APath is read and dangle once APath is gone. A pointer to a chain
  // segment is copied as it is.
  CurPoint = APath.CurPoint != nullptr && APath.CurPoint == &APath.FCursor.Segment
                 ? &FCursor.Segment
                 : APath.CurPoint;
  Pen = APath.Pen;
  Brush = APath.Brush;
  ClipPath = APath.ClipPath;
  ClipMode = APath.ClipMode;
  // Len, PointsEnd and FCompact already hold the new values, so this asks whether the index
  // describes the new segments. After TakeSegmentsFrom it does, and APath's own index has been
  // emptied by then.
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
  // Comes before the index test below, because the conversion replaces PointsEnd and moves the
  // index over to the chain.
  ConvertToChain();
  // Tested before linking, since the new PointsEnd and Len make the index mismatch until
  // IndexSegment catches up. An index that did not match before is not extended.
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
  // Only an empty path can start compact points. A move-to later in the path fails both compact
  // branches and turns the path into a chain.
  if (Whole && Len == 0 && Points == nullptr) {
    // An empty path starts compact points.
    auto Compact = std::make_shared<TCompactPoints>(AType, X, Y);
    // The compact points are allocated above and the index room here, both before Len and FCompact
    // change. If either allocation throws, the path is still empty and its emptied index still
    // matches it.
    ResetRenderIndex();
    ReserveRenderChunk();
    FCompact = std::move(Compact);
    FCursor.Index = -1;
    Len = 1;
    FIndexedCompact = FCompact.get();
    IndexEntry(AType, true, AX, AY, nullptr);
    return;
  }
  // False means the points could not take this line, and the path goes on as a chain below.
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
    // The fast way needs an index run that is already open, so a Len that is a multiple of 256
    // goes through AppendPoint, which starts the next run. Shared points that have grown past Len
    // go there too, to be cloned first.
    if (Compact != nullptr && Len % RenderChunkSize != 0 && FIndexedLen == Len &&
        FIndexedCompact == Compact && Compact->Count() == static_cast<std::size_t>(Len)) {
      // A run within the current chunk of the index, whose box it widens. The box of compact
      // points holds whole numbers only, so it goes through integers exactly.
      TRenderChunk& Chunk = FRenderChunks.back();
      TCompactPoints::TBox Box{
          static_cast<std::int64_t>(Chunk.MinX), static_cast<std::int64_t>(Chunk.MaxX),
          static_cast<std::int64_t>(Chunk.MinY), static_cast<std::int64_t>(Chunk.MaxY)};
      // Limits the run to what is left of the index run and of the 32-bit length. With Len = 300,
      // 300 % 256 is 44, so at most 212 points go in at once.
      const std::size_t Room = static_cast<std::size_t>(std::min(
          RenderChunkSize - Len % RenderChunkSize, std::numeric_limits<std::int32_t>::max() - Len));
      const std::size_t Run =
          Compact->AppendRun(APoints.data() + Done, std::min(Room, APoints.size() - Done), Box);
      // When no point was taken, the code below appends exactly one, so each round of the loop
      // makes progress.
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

void TPath::AppendSteps(std::span<const unsigned char> ASymbols, const TvSymbolSteps& ASteps,
                        TvWholeBox& ABox) {
  if (Len == 0 && Points == nullptr) {
    AppendPoint(stMoveTo, 0, 0);
  }
  // A false result leaves the path's points as they were, so the slower way below can start from
  // the same last point.
  if (AppendCompactSteps(ASymbols, ASteps, ABox)) {
    return;
  }
  // Point by point, from the last point drawn to (whole, as the steps ask).
  double LastX = 0;
  double LastY = 0;
  // Reads the point at Len - 1 and not the last one stored, because shared compact points may hold
  // more points than this path has.
  if (const TCompactPoints* Compact = FCompact.get()) {
    const TCompactPoints::TPoint Last = Compact->PointAt(static_cast<std::size_t>(Len) - 1);
    LastX = static_cast<double>(Last.X);
    LastY = static_cast<double>(Last.Y);
  } else if (PointsEnd != nullptr) {
    PointsEnd->GetEndPoint(LastX, LastY);
  }
  // Collects points in a fixed buffer on the stack, so that AppendLines can take them in runs
  // without a heap allocation for the batch.
  std::array<TvWholePoint, 1024> Batch;
  std::size_t Batched = 0;
  auto X = static_cast<std::int64_t>(LastX);
  auto Y = static_cast<std::int64_t>(LastY);
  for (const unsigned char Symbol : ASymbols) {
    X += ASteps.DX[Symbol];
    Y += ASteps.DY[Symbol];
    ABox.Include(X, Y);
    Batch[Batched] = TvWholePoint{X, Y};
    if (++Batched == Batch.size()) {
      AppendLines(Batch);
      Batched = 0;
    }
  }
  // The remainder may be empty, for which AppendLines does nothing.
  AppendLines(std::span<const TvWholePoint>(Batch.data(), Batched));
}

bool TPath::AppendCompactSteps(std::span<const unsigned char> ASymbols, const TvSymbolSteps& ASteps,
                               TvWholeBox& ABox) {
  TCompactPoints* Compact = FCompact.get();
  if (Compact == nullptr || !RenderIndexMatches() || FRenderChunks.empty() ||
      ASymbols.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - Len)) {
    return false;
  }
  // Every point stays within reach of compact coordinates when the last point plus the longest
  // step times the number of steps does.
  std::int64_t LongestStep = 0;
  for (std::size_t Symbol = 0; Symbol < ASteps.DX.size(); ++Symbol) {
    for (const std::int64_t Step : {ASteps.DX[Symbol], ASteps.DY[Symbol]}) {
      // Checked before the step is negated below, as negating the lowest 64-bit value would
      // overflow. The loop covers the whole tables, so one oversized step rejects the fast way
      // even if no symbol uses it.
      if (Step > TCompactPoints::MaxCoordinate || Step < -TCompactPoints::MaxCoordinate) {
        return false;
      }
      LongestStep = std::max(LongestStep, Step < 0 ? -Step : Step);
    }
  }
  const std::int64_t Farthest = std::max(std::max(Compact->LastX(), -Compact->LastX()),
                                         std::max(Compact->LastY(), -Compact->LastY()));
  if (LongestStep > 0 && static_cast<std::int64_t>(ASymbols.size()) >
                             (TCompactPoints::MaxCoordinate - Farthest) / LongestStep) {
    return false;
  }
  if (Compact->Count() != static_cast<std::size_t>(Len)) {
    OwnCompactPoints();
    Compact = FCompact.get();
  }
  std::array<std::uint8_t, 256> Codes{};
  if (!Compact->CodesOfSteps(ASteps, Codes)) {
    return false;
  }
  // Room for every code, run and group first: nothing below allocates.
  Reserve(static_cast<std::size_t>(Len) + ASymbols.size());
  // Checks that Reserve really gave the room, since it passes over points or an index that do not
  // match the path.
  if (Compact->Room() < ASymbols.size() || !RenderIndexMatches()) {
    return false;
  }
  for (std::size_t Done = 0; Done < ASymbols.size();) {
    // The previous run is full. Once the new one is pushed, the previous is no longer the last and
    // is folded into its group, which keeps the groups summing up every run but the last. The
    // check for empty runs above makes size() - 2 valid.
    if (FIndexedLen % RenderChunkSize == 0) {
      // A run's box starts with the point its first line starts from.
      FRenderChunks.push_back(
          {nullptr, 0, true, FIndexEndX, FIndexEndX, FIndexEndY, FIndexEndY, 0, 0});
      FoldRun(FRenderChunks[FRenderChunks.size() - 2], FRenderChunks.size() - 2);
    }
    // Stops at the end of the current index run. With 300 segments and 500 symbols the takes are
    // 212, 256 and 32, which end at 512, 768 and 800.
    const std::size_t Take =
        std::min(ASymbols.size() - Done,
                 static_cast<std::size_t>(RenderChunkSize - FIndexedLen % RenderChunkSize));
    TvWholeBox Box;
    Compact->AppendSteps(ASymbols.data() + Done, Take, ASteps, Codes, Box);
    ABox.Include(Box);
    TRenderChunk& Chunk = FRenderChunks.back();
    Chunk.Last = nullptr;
    Chunk.Count += static_cast<std::int32_t>(Take);
    // Take is at least 1, so Box holds a point, and including its two opposite corners widens the
    // run by the whole box.
    Chunk.Include(static_cast<double>(Box.MinX), static_cast<double>(Box.MinY));
    Chunk.Include(static_cast<double>(Box.MaxX), static_cast<double>(Box.MaxY));
    FIndexEndX = static_cast<double>(Compact->LastX());
    FIndexEndY = static_cast<double>(Compact->LastY());
    Chunk.EndX = FIndexEndX;
    Chunk.EndY = FIndexEndY;
    FIndexedEnd = nullptr;
    FIndexedLen += static_cast<std::int32_t>(Take);
    Len += static_cast<std::int32_t>(Take);
    Done += Take;
  }
  return true;
}

bool TPath::AppendCompactLine(std::int64_t AX, std::int64_t AY, double ADoubleX, double ADoubleY) {
  // A count other than Len means another path sharing these points has appended to them. This path
  // then needs a copy cut at its own Len, or its line would land after the other path's points.
  // With equal counts it may append to shared points, as the other path reads only its own Len of
  // them.
  if (FCompact->Count() != static_cast<std::size_t>(Len)) {
    OwnCompactPoints();
  }
  // Tested after OwnCompactPoints, which moves a matching index to the new points. Room is
  // reserved before the append, so that a failed allocation cannot leave a point stored but not
  // indexed.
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
  // Points with another count are passed over, because the next append replaces them with a clone
  // anyway.
  if (FCompact != nullptr && FCompact->Count() == static_cast<std::size_t>(Len)) {
    FCompact->Reserve(ASegments);
  }
  if (RenderIndexMatches()) {
    // The extra one makes room for a run that is only partly filled: 600 segments give 600 / 256 +
    // 1 = 3 runs.
    FRenderChunks.reserve(ASegments / RenderChunkSize + 1);
    FRenderGroups.reserve(ASegments / RenderChunkSize / RenderGroupSize + 1);
  }
}

void TPath::OwnCompactPoints() {
  // Both conditions matter for a change in place: no other path may see it, and no points beyond
  // Len may be left over.
  if (FCompact.use_count() == 1 && FCompact->Count() == static_cast<std::size_t>(Len)) {
    return;
  }
  // Tested before FCompact is replaced, since the index is matched by the address of the points.
  // The clone holds the same points, so a matching index only needs the new address.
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
  // The cursor is remembered by index, as its segment object belongs to FCursor and not to the
  // chain. Make picks out the new segment with that index, and -1 matches none.
  const std::int32_t CursorIndex = CurPoint == &FCursor.Segment ? FCursor.Index : -1;
  TPathSegment* First = nullptr;
  TPathSegment* Last = nullptr;
  TPathSegment* Cursor = nullptr;
  std::int32_t Index = 0;
  // Builds the chain through local pointers only, so a failed allocation leaves Points, Len and
  // the compact points untouched.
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
      // Segment enters on the run's first segment, so Count - 1 steps reach its last, and one more
      // step leads to the next run.
      for (std::int32_t I = 1; I < Chunk.Count; ++I) {
        Segment = Segment->Next;
      }
      Chunk.Last = Segment;
      Segment = Segment->Next;
    }
    for (std::size_t Group = 0; Group < FRenderGroups.size(); ++Group) {
      // Groups leave out the last run. With 300 runs, group 0 ends at run min(256, 299) - 1 = 255
      // and group 1 at min(512, 299) - 1 = 298.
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
  // The cursor segment holds a copy of the point's coordinates, so it goes stale when the points
  // change. Nothing is done when CurPoint is null or the cursor stands before the first point.
  if (CurPoint == &FCursor.Segment && FCompact != nullptr && FCursor.Index >= 0) {
    const TCompactPoints::TPoint Point = FCompact->PointAt(static_cast<std::size_t>(FCursor.Index));
    FCursor.X = Point.X;
    FCursor.Y = Point.Y;
    FCursor.Show(FCursor.Segment.SegmentType, Point.X, Point.Y);
  }
}

// Takes the memory of the chain's segments but not Points, Len or FCompact, which Assign copies.
// Until DetachSegments runs, APath still points at segments whose memory this path now owns.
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

// Without this, the destructor of the path that gave its segments away would walk and destroy a
// chain that now belongs to another path. FStorage is left alone here, as TakeSegmentsFrom has
// already moved it.
void TPath::DetachSegments() {
  Points = nullptr;
  PointsEnd = nullptr;
  CurPoint = nullptr;
  Len = 0;
  FCompact.reset();
  FCursor.Index = -1;
  ResetRenderIndex();
}

// Only widens the box passed in, so the caller sets its starting values and an empty path leaves
// them unchanged.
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
      // Walk starts at index 1 with X and Y holding point 0, which is why the first point is
      // widened separately.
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
      // Measures all points before any is changed, so a move that would leave the compact range
      // can still go to the chain with the old points intact.
      Compact->Walk(1, static_cast<std::size_t>(Len), X, Y, [&](std::int64_t AX, std::int64_t AY) {
        MinX = std::min(MinX, AX);
        MaxX = std::max(MaxX, AX);
        MinY = std::min(MinY, AY);
        MaxY = std::max(MaxY, AY);
      });
      const std::int64_t Limit = TCompactPoints::MaxCoordinate;
      // Points and moves are both limited in magnitude, so these 64-bit sums cannot overflow. A
      // MaxX 5 below the limit moved by 10 fails the test, and the path becomes a chain.
      if (MinX + DX >= -Limit && MaxX + DX <= Limit && MinY + DY >= -Limit && MaxY + DY <= Limit) {
        // Makes sure that another path sharing the points does not move along with this one.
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
    // Returns before any conversion, so an index out of range leaves the path compact. In a chain
    // such an index simply matches no segment in the loop below.
    if (ASubpart < 0 || ASubpart >= Len) {
      return;
    }
    std::int64_t DX = 0;
    std::int64_t DY = 0;
    if (TCompactPoints::ToCoordinate(ADeltaX, DX) && TCompactPoints::ToCoordinate(ADeltaY, DY)) {
      const auto Index = static_cast<std::size_t>(ASubpart);
      // The points are kept as differences, so moving one changes the step to it and the step from
      // it. Moving the middle one of (0, 0), (1, 0), (2, 0) by (0, 1) turns the steps (1, 0), (1,
      // 0) into (1, 1), (1, -1). A missing neighbour at either end is passed as (0, 0).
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
        // When the compact points cannot take the change, the path becomes a chain and the segment
        // is moved there instead.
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

// Each segment counts as one subpart, so MoveSubpart takes the indices 0 to Len - 1.
int TPath::GetSubpartCount() const {
  return Len;
}

void TPath::Rotate(double AAngle, double ABaseX, double ABaseY) {
  // Rotated points are rarely whole numbers: the chain holds them.
  ConvertToChain();
  for (TPathSegment* Segment = Points; Segment != nullptr; Segment = Segment->Next) {
    Segment->Rotate(AAngle, ABaseX, ABaseY);
  }
  // The segments turned in place while Len and PointsEnd stayed the same, so the index would still
  // appear to match with its old boxes if it were not rebuilt.
  InvalidateRenderIndex();
}

std::string TPath::GenerateDebugTree() const {
  return "Path " + Name + " segments=" + std::to_string(Len);
}
