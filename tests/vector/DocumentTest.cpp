/*
 * Drives a vectorial document from the outside: pages collect entities, and a path is built on a
 * page with StartPath, pen and line calls, then closed by EndPath. That order matters, since
 * StartPath resets the pen and discards a path still being built. Helpers read finished paths back
 * in two ways, through a separate reader and through the path's own cursor, so the tests can
 * compare content and structure. Ownership is the other thread: what the page frees, what the
 * caller must free, and what Clear leaves usable.
 */
#include "vector/VectorialDocument.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TPoint {
  double X;
  double Y;
  // Compares the doubles exactly, with no tolerance. That suits these tests because their
  // coordinates are whole numbers that a double holds without rounding.
  bool operator==(const TPoint&) const = default;
};

// The end points of the path's segments, read with a TPathReader.
std::vector<TPoint> PointsOf(const TPath& APath) {
  std::vector<TPoint> Points;
  TPathReader Reader(APath);
  for (const TPathSegment* S = Reader.Next(); S != nullptr; S = Reader.Next()) {
    // A cast to a reference throws std::bad_cast when the segment is not a T2DSegment, so a path
    // with other kinds of segment fails here instead of yielding wrong points.
    const auto& Segment = dynamic_cast<const T2DSegment&>(*S);
    Points.push_back({Segment.X, Segment.Y});
  }
  return Points;
}

// The types of the path's segments, read with the path's own cursor.
std::vector<TSegmentType> TypesOf(TPath& APath) {
  std::vector<TSegmentType> Types;
  // The cursor is state inside the path, which is why the parameter is not const. Without this
  // rewind, reading would go on from wherever an earlier reader stopped.
  APath.PrepareForSequentialReading();
  // Len bounds the loop, so the result of Next is used without a null test; this relies on the
  // path yielding at least Len segments.
  for (std::int32_t I = 0; I < APath.Len; ++I) {
    Types.push_back(APath.Next()->SegmentType);
  }
  return Types;
}

// Checks the path's invariants: a chain's links agree both ways and Len counts them, compact
// points have no chain, and reading with Next visits Len segments and then ends.
void ExpectWellFormed(TPath& APath) {
  if (APath.IsCompact()) {
    EXPECT_EQ(APath.Points, nullptr);
    EXPECT_EQ(APath.PointsEnd, nullptr);
  } else {
    std::int32_t Count = 0;
    // Starting from null demands that the first segment has no back link. For an empty chain it
    // stays null, so PointsEnd must then be null too.
    const TPathSegment* Previous = nullptr;
    for (const TPathSegment* S = APath.Points; S != nullptr; S = S->Next) {
      EXPECT_EQ(S->Previous, Previous);
      Previous = S;
      ++Count;
    }
    EXPECT_EQ(Previous, APath.PointsEnd);
    EXPECT_EQ(Count, APath.Len);
  }
  // Leaves the cursor at the end, so a caller that reads the path afterwards has to rewind it
  // again.
  APath.PrepareForSequentialReading();
  std::int32_t Read = 0;
  while (APath.Next() != nullptr) {
    ++Read;
  }
  EXPECT_EQ(Read, APath.Len);
}

class PageTest : public testing::Test {
protected:
  TvVectorialDocument Document;
  // Initialised from Document, so it must stay declared after it. GoogleTest builds a new fixture
  // for each test, which therefore starts with one empty page.
  TvVectorialPage* Page = Document.AddPage();
};

TEST(ValueDefaults, NewObjectsCarryTheDocumentedDefaults) {
  TvVectorialDocument Document;
  EXPECT_EQ(Document.GetCurrentPage(), nullptr);
  EXPECT_EQ(Document.GetCurrentPageAsVectorial(), nullptr);
  EXPECT_EQ(Document.Width, 0);

  TvVectorialPage* Page = Document.AddPage();
  EXPECT_EQ(Page->Owner(), &Document);
  EXPECT_EQ(Page->BackgroundColor, colWhite);
  EXPECT_EQ(Page->RenderInfo.BackgroundColor, colWhite);
  EXPECT_FALSE(Page->RenderInfo.AdjustPenColorToBackground);
  EXPECT_EQ(Page->Height, 0);

  TPath Path(Page);
  // The extra parentheses keep the preprocessor from splitting the braced list at its commas into
  // further macro arguments.
  EXPECT_EQ(Path.Pen, (TvPen{colBlack, psSolid, 1}));
  EXPECT_EQ(Path.Brush.Color, colBlue);
  EXPECT_EQ(Path.Brush.Style, bsClear);
  EXPECT_EQ(Path.Len, 0);
  EXPECT_EQ(Path.Points, nullptr);
  EXPECT_EQ(Path.ClipMode, vcmNonzeroWindingRule);
  EXPECT_EQ(Path.Page(), Page);

  const T2DSegment Segment;
  EXPECT_EQ(Segment.SegmentType, st2DLine);
  EXPECT_EQ(Segment.Next, nullptr);
  EXPECT_EQ(Segment.X, 0);
}

TEST(Document, FirstPageStaysCurrentAndBadIndexesFail) {
  TvVectorialDocument Document;
  TvVectorialPage* First = Document.AddPage();
  Document.AddPage();
  EXPECT_EQ(Document.GetCurrentPageAsVectorial(), First);
  EXPECT_EQ(Document.GetPageAsVectorial(1), Document.GetPage(1));
  // With two pages the valid indexes are 0 and 1, so 2, equal to the count, is the first one past
  // the end.
  EXPECT_THROW(Document.GetPage(2), EvVectorialError);
  EXPECT_THROW(Document.GetPage(-1), EvVectorialError);
  Document.Clear();
  EXPECT_EQ(Document.GetPageCount(), 0);
  EXPECT_EQ(Document.GetCurrentPage(), nullptr);
}

TEST_F(PageTest, EndPathHandsOverTheChainWithItsPen) {
  Page->StartPath(0, 0);
  Page->SetPenWidth(3);
  Page->AddLineToPath(1, 0);
  Page->AddLineToPath(1, 1);
  TPath* Path = Page->EndPath();
  ASSERT_NE(Path, nullptr);
  // The page holds the very object that was returned, so the caller must not delete it.
  EXPECT_EQ(Page->GetLastEntity(), Path);
  EXPECT_EQ(Page->GetEntitiesCount(), 1);
  EXPECT_EQ(Path->Pen.Width, 3);
  EXPECT_TRUE(Path->IsCompact());
  EXPECT_EQ(TypesOf(*Path), (std::vector<TSegmentType>{stMoveTo, st2DLine, st2DLine}));
  EXPECT_EQ(PointsOf(*Path), (std::vector<TPoint>{{0, 0}, {1, 0}, {1, 1}}));
  ExpectWellFormed(*Path);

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
  TPath* LineOnly = Page->EndPath();
  ASSERT_NE(LineOnly, nullptr);
  EXPECT_EQ(LineOnly->Len, 1);
  EXPECT_EQ(TypesOf(*LineOnly), std::vector<TSegmentType>{st2DLine});

  // A started path that is started again is discarded (LeakSanitizer checks it is freed).
  Page->StartPath(0, 0);
  Page->AddLineToPath(9, 9);
  Page->StartPath(1, 1);
  TPath* Restarted = Page->EndPath();
  EXPECT_EQ(PointsOf(*Restarted), (std::vector<TPoint>{{1, 1}}));
  // The lone start point, the lone line and the restarted path make three; the discarded path
  // through (9, 9) was never added.
  EXPECT_EQ(Page->GetEntitiesCount(), 3);
}

TEST_F(PageTest, OnlyCreateLeavesThePathToTheCaller) {
  Page->StartPath(0, 0);
  Page->AddLineToPath(1, 1);
  // Passing true skips adding the path to the page, so the unique_ptr is its only owner. It is
  // destroyed when the test body ends, before the fixture's document and page.
  std::unique_ptr<TPath> Path(Page->EndPath(true));
  EXPECT_EQ(Page->GetEntitiesCount(), 0);
  EXPECT_EQ(Path->Len, 2);
  EXPECT_EQ(Page->EndPath(), nullptr);
}

TEST_F(PageTest, GetEntityErrors) {
  Page->StartPath(0, 0);
  Page->EndPath();
  EXPECT_NO_THROW(Page->GetEntity(0));
  try {
    Page->GetEntity(1);
    FAIL() << "no error for the index equal to the count";
  } catch (const EvVectorialError& Error) {
    EXPECT_STREQ(Error.what(), "TvVectorialDocument.GetEntity: Entity number out of bounds");
  }
  // A null entity is accepted and takes index 1. The same call as before now passes the bounds
  // check and fails with the other message.
  Page->AddEntity(nullptr);
  try {
    Page->GetEntity(1);
    FAIL() << "no error for an empty entry";
  } catch (const EvVectorialError& Error) {
    EXPECT_STREQ(Error.what(), "TvVectorialDocument.GetEntity: Invalid Entity number ANum=1");
  }
}

TEST_F(PageTest, ClearFreesEverythingAndThePageWorksAgain) {
  for (int I = 0; I < 3; ++I) {
    Page->StartPath(0, 0);
    Page->AddLineToPath(I, I);
    Page->EndPath();
  }
  Page->StartPath(7, 7); // started, never ended
  Page->AddLineToPath(8, 8);
  Page->Clear();
  EXPECT_EQ(Page->GetEntitiesCount(), 0);
  EXPECT_EQ(Page->GetLastEntity(), nullptr);
  // The unfinished path was not yet an entity, so the count alone would not show that Clear
  // dropped it as well.
  EXPECT_EQ(Page->EndPath(), nullptr);
  Page->StartPath(1, 2);
  EXPECT_EQ(PointsOf(*Page->EndPath()), (std::vector<TPoint>{{1, 2}}));
  EXPECT_EQ(Document.GetPageCount(), 1);
}

TEST_F(PageTest, AppendSegmentTakesHeapSegmentsAndReadingVisitsEachOnce) {
  TPath Path(Page);
  auto* Move = new T2DSegment;
  Move->SegmentType = stMoveTo;
  Path.AppendSegment(Move);
  Path.AppendSegment(new T2DBezierSegment);
  Path.AppendSegment(Path.NewSegment<T2DSegment>());
  ExpectWellFormed(Path);

  // Needed because ExpectWellFormed has just read to the end.
  Path.PrepareForSequentialReading();
  std::vector<const TPathSegment*> Read;
  for (std::int32_t I = 0; I < Path.Len; ++I) {
    Read.push_back(Path.Next());
  }
  EXPECT_EQ(Read.front(), Path.Points);
  EXPECT_EQ(Read.back(), Path.PointsEnd);
  EXPECT_EQ(Read[1]->SegmentType, st2DBezier);
  // Move and the pointers collected in Read dangle from here on.
  Path.Clear(); // frees heap and bulk segments alike
  EXPECT_EQ(Path.Len, 0);
  EXPECT_EQ(Path.Points, nullptr);
}

TEST(Document, DestroyingADocumentFreesAPathOfAMillionSegments) {
  auto Document = std::make_unique<TvVectorialDocument>();
  TvVectorialPage* Page = Document->AddPage();
  Page->StartPath(0, 0);
  for (int I = 1; I <= 1'000'000; ++I) {
    Page->AddLineToPath(I, -I);
  }
  const TPath* Path = Page->EndPath();
  // One move-to plus 1,000,000 lines.
  EXPECT_EQ(Path->Len, 1'000'001);
  const std::vector<TPoint> Points = PointsOf(*Path);
  ASSERT_EQ(Points.size(), 1'000'001u);
  EXPECT_EQ(Points.back(), (TPoint{1'000'000, -1'000'000}));
  Document.reset(); // LeakSanitizer reports anything left behind
}

} // namespace
