#pragma once

#include <QString>

class QDialog;
class QPlainTextEdit;
class QWidget;

// The Walk Summary window: a table of text (the walks' extremes of the chart page shown) in a
// read-only, monospaced view that does not wrap, selected whole so that it is ready to copy.
// The window is made the first time it is shown and belongs to AParent (Qt parent ownership).
class TWalkSummary {
public:
  explicit TWalkSummary(QWidget& AParent) : FParent(AParent) {}

  // Shows AText under the title ATitle, the window raised; made on first use.
  void Show(const QString& ATitle, const QString& AText);
  // The text view, once the window is made; null before.
  QPlainTextEdit* View() const noexcept { return FView; }

private:
  QWidget& FParent;
  QDialog* FDialog = nullptr;
  QPlainTextEdit* FView = nullptr;
};
