#include "app/EditCommands.h"

#include "app/Command.h"
#include "app/EventBoundary.h"
#include "app/TextField.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>

#include <algorithm>

TEditCommands::TEditCommands(TCommand& ACut, TCommand& ACopy, TCommand& APaste,
                             std::vector<QWidget*> ATextControls, QObject& AContext)
    : FCut(ACut), FCopy(ACopy), FPaste(APaste), FTextControls(std::move(ATextControls)) {
  const auto Update = [this] { TEventBoundary::Run([this] { UpdateEnabled(); }); };
  FWatches.push_back(QObject::connect(qApp, &QApplication::focusChanged, &AContext,
                                      [this](QWidget*, QWidget* ANow) {
                                        TEventBoundary::Run([this, ANow] {
                                          FollowFocus(ANow);
                                          UpdateEnabled();
                                        });
                                      }));
  if (QClipboard* Clipboard = QGuiApplication::clipboard()) {
    FWatches.push_back(QObject::connect(Clipboard, &QClipboard::dataChanged, &AContext, Update));
  }
  for (QWidget* Control : FTextControls) {
    if (auto* Memo = qobject_cast<QPlainTextEdit*>(Control)) {
      FWatches.push_back(
          QObject::connect(Memo, &QPlainTextEdit::selectionChanged, &AContext, Update));
    } else if (auto* Line = qobject_cast<QLineEdit*>(Control)) {
      FWatches.push_back(QObject::connect(Line, &QLineEdit::selectionChanged, &AContext, Update));
    }
  }
  FollowFocus(QApplication::focusWidget());
  UpdateEnabled();
}

TEditCommands::~TEditCommands() {
  for (const QMetaObject::Connection& Watch : FWatches) {
    QObject::disconnect(Watch);
  }
}

void TEditCommands::Cut() {
  if (auto* Field = dynamic_cast<TTextField*>(FTarget)) {
    Field->Cut();
  } else if (auto* Memo = qobject_cast<QPlainTextEdit*>(FTarget)) {
    Memo->cut();
  }
}

void TEditCommands::Copy() {
  if (auto* Line = qobject_cast<QLineEdit*>(FTarget)) {
    Line->copy();
  } else if (auto* Memo = qobject_cast<QPlainTextEdit*>(FTarget)) {
    Memo->copy();
  }
}

void TEditCommands::Paste() {
  if (auto* Field = dynamic_cast<TTextField*>(FTarget)) {
    Field->Paste();
  } else if (auto* Memo = qobject_cast<QPlainTextEdit*>(FTarget)) {
    Memo->paste();
  }
}

void TEditCommands::FollowFocus(QWidget* ANow) {
  // Opening a menu from the keyboard takes the focus to the menu bar; the commands chosen
  // there are meant for the control the user was in.
  if (qobject_cast<QMenuBar*>(ANow) || qobject_cast<QMenu*>(ANow)) {
    return;
  }
  const bool IsTextControl = std::ranges::find(FTextControls, ANow) != FTextControls.end();
  FTarget = IsTextControl ? ANow : nullptr;
}

void TEditCommands::UpdateEnabled() {
  bool HasSelection = false;
  // A read-only memo may be copied from, not cut or pasted into.
  bool Writable = true;
  if (auto* Line = qobject_cast<QLineEdit*>(FTarget)) {
    HasSelection = Line->hasSelectedText();
  } else if (auto* Memo = qobject_cast<QPlainTextEdit*>(FTarget)) {
    HasSelection = Memo->textCursor().hasSelection();
    Writable = !Memo->isReadOnly();
  }
  FCut.setEnabled(HasSelection && Writable);
  FCopy.setEnabled(HasSelection);
  const QClipboard* Clipboard = QGuiApplication::clipboard();
  const QMimeData* Data = Clipboard ? Clipboard->mimeData() : nullptr;
  FPaste.setEnabled(Writable && Data && Data->hasText());
}
