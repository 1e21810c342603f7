#pragma once

#include "app/WindowPage.h"

#include <string>

class TPageControl;
class TSequenceStore;
class TSkewPage;

// The Skew page as one of the window's pages: the plot of TSkewPage over the store's present
// sequence, with the marks every page shares (the marked letter, the letter pointed at on a walk,
// the features drawn and Find's motif hits in rows along the positions).
class TSkewPlotPage : public TWindowPage {
public:
  TSkewPlotPage(const TPageControl& ATabs, TTabSheet& ASheet, TSkewPage& APlot,
                const TSequenceStore& AStore, TPageMarks& AMarks);
  ~TSkewPlotPage() override;
  TSkewPlotPage(const TSkewPlotPage&) = delete;
  TSkewPlotPage& operator=(const TSkewPlotPage&) = delete;

  // The plot holding the store's present sequence (its counts made once per revision).
  TSkewPage& Plot();
  // The origin and terminus rows Walk Summary gives, at the plot's Window and Step.
  std::string TurnsRows();

  TTabSheet& Sheet() const override { return FSheet; }
  QString Title() const override { return QStringLiteral("Skew"); }
  QString FileSuffix() const override { return QStringLiteral("_skew"); }
  double Zoom() const override;
  // The plot's zoom 1 shows the whole sequence: Actual Size is Whole Walk.
  void ZoomAboutMiddle(double AZoom) override;
  void ActualSize() override { ZoomAboutMiddle(1.0); }
  void WholeWalk() override { ZoomAboutMiddle(1.0); }
  QString Readout(QPointF AAt) const override;
  std::optional<std::uint64_t> PositionAt(QPointF AAt) const override;
  bool ShowsWalks() const override { return false; }
  void Repaint() override;
  void MarksChanged(TMarkChange AChange) override;
  bool HasPicture() override { return true; }
  bool HasFigure() override;
  QSize BoxSize() const override;
  QImage Image(const TImageExportChoice& AChoice) override;
  std::function<TFigure()> FigureMaker(const TFigureStyle& AStyle,
                                       const std::string& ATitle) override;
  void WriteData(const std::string& AName, TFileDialogs& ADialogs) override;
  QString SummaryText() override;

private:
  bool Shown() const;

  const TPageControl& FTabs;
  TTabSheet& FSheet;
  TSkewPage& FPlot;
  const TSequenceStore& FStore;
  TPageMarks& FMarks;
};
