#include "vector/VectorialDocument.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TPoint {
  double X;
  double Y;
  bool operator==(const TPoint&) const = default;
};

std::vector<TPoint> PointsOf(const TPath& APath) {
  std::vector<TPoint> points;
  for (const TPathSegment* s = APath.Points; s != nullptr; s = s->Next) {
    const auto& segment = dynamic_cast<const T2DSegment&>(*s);
    points.push_back({segment.X, segment.Y});
  }
  return points;
}

// Checks the chain invariant: links agree both ways and Len counts them.
void ExpectWellFormed(const TPath& APath) {
  std::int32_t count = 0;
  const TPathSegment* previous = nullptr;
  for (const TPathSegment* s = APath.Points; s != nullptr; s = s->Next) {
    EXPECT_EQ(s->Previous, previous);
    previous = s;
    ++count;
  }
  EXPECT_EQ(previous, APath.PointsEnd);
  EXPECT_EQ(count, APath.Len);
}

class PageTest : public testing::Test {
protected:
  TvVectorialDocument Document;
  TvVectorialPage* Page = Document.AddPage();
};

TEST(ValueDefaults, NewObjectsCarryTheDocumentedDefaults) {
  TvVectorialDocument document;
  EXPECT_EQ(document.GetCurrentPage(), nullptr);
  EXPECT_EQ(document.GetCurrentPageAsVectorial(), nullptr);
  EXPECT_EQ(document.Width, 0);

  TvVectorialPage* page = document.AddPage();
  EXPECT_EQ(page->Owner(), &document);
  EXPECT_EQ(page->BackgroundColor, colWhite);
  EXPECT_EQ(page->RenderInfo.BackgroundColor, colWhite);
  EXPECT_FALSE(page->RenderInfo.AdjustPenColorToBackground);
  EXPECT_EQ(page->Height, 0);

  TPath path(page);
  EXPECT_EQ(path.Pen, (TvPen{colBlack, psSolid, 1}));
  EXPECT_EQ(path.Brush.Color, colBlue);
  EXPECT_EQ(path.Brush.Style, bsClear);
  EXPECT_EQ(path.Len, 0);
  EXPECT_EQ(path.Points, nullptr);
  EXPECT_EQ(path.ClipMode, vcmNonzeroWindingRule);
  EXPECT_EQ(path.Page(), page);

  const T2DSegment segment;
  EXPECT_EQ(segment.SegmentType, st2DLine);
  EXPECT_EQ(segment.Next, nullptr);
  EXPECT_EQ(segment.X, 0);
}

TEST(Document, FirstPageStaysCurrentAndBadIndexesFail) {
  TvVectorialDocument document;
  TvVectorialPage* first = document.AddPage();
  document.AddPage();
  EXPECT_EQ(document.GetCurrentPageAsVectorial(), first);
  EXPECT_EQ(document.GetPageAsVectorial(1), document.GetPage(1));
  EXPECT_THROW(document.GetPage(2), EvVectorialError);
  EXPECT_THROW(document.GetPage(-1), EvVectorialError);
  document.Clear();
  EXPECT_EQ(document.GetPageCount(), 0);
  EXPECT_EQ(document.GetCurrentPage(), nullptr);
}

TEST_F(PageTest, EndPathHandsOverTheChainWithItsPen) {
  Page->StartPath(0, 0);
  Page->SetPenWidth(3);
  Page->AddLineToPath(1, 0);
  Page->AddLineToPath(1, 1);
  TPath* path = Page->EndPath();
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(Page->GetLastEntity(), path);
  EXPECT_EQ(Page->GetEntitiesCount(), 1);
  EXPECT_EQ(path->Pen.Width, 3);
  EXPECT_EQ(path->Points->SegmentType, stMoveTo);
  EXPECT_EQ(path->PointsEnd->SegmentType, st2DLine);
  EXPECT_EQ(PointsOf(*path), (std::vector<TPoint>{{0, 0}, {1, 0}, {1, 1}}));
  ExpectWellFormed(*path);

  // A second EndPath finds nothing to end.
  EXPECT_EQ(Page->EndPath(), nullptr);
  EXPECT_EQ(Page->GetEntitiesCount(), 1);
}

TEST_F(PageTest, StartPathResetsThePen) {
  Page->SetPenWidth(3);
  Page->StartPath(0, 0);
  EXPECT_EQ(Page->EndPath()->Pen.Width, 1);

  Page->StartPath(0, 0);
  Page->SetPenWidth(3);
  EXPECT_EQ(Page->EndPath()->Pen.Width, 3);
}

TEST_F(PageTest, UnusualButValidSequencesOfTheProtocol) {
  // A start point alone is still a path.
  Page->StartPath(5, 6);
  EXPECT_EQ(Page->EndPath()->Len, 1);

  // A line without a start point becomes the first segment.
  Page->AddLineToPath(2, 3);
  TPath* lineOnly = Page->EndPath();
  ASSERT_NE(lineOnly, nullptr);
  EXPECT_EQ(lineOnly->Len, 1);
  EXPECT_EQ(lineOnly->Points->SegmentType, st2DLine);

  // A started path that is started again is discarded (LeakSanitizer checks it is freed).
  Page->StartPath(0, 0);
  Page->AddLineToPath(9, 9);
  Page->StartPath(1, 1);
  TPath* restarted = Page->EndPath();
  EXPECT_EQ(PointsOf(*restarted), (std::vector<TPoint>{{1, 1}}));
  EXPECT_EQ(Page->GetEntitiesCount(), 3);
}

TEST_F(PageTest, OnlyCreateLeavesThePathToTheCaller) {
  Page->StartPath(0, 0);
  Page->AddLineToPath(1, 1);
  std::unique_ptr<TPath> path(Page->EndPath(true));
  EXPECT_EQ(Page->GetEntitiesCount(), 0);
  EXPECT_EQ(path->Len, 2);
  EXPECT_EQ(Page->EndPath(), nullptr);
}

TEST_F(PageTest, GetEntityErrors) {
  Page->StartPath(0, 0);
  Page->EndPath();
  EXPECT_NO_THROW(Page->GetEntity(0));
  try {
    Page->GetEntity(1);
    FAIL() << "no error for the index equal to the count";
  } catch (const EvVectorialError& error) {
    EXPECT_STREQ(error.what(), "TvVectorialDocument.GetEntity: Entity number out of bounds");
  }
  Page->AddEntity(nullptr);
  try {
    Page->GetEntity(1);
    FAIL() << "no error for an empty entry";
  } catch (const EvVectorialError& error) {
    EXPECT_STREQ(error.what(), "TvVectorialDocument.GetEntity: Invalid Entity number ANum=1");
  }
}

TEST_F(PageTest, ClearFreesEverythingAndThePageWorksAgain) {
  for (int i = 0; i < 3; ++i) {
    Page->StartPath(0, 0);
    Page->AddLineToPath(i, i);
    Page->EndPath();
  }
  Page->StartPath(7, 7); // started, never ended
  Page->AddLineToPath(8, 8);
  Page->Clear();
  EXPECT_EQ(Page->GetEntitiesCount(), 0);
  EXPECT_EQ(Page->GetLastEntity(), nullptr);
  EXPECT_EQ(Page->EndPath(), nullptr);
  Page->StartPath(1, 2);
  EXPECT_EQ(PointsOf(*Page->EndPath()), (std::vector<TPoint>{{1, 2}}));
  EXPECT_EQ(Document.GetPageCount(), 1);
}

TEST_F(PageTest, AppendSegmentTakesHeapSegmentsAndReadingVisitsEachOnce) {
  TPath path(Page);
  auto* move = new T2DSegment;
  move->SegmentType = stMoveTo;
  path.AppendSegment(move);
  path.AppendSegment(new T2DBezierSegment);
  path.AppendSegment(path.NewSegment<T2DSegment>());
  ExpectWellFormed(path);

  path.PrepareForSequentialReading();
  std::vector<const TPathSegment*> read;
  for (std::int32_t i = 0; i < path.Len; ++i) {
    read.push_back(path.Next());
  }
  EXPECT_EQ(read.front(), path.Points);
  EXPECT_EQ(read.back(), path.PointsEnd);
  EXPECT_EQ(read[1]->SegmentType, st2DBezier);
  path.Clear(); // frees heap and bulk segments alike
  EXPECT_EQ(path.Len, 0);
  EXPECT_EQ(path.Points, nullptr);
}

TEST(Document, DestroyingADocumentFreesAPathOfAMillionSegments) {
  auto document = std::make_unique<TvVectorialDocument>();
  TvVectorialPage* page = document->AddPage();
  page->StartPath(0, 0);
  for (int i = 1; i <= 1'000'000; ++i) {
    page->AddLineToPath(i, -i);
  }
  const TPath* path = page->EndPath();
  EXPECT_EQ(path->Len, 1'000'001);
  const auto* last = dynamic_cast<const T2DSegment*>(path->PointsEnd);
  EXPECT_EQ(last->X, 1'000'000);
  EXPECT_EQ(last->Y, -1'000'000);
  document.reset(); // LeakSanitizer reports anything left behind
}

} // namespace
