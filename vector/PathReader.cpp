// Reading a path in order: the cursor over compact points, TPathReader, and TPath's own
// reading cursor over compact points.
#include "vector/Path.h"

// Reads a path's points in order, unpacking compact ones into one reused segment, so a pointer
// handed out earlier shows the new point after the next step. Advance sums deltas in whole numbers
// and Show converts the result to doubles. TPathReader and TPath both step this way, while linked
// segments are followed through Next.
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
    // Back before the start, so a call after the end begins again at the first point.
    Index = -1;
    return false;
  }
  ++Index;
  // Point 0 is stored whole, so point 1 takes code 0.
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

TPathSegment* TPath::NextCompact() noexcept {
  // Any other CurPoint, null included, restarts the walk at the first point.
  if (CurPoint != &FCursor.Segment) {
    FCursor.Index = -1;
  }
  CurPoint = FCursor.Advance(*FCompact, Len) ? &FCursor.Segment : nullptr;
  return CurPoint;
}
