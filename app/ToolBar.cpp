#include "app/ToolBar.h"

#include <QToolButton>

TToolBar::TToolBar(QWidget* Parent) : QFrame(Parent) {
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
}

QToolButton* TToolBar::AddButton(QAction* Command, int Left) {
  auto* Button = new QToolButton(this);
  Button->setDefaultAction(Command);
  Button->setAutoRaise(true);
  Button->setIconSize(QSize(16, 16));
  Button->setFocusPolicy(Qt::NoFocus);
  Button->setGeometry(Left, 2, 23, 22);
  return Button;
}
