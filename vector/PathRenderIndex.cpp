// The render index of TPath: the runs of RenderChunkSize segments with their boxes, and the
// groups that sum up RenderGroupSize runs, built in one walk or extended segment by segment.
#include "vector/Path.h"

#include <algorithm>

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

void TPath::ReadPointsOrRuns(std::int64_t AFirst, std::int64_t ALast,
                             const std::function<bool(const TRunBox&)>& AOnRun,
                             const std::function<TPointBox(double, double)>& APoint) const {
  ALast = std::min<std::int64_t>(ALast, static_cast<std::int64_t>(Len) - 1);
  AFirst = std::max<std::int64_t>(AFirst, 0);
  if (AFirst > ALast) {
    return;
  }
  const TCompactPoints* Compact = FCompact.get();
  if (Compact == nullptr || !RenderIndexMatches()) {
    TPathReader Reader(*this);
    std::int64_t Index = 0;
    for (const TPathSegment* Segment = Reader.Next(); Segment != nullptr && Index <= ALast;
         Segment = Reader.Next(), ++Index) {
      double X = 0;
      double Y = 0;
      if (Index >= AFirst && Segment->GetEndPoint(X, Y)) {
        APoint(X, Y); // every point is read: no box is passed over
      }
    }
    return;
  }
  const std::int64_t Chunk = RenderChunkSize;
  for (std::int64_t Run = AFirst / Chunk; Run * Chunk <= ALast; ++Run) {
    const TRenderChunk& Box = FRenderChunks[static_cast<std::size_t>(Run)];
    if (AOnRun(TRunBox{Box.MinX, Box.MaxX, Box.MinY, Box.MaxY, Box.EndX, Box.EndY})) {
      continue;
    }
    // The run's points from its start: its first point follows the point the run before ends on.
    const std::int64_t Start = Run * Chunk;
    const std::int64_t Stop = std::min(Start + Box.Count, ALast + 1);
    std::int64_t X = Compact->FirstX();
    std::int64_t Y = Compact->FirstY();
    // The next point to read, with (X, Y) the one before it.
    std::int64_t Index = std::max<std::int64_t>(Start, 1);
    // Gives the point just read, (X, Y), and passes over the points after it in the box
    // APoint answers with.
    const auto Give = [&] {
      const TPointBox Skip = APoint(static_cast<double>(X), static_cast<double>(Y));
      if (Skip.LowX <= Skip.HighX && Skip.LowY <= Skip.HighY && Index < Stop) {
        Index += static_cast<std::int64_t>(
            Compact->WalkWithin(static_cast<std::size_t>(Index), static_cast<std::size_t>(Stop), X,
                                Y, Skip.LowX, Skip.HighX, Skip.LowY, Skip.HighY));
      }
    };
    if (Start == 0) {
      if (AFirst == 0) {
        Give();
      }
    } else {
      X = static_cast<std::int64_t>(FRenderChunks[static_cast<std::size_t>(Run - 1)].EndX);
      Y = static_cast<std::int64_t>(FRenderChunks[static_cast<std::size_t>(Run - 1)].EndY);
    }
    if (Index < AFirst) {
      Compact->Walk(static_cast<std::size_t>(Index), static_cast<std::size_t>(AFirst), X, Y,
                    [](std::int64_t, std::int64_t) {});
      Index = AFirst;
    }
    while (Index < Stop) {
      Compact->Walk(static_cast<std::size_t>(Index), static_cast<std::size_t>(Index + 1), X, Y,
                    [](std::int64_t, std::int64_t) {});
      ++Index;
      Give();
    }
  }
}
