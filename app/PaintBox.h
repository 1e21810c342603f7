#pragma once

#include <QImage>
#include <QWidget>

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

protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;

private:
  // Gives the image the box's size, keeping what is drawn at its top-left.
  void FitCanvas();

  QImage FCanvas;
};
