#pragma once

#include "app/Panel.h"
#include "app/PointerGesture.h"
#include "app/surface/ChartPicture.h"
#include "charts/PicRect.h"
#include "charts/ViewTransform.h"
#include "vector/VectorialTypes.h"

#include <QPointF>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QImage;
class TButton;
class TPaintBox;
class TScrollBarControl;
class TvVectorialDocument;

// One chart page's picture: a paint box with a vertical scroll bar on its right and, below it,
// a horizontal scroll bar beside the "+" button that returns the view to the origin.
//
// The view holds a zoom of its own (1 at start). The bars' positions are the view's shifts in
// zoomed pixels, and their ranges are kept in page units and shown multiplied by the zoom, so at
// zoom 1 they are exactly the plain pixel ranges. The pointer zooms (Ctrl + wheel), scrolls
// (wheel, Shift + wheel) and pans (left button drag); such view changes move the bars without
// running their change handlers and are reported through OnViewChange, for a repaint.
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
  // Paints APicture with the bars' shifts replaced by AXShift and AYShift (see TViewTransform).
  // Offsets beyond 32 bits saturate. Nothing is painted without a chart.
  void Paint(const TChartPicture& APicture, int AXShift, int AYShift);
  // Paints APicture anew at the view's present shifts, without first showing a white box.
  void Repaint(const TChartPicture& APicture);

  // The view as it stands, for a chart painted with APageScale.
  TViewTransform Transform(double APageScale) const;
  double Zoom() const noexcept { return FZoom; }
  // Takes AView's zoom and shifts; the bars follow without running their change handlers.
  void SetView(const TViewTransform& AView);

  // Widens the bars' ranges so that the view can travel over ABounds, with a margin of 10 where
  // a range grows: the left edge over [XMin - 10, XMax + 10], the bottom edge over
  // [YMin - 10, YMax + 10] (a larger vertical position shows lower parts of the page). Ranges
  // only grow, so no position moves and no change handler runs.
  void WidenScrollRanges(const TPicRect& ABounds);
  // Limits the bars to the box: maximum of the horizontal bar to the box's width, of the
  // vertical one to its height, then both minimums to 0, in that order; each step that pulls a
  // position into range runs that bar's change handler.
  void LimitScrollRangesToBox();
  // Gives the bars their start-up ranges again ([-100, 1000] at zoom 1), positions pulled in
  // without running change handlers.
  void ResetScrollRanges();
  // Returns the view to the origin: both bars to position 0 (each change runs its handler).
  void ToTheBeginning();

  // The view was moved by the pointer (zoom, scroll, pan): the picture is to be painted again.
  std::function<void()> OnViewChange;
  // The pointer moved over the box to a pixel of it, or left it.
  std::function<void(QPointF)> OnPointerMove;
  std::function<void()> OnPointerLeave;
  // The left button was pressed and released over the box without a drag, at a pixel of it.
  std::function<void(QPointF)> OnClick;

private:
  struct TRange {
    double Min = -100;
    double Max = 1000;
  };

  void ConnectPointer();
  // Takes AView as SetView does and reports the change.
  void MoveView(const TViewTransform& AView);
  // Shows the ranges and the given positions on the bars, without change handlers.
  void ShowOnBars(std::int64_t AXShift, std::int64_t AYShift);
  void Render(const TChartPicture& APicture, int AXShift, int AYShift);

  double FZoom = 1.0;
  double FPageScale = 1.0; // of the picture painted last
  TRange FRangeX;
  TRange FRangeY;
  TPointerGesture FGesture;
  // The shifts when the left-button drag began.
  std::int64_t FDragXShift = 0;
  std::int64_t FDragYShift = 0;
};
