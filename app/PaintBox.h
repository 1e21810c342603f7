#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

class QMouseEvent;
class QWheelEvent;

// A drawing surface. It has no paint handler: what the program draws onto Canvas() shows until
// the next Refresh(), which clears the surface to white and repaints it at once.
class TPaintBox : public QWidget {
public:
  explicit TPaintBox(QWidget* AParent);

  // Clears the surface to white, sized to the box, and repaints the box at once.
  void Refresh();
  // The image the box shows, made the box's size first if it is not (new parts white);
  // valid until the next Refresh() or resize.
  QImage& Canvas();
  // Shows what was drawn onto Canvas() since the last refresh.
  void ShowCanvas() { update(); }
  // Fills the image white without repainting the box: for a picture drawn anew at once.
  void ClearCanvas();

  // Pointer events, each run as an event of its own (see TEventBoundary). Unset by default.
  std::function<void(QMouseEvent&)> OnMouseDown;
  std::function<void(QMouseEvent&)> OnMouseMove;
  std::function<void(QMouseEvent&)> OnMouseUp;
  std::function<void(QWheelEvent&)> OnWheel;
  std::function<void()> OnMouseLeave;

protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void wheelEvent(QWheelEvent* AEvent) override;
  void leaveEvent(QEvent* AEvent) override;

private:
  // Gives the image the box's size, keeping what is drawn at its top-left.
  void FitCanvas();

  QImage FCanvas;
};
