#include "app/PaintBox.h"

#include "app/EventBoundary.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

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
  // A box of no width or height has an empty canvas, which cannot be painted on.
  if (!FCanvas.isNull() && !Resized.isNull()) {
    QPainter(&Resized).drawImage(0, 0, FCanvas);
  }
  FCanvas = std::move(Resized);
}

void TPaintBox::ClearCanvas() {
  if (FCanvas.size() != size()) {
    FCanvas = QImage(size(), QImage::Format_RGB32);
  }
  FCanvas.fill(Qt::white);
}

namespace {

// Hands an event to its handler, or lets Qt pass it on when there is none.
template <typename TEvent>
void Deliver(const std::function<void(TEvent&)>& AHandler, TEvent* AEvent) {
  if (!AHandler) {
    AEvent->ignore();
    return;
  }
  AEvent->accept();
  TEventBoundary::Run([&] { AHandler(*AEvent); });
}

} // namespace

void TPaintBox::mousePressEvent(QMouseEvent* AEvent) {
  Deliver(OnMouseDown, AEvent);
}

void TPaintBox::mouseMoveEvent(QMouseEvent* AEvent) {
  Deliver(OnMouseMove, AEvent);
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* AEvent) {
  Deliver(OnMouseUp, AEvent);
}

void TPaintBox::wheelEvent(QWheelEvent* AEvent) {
  Deliver(OnWheel, AEvent);
}

void TPaintBox::leaveEvent(QEvent* AEvent) {
  QWidget::leaveEvent(AEvent);
  if (OnMouseLeave) {
    TEventBoundary::Run(OnMouseLeave);
  }
}
