#include "app/TextField.h"

#include "app/EventBoundary.h"

#include <QKeyEvent>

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
  FWriting = true;
  setText(NewText);
  FWriting = false;
  if (OnChange) {
    OnChange();
  }
}

void TTextField::keyPressEvent(QKeyEvent* Event) {
  if (OnArrowKey && Event->modifiers() == Qt::NoModifier &&
      (Event->key() == Qt::Key_Up || Event->key() == Qt::Key_Down)) {
    const int Direction = Event->key() == Qt::Key_Up ? 1 : -1;
    TEventBoundary::Run([this, Direction] { OnArrowKey(Direction); });
    return;
  }
  QLineEdit::keyPressEvent(Event);
}
