#pragma once

#include "charts/SkewTable.h"
#include "intake/FeatureTable.h"
#include "intake/Nucleotides.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

class QDialog;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The Walk Summary window: a table of text (the walks' extremes of the chart page shown) in a
// read-only, monospaced view that does not wrap, selected whole so that it is ready to copy, with
// a Copy button that puts it all on the clipboard. The window takes the table's size, as far as
// the screen allows; the view scrolls for the rest.
// The window is made the first time it is shown and belongs to AParent (Qt parent ownership).
class TWalkSummary {
public:
  explicit TWalkSummary(QWidget& AParent) : FParent(AParent) {}

  // Shows AText under the title ATitle, the window raised; made on first use.
  void Show(const QString& ATitle, const QString& AText);
  // The text view, once the window is made; null before.
  QPlainTextEdit* View() const noexcept { return FView; }
  QDialog* Dialog() const noexcept { return FDialog; }
  QPushButton* CopyButton() const noexcept { return FCopy; }

private:
  void Make();
  void FitToText(const QString& AText);

  QWidget& FParent;
  QDialog* FDialog = nullptr;
  QPlainTextEdit* FView = nullptr;
  QPushButton* FCopy = nullptr;
};

// The rows Walk Summary adds for a circular chromosome with coding sequences: a blank line, the
// two replichores between the origin and the terminus of the whole-sequence walk as
// ReplichoreTable gives them, and the share of CDS on the leading strand ("CDS on the leading
// strand: 2,357 of 4,254 (55.4%)"). Empty when AFeatures holds no CDS or ASequences no letters;
// a molecule with no replichores (linear by ATopology, or a walk that never turns) gets a blank
// line and "No replichores. " with the reason WhyNoReplichores gives.
QString ReplichoreRows(const TSequenceStrings& ASequences, const std::vector<TFeature>& AFeatures,
                       TTopology ATopology);

// The rows Walk Summary adds for the replication origin and terminus told by the cumulative GC
// skew (ATurns, none for an empty sequence) at AWindows: after a blank line, the header
// skew_turn<TAB>position<TAB>window<TAB>step<TAB>cumulative_gc_skew, then the rows "origin" and
// "terminus" (the turn's position, the window size and step, the sum there as WriteSkewTable
// writes it). Nothing without turns.
std::string SkewTurnsRows(const std::optional<TSkewTurns>& ATurns, TSkewWindows AWindows);
