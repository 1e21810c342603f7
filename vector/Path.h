#pragma once

#include "vector/Entity.h"
#include "vector/PathSegment.h"
#include "vector/SegmentStorage.h"

#include <cstdint>
#include <new>
#include <utility>
#include <vector>

// A path entity: a doubly linked chain of segments from Points to PointsEnd, Len long.
// The path owns its chain. Made with no segments, a black solid pen of width 1 and a
// clear blue brush. Rendering only reads the path: it uses neither the reading cursor nor
// any other member as scratch space, so a path that nobody changes can be rendered from
// several threads at once.
class TPath : public TvEntityWithPenAndBrush {
public:
  std::int32_t Len = 0;
  TPathSegment* Points = nullptr;    // first segment
  TPathSegment* PointsEnd = nullptr; // last segment
  TPathSegment* CurPoint = nullptr;  // reading cursor of Next; rendering leaves it alone
  TPath* ClipPath = nullptr;         // not owned
  TvClipMode ClipMode = vcmNonzeroWindingRule;

  explicit TPath(TvPage* APage) : TvEntityWithPenAndBrush(APage) {}
  ~TPath() override;

  // Frees every segment, empties the chain, then sets X, Y and Z to 0.
  void Clear() override;

  // Copies Len, the chain ends, CurPoint, Pen, Brush, ClipPath and ClipMode from APath.
  // The chain is shared afterwards, not duplicated: the caller makes sure that only one of
  // the two paths keeps it (see TakeSegmentsFrom). The render index follows the chain: kept
  // when it already describes it (handed over by TakeSegmentsFrom), else copied from APath,
  // else built from the chain.
  void Assign(const TPath& APath);

  // Links ASegment after the last segment (or makes it the only one) in constant time, and
  // extends the render index by it. The path takes ownership of a heap-allocated segment;
  // segments made by NewSegment are owned already. Throws EvVectorialError when the chain
  // would exceed the 32-bit length.
  void AppendSegment(TPathSegment* ASegment);

  // Makes a segment of type T in the path's bulk storage; append it with AppendSegment.
  template <class T> T* NewSegment() {
    void* Memory = FStorage.Allocate(sizeof(T), alignof(T));
    T* Segment = new (Memory) T();
    Segment->FInPathStorage = true;
    return Segment;
  }

  // Hands the segment storage of APath and its render index over to this path, in constant
  // time. Together with Assign (best after this, so the index need not be copied) this moves
  // a whole chain from one path to another; APath is to forget its chain (DetachSegments).
  void TakeSegmentsFrom(TPath& APath);

  // Forgets the chain without freeing it (its owner is another path now).
  void DetachSegments();

  // Bytes held in bulk storage for this path's segments (for measuring memory use).
  std::size_t SegmentStorageBytes() const noexcept { return FStorage.ReservedBytes(); }

  void PrepareForSequentialReading() { CurPoint = nullptr; }
  // Advances the reading cursor: to Points when it is null, else to the next segment.
  TPathSegment* Next() {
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

  // The fill step: with a brush other than bsClear, fills the sub-polygons of the path (a new
  // one starts at every move-to after the first segment) with the pen set to psClear.
  void RenderInternalPolygon(TvDrawingSurface& ADest, const TvRenderInfo& ARenderInfo,
                             std::int32_t ADestX, std::int32_t ADestY, double AMulX,
                             double AMulY) const;

  // Builds the render index (see below) from the chain again, in one walk. The path's own
  // operations keep the index right; this is needed only after changing segments in place or
  // relinking the chain through the public fields. Throws std::bad_alloc when memory runs
  // out, leaving no index (rendering then draws every segment).
  void InvalidateRenderIndex();

  // Segments per run of the render index (below).
  static constexpr std::int32_t RenderChunkSize = 256;

private:
  // The render index cuts the chain into runs of RenderChunkSize segments and keeps the box
  // of each run, including the point each run starts from. Rendering onto a surface with a
  // visible area skips whole runs of plain lines whose box cannot reach it, so a walk that is
  // mostly off-screen costs little to repaint. The index is always up to date, so rendering
  // only reads it: AppendSegment extends it, TakeSegmentsFrom hands it over with the chain,
  // and whatever else changes the chain or its points builds it again at once. Should the
  // index not match the chain's length and end (the public fields were changed by hand),
  // rendering draws every segment instead.
  struct TRenderChunk {
    TPathSegment* Last;
    std::int32_t Count;
    bool OnlyLines; // every segment a straight line with an end point
    double MinX, MaxX, MinY, MaxY;
    double EndX, EndY; // the drawing point after the run
  };
  struct TRenderState;

  void FreeSegments() noexcept;
  // Empties the index; it then matches an empty chain only.
  void ResetRenderIndex() noexcept;
  bool RenderIndexMatchesChain() const noexcept {
    return FIndexedLen == Len && FIndexedEnd == PointsEnd;
  }
  void IndexSegment(TPathSegment* ASegment);
  void DrawSegment(TvDrawingSurface& ADest, const TPathSegment& ASegment,
                   TRenderState& AState) const;

  std::int32_t FCurrentMoveSubPartIndex = -1;
  TPathSegment* FCurrentMoveSubPartSegment = nullptr;
  TSegmentStorage FStorage;
  std::vector<TRenderChunk> FRenderChunks;
  std::int32_t FIndexedLen = 0;        // segments the index covers, from Points
  TPathSegment* FIndexedEnd = nullptr; // the last of them
  double FIndexEndX = 0;               // the drawing point after them
  double FIndexEndY = 0;
};
