/*
 * Scrolls a column vertically and tells its parent, through OnWidthChange, when room for the
 * scroll bar is needed or given back.
 */
#include "app/ScrollColumn.h"

#include "app/EventBoundary.h"

#include <QScrollBar>

TScrollColumn::TScrollColumn(QWidget* AParent, QWidget* AColumn, int AWidth, int AHeight)
    : QScrollArea(AParent), FWidth(AWidth), FHeight(AHeight), FWantedWidth(AWidth) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setWidgetResizable(true);
  AColumn->setMinimumSize(AWidth, AHeight);
  setWidget(AColumn);
  // The column's own background shows, not the scroll area's.
  viewport()->setAutoFillBackground(false);
}

int TScrollColumn::WantedWidth() const {
  return FWantedWidth;
}

void TScrollColumn::resizeEvent(QResizeEvent* AEvent) {
  QScrollArea::resizeEvent(AEvent);
  // With FWidth 200, FHeight 500 and a 16-pixel bar, a height of 499 wants 216 and 500 wants 200.
  const int Wanted = FWidth + (height() < FHeight ? verticalScrollBar()->sizeHint().width() : 0);
  if (Wanted != FWantedWidth) {
    // Stored first, so that a resize made by the handler compares with the new width.
    FWantedWidth = Wanted;
    if (OnWidthChange) {
      TEventBoundary::Run(OnWidthChange);
    }
  }
}
