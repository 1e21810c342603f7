#include "app/ImageList.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

const QColor Ink(32, 32, 32);

QPixmap Draw(const std::function<void(QPainter&)>& Paint) {
  QPixmap Picture(16, 16);
  Picture.fill(Qt::transparent);
  QPainter Painter(&Picture);
  Painter.setRenderHint(QPainter::Antialiasing, false);
  Paint(Painter);
  return Picture;
}

// A sheet of paper with a folded corner, its top-left at (X, Y).
void Page(QPainter& P, int X, int Y, int W, int H) {
  const int Fold = 3;
  const QPolygon Outline({QPoint(X, Y), QPoint(X + W - Fold, Y), QPoint(X + W, Y + Fold),
                          QPoint(X + W, Y + H), QPoint(X, Y + H)});
  P.setPen(Ink);
  P.setBrush(Qt::white);
  P.drawPolygon(Outline);
  P.drawLine(X + W - Fold, Y, X + W - Fold, Y + Fold);
  P.drawLine(X + W - Fold, Y + Fold, X + W, Y + Fold);
}

void Lines(QPainter& P, int X, int Y, int W, int Count) {
  P.setPen(QColor(120, 120, 160));
  for (int I = 0; I < Count; ++I) {
    P.drawLine(X, Y + 2 * I, X + W, Y + 2 * I);
  }
}

QPixmap Scissors() {
  return Draw([](QPainter& P) {
    P.setRenderHint(QPainter::Antialiasing, true);
    P.setPen(QPen(QColor(90, 90, 100), 1.3));
    P.drawLine(QPointF(4.5, 1), QPointF(10, 10));
    P.drawLine(QPointF(11.5, 1), QPointF(6, 10));
    P.setPen(QPen(QColor(200, 30, 30), 1.5));
    P.setBrush(Qt::NoBrush);
    P.drawEllipse(QPointF(4.5, 12.5), 2.6, 2.6);
    P.drawEllipse(QPointF(11.5, 12.5), 2.6, 2.6);
  });
}

QPixmap TwoPages() {
  return Draw([](QPainter& P) {
    Page(P, 1, 1, 8, 10);
    Lines(P, 3, 4, 4, 3);
    Page(P, 6, 5, 8, 10);
    Lines(P, 8, 8, 4, 3);
  });
}

QPixmap ClipboardWithPage() {
  return Draw([](QPainter& P) {
    P.setPen(QColor(90, 60, 20));
    P.setBrush(QColor(190, 140, 70));
    P.drawRect(1, 2, 10, 13);
    P.setBrush(QColor(160, 160, 170));
    P.drawRect(4, 1, 4, 2);
    Page(P, 7, 6, 8, 9);
    Lines(P, 9, 9, 4, 3);
  });
}

QPixmap BlankPage() {
  return Draw([](QPainter& P) { Page(P, 3, 1, 10, 14); });
}

QPixmap OpeningFolder() {
  return Draw([](QPainter& P) {
    P.setPen(QColor(120, 90, 10));
    P.setBrush(QColor(230, 190, 80));
    P.drawPolygon(QPolygon(
        {QPoint(1, 3), QPoint(5, 3), QPoint(6, 4), QPoint(12, 4), QPoint(12, 7), QPoint(1, 14)}));
    P.setBrush(QColor(250, 220, 120));
    P.drawPolygon(QPolygon({QPoint(1, 14), QPoint(4, 7), QPoint(15, 7), QPoint(12, 14)}));
    P.setPen(QPen(QColor(40, 110, 40), 1));
    P.drawLine(12, 1, 14, 3);
    P.drawLine(14, 3, 12, 5);
  });
}

QPixmap Diskette() {
  return Draw([](QPainter& P) {
    P.setPen(QColor(20, 30, 80));
    P.setBrush(QColor(50, 70, 160));
    P.drawRect(1, 1, 13, 13);
    P.setBrush(QColor(200, 200, 210));
    P.drawRect(4, 1, 7, 5);
    P.fillRect(8, 2, 2, 3, QColor(50, 70, 160));
    P.setBrush(Qt::white);
    P.drawRect(3, 8, 9, 6);
  });
}

} // namespace

TImageList::TImageList() {
  FPictures[iiCut] = Scissors();
  FPictures[iiCopy] = TwoPages();
  FPictures[iiPaste] = ClipboardWithPage();
  FPictures[iiNew] = BlankPage();
  FPictures[iiOpen] = OpeningFolder();
  FPictures[iiSave] = Diskette();
}

QPixmap TImageList::Picture(int Index) const {
  if (Index < 0 || Index >= Count) {
    return {};
  }
  return FPictures[static_cast<std::size_t>(Index)];
}

QIcon TImageList::Icon(int Index) const {
  const QPixmap Pixmap = Picture(Index);
  return Pixmap.isNull() ? QIcon() : QIcon(Pixmap);
}
