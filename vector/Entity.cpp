/*
 * Supplies the default behaviour of page entities, mostly empty bodies that derived classes
 * override as needed. Drawing is layered: each Render here only hands pen or brush settings to the
 * surface and draws no shape, the brush level running the pen level first. Groups own their
 * children and give them out by index.
 */
#include "vector/Entity.h"

#include <cstdlib>

void TvEntity::Clear() {
  X = 0;
  Y = 0;
  Z = 0;
}

// Leaves the caller's box as it is, so an entity without an extent does not widen it.
void TvEntity::CalculateBoundingBox(double&, double&, double&, double&) const {}

bool TvEntity::TryToSelect(double, double) const {
  return false;
}

// Z is not affected.
void TvEntity::Move(double ADeltaX, double ADeltaY) {
  X += ADeltaX;
  Y += ADeltaY;
}

void TvEntity::MoveSubpart(double, double, int) {}

int TvEntity::GetSubpartCount() const {
  return 0;
}

void TvEntity::PositionSubparts(double, double) {}

void TvEntity::Scale(double, double) {}

void TvEntity::Rotate(double, double, double) {}

void TvEntity::Render(TvDrawingSurface&, TvRenderInfo, std::int32_t, std::int32_t, double,
                      double) const {}

std::string TvEntity::GenerateDebugTree() const {
  return "Entity";
}

TvColor TvEntity::AdjustColorToBackground(const TvColor& AColor, const TvRenderInfo& ARenderInfo) {
  if (!ARenderInfo.AdjustPenColorToBackground) {
    return AColor;
  }
  const TvColor& Background = ARenderInfo.BackgroundColor;
  // The channels are promoted to int before subtracting, so the difference can be negative without
  // wrapping. Exactly 256 still counts as near; 257 in one channel is enough to keep the colour.
  const auto FarFrom = [](std::uint16_t AA, std::uint16_t AB) { return std::abs(AA - AB) > 256; };
  if (FarFrom(AColor.Red, Background.Red) || FarFrom(AColor.Green, Background.Green) ||
      FarFrom(AColor.Blue, Background.Blue)) {
    return AColor;
  }
  // One channel above 4096 makes the background light: over (0, 0, 5000) a pen of the same colour
  // turns black, over (0, 0, 4096) white.
  const bool LightBackground =
      Background.Red > 4096 || Background.Green > 4096 || Background.Blue > 4096;
  return LightBackground ? colBlack : colWhite;
}

std::string TvNamedEntity::GenerateDebugTree() const {
  return "Entity " + Name + FExtraDebugStr;
}

void TvEntityWithPen::Render(TvDrawingSurface& ADest, TvRenderInfo ARenderInfo, std::int32_t,
                             std::int32_t, double, double) const {
  ApplyPenToCanvas(ADest, ARenderInfo);
}

void TvEntityWithPen::ApplyPenToCanvas(TvDrawingSurface& ADest,
                                       const TvRenderInfo& ARenderInfo) const {
  ADest.SetPenColor(AdjustColorToBackground(Pen.Color, ARenderInfo));
  ADest.SetPenWidth(Pen.Width);
  ADest.SetPenStyle(Pen.Style);
}

void TvEntityWithPenAndBrush::Render(TvDrawingSurface& ADest, TvRenderInfo ARenderInfo,
                                     std::int32_t ADestX, std::int32_t ADestY, double AMulX,
                                     double AMulY) const {
  // The qualified name calls the pen level directly; an unqualified call would recurse into this
  // method.
  TvEntityWithPen::Render(ADest, ARenderInfo, ADestX, ADestY, AMulX, AMulY);
  ApplyBrushToCanvas(ADest);
}

std::string TvEntityWithPenAndBrush::GenerateDebugTree() const {
  return TvNamedEntity::GenerateDebugTree() + " with pen and brush";
}

void TvEntityWithPenAndBrush::ApplyBrushToCanvas(TvDrawingSurface& ADest) const {
  // Unlike the pen colour, the brush colour is passed on without adjustment to the background.
  ADest.SetBrushColor(Brush.Color);
  ADest.SetBrushStyle(Brush.Style);
}

int TvEntityWithSubEntities::AddEntity(std::unique_ptr<TvEntity> AEntity) {
  FElements.push_back(std::move(AEntity));
  // The first entity gets index 0. Indices hold until Clear, as nothing else removes or reorders
  // elements.
  return static_cast<int>(FElements.size()) - 1;
}

void TvEntityWithSubEntities::Clear() {
  // Destroys the children, so pointers obtained from GetEntity dangle afterwards. The inherited
  // Clear then resets only the position; name, pen, brush and style stay.
  FElements.clear();
  TvEntityWithStyle::Clear();
}
