#include "app/QtWindowServices.h"

#include "app/EventBoundary.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>

namespace {

std::optional<QString> Chosen(const QString& AFileName) {
  if (AFileName.isEmpty()) {
    return std::nullopt;
  }
  return AFileName;
}

// The filters carry Qt's own pattern in a last pair of brackets (for "All Files (*.*)" the
// pattern "*", which also shows files without a dot); the dialog shows only the descriptions.
constexpr QFileDialog::Options FilterOptions = QFileDialog::HideNameFilterDetails;

} // namespace

std::optional<QString> TQtFileDialogs::OpenFileName(const QString& AFilter) {
  const TEventBoundary::TModalScope Modal;
  return Chosen(QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), QString(),
                                             AFilter, nullptr, FilterOptions));
}

std::optional<QString> TQtFileDialogs::SaveFileName(const QString& AFilter) {
  // The dialog asks before it lets an existing file be chosen (Qt's default), and adds no
  // extension to the name typed.
  const TEventBoundary::TModalScope Modal;
  return Chosen(QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(), QString(),
                                             AFilter, nullptr, FilterOptions));
}

bool TQtMessageBox::ErrorOkCancel(const QString& ATitle, const QString& AText) {
  const TEventBoundary::TModalScope Modal;
  QMessageBox Box(QMessageBox::Critical, ATitle, AText, QMessageBox::Ok | QMessageBox::Cancel);
  Box.setDefaultButton(QMessageBox::Ok);
  return Box.exec() == QMessageBox::Ok;
}

std::vector<QString> TQtWindowMemory::RecentFiles() const {
  const QStringList Files = QSettings().value(QStringLiteral("recentFiles")).toStringList();
  return std::vector<QString>(Files.begin(), Files.end());
}

void TQtWindowMemory::SetRecentFiles(const std::vector<QString>& AFiles) {
  QSettings().setValue(QStringLiteral("recentFiles"), QStringList(AFiles.begin(), AFiles.end()));
}

QByteArray TQtWindowMemory::Geometry() const {
  return QSettings().value(QStringLiteral("windowGeometry")).toByteArray();
}

void TQtWindowMemory::SetGeometry(const QByteArray& AGeometry) {
  QSettings().setValue(QStringLiteral("windowGeometry"), AGeometry);
}
