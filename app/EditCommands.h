#pragma once

#include <QMetaObject>

#include <vector>

class QObject;
class QWidget;
class TCommand;

// The standard edit commands Cut, Copy and Paste over the window's text controls. They act on
// the text control the user was last in (moving the focus to the menu bar or a menu keeps it,
// so commands chosen there reach the control the user meant); Cut and Copy are enabled while
// that control has a selection, Paste while the clipboard holds text, Cut and Paste only for a
// control that can be edited. An edit field's change reaches its change handler after the
// edit, as a plain call.
class TEditCommands {
public:
  // ATextControls are the window's edit fields (TTextField) and memos (QPlainTextEdit); the
  // commands and controls must outlive this object. AContext is the window: signals are
  // received in its name.
  TEditCommands(TCommand& ACut, TCommand& ACopy, TCommand& APaste,
                std::vector<QWidget*> ATextControls, QObject& AContext);
  // Stops following focus, clipboard and selections.
  ~TEditCommands();
  TEditCommands(const TEditCommands&) = delete;
  TEditCommands& operator=(const TEditCommands&) = delete;

  void Cut();
  void Copy();
  void Paste();

private:
  // Takes the text control the focus moved to as the one the commands act on, or none when
  // the focus went elsewhere; moves to the menu bar or a menu keep the last one.
  void FollowFocus(QWidget* ANow);
  void UpdateEnabled();

  TCommand& FCut;
  TCommand& FCopy;
  TCommand& FPaste;
  std::vector<QWidget*> FTextControls;
  QWidget* FTarget = nullptr;
  std::vector<QMetaObject::Connection> FWatches;
};
