#pragma once

#include <QFrame>

#include <functional>
#include <vector>

// How a child of a panel is placed: stuck to an edge and stretched along it, or filling what
// the edge-placed children leave.
enum TAlign { alTop, alBottom, alLeft, alRight, alClient };

// A panel that places its aligned children by their edges. Edge children are placed in the
// order top, bottom, left, right (each kind in the order added), so top and bottom children
// span the full width and left and right ones the height between them; client children take
// the rest. Children not aligned keep their absolute geometry.
class TPanel : public QFrame {
public:
  explicit TPanel(QWidget* AParent);

  // Child must be a child widget of this panel. Size is the height for alTop and alBottom,
  // the width for alLeft and alRight, ignored for alClient.
  void Align(QWidget* AChild, TAlign ALign, int ASize = 0);
  // Gives an aligned child another size (as Align's ASize) and places the children again.
  void Resize(const QWidget* AChild, int ASize);

  // Runs after the panel changed size and placed its children again.
  std::function<void()> OnResize;

protected:
  void resizeEvent(QResizeEvent* AEvent) override;

private:
  void Realign();

  struct TAligned {
    QWidget* Child;
    TAlign Align;
    int Size;
  };
  std::vector<TAligned> FAligned;
};
