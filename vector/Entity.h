#pragma once

#include "vector/DrawingSurface.h"
#include "vector/VectorialTypes.h"

#include <memory>
#include <string>
#include <vector>

class TvPage;

// Text style of a document; entities and documents refer to styles they do not own.
struct TvStyle {
  std::string Name;
  TvFont Font;
  TvPen Pen;
  TvBrush Brush;
};

struct TvListStyle {
  std::string Name;
};

// Base of everything a page holds: a position (X, Y, Z), all 0 when made.
class TvEntity {
public:
  double X = 0;
  double Y = 0;
  double Z = 0;

  TvEntity() = default;
  TvEntity(const TvEntity&) = delete;
  TvEntity& operator=(const TvEntity&) = delete;
  virtual ~TvEntity() = default;

  // Sets X, Y and Z to 0.
  virtual void Clear();
  // Widens the box (left, bottom, right, top) to hold the entity.
  virtual void CalculateBoundingBox(double& ALeft, double& ABottom, double& ARight,
                                    double& ATop) const;
  // True when (AX, AY) lies on the entity.
  virtual bool TryToSelect(double AX, double AY) const;
  virtual void Move(double ADeltaX, double ADeltaY);
  virtual void MoveSubpart(double ADeltaX, double ADeltaY, int ASubpart);
  virtual int GetSubpartCount() const;
  virtual void PositionSubparts(double ABaseX, double ABaseY);
  virtual void Scale(double AScaleX, double AScaleY);
  // Rotates by AAngle radians, counter-clockwise, about (ABaseX, ABaseY).
  virtual void Rotate(double AAngle, double ABaseX, double ABaseY);
  // Draws the entity; a point (x, y) lands on the surface at (x * AMulX + ADestX,
  // y * AMulY + ADestY), rounded half to even. The base entity draws nothing. Drawing changes
  // nothing in the entity, so several threads may draw one entity at the same time as long as
  // nobody changes it meanwhile.
  virtual void Render(TvDrawingSurface& ADest, TvRenderInfo ARenderInfo, std::int32_t ADestX,
                      std::int32_t ADestY, double AMulX, double AMulY) const;
  virtual std::string GenerateDebugTree() const;

  // The pen colour to draw with over the render info's background: unchanged unless the
  // render info asks for adjustment and the colour is within 256 of the background in every
  // channel, in which case black over a light background and white over a dark one.
  static TvColor AdjustColorToBackground(const TvColor& AColor, const TvRenderInfo& ARenderInfo);
};

class TvNamedEntity : public TvEntity {
public:
  std::string Name;

  explicit TvNamedEntity(TvPage* APage) : FPage(APage) {}

  // The page the entity belongs to; not owned.
  TvPage* Page() const { return FPage; }
  std::string GenerateDebugTree() const override;

protected:
  std::string FExtraDebugStr;
  TvPage* FPage;
};

// Made with a black solid pen of width 1.
class TvEntityWithPen : public TvNamedEntity {
public:
  TvPen Pen{colBlack, psSolid, 1};

  using TvNamedEntity::TvNamedEntity;
  void Render(TvDrawingSurface& ADest, TvRenderInfo ARenderInfo, std::int32_t ADestX,
              std::int32_t ADestY, double AMulX, double AMulY) const override;
  // Copies the pen to the surface; the width is scaled by nothing (the surface gets Pen.Width).
  void ApplyPenToCanvas(TvDrawingSurface& ADest, const TvRenderInfo& ARenderInfo) const;
};

// Made with a clear blue brush (no fill).
class TvEntityWithPenAndBrush : public TvEntityWithPen {
public:
  TvBrush Brush = MakeBrush(colBlue, bsClear);

  using TvEntityWithPen::TvEntityWithPen;
  void Render(TvDrawingSurface& ADest, TvRenderInfo ARenderInfo, std::int32_t ADestX,
              std::int32_t ADestY, double AMulX, double AMulY) const override;
  std::string GenerateDebugTree() const override;
  void ApplyBrushToCanvas(TvDrawingSurface& ADest) const;
};

class TvEntityWithPenBrushAndFont : public TvEntityWithPenAndBrush {
public:
  TvFont Font;

  using TvEntityWithPenAndBrush::TvEntityWithPenAndBrush;
};

class TvEntityWithStyle : public TvEntityWithPenBrushAndFont {
public:
  TvStyle* Style = nullptr; // not owned

  using TvEntityWithPenBrushAndFont::TvEntityWithPenBrushAndFont;
};

// Text at (X, Y), one entry per line.
class TvText : public TvEntityWithStyle {
public:
  std::vector<std::string> Value;

  using TvEntityWithStyle::TvEntityWithStyle;
};

// A circle of Radius around (X, Y).
class TvCircle : public TvEntityWithPenAndBrush {
public:
  double Radius = 0;

  using TvEntityWithPenAndBrush::TvEntityWithPenAndBrush;
};

// A group of entities, owned by the group.
class TvEntityWithSubEntities : public TvEntityWithStyle {
public:
  using TvEntityWithStyle::TvEntityWithStyle;

  // Takes ownership and returns the entity's index in the group.
  int AddEntity(std::unique_ptr<TvEntity> AEntity);
  int GetEntitiesCount() const { return static_cast<int>(FElements.size()); }
  TvEntity* GetEntity(int AIndex) const { return FElements.at(AIndex).get(); }
  void Clear() override;

private:
  std::vector<std::unique_ptr<TvEntity>> FElements;
};
