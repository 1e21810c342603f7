#include "app/ImageList.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

const QColor Ink(32, 32, 32);

QPixmap Draw(const std::function<void(QPainter&)>& APaint) {
  QPixmap Picture(16, 16);
  Picture.fill(Qt::transparent);
  QPainter Painter(&Picture);
  Painter.setRenderHint(QPainter::Antialiasing, false);
  APaint(Painter);
  return Picture;
}

// A sheet of paper with a folded corner, its top-left at (X, Y).
void Page(QPainter& APainter, int AX, int AY, int AW, int AH) {
  const int Fold = 3;
  const QPolygon Outline({QPoint(AX, AY), QPoint(AX + AW - Fold, AY), QPoint(AX + AW, AY + Fold),
                          QPoint(AX + AW, AY + AH), QPoint(AX, AY + AH)});
  APainter.setPen(Ink);
  APainter.setBrush(Qt::white);
  APainter.drawPolygon(Outline);
  APainter.drawLine(AX + AW - Fold, AY, AX + AW - Fold, AY + Fold);
  APainter.drawLine(AX + AW - Fold, AY + Fold, AX + AW, AY + Fold);
}

void Lines(QPainter& APainter, int AX, int AY, int AW, int ACount) {
  APainter.setPen(QColor(120, 120, 160));
  for (int I = 0; I < ACount; ++I) {
    APainter.drawLine(AX, AY + 2 * I, AX + AW, AY + 2 * I);
  }
}

QPixmap Scissors() {
  return Draw([](QPainter& APainter) {
    APainter.setRenderHint(QPainter::Antialiasing, true);
    APainter.setPen(QPen(QColor(90, 90, 100), 1.3));
    APainter.drawLine(QPointF(4.5, 1), QPointF(10, 10));
    APainter.drawLine(QPointF(11.5, 1), QPointF(6, 10));
    APainter.setPen(QPen(QColor(200, 30, 30), 1.5));
    APainter.setBrush(Qt::NoBrush);
    APainter.drawEllipse(QPointF(4.5, 12.5), 2.6, 2.6);
    APainter.drawEllipse(QPointF(11.5, 12.5), 2.6, 2.6);
  });
}

QPixmap TwoPages() {
  return Draw([](QPainter& APainter) {
    Page(APainter, 1, 1, 8, 10);
    Lines(APainter, 3, 4, 4, 3);
    Page(APainter, 6, 5, 8, 10);
    Lines(APainter, 8, 8, 4, 3);
  });
}

QPixmap ClipboardWithPage() {
  return Draw([](QPainter& APainter) {
    APainter.setPen(QColor(90, 60, 20));
    APainter.setBrush(QColor(190, 140, 70));
    APainter.drawRect(1, 2, 10, 13);
    APainter.setBrush(QColor(160, 160, 170));
    APainter.drawRect(4, 1, 4, 2);
    Page(APainter, 7, 6, 8, 9);
    Lines(APainter, 9, 9, 4, 3);
  });
}

QPixmap BlankPage() {
  return Draw([](QPainter& APainter) { Page(APainter, 3, 1, 10, 14); });
}

QPixmap OpeningFolder() {
  return Draw([](QPainter& APainter) {
    APainter.setPen(QColor(120, 90, 10));
    APainter.setBrush(QColor(230, 190, 80));
    APainter.drawPolygon(QPolygon(
        {QPoint(1, 3), QPoint(5, 3), QPoint(6, 4), QPoint(12, 4), QPoint(12, 7), QPoint(1, 14)}));
    APainter.setBrush(QColor(250, 220, 120));
    APainter.drawPolygon(QPolygon({QPoint(1, 14), QPoint(4, 7), QPoint(15, 7), QPoint(12, 14)}));
    APainter.setPen(QPen(QColor(40, 110, 40), 1));
    APainter.drawLine(12, 1, 14, 3);
    APainter.drawLine(14, 3, 12, 5);
  });
}

QPixmap Diskette() {
  return Draw([](QPainter& APainter) {
    APainter.setPen(QColor(20, 30, 80));
    APainter.setBrush(QColor(50, 70, 160));
    APainter.drawRect(1, 1, 13, 13);
    APainter.setBrush(QColor(200, 200, 210));
    APainter.drawRect(4, 1, 7, 5);
    APainter.fillRect(8, 2, 2, 3, QColor(50, 70, 160));
    APainter.setBrush(Qt::white);
    APainter.drawRect(3, 8, 9, 6);
  });
}

// A magnifying glass; with APlus a plus in the lens, else a minus.
QPixmap Magnifier(bool APlus) {
  return Draw([APlus](QPainter& APainter) {
    APainter.setRenderHint(QPainter::Antialiasing, true);
    APainter.setPen(QPen(QColor(60, 60, 70), 1.5));
    APainter.setBrush(QColor(225, 240, 250));
    APainter.drawEllipse(QPointF(6.5, 6.5), 5, 5);
    APainter.setPen(QPen(QColor(90, 60, 20), 2.5, Qt::SolidLine, Qt::RoundCap));
    APainter.drawLine(QPointF(10.5, 10.5), QPointF(14.5, 14.5));
    APainter.setPen(QPen(Ink, 1.5));
    APainter.drawLine(QPointF(4, 6.5), QPointF(9, 6.5));
    if (APlus) {
      APainter.drawLine(QPointF(6.5, 4), QPointF(6.5, 9));
    }
  });
}

QPixmap OneToOne() {
  return Draw([](QPainter& APainter) {
    APainter.setPen(Ink);
    APainter.drawLine(3, 3, 3, 12);
    APainter.drawLine(2, 4, 3, 3);
    APainter.drawLine(12, 3, 12, 12);
    APainter.drawLine(11, 4, 12, 3);
    APainter.fillRect(7, 5, 2, 2, Ink);
    APainter.fillRect(7, 10, 2, 2, Ink);
  });
}

QPixmap WalkInFrame() {
  return Draw([](QPainter& APainter) {
    APainter.setPen(QColor(120, 120, 160));
    APainter.setBrush(Qt::NoBrush);
    APainter.drawRect(0, 0, 15, 15);
    APainter.setPen(QPen(Ink, 1));
    APainter.drawPolyline(
        QPolygon({QPoint(3, 12), QPoint(5, 12), QPoint(5, 8), QPoint(8, 8), QPoint(8, 10),
                  QPoint(10, 10), QPoint(10, 4), QPoint(12, 4), QPoint(12, 3)}));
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
  FPictures[iiZoomIn] = Magnifier(true);
  FPictures[iiZoomOut] = Magnifier(false);
  FPictures[iiActualSize] = OneToOne();
  FPictures[iiWholeWalk] = WalkInFrame();
}

QPixmap TImageList::Picture(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count) {
    return {};
  }
  return FPictures[static_cast<std::size_t>(AIndex)];
}

QIcon TImageList::Icon(int AIndex) const {
  const QPixmap Pixmap = Picture(AIndex);
  return Pixmap.isNull() ? QIcon() : QIcon(Pixmap);
}
