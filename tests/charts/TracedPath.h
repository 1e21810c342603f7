#pragma once

#include "vector/Path.h"
#include "vector/PathSegment.h"
#include "vector/VectorialPage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

// A path entity of a page read back as plain values, so tests can compare whole walks.
struct TTracedPath {
  std::vector<std::pair<double, double>> Points; // the move-to point, then every line's end
  std::int32_t PenWidth = 0;

  friend bool operator==(const TTracedPath&, const TTracedPath&) = default;
};

inline void PrintTo(const TTracedPath& APath, std::ostream* AOut) {
  *AOut << "width " << APath.PenWidth << ":";
  for (const auto& [x, y] : APath.Points) {
    *AOut << " (" << x << ", " << y << ")";
  }
}

// Every entity of the page as a traced path, read through a TPathReader (so whatever way the
// path keeps its segments). Fails the test when an entity is not a path of one move-to followed
// by lines, or not of the default black solid pen.
inline std::vector<TTracedPath> ReadPaths(const TvVectorialPage& APage) {
  std::vector<TTracedPath> Paths;
  for (std::int32_t I = 0; I < APage.GetEntitiesCount(); ++I) {
    const auto* Path = dynamic_cast<const TPath*>(APage.GetEntity(static_cast<std::uint32_t>(I)));
    EXPECT_NE(Path, nullptr) << "entity " << I;
    if (Path == nullptr) {
      continue;
    }
    EXPECT_EQ(Path->Pen.Style, psSolid) << "entity " << I;
    EXPECT_EQ(Path->Pen.Color, colBlack) << "entity " << I;
    TTracedPath Traced;
    Traced.PenWidth = Path->Pen.Width;
    TPathReader Reader(*Path);
    for (const TPathSegment* Segment = Reader.Next(); Segment != nullptr; Segment = Reader.Next()) {
      const auto* Point = dynamic_cast<const T2DSegment*>(Segment);
      EXPECT_NE(Point, nullptr);
      EXPECT_EQ(Segment->SegmentType, Traced.Points.empty() ? stMoveTo : st2DLine);
      if (Point != nullptr) {
        Traced.Points.emplace_back(Point->X, Point->Y);
      }
    }
    EXPECT_EQ(static_cast<std::size_t>(Path->Len), Traced.Points.size());
    Paths.push_back(std::move(Traced));
  }
  return Paths;
}
