#pragma once

#include <vector>

class QLabel;
class TCommand;
class TWalkSummary;
class TWindowPage;
class TWindowPages;

// The window's View commands over the page shown, whatever its kind: Zoom In and Out by ZoomStep
// about the middle of the box, Actual Size, Whole Walk and Walk Summary, the zoom shown in the
// status bar, and which commands are enabled. A view change repaints that page alone from what
// it holds. The window owns the commands and the parts they work on, and outlives them.
class TViewCommands {
public:
  // APages: the window's pages; AZoomShown: the status bar's zoom; AOnPage: the commands that
  // act on a page of the sequence (off on the Source page); ASummary: the Walk Summary window.
  TViewCommands(const TWindowPages& APages, QLabel& AZoomShown, std::vector<TCommand*> AOnPage,
                TWalkSummary& ASummary)
      : FPages(APages), FZoomShown(AZoomShown), FOnPage(std::move(AOnPage)), FSummary(ASummary) {}

  // The step by which Zoom In and Zoom Out change the zoom.
  static constexpr double ZoomStep = 1.4142135623730951;

  void ZoomIn();
  void ZoomOut();
  void ActualSize();
  void WholeWalk();
  // Whole Walk on every page of walks, as Fit New Files does for a file opened: on the page
  // shown at once, on the others as they are shown (FitIfPending).
  void FitEveryPage();
  void FitIfPending();
  // Walk Summary of the page shown.
  void Summary();

  // The View commands are enabled on a page of the sequence only; the status bar shows its zoom.
  void Update();
  void ShowZoom();

private:
  void Zoom(double AFactor);

  const TWindowPages& FPages;
  QLabel& FZoomShown;
  std::vector<TCommand*> FOnPage;
  TWalkSummary& FSummary;
  std::vector<TWindowPage*> FFitWhenShown;
};
