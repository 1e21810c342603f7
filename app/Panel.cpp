#include "app/Panel.h"

#include "app/EventBoundary.h"

#include <algorithm>

TPanel::TPanel(QWidget* AParent) : QFrame(AParent) {}

void TPanel::Align(QWidget* AChild, TAlign ALign, int ASize) {
  FAligned.push_back({AChild, ALign, ASize});
  Realign();
}

void TPanel::Resize(const QWidget* AChild, int ASize) {
  for (TAligned& A : FAligned) {
    if (A.Child == AChild) {
      A.Size = ASize;
    }
  }
  Realign();
}

void TPanel::resizeEvent(QResizeEvent* AEvent) {
  QFrame::resizeEvent(AEvent);
  Realign();
  if (OnResize) {
    TEventBoundary::Run(OnResize);
  }
}

void TPanel::Realign() {
  QRect Free = contentsRect();
  for (const TAlign Pass : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (const TAligned& A : FAligned) {
      if (A.Align != Pass) {
        continue;
      }
      const int Size = std::max(0, A.Size);
      switch (A.Align) {
      case alTop:
        A.Child->setGeometry(Free.left(), Free.top(), Free.width(), Size);
        Free.setTop(Free.top() + Size);
        break;
      case alBottom:
        A.Child->setGeometry(Free.left(), Free.bottom() + 1 - Size, Free.width(), Size);
        Free.setBottom(Free.bottom() - Size);
        break;
      case alLeft:
        A.Child->setGeometry(Free.left(), Free.top(), Size, Free.height());
        Free.setLeft(Free.left() + Size);
        break;
      case alRight:
        A.Child->setGeometry(Free.right() + 1 - Size, Free.top(), Size, Free.height());
        Free.setRight(Free.right() - Size);
        break;
      case alClient:
        A.Child->setGeometry(Free.left(), Free.top(), std::max(0, Free.width()),
                             std::max(0, Free.height()));
        break;
      }
    }
  }
}
