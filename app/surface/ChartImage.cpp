#include "app/surface/ChartImage.h"

#include "app/surface/QImageSurface.h"
#include "vector/DrawingSurface.h"
#include "vector/Entity.h"
#include "vector/VectorialPage.h"

namespace {

// Passes every drawing call on to another surface, but draws lines in a pen colour of its own.
class TPenColourSurface : public TvDrawingSurface {
public:
  TPenColourSurface(TvDrawingSurface& ATarget, const TvColor& AColour)
      : FTarget(ATarget), FColour(AColour) {}

  void SetPenColor(const TvColor&) override { FTarget.SetPenColor(FColour); }
  void SetPenWidth(std::int32_t AWidth) override { FTarget.SetPenWidth(AWidth); }
  void SetPenStyle(TvPenStyle AStyle) override { FTarget.SetPenStyle(AStyle); }
  void SetBrushColor(const TvColor& AColor) override { FTarget.SetBrushColor(AColor); }
  void SetBrushStyle(TvBrushStyle AStyle) override { FTarget.SetBrushStyle(AStyle); }
  void MoveTo(std::int32_t AX, std::int32_t AY) override { FTarget.MoveTo(AX, AY); }
  void Line(std::int32_t AX1, std::int32_t AY1, std::int32_t AX2, std::int32_t AY2) override {
    FTarget.Line(AX1, AY1, AX2, AY2);
  }
  void Polygon(std::span<const TvSurfacePoint> APoints) override { FTarget.Polygon(APoints); }
  void EllipticalArc(std::int32_t ALeft, std::int32_t ATop, std::int32_t ARight,
                     std::int32_t ABottom, TvSurfacePoint AStart, TvSurfacePoint AEnd) override {
    FTarget.EllipticalArc(ALeft, ATop, ARight, ABottom, AStart, AEnd);
  }
  void PushClipRegion(const std::vector<std::vector<TvSurfacePoint>>& APolygons,
                      TvClipMode AMode) override {
    FTarget.PushClipRegion(APolygons, AMode);
  }
  void PopClipRegion() override { FTarget.PopClipRegion(); }
  bool GetVisibleArea(TvSurfaceArea& AArea) const override { return FTarget.GetVisibleArea(AArea); }
  bool MayMergeLinesWithinPixel() const override { return FTarget.MayMergeLinesWithinPixel(); }

private:
  TvDrawingSurface& FTarget;
  TvColor FColour;
};

// Renders the page entity by entity, as the page itself would, with the pens AEntityPens gives.
void RenderEntities(const TvVectorialPage& APage, TvDrawingSurface& ASurface,
                    const std::vector<std::optional<TvColor>>& AEntityPens, std::int32_t ADestX,
                    std::int32_t ADestY, double AMulX, double AMulY) {
  if (AEntityPens.empty()) {
    APage.Render(ASurface, ADestX, ADestY, AMulX, AMulY);
    return;
  }
  TvRenderInfo Info = APage.RenderInfo;
  Info.BackgroundColor = APage.BackgroundColor;
  const std::int32_t Count = APage.GetEntitiesCount();
  for (std::int32_t I = 0; I < Count; ++I) {
    const TvEntity* Entity = APage.GetEntity(static_cast<std::uint32_t>(I));
    const auto Index = static_cast<std::size_t>(I);
    if (Index < AEntityPens.size() && AEntityPens[Index]) {
      TPenColourSurface Coloured(ASurface, *AEntityPens[Index]);
      Entity->Render(Coloured, Info, ADestX, ADestY, AMulX, AMulY);
    } else {
      Entity->Render(ASurface, Info, ADestX, ADestY, AMulX, AMulY);
    }
  }
}

} // namespace

void RenderChartPage(QImage& AImage, const TvVectorialPage& APage,
                     const std::vector<std::optional<TvColor>>& AEntityPens, std::int32_t ADestX,
                     std::int32_t ADestY, double AMul) {
  TQImageSurface Surface(AImage);
  RenderEntities(APage, Surface, AEntityPens, ADestX, ADestY, AMul, -AMul);
}
