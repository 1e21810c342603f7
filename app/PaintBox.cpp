#include "app/PaintBox.h"

#include <QPaintEvent>
#include <QPainter>

TPaintBox::TPaintBox(QWidget* AParent) : QWidget(AParent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPaintBox::Refresh() {
  if (FCanvas.size() != size()) {
    FCanvas = QImage(size(), QImage::Format_RGB32);
  }
  FCanvas.fill(Qt::white);
  repaint();
}

void TPaintBox::paintEvent(QPaintEvent* AEvent) {
  QPainter Painter(this);
  if (FCanvas.isNull()) {
    Painter.fillRect(AEvent->rect(), Qt::white);
    return;
  }
  Painter.drawImage(AEvent->rect(), FCanvas, AEvent->rect());
}

QImage& TPaintBox::Canvas() {
  if (FCanvas.size() != size()) {
    FitCanvas();
  }
  return FCanvas;
}

void TPaintBox::resizeEvent(QResizeEvent*) {
  if (FCanvas.size() != size()) {
    FitCanvas();
  }
}

void TPaintBox::FitCanvas() {
  QImage Resized(size(), QImage::Format_RGB32);
  Resized.fill(Qt::white);
  if (!FCanvas.isNull()) {
    QPainter(&Resized).drawImage(0, 0, FCanvas);
  }
  FCanvas = std::move(Resized);
}
