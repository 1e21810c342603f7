#pragma once

#include "charts/ChartMarks.h"
#include "charts/ChartOverlay.h"
#include "charts/WalkExtremes.h"
#include "charts/WalkLocator.h"

#include <memory>
#include <vector>

class TWalkChart;
struct TSequenceStrings;

// What an overlay is worked out for: a chart as a page shows it, the strings it was built from,
// and the marks of the moment.
struct TOverlaySubject {
  const std::shared_ptr<const TWalkChart>& Chart;
  const TWalkLocator& Locator;
  const TSequenceStrings& Sequences;
  const TChartMarks& Marks;
  // The chart of the whole sequence, else of the three frames.
  bool WholeSequence = false;
};

// One kind of overlay: a function of the chart and the marks that adds its stretches and marks
// to a picture's overlays. A provider may keep what it worked out for a chart while that chart
// and the marks it reads stay the same, so a repaint does not walk the letters again.
class TOverlayProvider {
public:
  virtual ~TOverlayProvider() = default;
  virtual void AddTo(const TOverlaySubject& ASubject, TChartOverlays& AOverlays) = 0;
};

// The extremes of a chart's walks (At in letter numbers) and their rings, worked out once per
// chart; the rings are drawn when the marks ask for them.
class TExtremesOverlay : public TOverlayProvider {
public:
  const std::vector<TWalkExtremes>& Extremes(const TOverlaySubject& ASubject);
  void AddTo(const TOverlaySubject& ASubject, TChartOverlays& AOverlays) override;

private:
  std::weak_ptr<const TWalkChart> FChart;
  std::vector<TWalkExtremes> FExtremes;
  std::vector<TOverlayMark> FMarks;
};

// The overlays of one page's charts in drawing order, each kind kept by its provider. Stretches
// and marks are drawn bottom to top in the order the providers add them.
class TOverlayList {
public:
  // Every kind of overlay the program draws (the one place where a kind is registered).
  TOverlayList();

  // The overlays of ASubject's chart, as its marks ask.
  TChartOverlays Overlays(const TOverlaySubject& ASubject);
  // The extremes of ASubject's chart, for Walk Summary.
  const std::vector<TWalkExtremes>& Extremes(const TOverlaySubject& ASubject) {
    return FExtremes->Extremes(ASubject);
  }

private:
  std::vector<std::unique_ptr<TOverlayProvider>> FProviders;
  TExtremesOverlay* FExtremes = nullptr; // one of FProviders
};

// Whether AKept refers to the very chart AChart (not merely an equal one).
bool SameChart(const std::weak_ptr<const TWalkChart>& AKept,
               const std::shared_ptr<const TWalkChart>& AChart);
