#pragma once

#include <QScrollArea>

#include <functional>

// A column of controls placed at fixed spots (the settings column) that scrolls up and down
// when the window is too low to show it whole. The column keeps its width; while the scroll bar
// shows, the column asks for the bar's width more, so that the bar covers no control.
class TScrollColumn : public QScrollArea {
public:
  // AColumn becomes the scrolled widget, at least AWidth × AHeight.
  TScrollColumn(QWidget* AParent, QWidget* AColumn, int AWidth, int AHeight);

  // The width the column takes now: its own, and the scroll bar's while that shows.
  int WantedWidth() const;
  // Runs when WantedWidth changes (the parent places the column again).
  std::function<void()> OnWidthChange;

protected:
  void resizeEvent(QResizeEvent* AEvent) override;

private:
  const int FWidth;
  const int FHeight;
  int FWantedWidth;
};
