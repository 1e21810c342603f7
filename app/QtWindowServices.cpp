#include "app/QtWindowServices.h"

#include "app/EventBoundary.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {

std::optional<QString> Chosen(const QString& FileName) {
  if (FileName.isEmpty()) {
    return std::nullopt;
  }
  return FileName;
}

// The filters carry Qt's own pattern in a last pair of brackets (for "All Files (*.*)" the
// pattern "*", which also shows files without a dot); the dialog shows only the descriptions.
constexpr QFileDialog::Options FilterOptions = QFileDialog::HideNameFilterDetails;

} // namespace

std::optional<QString> TQtFileDialogs::OpenFileName(const QString& Filter) {
  const TEventBoundary::TModalScope Modal;
  return Chosen(QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), QString(),
                                             Filter, nullptr, FilterOptions));
}

std::optional<QString> TQtFileDialogs::SaveFileName(const QString& Filter) {
  // The dialog asks before it lets an existing file be chosen (Qt's default), and adds no
  // extension to the name typed.
  const TEventBoundary::TModalScope Modal;
  return Chosen(QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(), QString(),
                                             Filter, nullptr, FilterOptions));
}

bool TQtMessageBox::ErrorOkCancel(const QString& Title, const QString& Text) {
  const TEventBoundary::TModalScope Modal;
  QMessageBox Box(QMessageBox::Critical, Title, Text, QMessageBox::Ok | QMessageBox::Cancel);
  Box.setDefaultButton(QMessageBox::Ok);
  return Box.exec() == QMessageBox::Ok;
}
