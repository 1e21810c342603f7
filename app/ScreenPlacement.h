#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

// The top-left corner for a window wanted at Wanted: moved only as far as needed to lie inside
// Available; a window larger than Available keeps its top-left corner on it.
QPoint PlaceOnScreen(const QRect& AWanted, const QRect& AVailable);

// Puts AWindow's top-left corner (its frame's) at APlace on the screen there (the primary one
// when none is), or as near as that screen's available area allows. Before the window is shown
// its frame is not known and the window's own size stands for it; KeepWindowFrameOnScreen
// corrects that once shown.
void PlaceWindowAt(QWidget& AWindow, QPoint APlace);
// Moves AWindow so that its frame lies wholly on its screen, where it fits.
void KeepWindowFrameOnScreen(QWidget& AWindow);
