#pragma once

#include <QPoint>
#include <QRect>

// The top-left corner for a window wanted at Wanted: moved only as far as needed to lie inside
// Available; a window larger than Available keeps its top-left corner on it.
QPoint PlaceOnScreen(const QRect& AWanted, const QRect& AVailable);
