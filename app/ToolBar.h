#pragma once

#include <QFrame>

class QAction;
class QToolButton;

// A row of picture buttons, each bound to a command, placed from the left at fixed x
// positions. The buttons show their command's tool tip and its long hint in the status bar.
class TToolBar : public QFrame {
public:
  explicit TToolBar(QWidget* AParent);
  // A 23 x 22 button at (Left, 2) that executes Command (which must outlive the bar).
  QToolButton* AddButton(QAction* ACommand, int ALeft);
};
