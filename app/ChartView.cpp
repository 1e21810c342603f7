/*
 * Keeps a chart page's zoom and scroll ranges, turns pointer gestures into view changes and paints
 * the picture on the paint box. The shifts are stored nowhere but in the bars' positions, while
 * FRangeX and FRangeY hold the ranges in page units and are multiplied by FZoom whenever they are
 * shown. Pointer gestures go through MoveView, which sets the view and then calls OnViewChange so
 * that the owner repaints. Painting goes through Render, which also remembers the picture's page
 * scale for the next gesture.
 */
#include "app/ChartView.h"

#include "app/Button.h"
#include "app/PaintBox.h"
#include "app/ScrollBarControl.h"
#include "app/surface/ChartImage.h"
#include "vector/Entity.h"
#include "vector/VectorialDocument.h"
#include "vector/VectorialPage.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Rounds down for a lower limit and up for an upper one, so a scaled range never loses its edge:
// -33.3 becomes -34 and 333.3 becomes 334. The clamp comes before the cast because converting a
// double outside the range of int is undefined.
int SaturatedRound(double AValue, bool AUp) {
  const double Rounded = AUp ? std::ceil(AValue) : std::floor(AValue);
  return static_cast<int>(std::clamp<double>(Rounded, std::numeric_limits<int>::min(),
                                             std::numeric_limits<int>::max()));
}

} // namespace

// FGesture is built on *PaintBox, so PaintBox must stay declared before it in the class: members
// are initialised in order of declaration.
TChartView::TChartView(QWidget* AParent)
    : TPanel(AParent), PaintBox(new TPaintBox(this)), FGesture(*PaintBox) {
  setAutoFillBackground(false); // the picture covers the view
  ScrollBarV = new TScrollBarControl(Qt::Vertical, this);
  BarPanel = new TPanel(this);
  ScrollBarH = new TScrollBarControl(Qt::Horizontal, BarPanel);
  ButtonPanel = new TPanel(BarPanel);
  Button00 = new TButton(ButtonPanel, QStringLiteral("+"));
  Button00->setGeometry(0, 0, 16, 16);
  Button00->setToolTip(QStringLiteral("To the Begining"));
  Button00->setStatusTip(QStringLiteral("To the Begining"));
  BarPanel->Align(ButtonPanel, alRight, 17);
  BarPanel->Align(ScrollBarH, alClient);
  Align(BarPanel, alBottom, 16);
  Align(ScrollBarV, alRight, 16);
  Align(PaintBox, alClient);
  ConnectPointer();
}

void TChartView::ConnectPointer() {
  FGesture.OnZoom = [this](double AFactor, QPointF AAt) {
    MoveView(Transform(FPageScale).ZoomedAbout(FZoom * AFactor, AAt.x(), AAt.y()));
  };
  FGesture.OnScroll = [this](double ADx, double ADy) {
    TViewTransform View = Transform(FPageScale);
    View.XShift += std::llround(ADx);
    View.YShift += std::llround(ADy);
    MoveView(View);
  };
  FGesture.OnDragStart = [this] {
    // Remembered so that OnDrag can work from the distance moved since the press, without adding
    // up rounding errors from step to step.
    FDragXShift = ScrollBarH->Position();
    FDragYShift = ScrollBarV->Position();
  };
  FGesture.OnDrag = [this](QPointF AMoved) {
    TViewTransform View = Transform(FPageScale);
    // The shift runs against the pointer, so the picture follows it: from a shift of 200, a drag
    // of 30 to the right gives 170.
    View.XShift = FDragXShift - std::llround(AMoved.x());
    View.YShift = FDragYShift - std::llround(AMoved.y());
    // A movement that rounds to the present shifts costs no repaint.
    if (View.XShift != ScrollBarH->Position() || View.YShift != ScrollBarV->Position()) {
      MoveView(View);
    }
  };
  ForwardPointer(FGesture, *this);
}

void TChartView::MoveView(const TViewTransform& AView) {
  // SetView is silent, which lets code move the view without a report; only this path calls
  // OnViewChange.
  SetView(AView);
  if (OnViewChange) {
    OnViewChange();
  }
}

void TChartView::Clear() {
  PaintBox->Refresh();
}

void TChartView::Paint(const TChartPicture& APicture, int AXShift, int AYShift) {
  Render(APicture, AXShift, AYShift);
}

void TChartView::Repaint(const TChartPicture& APicture) {
  // The cleared canvas is not shown yet; Render shows it once the picture is drawn, which avoids a
  // white flash.
  PaintBox->ClearCanvas();
  Render(APicture, ScrollBarH->Position(), ScrollBarV->Position());
}

void TChartView::Render(const TChartPicture& APicture, int AXShift, int AYShift) {
  // Stored even when nothing can be painted, because the gesture handlers build their transforms
  // with it.
  FPageScale = APicture.PageScale;
  if (PaintBox->Canvas().isNull() || APicture.Chart == nullptr) {
    PaintBox->ShowCanvas();
    return; // a box of no size shows nothing
  }
  TViewTransform View = Transform(APicture.PageScale);
  View.XShift = AXShift;
  View.YShift = AYShift;
  PaintPicture(PaintBox->Canvas(), APicture, View);
  PaintBox->ShowCanvas();
}

TViewTransform TChartView::Transform(double APageScale) const {
  TViewTransform View;
  View.Zoom = FZoom;
  View.PageScale = APageScale;
  View.XShift = ScrollBarH->Position();
  View.YShift = ScrollBarV->Position();
  View.Height = PaintBox->height();
  return View;
}

void TChartView::SetView(const TViewTransform& AView) {
  // The zoom must be set first, since ShowOnBars scales the ranges by it. AView's page scale and
  // height are not used.
  FZoom = AView.Zoom;
  ShowOnBars(AView.XShift, AView.YShift);
}

void TChartView::ShowOnBars(std::int64_t AXShift, std::int64_t AYShift) {
  const int XShift = SaturatedInt32(AXShift);
  const int YShift = SaturatedInt32(AYShift);
  // The shown range is stretched to hold the position, so the bar does not cut it off. At zoom 2
  // the range -100 to 1000 shows as -200 to 2000, and a shift of 2500 raises the maximum to 2500.
  // FRangeX stays as it was, so the stretch goes away once the shift is back inside.
  ScrollBarH->SetSilently(std::min(SaturatedRound(FZoom * FRangeX.Min, false), XShift),
                          std::max(SaturatedRound(FZoom * FRangeX.Max, true), XShift), XShift);
  ScrollBarV->SetSilently(std::min(SaturatedRound(FZoom * FRangeY.Min, false), YShift),
                          std::max(SaturatedRound(FZoom * FRangeY.Max, true), YShift), YShift);
}

void TChartView::WidenScrollRanges(const TPicRect& ABounds) {
  const auto Widen = [](TRange& ARange, double ALow, double AHigh) {
    if (ARange.Max < AHigh) {
      // The margin is added only when a limit is passed: with a maximum of 1000, a bound of 990
      // changes nothing and 1500 gives 1510.
      ARange.Max = AHigh + 10;
    }
    if (ARange.Min > ALow) {
      ARange.Min = ALow - 10;
    }
  };
  // Bounds saturate at 32 bits, as the bars do at zoom 1.
  const auto Bound = [](std::int64_t AValue) {
    return static_cast<double>(SaturatedInt32(AValue));
  };
  Widen(FRangeX, Bound(ABounds.XMin), Bound(ABounds.XMax));
  // The bottom edge of the view lies at page y = -position / zoom.
  Widen(FRangeY, -Bound(ABounds.YMax), -Bound(ABounds.YMin));
  ShowOnBars(ScrollBarH->Position(), ScrollBarV->Position());
}

void TChartView::LimitScrollRangesToBox() {
  // Each step goes through the bar itself, so a position pulled into range runs its handler
  // before the next step.
  FRangeX.Max = PaintBox->width() / FZoom;
  ScrollBarH->SetMax(PaintBox->width());
  FRangeY.Max = PaintBox->height() / FZoom;
  ScrollBarV->SetMax(PaintBox->height());
  FRangeX.Min = 0;
  ScrollBarH->SetMin(0);
  FRangeY.Min = 0;
  ScrollBarV->SetMin(0);
}

void TChartView::ResetScrollRanges() {
  FRangeX = TRange{};
  FRangeY = TRange{};
  const auto Inside = [this](const TRange& ARange, int APosition) {
    // Unlike ShowOnBars, this pulls the position into the range instead of stretching the range:
    // at zoom 0.5 the limits are -50 and 500, and a position of 900 becomes 500.
    return std::clamp(APosition, SaturatedRound(FZoom * ARange.Min, false),
                      SaturatedRound(FZoom * ARange.Max, true));
  };
  const int XShift = Inside(FRangeX, ScrollBarH->Position());
  const int YShift = Inside(FRangeY, ScrollBarV->Position());
  ScrollBarH->SetSilently(SaturatedRound(FZoom * FRangeX.Min, false),
                          SaturatedRound(FZoom * FRangeX.Max, true), XShift);
  ScrollBarV->SetSilently(SaturatedRound(FZoom * FRangeY.Min, false),
                          SaturatedRound(FZoom * FRangeY.Max, true), YShift);
}

void TChartView::ToTheBeginning() {
  // The handler of the vertical bar runs when the horizontal one has already been set.
  ScrollBarH->SetPosition(0);
  ScrollBarV->SetPosition(0);
}
