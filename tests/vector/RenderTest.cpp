/*
 * Draws paths and pages onto a recording surface and checks the strings it collected. The first
 * tests compare them with literal calls, in which each path opens with the seven calls of
 * PathPrologue, so some checks pick a call by its index. The later tests draw long paths through
 * DrawView, ViewCalls or a local lambda and compare two renderings with each other: with and
 * without a visible area, before and after a change, on two threads, with and without merging.
 * LinesInView and LinesAndPenEnd reduce the recorded calls to the part that must agree.
 */
#include "OnePageTest.h"
#include "RecordingSurface.h"

#include "vector/CanvasMapping.h"
#include "vector/VectorialDocument.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <set>
#include <thread>

namespace {

using testing::ElementsAre;
using Calls = std::vector<std::string>;

// The calls every path makes before its segments, for a black path over a clear blue brush.
Calls PathPrologue(const std::string& AOrigin, int AWidth) {
  // Tests index into this order: 3 is the pen width, 4 the pen colour, and what a path's segments
  // draw starts at 7. AOrigin is the mapped position of the point 0,0, whatever the path's first
  // point is.
  return {
      "BrushStyle 1",   "MoveTo " + AOrigin,    "PenStyle 0", "PenWidth " + std::to_string(AWidth),
      "PenColor 0/0/0", "BrushColor 0/0/65535", "PenStyle 0"};
}

Calls Concat(Calls AFirst, const Calls& ASecond) {
  AFirst.insert(AFirst.end(), ASecond.begin(), ASecond.end());
  return AFirst;
}

class RenderTest : public TOnePageTest {
protected:
  TRecordingSurface Surface;
};

// Covers the values where a plain cast or adding a half goes wrong. 0.49999999999999994 is the
// largest double below one half, and adding 0.5 to it would round up to 1. 2147483647.5 is exact
// as a double and would round to 2147483648, one more than an int32 holds, so the maximum is
// expected. NaN becomes 0.
TEST(CoordinateMapping, RoundsHalfToEvenAndSaturates) {
  struct TCase {
    double Value;
    std::int32_t Expected;
  };
  const TCase Cases[] = {
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {-3.5, -4},
      {0.49999999999999994, 0},
      {1e300, std::numeric_limits<std::int32_t>::max()},
      {-1e300, std::numeric_limits<std::int32_t>::min()},
      {2147483647.5, std::numeric_limits<std::int32_t>::max()},
      {-2147483648.0, std::numeric_limits<std::int32_t>::min()},
      {std::numeric_limits<double>::infinity(), std::numeric_limits<std::int32_t>::max()},
      {std::nan(""), 0}};
  for (const TCase& C : Cases) {
    EXPECT_EQ(RoundToSurface(C.Value), C.Expected) << C.Value;
  }
}

// A page without paths and a null page both make no calls at all, not even the prologue.
TEST_F(RenderTest, EmptyPageLeavesTheSurfaceUntouched) {
  DrawVectorialToCanvas(Page, Surface, 10, 20, 1, -1);
  DrawVectorialToCanvas(nullptr, Surface, 10, 20, 1, -1);
  EXPECT_TRUE(Surface.Calls.empty());
}

// With origin -3,300 and scales 1 and -1, the point 2,1 lands on -3 + 2, 300 - 1, that is -1,299.
// The second path repeats the whole prologue, although only its width differs.
TEST_F(RenderTest, TwoWalksProduceTheExactCallSequence) {
  AddPath({{0, 0}, {1, 0}, {1, 1}, {2, 1}}, 1);
  AddPath({{0, 0}, {0, 2}}, 2);
  DrawVectorialToCanvas(Page, Surface, -3, 300, 1.0, -1.0);
  const Calls Expected =
      Concat(Concat(PathPrologue("-3,300", 1), {"MoveTo -3,300", "Line -3,300 -2,300",
                                                "Line -2,300 -2,299", "Line -2,299 -1,299"}),
             Concat(PathPrologue("-3,300", 2), {"MoveTo -3,300", "Line -3,300 -3,298"}));
  EXPECT_EQ(Surface.Calls, Expected);
}

TEST_F(RenderTest, FlippedMappingExamples) {
  AddPath({{10, 20}, {-5, -7}});
  DrawVectorialToCanvas(Page, Surface, 0, 300, 1.0, -1.0);
  EXPECT_EQ(Surface.Calls.back(), "Line 10,280 -5,307");
}

// Both ends get x = 7 + 0, whatever their own x is, and the line is still drawn because its y runs
// from 1 to 2.
TEST_F(RenderTest, ZeroScaleMapsEveryXToTheOrigin) {
  AddPath({{10, 1}, {-50, 2}});
  DrawVectorialToCanvas(Page, Surface, 7, 0, 0.0, 1.0);
  EXPECT_EQ(Surface.Calls.back(), "Line 7,1 7,2");
}

TEST_F(RenderTest, EmptyAndOnePointPaths) {
  TPath Empty(Page);
  // A path with no segments still makes its prologue when it is rendered directly.
  Empty.Render(Surface, Page->RenderInfo, 4, 5, 1, -1);
  EXPECT_EQ(Surface.Calls, Concat(PathPrologue("4,5", 1), {}));

  // The recorder keeps the calls of the first render, so they have to go before the second
  // comparison.
  Surface.Calls.clear();
  AddPath({{2, 3}});
  DrawVectorialToCanvas(Page, Surface, 4, 5, 1, -1);
  // The single point 2,3 maps to 4 + 2, 5 - 3. It moves the pen and draws nothing.
  EXPECT_EQ(Surface.Calls, Concat(PathPrologue("4,5", 1), {"MoveTo 6,2"}));
}

// The width is multiplied by the x scale, then limited. Results below 1 are raised to 1, as for
// width 0, scale 0.4 and scale -1. The cap depends on the unscaled width: 2 at scale 4 stays 2, 3
// at scale 4 gives 5 instead of 12, and 5 at 1.5 stays 5, while 6 at scale 4 gets its full 24.
TEST(PenWidth, ScaledRoundedRaisedAndCapped) {
  struct TCase {
    int Width;
    double MulX;
    int Expected;
  };
  const TCase Cases[] = {{1, 1.0, 1}, {2, 1.0, 2},  {3, 1.0, 3}, {1, 4.0, 2},  {2, 4.0, 2},
                         {3, 4.0, 5}, {6, 4.0, 24}, {1, 0.4, 1}, {1, -1.0, 1}, {1, 2.5, 2},
                         {3, 2.5, 5}, {0, 1.0, 1},  {5, 1.5, 5}, {2, 1.2, 2}};
  for (const TCase& C : Cases) {
    TvVectorialDocument Document;
    TvVectorialPage* Page = Document.AddPage();
    Page->StartPath(0, 0);
    Page->SetPenWidth(C.Width);
    Page->EndPath();
    TRecordingSurface Surface;
    DrawVectorialToCanvas(Page, Surface, 0, 0, C.MulX, -1);
    EXPECT_EQ(Surface.Calls[3], "PenWidth " + std::to_string(C.Expected))
        << "width " << C.Width << " at scale " << C.MulX;
  }
}

// Each move starts a new polygon, so the five points give one of three points and one of two. All
// polygons come before the first line, and the outline is not closed: no line leads from 4,4 back
// to 0,0, and none from 4,4 to 10,10.
TEST_F(RenderTest, FilledPathIsCutIntoSubPolygonsBeforeItsOutline) {
  TPath Path(Page);
  Path.Brush.Style = bsSolid;
  const auto Add = [&Path](TSegmentType AType, double AX, double AY) {
    auto* Segment = Path.NewSegment<T2DSegment>();
    Segment->SegmentType = AType;
    Segment->X = AX;
    Segment->Y = AY;
    Path.AppendSegment(Segment);
  };
  Add(stMoveTo, 0, 0);
  Add(st2DLine, 4, 0);
  Add(st2DLine, 4, 4);
  Add(stMoveTo, 10, 10);
  Add(st2DLine, 12, 10);
  Path.Render(Surface, Page->RenderInfo, 0, 0, 1, 1);
  EXPECT_THAT(Surface.Calls,
              ElementsAre("BrushStyle 1", "MoveTo 0,0", "PenStyle 0", "PenWidth 1",
                          "PenColor 0/0/0", "BrushColor 0/0/65535", "BrushStyle 0", "PenStyle 7",
                          "Polygon 0,0 4,0 4,4", "Polygon 10,10 12,10", "PenStyle 0", "MoveTo 0,0",
                          "Line 0,0 4,0", "Line 4,0 4,4", "MoveTo 10,10", "Line 10,10 12,10"));
}

// A segment's own pen colour holds for that segment alone, and the path's black returns before the
// next one. The Z of the 3D segment has no effect on where it is drawn. The segment without a
// point leaves the position at 2,2, so the curve starts there.
TEST_F(RenderTest, SegmentKindsNobodyBuildsAreStillDrawnByTheirKind) {
  TPath Path(Page);
  auto* Start = Path.NewSegment<T2DSegment>();
  Start->SegmentType = stMoveTo;
  Path.AppendSegment(Start);
  auto* WithPen = Path.NewSegment<T2DSegmentWithPen>();
  WithPen->Pen.Color = {65535, 0, 0, 65535};
  WithPen->X = 1;
  Path.AppendSegment(WithPen);
  auto* Line3D = Path.NewSegment<T3DSegment>();
  Line3D->X = 2;
  Line3D->Y = 2;
  Line3D->Z = 9;
  Path.AppendSegment(Line3D);
  Path.AppendSegment(Path.NewSegment<TPathSegment>()); // no point: skipped
  auto* Bezier = Path.NewSegment<T2DBezierSegment>();
  Bezier->X2 = 2;
  Bezier->Y2 = 4;
  Bezier->X3 = 4;
  Bezier->Y3 = 4;
  Bezier->X = 4;
  Bezier->Y = 2;
  Path.AppendSegment(Bezier);
  Path.Render(Surface, Page->RenderInfo, 0, 0, 1, 1);
  const Calls Tail(Surface.Calls.begin() + 7, Surface.Calls.end());
  ASSERT_EQ(Tail.size(), 7u);
  EXPECT_EQ(Tail[0], "MoveTo 0,0");
  EXPECT_EQ(Tail[1], "PenColor 65535/0/0");
  EXPECT_EQ(Tail[2], "Line 0,0 1,0");
  EXPECT_EQ(Tail[3], "PenColor 0/0/0");
  EXPECT_EQ(Tail[4], "Line 1,0 2,2");
  EXPECT_EQ(Tail[5], "BrushStyle 1");
  // Only the first and last points of the flattened curve are fixed here; the number of points
  // between them is left open.
  EXPECT_THAT(Tail[6], testing::StartsWith("Polygon 2,2 "));
  EXPECT_THAT(Tail[6], testing::EndsWith(" 4,2"));
}

TEST_F(RenderTest, ClipPathIsPushedAndPoppedAroundTheDrawing) {
  TPath Clip(Page);
  Clip.AppendSegment(Clip.NewSegment<T2DSegment>());
  TPath Path(Page);
  // The path only points to Clip, a local object, which is declared first and so outlives it.
  Path.ClipPath = &Clip;
  Path.ClipMode = vcmEvenOddRule;
  Path.Render(Surface, Page->RenderInfo, 0, 0, 1, 1);
  // The push comes after the two colours and before the last pen style of the prologue, at index
  // 6.
  EXPECT_EQ(Surface.Calls[6], "PushClip 1 1");
  EXPECT_EQ(Surface.Calls.back(), "PopClip");
}

// A colour counts as near only if red, green and blue are all close to the background: differences
// of 200, 0 and 256 still count, while red on white fails by its green and blue. A near colour
// turns white on a dark background and black otherwise. A background of 4096 in all three
// components still counts as dark, but a single one of 4097 does not.
TEST(ColorAdjustment, OnlyWhenAskedAndOnlyNearTheBackground) {
  TvRenderInfo Info;
  Info.BackgroundColor = colWhite;
  const TvColor NearWhite{65535 - 200, 65535, 65535 - 256, 0};
  EXPECT_EQ(TvEntity::AdjustColorToBackground(NearWhite, Info), NearWhite);
  Info.AdjustPenColorToBackground = true;
  EXPECT_EQ(TvEntity::AdjustColorToBackground(NearWhite, Info), colBlack);
  const TvColor FarRed{65535, 0, 0, 65535};
  EXPECT_EQ(TvEntity::AdjustColorToBackground(FarRed, Info), FarRed);
  Info.BackgroundColor = {4096, 4096, 4096, 0};
  EXPECT_EQ(TvEntity::AdjustColorToBackground({4000, 4000, 4000, 0}, Info), colWhite);
  Info.BackgroundColor = {4097, 0, 0, 0};
  EXPECT_EQ(TvEntity::AdjustColorToBackground({4000, 0, 0, 0}, Info), colBlack);
}

// Chart-like views: the drawing flipped onto a 470 x 400 surface with its origin at the bottom.
constexpr TvSurfaceArea ViewArea{0, 0, 470, 400};

void DrawView(const TvVectorialPage& APage, TRecordingSurface& ASurface) {
  DrawVectorialToCanvas(&APage, ASurface, 0, 400, 1.0, -1.0);
}

// Skips the page and its render info: the path is drawn with a white background given here.
void DrawView(const TPath& APath, TRecordingSurface& ASurface) {
  APath.Render(ASurface, TvRenderInfo{colWhite}, 0, 400, 1.0, -1.0);
}

// The calls of a view of APath onto a surface that tells its visible area (so runs of lines
// that cannot show are left out) or onto one that does not.
Calls ViewCalls(const TPath& APath, bool AWithArea) {
  TRecordingSurface Surface;
  if (AWithArea) {
    Surface.VisibleArea = ViewArea;
  }
  DrawView(APath, Surface);
  return Surface.Calls;
}

// The view, with the area told, of a path made afresh from the segments APath's chain holds now.
Calls FreshViewCalls(const TPath& APath) {
  // The copy has had no render before, so it cannot carry anything over from APath's earlier
  // state. If APath kept stale boxes after a change, its calls would differ from these.
  TPath Fresh(APath.Page());
  Fresh.Pen = APath.Pen;
  TPathReader Reader(APath);
  for (const TPathSegment* Segment = Reader.Next(); Segment != nullptr; Segment = Reader.Next()) {
    auto* Copy = Fresh.NewSegment<T2DSegment>();
    Copy->SegmentType = Segment->SegmentType;
    Segment->GetEndPoint(Copy->X, Copy->Y);
    Fresh.AppendSegment(Copy);
  }
  return ViewCalls(Fresh, true);
}

// The Line calls whose box meets the view area, in order: what leaving out runs must not
// change.
Calls LinesInView(const Calls& ACalls) {
  Calls Lines;
  for (const std::string& Call : ACalls) {
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;
    // sscanf gives 4 only for a Line call, since other names fail on the literal text. Right and
    // Bottom lie outside the area: a line from x = 468 to 470 counts, one from 470 to 472 does
    // not. The test is on the box, so a slanting line may count without crossing the view.
    if (std::sscanf(Call.c_str(), "Line %d,%d %d,%d", &X1, &Y1, &X2, &Y2) == 4 &&
        std::max(X1, X2) >= ViewArea.Left && std::min(X1, X2) < ViewArea.Right &&
        std::max(Y1, Y2) >= ViewArea.Top && std::min(Y1, Y2) < ViewArea.Bottom) {
      Lines.push_back(Call);
    }
  }
  return Lines;
}

void AppendLine(TPath& APath, double AX, double AY) {
  // The segment type stays as NewSegment leaves it, so a caller that begins a path must append its
  // own stMoveTo first.
  auto* Segment = APath.NewSegment<T2DSegment>();
  Segment->X = AX;
  Segment->Y = AY;
  APath.AppendSegment(Segment);
}

// A walk along y = 100, from x = 0 to 2000 in 1000 steps: only its start is in view.
TPath* AddLongWalk(TvVectorialPage& APage) {
  APage.StartPath(0, 100);
  APage.SetPenWidth(2);
  for (int I = 1; I <= 1000; ++I) {
    // The walk passes the right edge of the view, x = 470, at step 235, and y stays within 100 to
    // 106.
    APage.AddLineToPath(2.0 * I, 100 + I % 7);
  }
  return APage.EndPath();
}

TEST_F(RenderTest, PathsChangedAfterARenderAreDrawnFromTheirNewChain) {
  // Each change returns the path to draw next: the walk itself, or the path it went to.
  using TChange = std::function<const TPath&(TPath & APath, std::unique_ptr<TPath> & ANewOwner)>;
  struct TCase {
    const char* Name;
    TChange Change;
  };
  const TCase Cases[] = {
      {"lines appended that come back into view",
       [](TPath& APath, std::unique_ptr<TPath>&) -> const TPath& {
         // Runs from x = 1996 to -400: in view from step 383, where x is 468, and past the left
         // edge after step 500.
         for (int I = 1; I <= 600; ++I) {
           AppendLine(APath, 2000 - 4.0 * I, 200);
         }
         return APath;
       }},
      {"lines appended, the first of a run jumping across the view",
       [](TPath& APath, std::unique_ptr<TPath>&) -> const TPath& {
         // Fills the last run, so that the jump to -300 is the first line of a new one. That line
         // crosses the view, yet all points of its run lie left of it. The run may be left out
         // only if its box also takes in the point before it.
         for (int I = 1; APath.Len % TPath::RenderChunkSize != 0; ++I) {
           AppendLine(APath, 2000 + 2.0 * I, 100);
         }
         AppendLine(APath, -300, 250);
         for (int I = 1; I <= 600; ++I) {
           AppendLine(APath, -300 - 2.0 * I, 250);
         }
         return APath;
       }},
      {"moved so that its end shows",
       [](TPath& APath, std::unique_ptr<TPath>&) -> const TPath& {
         // The points now go from x = -1500 to 500, so steps 750 to 985 fall within the view's
         // width.
         APath.Move(-1500, 50);
         return APath;
       }},
      {"one point moved into view",
       [](TPath& APath, std::unique_ptr<TPath>&) -> const TPath& {
         APath.MoveSubpart(-1300, 0, 700);
         return APath;
       }},
      {"rotated end over start",
       [](TPath& APath, std::unique_ptr<TPath>&) -> const TPath& {
         // Half a turn about 1000,200 takes x,y to 2000 - x, 400 - y: the start goes to 2000,300
         // and the end from 2000,106 to 0,294.
         APath.Rotate(std::numbers::pi, 1000, 200);
         return APath;
       }},
      {"a point changed in place and the index rebuilt",
       [](TPath& APath, std::unique_ptr<TPath>&) -> const TPath& {
         // The points must be linked segments before they can be walked through Next.
         APath.ConvertToChain();
         TPathSegment* Segment = APath.Points;
         for (int I = 0; I < 900; ++I) {
           Segment = Segment->Next;
         }
         dynamic_cast<T2DSegment&>(*Segment).X = 50;
         // The path cannot notice a write through a segment pointer. Point 900 went from x = 1800
         // to 50, and the boxes made before would still place its run out of view.
         APath.InvalidateRenderIndex();
         return APath;
       }},
      {"cleared and built again",
       [](TPath& APath, std::unique_ptr<TPath>&) -> const TPath& {
         // The new points come back into view from x = 2000, so nothing remembered about the old
         // walk may be used for them.
         APath.Clear();
         auto* Start = APath.NewSegment<T2DSegment>();
         Start->SegmentType = stMoveTo;
         Start->X = 2000;
         Start->Y = 50;
         APath.AppendSegment(Start);
         for (int I = 1; I <= 800; ++I) {
           AppendLine(APath, 2000 - 3.0 * I, 50 + I % 3);
         }
         return APath;
       }},
      {"handed over, storage first",
       [](TPath& APath, std::unique_ptr<TPath>& ANewOwner) -> const TPath& {
         ANewOwner = std::make_unique<TPath>(APath.Page());
         ANewOwner->TakeSegmentsFrom(APath);
         ANewOwner->Assign(APath);
         // The walk must let go of the segments, whose storage the new path has taken over. The
         // move afterwards is made on the new owner alone.
         APath.DetachSegments();
         ANewOwner->Move(-1500, 0);
         return *ANewOwner;
       }},
      {"shared by Assign, then let go by the walk",
       [](TPath& APath, std::unique_ptr<TPath>& ANewOwner) -> const TPath& {
         // The walk's storage still holds the segments, and the page frees it only after
         // the new owner is gone.
         ANewOwner = std::make_unique<TPath>(APath.Page());
         ANewOwner->Assign(APath);
         APath.DetachSegments();
         return *ANewOwner;
       }},
      {"handed over, Assign first",
       [](TPath& APath, std::unique_ptr<TPath>& ANewOwner) -> const TPath& {
         // The same transfer in the other order has to leave the new path just as usable, here for
         // appending more lines.
         ANewOwner = std::make_unique<TPath>(APath.Page());
         ANewOwner->Assign(APath);
         ANewOwner->TakeSegmentsFrom(APath);
         APath.DetachSegments();
         for (int I = 1; I <= 600; ++I) {
           AppendLine(*ANewOwner, 2000 - 4.0 * I, 200);
         }
         return *ANewOwner;
       }},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // Destroys the walk of the previous case, so a pointer to it must not be kept across rounds.
    Page->Clear();
    TPath* Walk = AddLongWalk(*Page);
    // This render before the change matters: it lets the path prepare its render index, which the
    // change must then update or drop.
    const Calls Before = ViewCalls(*Walk, true);
    ASSERT_LT(Before.size(), ViewCalls(*Walk, false).size()) << "the walk is mostly out of view";

    std::unique_ptr<TPath> NewOwner;
    const TPath& Changed = Case.Change(*Walk, NewOwner);
    const Calls Culled = ViewCalls(Changed, true);
    const Calls Complete = ViewCalls(Changed, false);
    // Equality with the fresh path shows that the same runs are left out. The checks below make
    // sure that something is still left out, that no line in view is lost, and that the comparison
    // is not between two empty lists.
    EXPECT_EQ(Culled, FreshViewCalls(Changed));
    EXPECT_LT(Culled.size(), Complete.size()) << "runs out of view still left out";
    EXPECT_EQ(LinesInView(Culled), LinesInView(Complete));
    EXPECT_FALSE(LinesInView(Culled).empty());
  }
}

TEST_F(RenderTest, RenderingAConstPageLeavesItAndTheReadingCursorsAsTheyWere) {
  TPath* Walk = AddLongWalk(*Page);
  AddPath({{10, 10}, {20, 10}, {20, 30}});
  auto* ShortPath = dynamic_cast<TPath*>(Page->GetLastEntity());
  Page->BackgroundColor = colBlack; // handed to the entities, so black pens turn white
  Page->RenderInfo.AdjustPenColorToBackground = true;

  // The cursors as a reader left them: one on the walk's second segment, one before the first.
  Walk->PrepareForSequentialReading();
  // Reading starts before the first segment, so it takes two calls to reach the second one, at x =
  // 2.
  Walk->Next();
  const auto* WalkCursor = dynamic_cast<const T2DSegment*>(Walk->Next());
  ASSERT_NE(WalkCursor, nullptr);
  EXPECT_EQ(WalkCursor->X, 2);
  ShortPath->PrepareForSequentialReading();

  const TvVectorialPage& ConstPage = *Page;
  for (const bool WithArea : {false, true}) {
    SCOPED_TRACE(WithArea ? "with the visible area" : "without the visible area");
    TRecordingSurface Surface;
    if (WithArea) {
      Surface.VisibleArea = ViewArea;
    }
    DrawView(ConstPage, Surface);
    // The page's black background must have reached the entities for the black pen to turn white,
    // yet the page's own RenderInfo must still say white afterwards.
    EXPECT_EQ(Surface.Calls[4], "PenColor 65535/65535/65535");
    EXPECT_EQ(Surface.Calls.back(), "Line 20,390 20,370");
    // Comparing pointers shows both that the cursor did not move and that its segment was not
    // replaced.
    EXPECT_EQ(Walk->CurPoint, WalkCursor);
    EXPECT_EQ(WalkCursor->X, 2);
    EXPECT_EQ(ShortPath->CurPoint, nullptr);
    EXPECT_EQ(Page->RenderInfo.BackgroundColor, colWhite);
  }
  // Reading goes on where it stood: the walk's third point, the short path's first.
  const auto* Third = dynamic_cast<const T2DSegment*>(Walk->Next());
  ASSERT_NE(Third, nullptr);
  EXPECT_EQ(Third->SegmentType, st2DLine);
  EXPECT_EQ(Third->X, 4);
  EXPECT_EQ(Third->Y, 102);
  const TPathSegment* First = ShortPath->Next();
  ASSERT_NE(First, nullptr);
  EXPECT_EQ(First->SegmentType, stMoveTo);
  EXPECT_EQ(dynamic_cast<const T2DSegment&>(*First).X, 10);
}

TEST_F(RenderTest, TwoThreadsRenderingOneConstPageMakeTheSameCalls) {
  AddLongWalk(*Page);
  AddPath({{0, 0}, {300, 300}}, 3);
  // This walk spans x = -1200 to 800, so its middle is in view, while the first walk shows only
  // its start.
  AddLongWalk(*Page)->Move(-1200, 150);
  const TvVectorialPage& ConstPage = *Page;

  TRecordingSurface Reference;
  Reference.VisibleArea = ViewArea;
  DrawView(ConstPage, Reference);

  TRecordingSurface Surfaces[2];
  const auto RenderRepeatedly = [&ConstPage](TRecordingSurface& ASurface) {
    ASurface.VisibleArea = ViewArea;
    for (int Round = 0; Round < 20; ++Round) {
      // Each round starts from an empty list, so what is compared at the end is the last round
      // alone.
      ASurface.Calls.clear();
      DrawView(ConstPage, ASurface);
    }
  };
  // std::thread copies its arguments, so std::ref is needed for each thread to fill the surface
  // that is compared. The surfaces are read only after both joins.
  std::thread First(RenderRepeatedly, std::ref(Surfaces[0]));
  std::thread Second(RenderRepeatedly, std::ref(Surfaces[1]));
  First.join();
  Second.join();
  EXPECT_EQ(Surfaces[0].Calls, Reference.Calls);
  EXPECT_EQ(Surfaces[1].Calls, Reference.Calls);
}

// The Line calls among ACalls, and where the pen ends up after all of them.
struct TLineCalls {
  Calls Lines;
  std::string PenEnd;
};

TLineCalls LinesAndPenEnd(const Calls& ACalls) {
  TLineCalls Result;
  for (const std::string& Call : ACalls) {
    if (Call.starts_with("Line ")) {
      Result.Lines.push_back(Call);
      Result.PenEnd = Call.substr(Call.rfind(' ') + 1);
    } else if (Call.starts_with("MoveTo ")) {
      Result.PenEnd = Call.substr(7);
    }
  }
  return Result;
}

// On a surface that merges lines within a pixel, a run (or group of runs) on one pixel becomes
// one zero-length line and a line repeating one just drawn is left out: what is drawn is a
// subsequence of every line, made of the same distinct lines, and the pen ends in the same
// place; compact points, their chain, a copy and a rebuilt index all make the same calls.
TEST_F(RenderTest, MergingSurfaceGetsTheSameLinesOnceEach) {
  // A walk that mostly dithers about, and now and then moves on: 3.3 groups of runs.
  Page->StartPath(3, -2);
  std::uint32_t State = 5;
  std::int64_t X = 3;
  std::int64_t Y = -2;
  for (int I = 0; I < 3 * 65536 + 20000; ++I) {
    // A fixed start value and unsigned arithmetic, which wraps at 32 bits, give the same walk on
    // every run. The top two bits choose one of four unit steps.
    State = State * 1664525u + 1013904223u;
    const int Kind = static_cast<int>(State >> 30);
    X += Kind == 0 ? -1 : Kind == 1 ? 1 : 0;
    Y += Kind == 2 ? 1 : Kind == 3 ? -1 : 0;
    // Happens seven times in the 216608 steps. At a scale of 1/50 a jump is 18 pixels across and 8
    // down, at 1/1000 less than one pixel.
    if (I % 30000 == 29999) {
      X += 900;
      Y -= 400;
    }
    Page->AddLineToPath(static_cast<double>(X), static_cast<double>(Y));
  }
  TPath& Path = *Page->EndPath();
  // The comparison with a chain further down means something only if this path is compact.
  ASSERT_TRUE(Path.IsCompact());
  struct TMapping {
    std::int32_t DestX, DestY;
    double MulX, MulY;
  };
  // The scales differ in size and sign, and the last one also between x and y, so the walk falls
  // on pixels in different ways.
  const TMapping Mappings[] = {{10, 390, 1.0 / 50, -1.0 / 50},
                               {200, 100, 1.0 / 1000, 1.0 / 1000},
                               {-100, 300, 1.0 / 7, -1.0 / 7},
                               {330, -20, -1.0 / 9.3, 1.0 / 13}};
  const auto Render = [](const TPath& APath, const TMapping& AMapping, bool AMerge) {
    TRecordingSurface Recorder;
    // The area is told in both modes, so the two lists differ by the merging alone.
    Recorder.VisibleArea = ViewArea;
    Recorder.MergeLines = AMerge;
    APath.Render(Recorder, TvRenderInfo{colWhite}, AMapping.DestX, AMapping.DestY, AMapping.MulX,
                 AMapping.MulY);
    return Recorder.Calls;
  };
  for (const TMapping& M : Mappings) {
    const TLineCalls Every = LinesAndPenEnd(Render(Path, M, false));
    const Calls Merged = Render(Path, M, true);
    const TLineCalls Drawn = LinesAndPenEnd(Merged);
    EXPECT_LT(Drawn.Lines.size() * 5, Every.Lines.size()) << M.MulX;
    EXPECT_EQ(Drawn.PenEnd, Every.PenEnd) << M.MulX;
    // Next only moves forward, so each drawn line must be found after the one matched before it.
    // With A B A C as all lines, A C is accepted and C A is not.
    std::size_t Next = 0;
    for (const std::string& Line : Drawn.Lines) {
      while (Next < Every.Lines.size() && Every.Lines[Next] != Line) {
        ++Next;
      }
      ASSERT_LT(Next, Every.Lines.size()) << M.MulX << ": not a subsequence at " << Line;
      ++Next;
    }
    // Repeats may go, but no distinct line may be missing and none may be new.
    EXPECT_EQ(std::set<std::string>(Drawn.Lines.begin(), Drawn.Lines.end()),
              std::set<std::string>(Every.Lines.begin(), Every.Lines.end()))
        << M.MulX;

    TPath Copy(Page);
    Copy.Assign(Path);
    EXPECT_EQ(Render(Copy, M, true), Merged) << M.MulX;
    Copy.DetachSegments();
    TPath Chain(Page);
    Chain.Assign(Path);
    // From here the same points are read from linked segments, which must not change where lines
    // are merged.
    Chain.ConvertToChain();
    EXPECT_EQ(Render(Chain, M, true), Merged) << M.MulX;
    TPath Rebuilt(Page);
    Rebuilt.Assign(Path);
    // Dropping the index forces it to be made again from the points, and the result must group the
    // runs as before.
    Rebuilt.InvalidateRenderIndex();
    EXPECT_EQ(Render(Rebuilt, M, true), Merged) << M.MulX;
  }
}

} // namespace
