/*
 * Reports text changes by two routes that never overlap. Typing arrives through Qt's signal and
 * runs OnChange inside TEventBoundary, while SetText, Cut and Paste pass through Write, which
 * mutes the signal and calls OnChange afterwards.
 */
#include "app/TextField.h"

#include "app/EventBoundary.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>

TTextField::TTextField(QWidget* AParent, const QString& AText) : QLineEdit(AText, AParent) {
  // Qt emits textChanged only for a real change; writes of our own are reported by SetText.
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (!FWriting && OnChange) {
      TEventBoundary::Run(OnChange);
    }
  });
}

void TTextField::SetText(const QString& ANewText) {
  if (ANewText == text()) {
    return;
  }
  Write([&] { setText(ANewText); });
}

void TTextField::Cut() {
  Write([this] { cut(); });
}

void TTextField::Paste() {
  Write([this] { paste(); });
}

void TTextField::Write(const std::function<void()>& AEdit) {
  const QString Before = text();
  {
    // The flag is restored even if AEdit throws, and before OnChange runs, so the handler may
    // itself write the text.
    const QScopedValueRollback<bool> Writing(FWriting, true);
    AEdit();
  }
  if (text() != Before && OnChange) {
    OnChange();
  }
}

void TTextField::keyPressEvent(QKeyEvent* AEvent) {
  // Keys of the numeric keypad carry the keypad modifier as well.
  if (OnArrowKey && (AEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
      (AEvent->key() == Qt::Key_Up || AEvent->key() == Qt::Key_Down)) {
    const int Direction = AEvent->key() == Qt::Key_Up ? 1 : -1;
    TEventBoundary::Run([this, Direction] { OnArrowKey(Direction); });
    return;
  }
  QLineEdit::keyPressEvent(AEvent);
}

void TTextField::focusOutEvent(QFocusEvent* AEvent) {
  if (AEvent->reason() != Qt::MenuBarFocusReason || !hasSelectedText()) {
    QLineEdit::focusOutEvent(AEvent);
    return;
  }
  // Read before the base handler runs, since that may drop the selection.
  const int Start = selectionStart();
  const int End = selectionEnd();
  const bool CursorAtStart = cursorPosition() == Start;
  QLineEdit::focusOutEvent(AEvent);
  if (CursorAtStart) {
    // A negative length leaves the cursor at the start: a selection from 2 to 5 comes back as
    // setSelection(5, -3).
    setSelection(End, Start - End);
  } else {
    setSelection(Start, End - Start);
  }
}
