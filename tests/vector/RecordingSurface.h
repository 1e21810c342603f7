/*
 * Turns drawing calls into strings that a test can compare. Each drawing override builds one
 * string, with Pair for points and Text for colours, and hands it to Record, which appends it to
 * Calls, so the strings stand in call order. The two const queries answer from VisibleArea and
 * MergeLines and leave no string, so a test sets those fields before it renders. Calls keeps
 * growing over several renders until the test clears it.
 */
#pragma once

#include "vector/DrawingSurface.h"

#include <optional>
#include <string>
#include <vector>

// A drawing surface that records every call as a line of text, for checking call sequences.
// Given a visible area, it tells the renderer, which may then leave out lines that cannot
// reach it. With MergeLines it also lets the renderer merge lines within a pixel.
class TRecordingSurface : public TvDrawingSurface {
public:
  std::vector<std::string> Calls;
  std::optional<TvSurfaceArea> VisibleArea;
  bool MergeLines = false;

  void SetPenColor(const TvColor& AColor) override { Record("PenColor " + Text(AColor)); }
  void SetPenWidth(std::int32_t AWidth) override { Record("PenWidth " + std::to_string(AWidth)); }
  // Styles are written as the number of their enumerator, so expected strings depend on the enum
  // values.
  void SetPenStyle(TvPenStyle AStyle) override { Record("PenStyle " + std::to_string(AStyle)); }
  void SetBrushColor(const TvColor& AColor) override { Record("BrushColor " + Text(AColor)); }
  void SetBrushStyle(TvBrushStyle AStyle) override {
    Record("BrushStyle " + std::to_string(AStyle));
  }
  void MoveTo(std::int32_t AX, std::int32_t AY) override { Record("MoveTo " + Pair(AX, AY)); }
  void Line(std::int32_t AX1, std::int32_t AY1, std::int32_t AX2, std::int32_t AY2) override {
    Record("Line " + Pair(AX1, AY1) + " " + Pair(AX2, AY2));
  }
  void Polygon(std::span<const TvSurfacePoint> APoints) override {
    std::string Call = "Polygon";
    for (const TvSurfacePoint& Point : APoints) {
      Call += " " + Pair(Point.X, Point.Y);
    }
    Record(Call);
  }
  void EllipticalArc(std::int32_t ALeft, std::int32_t ATop, std::int32_t ARight,
                     std::int32_t ABottom, TvSurfacePoint AStart, TvSurfacePoint AEnd) override {
    Record("Arc " + Pair(ALeft, ATop) + " " + Pair(ARight, ABottom) + " " +
           Pair(AStart.X, AStart.Y) + " " + Pair(AEnd.X, AEnd.Y));
  }
  void PushClipRegion(const std::vector<std::vector<TvSurfacePoint>>& APolygons,
                      TvClipMode AMode) override {
    // Only the number of polygons and the mode are kept, not the points.
    Record("PushClip " + std::to_string(APolygons.size()) + " " + std::to_string(AMode));
  }
  void PopClipRegion() override { Record("PopClip"); }
  bool GetVisibleArea(TvSurfaceArea& AArea) const override {
    // Without an area the answer is false and AArea keeps what the caller had in it.
    if (VisibleArea) {
      AArea = *VisibleArea;
    }
    return VisibleArea.has_value();
  }
  bool MayMergeLinesWithinPixel() const override { return MergeLines; }

private:
  static std::string Pair(std::int32_t AX, std::int32_t AY) {
    return std::to_string(AX) + "," + std::to_string(AY);
  }
  static std::string Text(const TvColor& AColor) {
    // The fourth component is left out: colours that differ only there give the same text.
    return std::to_string(AColor.Red) + "/" + std::to_string(AColor.Green) + "/" +
           std::to_string(AColor.Blue);
  }
  void Record(std::string ACall) { Calls.push_back(std::move(ACall)); }
};
