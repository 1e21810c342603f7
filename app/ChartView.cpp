#include "app/ChartView.h"

#include "app/Button.h"
#include "app/PaintBox.h"
#include "app/ScrollBarControl.h"
#include "app/surface/QImageSurface.h"
#include "vector/VectorialDocument.h"
#include "vector/VectorialPage.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Bounds are 64-bit; scroll bars and surface offsets hold 32 bits and saturate.
int Saturated(std::int64_t AValue) {
  return static_cast<int>(std::clamp<std::int64_t>(AValue, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

} // namespace

TChartView::TChartView(QWidget* AParent) : TPanel(AParent) {
  setAutoFillBackground(false); // the picture covers the view
  PaintBox = new TPaintBox(this);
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
}

void TChartView::Clear() {
  PaintBox->Refresh();
}

void TChartView::Paint(const TvVectorialDocument& AChart, int AXShift, int AYShift, double AMulX,
                       double AMulY) {
  if (PaintBox->Canvas().isNull()) {
    return; // a box of no size shows nothing
  }
  {
    TQImageSurface Surface(PaintBox->Canvas());
    DrawVectorialToCanvas(
        AChart.GetCurrentPageAsVectorial(), Surface, Saturated(-static_cast<std::int64_t>(AXShift)),
        Saturated(static_cast<std::int64_t>(PaintBox->height()) - AYShift), AMulX, AMulY);
  }
  PaintBox->ShowCanvas();
}

void TChartView::WidenScrollRanges(const TPicRect& ABounds) {
  if (ScrollBarH->Max() < ABounds.XMax) {
    ScrollBarH->SetMax(Saturated(ABounds.XMax + 10));
  }
  if (ScrollBarH->Min() > ABounds.XMin) {
    ScrollBarH->SetMin(Saturated(ABounds.XMin - 10));
  }
  if (ScrollBarV->Max() < ABounds.YMax) {
    ScrollBarV->SetMax(Saturated(ABounds.YMax + 10));
  }
  if (ScrollBarV->Min() > ABounds.YMin) {
    ScrollBarV->SetMin(Saturated(ABounds.YMin - 10));
  }
}

void TChartView::ToTheBeginning() {
  ScrollBarH->SetPosition(0);
  ScrollBarV->SetPosition(0);
}
