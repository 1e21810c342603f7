#pragma once

#include "app/PageMarks.h"
#include "app/PointerGesture.h"

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class TFileDialogs;
class TTabSheet;
struct TFigure;
struct TFigureStyle;
struct TImageExportChoice;

// A page of the window that shows the sequence (a chart of walks, the skew plot): what the View
// and File commands and the pointer ask of the page shown, whatever kind it is. A further page is
// one class implementing this, plus one line where the window lists its pages (TWindowPages).
class TWindowPage {
public:
  virtual ~TWindowPage() = default;

  // The tab that shows the page.
  virtual TTabSheet& Sheet() const = 0;
  // Its name in Walk Summary's title ("Walk Summary: Ralvane"), and the suffix of the names its
  // exports are offered under ("_frames").
  virtual QString Title() const = 0;
  virtual QString FileSuffix() const = 0;

  // --- The view: its zoom (1 at start), zooming about the middle of the box, View, Actual Size
  // and View, Whole Walk, each repainting the page.
  virtual double Zoom() const = 0;
  virtual void ZoomAboutMiddle(double AZoom) = 0;
  virtual void ActualSize() = 0;
  virtual void WholeWalk() = 0;
  // A new file is shown: the view as at start-up.
  virtual void StartNewFile() {}

  // --- The pointer: the status bar's reading at the pixel AAt of the page's box, and the position
  // of the letter there (none away from the letters).
  virtual QString Readout(QPointF AAt) const = 0;
  // Whether the page shows walks (the letter pointed at on one is shown on the pages that do not).
  virtual bool ShowsWalks() const = 0;
  virtual std::optional<std::uint64_t> PositionAt(QPointF AAt) const = 0;
  // The pointer moved to AAt over the box (a reading, and the letter there), left it, or clicked
  // at AAt; set by the window.
  std::function<void(QPointF AAt)> OnPointerMove;
  std::function<void()> OnPointerLeave;
  std::function<void(QPointF AAt)> OnClick;
  // The page's view moved (the zoom shown changes).
  std::function<void()> OnViewChange;

  // --- What the page shows, painted again with the marks as they are.
  virtual void Repaint() = 0;
  // AChange of the marks, as this page shows them.
  virtual void MarksChanged(TMarkChange AChange) = 0;

  // --- Exports. Whether there is a picture (a chart is built first when there is none) and a
  // figure to export; the size of the page's box; the image File, Export Image writes (null when
  // its memory cannot be had); what makes the figure, called on a worker thread while the window
  // waits (holding its own share of what it draws, so that a cancelled wait may leave it running);
  // Export Walk Data's table written to the file AName
  // (asking ADialogs what it needs; false when the user cancelled); Walk Summary's rows.
  virtual bool HasPicture() = 0;
  virtual bool HasFigure() { return HasPicture(); }
  virtual QSize BoxSize() const = 0;
  virtual QImage Image(const TImageExportChoice& AChoice) = 0;
  virtual std::function<TFigure()> FigureMaker(const TFigureStyle& AStyle,
                                               const std::string& ATitle) = 0;
  virtual void WriteData(const std::string& AName, TFileDialogs& ADialogs) = 0;
  virtual QString SummaryText() = 0;

protected:
  // The pointer events of AWidget (a view or a plot with OnPointerMove, OnPointerLeave and
  // OnClick) reported as this page's, until SilencePointerOf(AWidget).
  template <class TWidget> void ReportPointerOf(TWidget& AWidget) {
    ForwardPointer(AWidget, *this);
  }
  template <class TWidget> static void SilencePointerOf(TWidget& AWidget) {
    AWidget.OnPointerMove = nullptr;
    AWidget.OnPointerLeave = nullptr;
    AWidget.OnClick = nullptr;
    AWidget.OnViewChange = nullptr;
  }
};
