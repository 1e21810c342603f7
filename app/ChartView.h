#pragma once

#include "app/Panel.h"
#include "charts/PicRect.h"

class QString;
class TButton;
class TPaintBox;
class TScrollBarControl;
class TvVectorialDocument;

// One chart page's picture: a paint box with a vertical scroll bar on its right and, below it,
// a horizontal scroll bar beside the "+" button that returns the view to the origin. The view
// paints a chart at the scroll positions it is given and widens its bars to what a chart
// reaches; what to draw, and when, is the window's business.
//
// The parts are children of the view (Qt parent ownership) and live as long as it does.
class TChartView : public TPanel {
public:
  explicit TChartView(QWidget* AParent);

  TPaintBox* PaintBox;
  TScrollBarControl* ScrollBarV;
  TPanel* BarPanel; // holds ScrollBarH and ButtonPanel
  TScrollBarControl* ScrollBarH;
  TPanel* ButtonPanel;
  TButton* Button00;

  // Clears the picture to white at once.
  void Clear();
  // Paints the current page of AChart onto the picture with the page origin AXShift pixels
  // left of and AYShift pixels above the picture's bottom-left corner, the page scaled by
  // (AMulX, AMulY) (a negative AMulY puts y upwards). Offsets beyond 32 bits saturate.
  void Paint(const TvVectorialDocument& AChart, int AXShift, int AYShift, double AMulX,
             double AMulY);
  // Widens the bars' ranges to cover ABounds, with a margin of 10 where a range grows. Ranges
  // only grow, so no position moves and no change handler runs. Bounds saturate at 32 bits.
  void WidenScrollRanges(const TPicRect& ABounds);
  // Returns the view to the origin: both bars to position 0 (each change runs its handler).
  void ToTheBeginning();
};
