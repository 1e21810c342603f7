// A path built through the page's protocol keeps whole-number points compactly; one made of
// T2DSegment objects keeps a chain. Both must read, write and draw alike, whatever is done to
// them.
#include "RecordingSurface.h"

#include "vector/VectorialDocument.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double Two53 = 9007199254740992.0; // 2^53

// One segment as the protocol shows it. Coordinates compare bit for bit, so that -0 and NaN
// count.
struct TSeen {
  TSegmentType Type;
  double X;
  double Y;

  friend bool operator==(const TSeen& AOne, const TSeen& AOther) {
    return AOne.Type == AOther.Type &&
           std::bit_cast<std::uint64_t>(AOne.X) == std::bit_cast<std::uint64_t>(AOther.X) &&
           std::bit_cast<std::uint64_t>(AOne.Y) == std::bit_cast<std::uint64_t>(AOther.Y);
  }
};

void PrintTo(const TSeen& ASeen, std::ostream* AOut) {
  *AOut << "{" << static_cast<int>(ASeen.Type) << " " << ASeen.X << "," << ASeen.Y << "}";
}

using TSeenList = std::vector<TSeen>;

// The segments through PrepareForSequentialReading and Next, called Len times; one more call
// must end the reading. Each segment must be a T2DSegment without neighbours or a chain's own.
TSeenList ReadWithCursor(TPath& APath) {
  TSeenList Seen;
  APath.PrepareForSequentialReading();
  for (std::int32_t I = 0; I < APath.Len; ++I) {
    const TPathSegment* Segment = APath.Next();
    EXPECT_NE(Segment, nullptr) << "segment " << I;
    if (Segment == nullptr) {
      break;
    }
    EXPECT_EQ(APath.CurPoint, Segment);
    const auto* Point = dynamic_cast<const T2DSegment*>(Segment);
    EXPECT_NE(Point, nullptr);
    if (Point != nullptr) {
      Seen.push_back({Point->SegmentType, Point->X, Point->Y});
    }
  }
  EXPECT_EQ(APath.Next(), nullptr);
  return Seen;
}

TSeenList ReadWithReader(const TPath& APath) {
  TSeenList Seen;
  TPathReader Reader(APath);
  for (const TPathSegment* Segment = Reader.Next(); Segment != nullptr; Segment = Reader.Next()) {
    const auto& Point = dynamic_cast<const T2DSegment&>(*Segment);
    Seen.push_back({Point.SegmentType, Point.X, Point.Y});
  }
  EXPECT_EQ(Seen.size(), static_cast<std::size_t>(APath.Len));
  return Seen;
}

// The path as the page's protocol builds it: StartPath at the first point when it is a
// move-to (else the first line opens the path), then AddLineToPath.
TPath* BuildThroughThePage(TvVectorialPage& APage, const TSeenList& ASegments) {
  for (const TSeen& Segment : ASegments) {
    if (Segment.Type == stMoveTo) {
      APage.StartPath(Segment.X, Segment.Y);
    } else {
      APage.AddLineToPath(Segment.X, Segment.Y);
    }
    APage.SetPenWidth(2);
  }
  return APage.EndPath();
}

// The same segments as a chain of T2DSegment objects appended one by one, added to the page.
TPath* BuildAsChain(TvVectorialPage& APage, const TSeenList& ASegments) {
  auto Path = std::make_unique<TPath>(&APage);
  Path->Pen.Width = 2;
  for (const TSeen& Segment : ASegments) {
    auto* Made = Path->NewSegment<T2DSegment>();
    Made->SegmentType = Segment.Type;
    Made->X = Segment.X;
    Made->Y = Segment.Y;
    Path->AppendSegment(Made);
  }
  TPath* Result = Path.get();
  APage.AddEntity(std::move(Path));
  return Result;
}

// A walk of the letters as BranchDraw makes it with Natural magnitudes at AScale: A left 1,
// T and U right 2, C up 4, G down 3; other letters repeat the point.
TSeenList WalkOf(const std::string& ALetters, double AScale, double AX0 = 0, double AY0 = 0) {
  TSeenList Segments{{stMoveTo, AX0, AY0}};
  double X = AX0;
  double Y = AY0;
  for (const char Letter : ALetters) {
    switch (Letter) {
    case 'A':
      X -= AScale;
      break;
    case 'T':
    case 'U':
      X += 2 * AScale;
      break;
    case 'C':
      Y += 4 * AScale;
      break;
    case 'G':
      Y -= 3 * AScale;
      break;
    default:
      break;
    }
    Segments.push_back({st2DLine, X, Y});
  }
  return Segments;
}

TSeenList LongWalk() {
  std::string Letters;
  std::uint32_t State = 7;
  for (int I = 0; I < 3000; ++I) {
    State = State * 1664525u + 1013904223u;
    Letters += "ACGTN"[(State >> 16) % 5];
  }
  return WalkOf(Letters, 100, 40, -300);
}

// A walk at scale 1 that leaves the 470 x 400 view on every side and comes back, twice, so that
// runs of the render index lie inside, outside and across its edges.
TSeenList InAndOutOfView() {
  std::string Letters;
  for (int Round = 0; Round < 2; ++Round) {
    for (const auto& [Letter, Count] :
         {std::pair{'T', 200}, {'A', 800}, {'T', 150}, {'C', 100}, {'G', 250}, {'C', 75}}) {
      Letters.append(static_cast<std::size_t>(Count), Letter);
    }
  }
  return WalkOf(Letters, 1, 200, 200);
}

// Points (i, i * i): a new difference at every step, more than one path's table holds.
TSeenList ManyDifferences() {
  TSeenList Segments{{stMoveTo, 0, 0}};
  for (int I = 1; I <= 300; ++I) {
    Segments.push_back({st2DLine, static_cast<double>(I), static_cast<double>(I) * I});
  }
  return Segments;
}

struct TCase {
  const char* Name;
  TSeenList Segments;
  bool Compact; // what the page's protocol is to keep
};

std::vector<TCase> Cases() {
  const double Nan = std::numeric_limits<double>::quiet_NaN();
  const double Inf = std::numeric_limits<double>::infinity();
  return {
      {"every letter's step at scale 1", WalkOf("ACGTUacgtuNACGT", 1), true},
      {"every letter's step at scale 100", WalkOf("AACCGGTTUU", 100), true},
      {"a long walk over many runs of the render index", LongWalk(), true},
      {"a walk in and out of view on every side", InAndOutOfView(), true},
      {"one point", {{stMoveTo, 5, -6}}, true},
      {"a line that opens the path", {{st2DLine, 2, 3}, {st2DLine, 2, 9}}, true},
      {"large differences",
       {{stMoveTo, 0, 0}, {st2DLine, 1e12, -1e12}, {st2DLine, -4.5e15, 3}, {st2DLine, 0, 0}},
       true},
      {"coordinates at plus and minus 2^53",
       {{stMoveTo, Two53, -Two53}, {st2DLine, -Two53, Two53}, {st2DLine, Two53, Two53}},
       true},
      {"a coordinate beyond 2^53",
       {{stMoveTo, 0, 0}, {st2DLine, 1, 1}, {st2DLine, Two53 + 2, 1}, {st2DLine, 3, 3}},
       false},
      {"a fraction after whole points",
       {{stMoveTo, 0, 0}, {st2DLine, 1, 1}, {st2DLine, 1.5, 2}, {st2DLine, 3, 3}},
       false},
      {"a fraction at the start", {{stMoveTo, 0.25, 0}, {st2DLine, 1, 1}}, false},
      {"minus zero", {{stMoveTo, 0, 0}, {st2DLine, 4, -0.0}, {st2DLine, 4, 4}}, false},
      {"not a number and infinity",
       {{stMoveTo, 1, 1}, {st2DLine, Nan, 2}, {st2DLine, 3, Inf}, {st2DLine, 4, 4}},
       false},
      {"more differences than the table holds", ManyDifferences(), false},
  };
}

// Whether AValue is a whole number that an int64 holds and gives back as the same double.
bool IsWholeNumber(double AValue) {
  return std::abs(AValue) <= 1e18 && AValue == std::trunc(AValue) &&
         !(AValue == 0 && std::signbit(AValue));
}

std::string SVGText(const TvVectorialDocument& ADocument) {
  std::ostringstream Out;
  ADocument.WriteToStream(Out, vfSVG);
  return Out.str();
}

// The drawing calls of a chart-like view (flipped, 470 x 400), with or without the visible
// area told to the renderer.
std::vector<std::string> ViewCalls(const TvVectorialPage& APage, bool AWithArea) {
  TRecordingSurface Surface;
  if (AWithArea) {
    Surface.VisibleArea = TvSurfaceArea{0, 0, 470, 400};
  }
  DrawVectorialToCanvas(&APage, Surface, 0, 400, 1.0, -1.0);
  return Surface.Calls;
}

// Hands AItems to APiece in uneven pieces of 97, so that they end anywhere in a run of the render
// index.
template <class T, class TPiece> void ForEachPiece(std::span<const T> AItems, TPiece&& APiece) {
  for (std::size_t First = 0; First < AItems.size(); First += 97) {
    APiece(AItems.subspan(First, std::min<std::size_t>(97, AItems.size() - First)));
  }
}

// Two documents of one page each, holding the same segments: built through the protocol, and
// as a chain of objects.
class CompactPathTest : public testing::Test {
protected:
  TvVectorialDocument ProtocolDocument;
  TvVectorialDocument ChainDocument;
  TvVectorialPage* ProtocolPage = ProtocolDocument.AddPage();
  TvVectorialPage* ChainPage = ChainDocument.AddPage();

  // The page's path started at ACase's first point with pen width 2 and given the rest of its
  // points by AAppend, against the chain of ACase's segments: compact as ACase says, and alike.
  void ExpectAppendedAlike(const TCase& ACase, const std::function<void()>& AAppend) {
    ProtocolPage->Clear();
    ChainPage->Clear();
    ProtocolPage->StartPath(ACase.Segments.front().X, ACase.Segments.front().Y);
    ProtocolPage->SetPenWidth(2);
    AAppend();
    TPath* Protocol = ProtocolPage->EndPath();
    TPath* Chain = BuildAsChain(*ChainPage, ACase.Segments);
    EXPECT_EQ(Protocol->IsCompact(), ACase.Compact);
    ExpectAlike(*Protocol, *Chain, ACase.Segments);
  }

  // Everything that reads a path gives the same for both, and the segments are AExpected.
  void ExpectAlike(TPath& AProtocol, TPath& AChain, const TSeenList& AExpected) {
    EXPECT_EQ(ReadWithCursor(AProtocol), AExpected);
    EXPECT_EQ(ReadWithCursor(AChain), AExpected);
    EXPECT_EQ(ReadWithReader(AProtocol), AExpected);
    EXPECT_EQ(AProtocol.Len, AChain.Len);
    EXPECT_EQ(AProtocol.GetSubpartCount(), AChain.GetSubpartCount());
    EXPECT_EQ(AProtocol.GenerateDebugTree(), AChain.GenerateDebugTree());
    double Box[2][4] = {{1e300, 1e300, -1e300, -1e300}, {1e300, 1e300, -1e300, -1e300}};
    AProtocol.CalculateBoundingBox(Box[0][0], Box[0][1], Box[0][2], Box[0][3]);
    AChain.CalculateBoundingBox(Box[1][0], Box[1][1], Box[1][2], Box[1][3]);
    for (int I = 0; I < 4; ++I) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(Box[0][I]), std::bit_cast<std::uint64_t>(Box[1][I]))
          << "box side " << I;
    }
    EXPECT_EQ(SVGText(ProtocolDocument), SVGText(ChainDocument));
    for (const bool WithArea : {false, true}) {
      EXPECT_EQ(ViewCalls(*ProtocolPage, WithArea), ViewCalls(*ChainPage, WithArea))
          << (WithArea ? "with" : "without") << " the visible area";
    }
  }
};

TEST_F(CompactPathTest, BothWaysReadWriteAndDrawAlike) {
  for (const TCase& Case : Cases()) {
    SCOPED_TRACE(Case.Name);
    ProtocolPage->Clear();
    ChainPage->Clear();
    TPath* Protocol = BuildThroughThePage(*ProtocolPage, Case.Segments);
    TPath* Chain = BuildAsChain(*ChainPage, Case.Segments);
    ASSERT_NE(Protocol, nullptr);
    EXPECT_EQ(Protocol->IsCompact(), Case.Compact);
    EXPECT_FALSE(Chain->IsCompact());
    ExpectAlike(*Protocol, *Chain, Case.Segments);
    // A filled path draws its polygon from the same points.
    Protocol->Brush.Style = bsSolid;
    Chain->Brush.Style = bsSolid;
    EXPECT_EQ(ViewCalls(*ProtocolPage, false), ViewCalls(*ChainPage, false));

    // Asked for the chain, the protocol's path reads and draws as before.
    Protocol->ConvertToChain();
    EXPECT_FALSE(Protocol->IsCompact());
    ExpectAlike(*Protocol, *Chain, Case.Segments);
  }
}

TEST_F(CompactPathTest, BatchesOfWholePointsBuildWhatSingleLinesBuild) {
  for (const TCase& Case : Cases()) {
    // Batches take whole numbers only; the cases of other numbers are for single lines.
    std::vector<TvWholePoint> Lines;
    bool Whole = Case.Segments.front().Type == stMoveTo;
    for (std::size_t I = 1; I < Case.Segments.size() && Whole; ++I) {
      const TSeen& Segment = Case.Segments[I];
      Whole = IsWholeNumber(Segment.X) && IsWholeNumber(Segment.Y);
      if (Whole) {
        Lines.push_back(
            {static_cast<std::int64_t>(Segment.X), static_cast<std::int64_t>(Segment.Y)});
      }
    }
    if (!Whole) {
      continue;
    }
    SCOPED_TRACE(Case.Name);
    ExpectAppendedAlike(Case, [&] {
      ForEachPiece(std::span<const TvWholePoint>(Lines), [&](std::span<const TvWholePoint> APiece) {
        ProtocolPage->AddLinesToPath(APiece);
      });
    });
  }
}

// Each case as symbols and their steps: one symbol per distinct difference between points,
// when the case starts with a move-to, its points are whole and it has at most 256 differences.
struct TStepsCase {
  std::vector<unsigned char> Symbols;
  TvSymbolSteps Steps;
};
std::optional<TStepsCase> AsSteps(const TSeenList& ASegments) {
  if (ASegments.front().Type != stMoveTo) {
    return std::nullopt;
  }
  TStepsCase Case;
  std::map<std::pair<std::int64_t, std::int64_t>, unsigned char> SymbolOf;
  for (std::size_t I = 1; I < ASegments.size(); ++I) {
    const TSeen& Before = ASegments[I - 1];
    const TSeen& Here = ASegments[I];
    if (!IsWholeNumber(Before.X) || !IsWholeNumber(Before.Y) || !IsWholeNumber(Here.X) ||
        !IsWholeNumber(Here.Y)) {
      return std::nullopt;
    }
    const std::pair Step{static_cast<std::int64_t>(Here.X) - static_cast<std::int64_t>(Before.X),
                         static_cast<std::int64_t>(Here.Y) - static_cast<std::int64_t>(Before.Y)};
    if (!SymbolOf.contains(Step)) {
      if (SymbolOf.size() == 256) {
        return std::nullopt;
      }
      const auto Symbol = static_cast<unsigned char>(SymbolOf.size());
      SymbolOf[Step] = Symbol;
      Case.Steps.DX[Symbol] = Step.first;
      Case.Steps.DY[Symbol] = Step.second;
    }
    Case.Symbols.push_back(SymbolOf[Step]);
  }
  return Case;
}

TEST_F(CompactPathTest, StepsBuildWhatLinesBuild) {
  for (const TCase& Case : Cases()) {
    const std::optional<TStepsCase> Steps = AsSteps(Case.Segments);
    if (!Steps) {
      continue;
    }
    SCOPED_TRACE(Case.Name);
    TvWholeBox Box;
    ExpectAppendedAlike(Case, [&] {
      ForEachPiece(std::span<const unsigned char>(Steps->Symbols),
                   [&](std::span<const unsigned char> APiece) {
                     ProtocolPage->AddStepsToPath(APiece, Steps->Steps, Box);
                   });
    });
    TvWholeBox Wanted;
    for (std::size_t I = 1; I < Case.Segments.size(); ++I) {
      Wanted.Include(static_cast<std::int64_t>(Case.Segments[I].X),
                     static_cast<std::int64_t>(Case.Segments[I].Y));
    }
    EXPECT_TRUE(Box.MinX == Wanted.MinX && Box.MaxX == Wanted.MaxX && Box.MinY == Wanted.MinY &&
                Box.MaxY == Wanted.MaxY);
  }
}

// Steps go on from the last point whatever the path holds: a chain, points shared with another
// path, or nothing yet (a move-to to 0, 0 first).
TEST_F(CompactPathTest, StepsGoOnFromTheLastPoint) {
  TvSymbolSteps Steps;
  Steps.DX['R'] = 5;
  Steps.DY['U'] = 7;
  const std::vector<unsigned char> Symbols{'R', 'U', 'x', 'R'};
  const auto Append = [&](TPath& APath, std::int64_t AX, std::int64_t AY) {
    TvWholeBox Box;
    APath.AppendSteps(Symbols, Steps, Box);
    return TSeenList{{st2DLine, AX + 5.0, AY + 0.0},
                     {st2DLine, AX + 5.0, AY + 7.0},
                     {st2DLine, AX + 5.0, AY + 7.0},
                     {st2DLine, AX + 10.0, AY + 7.0}};
  };
  const auto Joined = [](TSeenList AFirst, const TSeenList& AThen) {
    AFirst.insert(AFirst.end(), AThen.begin(), AThen.end());
    return AFirst;
  };

  TPath Empty(ProtocolPage);
  const TSeenList FromNothing = Append(Empty, 0, 0);
  EXPECT_EQ(ReadWithReader(Empty), Joined({{stMoveTo, 0, 0}}, FromNothing));

  TPath Chain(ProtocolPage);
  Chain.AppendPoint(stMoveTo, 1, 2);
  Chain.AppendPoint(stMoveTo, 3, 4); // a second move-to: a chain
  ASSERT_FALSE(Chain.IsCompact());
  const TSeenList AfterChain = Append(Chain, 3, 4);
  EXPECT_EQ(ReadWithReader(Chain), Joined({{stMoveTo, 1, 2}, {stMoveTo, 3, 4}}, AfterChain));

  const TSeenList Walk = WalkOf("ACGTTTGCA", 4);
  TPath* First = BuildThroughThePage(*ProtocolPage, Walk);
  TPath Second(ProtocolPage);
  Second.Assign(*First);
  const TSeenList AfterShared = Append(Second, Walk.back().X, Walk.back().Y);
  EXPECT_TRUE(Second.IsCompact());
  EXPECT_EQ(ReadWithReader(Second), Joined(Walk, AfterShared));
  EXPECT_EQ(ReadWithReader(*First), Walk);
}

TEST_F(CompactPathTest, ChangesLeaveBothWaysAlike) {
  using TChange = std::function<void(TPath & APath)>;
  struct TChangeCase {
    const char* Name;
    TChange Change;
    bool StaysCompact; // for the long walk, which starts compact
  };
  const TChangeCase Changes[] = {
      {"moved by whole numbers", [](TPath& APath) { APath.Move(-1500, 37); }, true},
      {"moved by a fraction", [](TPath& APath) { APath.Move(0.5, 0); }, false},
      {"moved beyond 2^53", [](TPath& APath) { APath.Move(Two53, 0); }, false},
      {"moved by minus zero", [](TPath& APath) { APath.Move(-0.0, 0); }, false},
      {"first point moved", [](TPath& APath) { APath.MoveSubpart(3, -4, 0); }, true},
      {"a middle point moved", [](TPath& APath) { APath.MoveSubpart(-250, 90, 1200); }, true},
      {"the last point moved, then a line appended",
       [](TPath& APath) {
         APath.MoveSubpart(7, 7, 3000);
         APath.AppendPoint(st2DLine, 0, 0);
       },
       true},
      {"a point moved by a fraction", [](TPath& APath) { APath.MoveSubpart(0.25, 0, 5); }, false},
      {"no such point", [](TPath& APath) { APath.MoveSubpart(1, 1, 3001); }, true},
      {"rotated a quarter turn", [](TPath& APath) { APath.Rotate(std::numbers::pi / 2, 100, -50); },
       false},
      {"lines appended after the move",
       [](TPath& APath) {
         APath.Move(10, 10);
         for (int I = 0; I < 300; ++I) {
           APath.AppendPoint(st2DLine, 10.0 * I, static_cast<double>(-2 * I));
         }
       },
       true},
      {"a fraction appended", [](TPath& APath) { APath.AppendPoint(st2DLine, 1.5, 2); }, false},
      {"a move-to appended", [](TPath& APath) { APath.AppendPoint(stMoveTo, 0, 0); }, false},
  };
  for (const TChangeCase& Change : Changes) {
    SCOPED_TRACE(Change.Name);
    ProtocolPage->Clear();
    ChainPage->Clear();
    const TSeenList Walk = LongWalk();
    TPath* Protocol = BuildThroughThePage(*ProtocolPage, Walk);
    TPath* Chain = BuildAsChain(*ChainPage, Walk);
    ASSERT_TRUE(Protocol->IsCompact());
    Change.Change(*Protocol);
    Change.Change(*Chain);
    EXPECT_EQ(Protocol->IsCompact(), Change.StaysCompact);
    ExpectAlike(*Protocol, *Chain, ReadWithReader(*Chain));
  }
}

TEST_F(CompactPathTest, EmptyPathReadsNothing) {
  TPath Empty(ProtocolPage);
  EXPECT_FALSE(Empty.IsCompact());
  EXPECT_EQ(ReadWithCursor(Empty), TSeenList{});
  EXPECT_EQ(ReadWithReader(Empty), TSeenList{});
  Empty.Move(1, 1);
  Empty.MoveSubpart(1, 1, 0);
  Empty.ConvertToChain();
  EXPECT_EQ(Empty.Len, 0);
  // An empty path that gets a whole point starts compact; Clear empties it again.
  Empty.AppendPoint(stMoveTo, 1, 2);
  EXPECT_TRUE(Empty.IsCompact());
  Empty.Clear();
  EXPECT_FALSE(Empty.IsCompact());
  EXPECT_EQ(ReadWithCursor(Empty), TSeenList{});
}

TEST_F(CompactPathTest, TheReadingCursorKeepsItsPlace) {
  const TSeenList Walk = WalkOf("ACGTACGT", 4);
  TPath* Path = BuildThroughThePage(*ProtocolPage, Walk);
  ASSERT_TRUE(Path->IsCompact());
  const auto At = [](const TPathSegment* ASegment) {
    const auto& Point = dynamic_cast<const T2DSegment&>(*ASegment);
    return TSeen{Point.SegmentType, Point.X, Point.Y};
  };
  Path->PrepareForSequentialReading();
  Path->Next();
  Path->Next();
  // Appending a line and moving the path leave the cursor on the point it showed, moved.
  Path->AppendPoint(st2DLine, Walk.back().X, Walk.back().Y + 4);
  Path->Move(1, 1);
  EXPECT_EQ(At(Path->CurPoint), (TSeen{st2DLine, Walk[1].X + 1, Walk[1].Y + 1}));
  EXPECT_EQ(At(Path->Next()), (TSeen{st2DLine, Walk[2].X + 1, Walk[2].Y + 1}));
  // Turning into a chain keeps the place too: the chain's own segment, its neighbours linked.
  Path->ConvertToChain();
  EXPECT_EQ(At(Path->CurPoint), (TSeen{st2DLine, Walk[2].X + 1, Walk[2].Y + 1}));
  EXPECT_NE(Path->CurPoint->Previous, nullptr);
  EXPECT_EQ(At(Path->Next()), (TSeen{st2DLine, Walk[3].X + 1, Walk[3].Y + 1}));

  // A reader leaves the path's cursor alone.
  TPathReader Reader(*Path);
  while (Reader.Next() != nullptr) {
  }
  EXPECT_EQ(At(Path->Next()), (TSeen{st2DLine, Walk[4].X + 1, Walk[4].Y + 1}));
}

TEST_F(CompactPathTest, AssignSharesThePointsAndEachPathReadsItsOwnLength) {
  const TSeenList Walk = WalkOf("ACGTTTGCA", 4);
  TPath* First = BuildThroughThePage(*ProtocolPage, Walk);
  TPath Second(ProtocolPage);
  Second.Assign(*First);
  ASSERT_TRUE(Second.IsCompact());
  EXPECT_EQ(Second.CompactPoints(), First->CompactPoints()); // shared, not copied

  // Both go on from the shared points: the second's line is appended in place, the first then
  // gets points of its own, and neither sees the other's line.
  Second.AppendPoint(st2DLine, 100, 100);
  First->AppendPoint(st2DLine, -100, -100);
  TSeenList FirstExpected = Walk;
  FirstExpected.push_back({st2DLine, -100, -100});
  TSeenList SecondExpected = Walk;
  SecondExpected.push_back({st2DLine, 100, 100});
  EXPECT_EQ(ReadWithReader(*First), FirstExpected);
  EXPECT_EQ(ReadWithReader(Second), SecondExpected);

  // The points live as long as a path refers to them.
  TPath Third(ProtocolPage);
  Third.Assign(Second);
  Second.Clear();
  EXPECT_EQ(ReadWithCursor(Third), SecondExpected);
  TRecordingSurface Surface;
  Third.Render(Surface, TvRenderInfo{colWhite}, 0, 0, 1, 1);
  EXPECT_EQ(Surface.Calls.back(), "Line 16,8 100,100");
}

} // namespace
