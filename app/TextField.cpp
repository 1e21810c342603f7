#include "app/TextField.h"

#include "app/EventBoundary.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>

TTextField::TTextField(QWidget* Parent, const QString& Text) : QLineEdit(Text, Parent) {
  // Qt emits textChanged only for a real change; writes of our own are reported by SetText.
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (!FWriting && OnChange) {
      TEventBoundary::Run(OnChange);
    }
  });
}

void TTextField::SetText(const QString& NewText) {
  if (NewText == text()) {
    return;
  }
  Write([&] { setText(NewText); });
}

void TTextField::Cut() {
  Write([this] { cut(); });
}

void TTextField::Paste() {
  Write([this] { paste(); });
}

void TTextField::Write(const std::function<void()>& Edit) {
  const QString Before = text();
  {
    const QScopedValueRollback<bool> Writing(FWriting, true);
    Edit();
  }
  if (text() != Before && OnChange) {
    OnChange();
  }
}

void TTextField::keyPressEvent(QKeyEvent* Event) {
  // Keys of the numeric keypad carry the keypad modifier as well.
  if (OnArrowKey && (Event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
      (Event->key() == Qt::Key_Up || Event->key() == Qt::Key_Down)) {
    const int Direction = Event->key() == Qt::Key_Up ? 1 : -1;
    TEventBoundary::Run([this, Direction] { OnArrowKey(Direction); });
    return;
  }
  QLineEdit::keyPressEvent(Event);
}

void TTextField::focusOutEvent(QFocusEvent* Event) {
  if (Event->reason() != Qt::MenuBarFocusReason || !hasSelectedText()) {
    QLineEdit::focusOutEvent(Event);
    return;
  }
  const int Start = selectionStart();
  const int End = selectionEnd();
  const bool CursorAtStart = cursorPosition() == Start;
  QLineEdit::focusOutEvent(Event);
  if (CursorAtStart) {
    setSelection(End, Start - End);
  } else {
    setSelection(Start, End - Start);
  }
}
