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

// Every entity of the page as a traced path. Fails the test when an entity is not a path of
// one move-to followed by lines, or not of the default black solid pen.
inline std::vector<TTracedPath> ReadPaths(const TvVectorialPage& APage) {
  std::vector<TTracedPath> paths;
  for (std::int32_t i = 0; i < APage.GetEntitiesCount(); ++i) {
    const auto* path = dynamic_cast<const TPath*>(APage.GetEntity(static_cast<std::uint32_t>(i)));
    EXPECT_NE(path, nullptr) << "entity " << i;
    if (path == nullptr) {
      continue;
    }
    EXPECT_EQ(path->Pen.Style, psSolid) << "entity " << i;
    EXPECT_EQ(path->Pen.Color, colBlack) << "entity " << i;
    TTracedPath traced;
    traced.PenWidth = path->Pen.Width;
    for (const TPathSegment* segment = path->Points; segment != nullptr; segment = segment->Next) {
      const auto* point = dynamic_cast<const T2DSegment*>(segment);
      EXPECT_NE(point, nullptr);
      EXPECT_EQ(segment->SegmentType, traced.Points.empty() ? stMoveTo : st2DLine);
      if (point != nullptr) {
        traced.Points.emplace_back(point->X, point->Y);
      }
    }
    EXPECT_EQ(static_cast<std::size_t>(path->Len), traced.Points.size());
    paths.push_back(std::move(traced));
  }
  return paths;
}
