#include "RecordingSurface.h"

#include "vector/CanvasMapping.h"
#include "vector/VectorialDocument.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using testing::ElementsAre;
using Calls = std::vector<std::string>;

// The calls every path makes before its segments, for a black path over a clear blue brush.
Calls PathPrologue(const std::string& AOrigin, int AWidth) {
  return {
      "BrushStyle 1",   "MoveTo " + AOrigin,    "PenStyle 0", "PenWidth " + std::to_string(AWidth),
      "PenColor 0/0/0", "BrushColor 0/0/65535", "PenStyle 0"};
}

Calls Concat(Calls AFirst, const Calls& ASecond) {
  AFirst.insert(AFirst.end(), ASecond.begin(), ASecond.end());
  return AFirst;
}

class RenderTest : public testing::Test {
protected:
  TvVectorialDocument Document;
  TvVectorialPage* Page = Document.AddPage();
  TRecordingSurface Surface;

  void AddPath(std::initializer_list<std::pair<double, double>> APoints, int AWidth = 1) {
    bool first = true;
    for (const auto& [x, y] : APoints) {
      if (first) {
        Page->StartPath(x, y);
        Page->SetPenWidth(AWidth);
        first = false;
      } else {
        Page->AddLineToPath(x, y);
      }
    }
    Page->EndPath();
  }
};

TEST(CoordinateMapping, RoundsHalfToEvenAndSaturates) {
  struct TCase {
    double Value;
    std::int32_t Expected;
  };
  const TCase cases[] = {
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
  for (const TCase& c : cases) {
    EXPECT_EQ(RoundToSurface(c.Value), c.Expected) << c.Value;
  }
}

TEST_F(RenderTest, EmptyPageLeavesTheSurfaceUntouched) {
  DrawVectorialToCanvas(Page, Surface, 10, 20, 1, -1);
  DrawVectorialToCanvas(nullptr, Surface, 10, 20, 1, -1);
  EXPECT_TRUE(Surface.Calls.empty());
}

TEST_F(RenderTest, TwoWalksProduceTheExactCallSequence) {
  AddPath({{0, 0}, {1, 0}, {1, 1}, {2, 1}}, 1);
  AddPath({{0, 0}, {0, 2}}, 2);
  DrawVectorialToCanvas(Page, Surface, -3, 300, 1.0, -1.0);
  const Calls expected =
      Concat(Concat(PathPrologue("-3,300", 1), {"MoveTo -3,300", "Line -3,300 -2,300",
                                                "Line -2,300 -2,299", "Line -2,299 -1,299"}),
             Concat(PathPrologue("-3,300", 2), {"MoveTo -3,300", "Line -3,300 -3,298"}));
  EXPECT_EQ(Surface.Calls, expected);
}

TEST_F(RenderTest, FlippedMappingExamples) {
  AddPath({{10, 20}, {-5, -7}});
  DrawVectorialToCanvas(Page, Surface, 0, 300, 1.0, -1.0);
  EXPECT_EQ(Surface.Calls.back(), "Line 10,280 -5,307");
}

TEST_F(RenderTest, ZeroScaleMapsEveryXToTheOrigin) {
  AddPath({{10, 1}, {-50, 2}});
  DrawVectorialToCanvas(Page, Surface, 7, 0, 0.0, 1.0);
  EXPECT_EQ(Surface.Calls.back(), "Line 7,1 7,2");
}

TEST_F(RenderTest, EmptyAndOnePointPaths) {
  TPath empty(Page);
  empty.Render(Surface, Page->RenderInfo, 4, 5, 1, -1);
  EXPECT_EQ(Surface.Calls, Concat(PathPrologue("4,5", 1), {}));

  Surface.Calls.clear();
  AddPath({{2, 3}});
  DrawVectorialToCanvas(Page, Surface, 4, 5, 1, -1);
  EXPECT_EQ(Surface.Calls, Concat(PathPrologue("4,5", 1), {"MoveTo 6,2"}));
}

TEST(PenWidth, ScaledRoundedRaisedAndCapped) {
  struct TCase {
    int Width;
    double MulX;
    int Expected;
  };
  const TCase cases[] = {{1, 1.0, 1}, {2, 1.0, 2},  {3, 1.0, 3}, {1, 4.0, 2},  {2, 4.0, 2},
                         {3, 4.0, 5}, {6, 4.0, 24}, {1, 0.4, 1}, {1, -1.0, 1}, {1, 2.5, 2},
                         {3, 2.5, 5}, {0, 1.0, 1},  {5, 1.5, 5}, {2, 1.2, 2}};
  for (const TCase& c : cases) {
    TvVectorialDocument document;
    TvVectorialPage* page = document.AddPage();
    page->StartPath(0, 0);
    page->SetPenWidth(c.Width);
    page->EndPath();
    TRecordingSurface surface;
    DrawVectorialToCanvas(page, surface, 0, 0, c.MulX, -1);
    EXPECT_EQ(surface.Calls[3], "PenWidth " + std::to_string(c.Expected))
        << "width " << c.Width << " at scale " << c.MulX;
  }
}

TEST_F(RenderTest, FilledPathIsCutIntoSubPolygonsBeforeItsOutline) {
  TPath path(Page);
  path.Brush.Style = bsSolid;
  const auto add = [&path](TSegmentType AType, double AX, double AY) {
    auto* segment = path.NewSegment<T2DSegment>();
    segment->SegmentType = AType;
    segment->X = AX;
    segment->Y = AY;
    path.AppendSegment(segment);
  };
  add(stMoveTo, 0, 0);
  add(st2DLine, 4, 0);
  add(st2DLine, 4, 4);
  add(stMoveTo, 10, 10);
  add(st2DLine, 12, 10);
  path.Render(Surface, Page->RenderInfo, 0, 0, 1, 1);
  EXPECT_THAT(Surface.Calls,
              ElementsAre("BrushStyle 1", "MoveTo 0,0", "PenStyle 0", "PenWidth 1",
                          "PenColor 0/0/0", "BrushColor 0/0/65535", "BrushStyle 0", "PenStyle 7",
                          "Polygon 0,0 4,0 4,4", "Polygon 10,10 12,10", "PenStyle 0", "MoveTo 0,0",
                          "Line 0,0 4,0", "Line 4,0 4,4", "MoveTo 10,10", "Line 10,10 12,10"));
}

TEST_F(RenderTest, SegmentKindsNobodyBuildsAreStillDrawnByTheirKind) {
  TPath path(Page);
  auto* start = path.NewSegment<T2DSegment>();
  start->SegmentType = stMoveTo;
  path.AppendSegment(start);
  auto* withPen = path.NewSegment<T2DSegmentWithPen>();
  withPen->Pen.Color = {65535, 0, 0, 65535};
  withPen->X = 1;
  path.AppendSegment(withPen);
  auto* line3D = path.NewSegment<T3DSegment>();
  line3D->X = 2;
  line3D->Y = 2;
  line3D->Z = 9;
  path.AppendSegment(line3D);
  path.AppendSegment(path.NewSegment<TPathSegment>()); // no point: skipped
  auto* bezier = path.NewSegment<T2DBezierSegment>();
  bezier->X2 = 2;
  bezier->Y2 = 4;
  bezier->X3 = 4;
  bezier->Y3 = 4;
  bezier->X = 4;
  bezier->Y = 2;
  path.AppendSegment(bezier);
  path.Render(Surface, Page->RenderInfo, 0, 0, 1, 1);
  const Calls tail(Surface.Calls.begin() + 7, Surface.Calls.end());
  ASSERT_EQ(tail.size(), 7u);
  EXPECT_EQ(tail[0], "MoveTo 0,0");
  EXPECT_EQ(tail[1], "PenColor 65535/0/0");
  EXPECT_EQ(tail[2], "Line 0,0 1,0");
  EXPECT_EQ(tail[3], "PenColor 0/0/0");
  EXPECT_EQ(tail[4], "Line 1,0 2,2");
  EXPECT_EQ(tail[5], "BrushStyle 1");
  EXPECT_THAT(tail[6], testing::StartsWith("Polygon 2,2 "));
  EXPECT_THAT(tail[6], testing::EndsWith(" 4,2"));
}

TEST_F(RenderTest, ClipPathIsPushedAndPoppedAroundTheDrawing) {
  TPath clip(Page);
  clip.AppendSegment(clip.NewSegment<T2DSegment>());
  TPath path(Page);
  path.ClipPath = &clip;
  path.ClipMode = vcmEvenOddRule;
  path.Render(Surface, Page->RenderInfo, 0, 0, 1, 1);
  EXPECT_EQ(Surface.Calls[6], "PushClip 1 1");
  EXPECT_EQ(Surface.Calls.back(), "PopClip");
}

TEST(ColorAdjustment, OnlyWhenAskedAndOnlyNearTheBackground) {
  TvRenderInfo info;
  info.BackgroundColor = colWhite;
  const TvColor nearWhite{65535 - 200, 65535, 65535 - 256, 0};
  EXPECT_EQ(TvEntity::AdjustColorToBackground(nearWhite, info), nearWhite);
  info.AdjustPenColorToBackground = true;
  EXPECT_EQ(TvEntity::AdjustColorToBackground(nearWhite, info), colBlack);
  const TvColor farRed{65535, 0, 0, 65535};
  EXPECT_EQ(TvEntity::AdjustColorToBackground(farRed, info), farRed);
  info.BackgroundColor = {4096, 4096, 4096, 0};
  EXPECT_EQ(TvEntity::AdjustColorToBackground({4000, 4000, 4000, 0}, info), colWhite);
  info.BackgroundColor = {4097, 0, 0, 0};
  EXPECT_EQ(TvEntity::AdjustColorToBackground({4000, 0, 0, 0}, info), colBlack);
}

} // namespace
