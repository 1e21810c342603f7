#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The top-left corner for a window wanted at Wanted: moved only as far as needed to lie inside
// Available; a window larger than Available keeps its top-left corner on it.
QPoint PlaceOnScreen(const QRect& AWanted, const QRect& AVailable);

// Puts AWindow's top-left corner (its frame's) at APlace on the screen there (the primary one
// when none is), or as near as that screen's available area allows. Before the window is shown
// its frame is not known and the window's own size stands for it; KeepWindowFrameOnScreen
// corrects that once shown.
void PlaceWindowAt(QWidget& AWindow, QPoint APlace);
// Moves AWindow so that its frame lies wholly on its screen, made smaller first when the frame
// is larger than the screen's available area.
void KeepWindowFrameOnScreen(QWidget& AWindow);

// Keeps a window's frame on its screen while the window system settles it: when first shown,
// and at each move or resize in the moments after, since a window manager adds its frame (and
// moves the window by its size) only after the window is mapped. Later moves are the user's.
class TFrameSettler : public QObject {
public:
  static constexpr int SettleMilliseconds = 2000;
  // Watches AWindow, which owns the settler.
  explicit TFrameSettler(QWidget& AWindow);

protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
  void Settle();
  QWidget& FWindow;
  QElapsedTimer FSince;
};

// The available areas of the screens there are now.
QList<QRect> AvailableScreenAreas();

// True when AGeometry (as QWidget::saveGeometry gives it) holds a window of at least AMinimum
// that reaches onto one of AAvailable large enough to take it whole, so that, restored and moved
// onto that screen, it lies wholly there (its size before any maximising, and its frame). Bytes
// that are damaged, of another format, or hold an empty, inverted, huge or far-away rectangle
// do not fit.
bool SavedGeometryFits(const QByteArray& AGeometry, const QList<QRect>& AAvailable, QSize AMinimum);

// Where the ACount-th copy (from 1) started from a window at AOrigin goes: each one AStep further
// on than the one before, back to AAvailable's top-left corner whenever a frame of AFrame would
// no longer lie wholly on AAvailable there.
QPoint CascadePlace(QPoint AOrigin, int ACount, QPoint AStep, QSize AFrame,
                    const QRect& AAvailable);
