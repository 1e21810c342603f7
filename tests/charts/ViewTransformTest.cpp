/*
 * Checks the mapping between page coordinates and window pixels, through a transform built from a
 * zoom, a page scale, two shifts and a height. The first two tests pin the forward formula and its
 * inverse; those on zooming about a pixel and on fitting then rely on both to see where points
 * land. Expected positions are worked out from the window's size, so the transform's own shifts
 * are not compared directly. The last test covers the text that shows a zoom as a ratio.
 */
#include "charts/ViewTransform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TViewTransform View(double AZoom, std::int64_t AXShift, std::int64_t AYShift,
                    double APageScale = 1.0) {
  TViewTransform Result;
  Result.Zoom = AZoom;
  Result.PageScale = APageScale;
  Result.XShift = AXShift;
  Result.YShift = AYShift;
  // Vertical results depend on this height, since page y grows upward and pixel y downward: page y
  // 10 with shift 40 lands at 400 - 40 - 10 = 350.
  Result.Height = 400;
  return Result;
}

TEST(ViewTransformTest, AtZoomOneAPagePointLandsWhereTheScrollPositionsPutIt) {
  const TViewTransform Plain = View(1, 50, 40);
  EXPECT_DOUBLE_EQ(Plain.PixelX(70), 20);
  EXPECT_DOUBLE_EQ(Plain.PixelY(10), 400 - 40 - 10);
  // The whole-sequence chart's own zoom multiplies the page as before.
  const TViewTransform Scaled = View(1, 50, 40, 3);
  // The scale multiplies the page point but not the shift, which counts in pixels: 210 - 50 = 160.
  EXPECT_DOUBLE_EQ(Scaled.PixelX(70), 3 * 70 - 50);
  EXPECT_DOUBLE_EQ(Scaled.PixelY(10), 400 - 40 - 30);
}

TEST(ViewTransformTest, PixelsAndPagePointsRoundTripAtEveryZoom) {
  for (const double Zoom : {TViewTransform::MinZoom, 1.0 / 512, 0.7071, 1.0, 4.0, 64.0}) {
    const TViewTransform T = View(Zoom, -1234, 5678, 2);
    for (const double X : {-1.0e6, -3.0, 0.0, 17.5, 4.6e6}) {
      // The tolerance grows with the coordinate, about 4.6e-6 at 4.6 million, and the fixed 1e-9
      // leaves room at 0.
      EXPECT_NEAR(T.PageX(T.PixelX(X)), X, std::abs(X) * 1e-12 + 1e-9) << Zoom;
      EXPECT_NEAR(T.PageY(T.PixelY(X)), X, std::abs(X) * 1e-12 + 1e-9) << Zoom;
    }
  }
}

TEST(ViewTransformTest, ZoomingAboutAPixelKeepsThePagePointUnderIt) {
  struct TCase {
    double From, To, PixelX, PixelY;
  };
  // Every target zoom here must lie within the limits, or it would be clamped and the zoom
  // comparison fail.
  for (const TCase& Case : {TCase{1, std::sqrt(2.0), 100, 200}, TCase{1, 1 / std::sqrt(2.0), 0, 0},
                            TCase{1.0 / 512, 64, 469, 399}, TCase{64, 1.0 / 65536, 3, 7}}) {
    const TViewTransform Before = View(Case.From, 300, -200);
    const TViewTransform After = Before.ZoomedAbout(Case.To, Case.PixelX, Case.PixelY);
    EXPECT_DOUBLE_EQ(After.Zoom, Case.To);
    const double X = Before.PageX(Case.PixelX);
    const double Y = Before.PageY(Case.PixelY);
    // Shifts are whole pixels, so the point moves by half a pixel at most.
    EXPECT_LE(std::abs(After.PixelX(X) - Case.PixelX), 0.5);
    EXPECT_LE(std::abs(After.PixelY(Y) - Case.PixelY), 0.5);
  }
}

TEST(ViewTransformTest, ZoomStaysWithinItsLimits) {
  const TViewTransform T = View(1, 0, 0);
  EXPECT_EQ(T.ZoomedAbout(1000, 0, 0).Zoom, TViewTransform::MaxZoom);
  EXPECT_EQ(T.ZoomedAbout(1e-20, 0, 0).Zoom, TViewTransform::MinZoom);
  // A negative zoom is clamped as well, so the picture is never mirrored.
  EXPECT_EQ(T.ZoomedAbout(-1, 0, 0).Zoom, TViewTransform::MinZoom);
}

TEST(ViewTransformTest, FittingShowsTheBoundsWholeAndCentredWithEqualZoom) {
  struct TCase {
    TPicRect Bounds;
    double PageScale;
  };
  // A wide walk, a tall one, the E. coli whole walk at scale 4 and a chromosome at scale 100.
  for (const TCase& Case : {TCase{{-10, 5000, -200, 30}, 1}, TCase{{0, 3, -90000, 12}, 1},
                            TCase{{-40000, 1200000, -300000, 90000}, 1}, TCase{{-1, 3, -1, 3}, 2},
                            TCase{{-2000000000LL * 100, 100, -100, 6000000000LL * 100}, 1}}) {
    // The starting shifts 77 and 88 must not affect the result. A margin of 8 on each side leaves
    // 454 by 384 pixels; the 4 by 4 bounds at scale 2 thus get zoom 384 / 8 = 48.
    const TViewTransform T = View(1, 77, 88, Case.PageScale).Fitted(Case.Bounds, 470, 400, 8);
    const double Left = T.PixelX(static_cast<double>(Case.Bounds.XMin));
    const double Right = T.PixelX(static_cast<double>(Case.Bounds.XMax));
    // YMax gives the top edge because pixel y runs downward.
    const double Top = T.PixelY(static_cast<double>(Case.Bounds.YMax));
    const double Bottom = T.PixelY(static_cast<double>(Case.Bounds.YMin));
    EXPECT_GE(Left, 8 - 0.5);
    EXPECT_LE(Right, 470 - 8 + 0.5);
    EXPECT_GE(Top, 8 - 0.5);
    EXPECT_LE(Bottom, 400 - 8 + 0.5);
    // One of the two directions fills the box, and the picture sits in the middle.
    EXPECT_TRUE(std::abs(Right - Left - 454) < 1 || std::abs(Bottom - Top - 384) < 1)
        << Right - Left << " x " << Bottom - Top;
    EXPECT_NEAR((Left + Right) / 2, 235, 1);
    EXPECT_NEAR((Top + Bottom) / 2, 200, 1);
  }
}

TEST(ViewTransformTest, ZoomRatioReadsAsPixelsToUnits) {
  EXPECT_EQ(ZoomRatioText(1), "1:1");
  EXPECT_EQ(ZoomRatioText(4), "4:1");
  EXPECT_EQ(ZoomRatioText(64), "64:1");
  // Below 1 the reciprocal goes on the right, so neither side drops under 1.
  EXPECT_EQ(ZoomRatioText(1.0 / 512), "1:512");
  EXPECT_EQ(ZoomRatioText(std::sqrt(2.0)), "1.41:1");
  EXPECT_EQ(ZoomRatioText(1 / std::sqrt(2.0)), "1:1.41");
  EXPECT_EQ(ZoomRatioText(1.0 / 123456.7), "1:123457");
}

} // namespace
