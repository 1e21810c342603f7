#include "app/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

int Fit(int AStart, int ALength, int AVailableStart, int AVailableLength) {
  const int LastStart = AVailableStart + std::max(0, AVailableLength - ALength);
  return std::clamp(AStart, AVailableStart, LastStart);
}

} // namespace

QPoint PlaceOnScreen(const QRect& AWanted, const QRect& AVailable) {
  return {Fit(AWanted.left(), AWanted.width(), AVailable.left(), AVailable.width()),
          Fit(AWanted.top(), AWanted.height(), AVailable.top(), AVailable.height())};
}

void PlaceWindowAt(QWidget& AWindow, QPoint APlace) {
  const QScreen* Screen = QGuiApplication::screenAt(APlace);
  if (Screen == nullptr) {
    Screen = QGuiApplication::primaryScreen();
  }
  const QSize Frame = AWindow.isVisible() ? AWindow.frameGeometry().size() : AWindow.size();
  AWindow.move(Screen ? PlaceOnScreen(QRect(APlace, Frame), Screen->availableGeometry()) : APlace);
}

void KeepWindowFrameOnScreen(QWidget& AWindow) {
  const QScreen* Screen = AWindow.screen();
  if (Screen == nullptr) {
    return;
  }
  const QRect Frame = AWindow.frameGeometry();
  const QPoint Fitted = PlaceOnScreen(Frame, Screen->availableGeometry());
  if (Fitted != Frame.topLeft()) {
    AWindow.move(AWindow.pos() + (Fitted - Frame.topLeft()));
  }
}
