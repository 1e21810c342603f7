/*
 * Places flat buttons at the caller's offsets; each takes its icon, text and enabled state from
 * its action.
 */
#include "app/ToolBar.h"

#include <QToolButton>

TToolBar::TToolBar(QWidget* AParent) : QFrame(AParent) {
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
}

QToolButton* TToolBar::AddButton(QAction* ACommand, int ALeft) {
  auto* Button = new QToolButton(this);
  Button->setDefaultAction(ACommand);
  Button->setAutoRaise(true);
  Button->setIconSize(QSize(16, 16));
  // A click leaves the keyboard focus where it was.
  Button->setFocusPolicy(Qt::NoFocus);
  Button->setGeometry(ALeft, 2, 23, 22);
  return Button;
}
