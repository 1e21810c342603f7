#pragma once

#include <vector>

class TChartPage;
class TSDIAppForm;
struct TViewTransform;

// The window's View commands over the chart page shown: Zoom In and Out by ZoomStep about the
// middle of the box, Actual Size, Whole Walk, Extremes, Walk Summary and Frame Colours, and the
// zoom in the status bar. A view change moves the page's bars without their change handlers and
// repaints that page alone from the chart it holds. The window owns the commands and outlives
// them.
class TViewCommands {
public:
  explicit TViewCommands(TSDIAppForm& AForm) : FForm(AForm) {}

  // The step by which Zoom In and Zoom Out change the zoom.
  static constexpr double ZoomStep = 1.4142135623730951;

  void ZoomIn();
  void ZoomOut();
  void ActualSize();
  void WholeWalk();
  // Whole Walk on both chart pages, as Fit New Files does for a file opened: on the page shown
  // at once, on the other as it is shown (FitIfPending).
  void FitEveryPage();
  void FitIfPending();
  // Repaints both pages with or without the extremes' marks.
  void Extremes();
  // Draws the legend's swatches in the frames' colours (or black) and repaints the frames.
  void FrameColours();
  void Summary();

  // The View commands are enabled on a chart page only; the status bar shows its zoom.
  void Update();
  void ShowZoom();

private:
  void Zoom(double AFactor);
  void SetView(TChartPage& APage, const TViewTransform& AView);
  void Fit(TChartPage& APage);

  TSDIAppForm& FForm;
  std::vector<TChartPage*> FFitWhenShown;
};
