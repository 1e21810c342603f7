#include "app/ScreenPlacement.h"

#include <QDataStream>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

int Fit(int AStart, int ALength, int AVailableStart, int AVailableLength) {
  const int LastStart = AVailableStart + std::max(0, AVailableLength - ALength);
  return std::clamp(AStart, AVailableStart, LastStart);
}

// A rectangle as saveGeometry stores it: left, top, right and bottom, read as they are so that
// no arithmetic on a damaged one can overflow.
struct TStoredRect {
  std::array<qint32, 4> Edges{};
  std::int64_t Width() const { return std::int64_t{Edges[2]} - Edges[0] + 1; }
  std::int64_t Height() const { return std::int64_t{Edges[3]} - Edges[1] + 1; }
};

QDataStream& operator>>(QDataStream& AStream, TStoredRect& ARect) {
  for (qint32& Edge : ARect.Edges) {
    AStream >> Edge;
  }
  return AStream;
}

bool Reaches(const TStoredRect& ARect, const QRect& AArea) {
  return ARect.Edges[0] <= AArea.right() && ARect.Edges[2] >= AArea.left() &&
         ARect.Edges[1] <= AArea.bottom() && ARect.Edges[3] >= AArea.top();
}

// True when ARect, at least AMinimum in size, reaches onto one of AAvailable that is large
// enough to take it whole.
bool FitsOnAScreen(const TStoredRect& ARect, const QList<QRect>& AAvailable, QSize AMinimum) {
  if (ARect.Width() < AMinimum.width() || ARect.Height() < AMinimum.height()) {
    return false;
  }
  return std::ranges::any_of(AAvailable, [&ARect](const QRect& AArea) {
    return ARect.Width() <= AArea.width() && ARect.Height() <= AArea.height() &&
           Reaches(ARect, AArea);
  });
}

// True when ARect is a rectangle that reaches onto one of AAvailable.
bool ReachesAScreen(const TStoredRect& ARect, const QList<QRect>& AAvailable) {
  return ARect.Width() > 0 && ARect.Height() > 0 &&
         std::ranges::any_of(AAvailable,
                             [&ARect](const QRect& AArea) { return Reaches(ARect, AArea); });
}

bool FitsAt(QPoint APlace, QSize AFrame, const QRect& AAvailable) {
  return AAvailable.contains(QRect(APlace, AFrame));
}

} // namespace

QList<QRect> AvailableScreenAreas() {
  QList<QRect> Areas;
  for (const QScreen* Screen : QGuiApplication::screens()) {
    Areas.push_back(Screen->availableGeometry());
  }
  return Areas;
}

bool SavedGeometryFits(const QByteArray& AGeometry, const QList<QRect>& AAvailable,
                       QSize AMinimum) {
  constexpr quint32 Magic = 0x1D9D0CB;
  QDataStream Stream(AGeometry);
  Stream.setVersion(QDataStream::Qt_4_0);
  quint32 ReadMagic = 0;
  quint16 Major = 0;
  quint16 Minor = 0;
  TStoredRect Frame;
  TStoredRect Normal;
  Stream >> ReadMagic >> Major >> Minor >> Frame >> Normal;
  return Stream.status() == QDataStream::Ok && ReadMagic == Magic && Major >= 1 &&
         FitsOnAScreen(Normal, AAvailable, AMinimum) && ReachesAScreen(Frame, AAvailable);
}

QPoint CascadePlace(QPoint AOrigin, int ACount, QPoint AStep, QSize AFrame,
                    const QRect& AAvailable) {
  QPoint Place = AOrigin;
  for (int Copy = 0; Copy < ACount; ++Copy) {
    Place += AStep;
    if (!FitsAt(Place, AFrame, AAvailable)) {
      Place = AAvailable.topLeft();
    }
  }
  return Place;
}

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
  const QRect Available = Screen->availableGeometry();
  // A window larger than the screen (a large font or scale factor) is made smaller first, so
  // that its status bar and edges stay in sight.
  const QRect Before = AWindow.frameGeometry();
  const QSize Excess(std::max(0, Before.width() - Available.width()),
                     std::max(0, Before.height() - Available.height()));
  if (!Excess.isNull()) {
    AWindow.resize(AWindow.size() - Excess);
  }
  const QRect Frame = AWindow.frameGeometry();
  const QPoint Fitted = PlaceOnScreen(Frame, Available);
  if (Fitted != Frame.topLeft()) {
    AWindow.move(AWindow.pos() + (Fitted - Frame.topLeft()));
  }
}

TFrameSettler::TFrameSettler(QWidget& AWindow) : QObject(&AWindow), FWindow(AWindow) {
  AWindow.installEventFilter(this);
}

bool TFrameSettler::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched != &FWindow) {
    return false;
  }
  switch (AEvent->type()) {
  case QEvent::Show:
    if (!FSince.isValid()) {
      FSince.start();
      Settle();
    }
    break;
  case QEvent::Move:
  case QEvent::Resize:
    if (FSince.isValid() && FSince.elapsed() < SettleMilliseconds) {
      Settle();
    }
    break;
  default:
    break;
  }
  return false;
}

void TFrameSettler::Settle() {
  // After the event, once the window system has placed the frame.
  QTimer::singleShot(0, this, [this] { KeepWindowFrameOnScreen(FWindow); });
}
