#include "app/WalkSummary.h"

#include <QDialog>
#include <QFont>
#include <QPlainTextEdit>
#include <QVBoxLayout>

void TWalkSummary::Show(const QString& ATitle, const QString& AText) {
  if (FDialog == nullptr) {
    FDialog = new QDialog(&FParent);
    FDialog->setWindowTitle(QStringLiteral("Walk Summary"));
    FView = new QPlainTextEdit(FDialog);
    FView->setReadOnly(true);
    FView->setLineWrapMode(QPlainTextEdit::NoWrap);
    FView->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont Font(QStringLiteral("Monospace"));
    Font.setStyleHint(QFont::TypeWriter);
    FView->setFont(Font);
    auto* Layout = new QVBoxLayout(FDialog);
    Layout->addWidget(FView);
    FDialog->resize(760, 200);
  }
  FView->setPlainText(AText);
  FView->selectAll(); // ready to copy
  FDialog->setWindowTitle(ATitle);
  FDialog->show();
  FDialog->raise();
}
