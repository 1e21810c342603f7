#pragma once

#include <QAction>

#include <functional>

class TImageList;

// A command of the window: caption, shortcut, picture, hint and enabled state, shared by every
// menu entry and tool button bound to it. A menu click, a tool button or the shortcut executes
// it once. A hint "Short|Long" gives the tool tip Short and the status text Long; a hint
// without "|" serves as both.
class TCommand : public QAction {
public:
  // ImageIndex -1 for no picture.
  TCommand(QObject* AParent, const QString& ACaption, const QKeySequence& AShortcut,
           const TImageList& AImages, int AImageIndex, const QString& AHint,
           const QString& ACategory);

  void Execute();

  const QString& Hint() const { return FHint; }
  const QString& Category() const { return FCategory; }
  int ImageIndex() const { return FImageIndex; }

  std::function<void()> OnExecute;

  // The parts of a hint: before and after the first "|".
  static QString ShortHint(const QString& AHint);
  static QString LongHint(const QString& AHint);

private:
  QString FHint;
  QString FCategory;
  int FImageIndex;
};
