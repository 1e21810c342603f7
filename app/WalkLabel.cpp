#include "app/WalkLabel.h"

#include <QPainter>
#include <QStyle>

TWalkLabel::TWalkLabel(const QString& Caption, QWidget* Parent) : QLabel(Caption, Parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
}

void TWalkLabel::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  drawFrame(&Painter);
  const QRect Area = contentsRect();
  // Every letter is at least a pixel wide, so this many fill the label and more.
  const qsizetype Reach = static_cast<qsizetype>(Area.width()) + 2;
  const int Flags =
      QStyle::visualAlignment(layoutDirection(), alignment()) |
      (layoutDirection() == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
  style()->drawItemText(&Painter, Area, Flags, palette(), isEnabled(), text().left(Reach),
                        foregroundRole());
}
