#include "app/QtWindowServices.h"

#include "app/EventBoundary.h"
#include "app/ImageExportDialog.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QSettings>
#include <QVBoxLayout>

#include <limits>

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

std::optional<QString> TQtFileDialogs::SaveFileName(const QString& AFilter,
                                                    const QString& AFolder) {
  // The dialog asks before it lets an existing file be chosen (Qt's default), and adds no
  // extension to the name typed.
  const TEventBoundary::TModalScope Modal;
  return Chosen(QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(), AFolder,
                                             AFilter, nullptr, FilterOptions));
}

std::optional<QString> TQtFileDialogs::ExportFileName(const QString& AFilter,
                                                      const QString& ASuggested) {
  const TEventBoundary::TModalScope Modal;
  QString Selected;
  const std::optional<QString> Name = Chosen(QFileDialog::getSaveFileName(
      QApplication::activeWindow(), QString(), ASuggested, AFilter, &Selected, FilterOptions));
  return Name ? std::optional<QString>(NameWithEnding(*Name, Selected)) : std::nullopt;
}

QString NameWithEnding(const QString& AName, const QString& ASelectedFilter) {
  // The filter's first pattern, from its last pair of brackets: "*.png" gives "png".
  const qsizetype Open = ASelectedFilter.lastIndexOf(u'(');
  const QString Pattern =
      Open < 0 ? QString() : ASelectedFilter.mid(Open + 1).section(u')', 0, 0).section(u' ', 0, 0);
  if (!Pattern.startsWith(QStringLiteral("*.")) || Pattern.size() < 3 ||
      Pattern.mid(1).contains(u'*')) {
    return AName;
  }
  const QString Base = AName.section(u'/', -1);
  if (Base.isEmpty() || Base.contains(u'.')) {
    return AName;
  }
  return AName + Pattern.mid(1);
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

std::optional<int> TQtFileDialogs::ChooseRecord(const QString& AFileName,
                                                const std::vector<TSourceRecord>& ARecords,
                                                bool AJoinable, int APreselected) {
  const TEventBoundary::TModalScope Modal;
  QDialog Dialog(QApplication::activeWindow());
  Dialog.setWindowTitle(QStringLiteral("Records of %1").arg(AFileName));
  auto* List = new QListWidget(&Dialog);
  const QLocale English(QLocale::English);
  const auto Letters = [&English](std::uint64_t ACount) {
    return English.toString(static_cast<qulonglong>(ACount)) + QStringLiteral(" letters");
  };
  std::uint64_t All = 0;
  for (const TSourceRecord& Record : ARecords) {
    All += Record.Letters;
  }
  if (AJoinable) {
    auto* Item = new QListWidgetItem(
        QStringLiteral("All %1 records joined (%2)").arg(ARecords.size()).arg(Letters(All)), List);
    Item->setData(Qt::UserRole, TFileDialogs::AllJoined);
  }
  for (std::size_t I = 0; I < ARecords.size(); ++I) {
    const QString Name = QString::fromStdString(ARecords[I].Name);
    const QString Description = QString::fromStdString(ARecords[I].Description);
    auto* Item = new QListWidgetItem(
        QStringLiteral("%1. %2%3 (%4)")
            .arg(I + 1)
            .arg(Name.isEmpty() ? QStringLiteral("(no name)") : Name,
                 Description.isEmpty() ? QString() : QStringLiteral(" \u2014 ") + Description,
                 Letters(ARecords[I].Letters)),
        List);
    Item->setToolTip(Description);
    Item->setData(Qt::UserRole, static_cast<int>(I));
  }
  for (int Row = 0; Row < List->count(); ++Row) {
    if (List->item(Row)->data(Qt::UserRole).toInt() == APreselected) {
      List->setCurrentRow(Row);
    }
  }
  auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &Dialog);
  QObject::connect(Buttons, &QDialogButtonBox::accepted, &Dialog, &QDialog::accept);
  QObject::connect(Buttons, &QDialogButtonBox::rejected, &Dialog, &QDialog::reject);
  QObject::connect(List, &QListWidget::itemDoubleClicked, &Dialog, &QDialog::accept);
  auto* Layout = new QVBoxLayout(&Dialog);
  Layout->addWidget(
      new QLabel(QStringLiteral("The file holds %1 records. Show:").arg(ARecords.size()), &Dialog));
  Layout->addWidget(List);
  Layout->addWidget(Buttons);
  Dialog.resize(480, 360);
  if (Dialog.exec() != QDialog::Accepted || List->currentItem() == nullptr) {
    return std::nullopt;
  }
  return List->currentItem()->data(Qt::UserRole).toInt();
}

std::optional<std::uint64_t> TQtFileDialogs::WalkDataEvery() {
  const TEventBoundary::TModalScope Modal;
  bool Accepted = false;
  const int Every = QInputDialog::getInt(
      QApplication::activeWindow(), QStringLiteral("Export Walk Data"),
      QStringLiteral("A row after every N-th letter of each walk (1: every letter):"), 1, 1,
      std::numeric_limits<int>::max(), 1, &Accepted);
  return Accepted ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(Every)) : std::nullopt;
}

void TQtFileDialogs::Warn(const QString& AText) {
  const TEventBoundary::TModalScope Modal;
  QMessageBox::warning(QApplication::activeWindow(), QApplication::applicationName(), AText);
}

bool TQtFileDialogs::OfferToForget(const QString& AText) {
  const TEventBoundary::TModalScope Modal;
  return QMessageBox::warning(QApplication::activeWindow(), QApplication::applicationName(),
                              AText + QStringLiteral("\n\nRemove it from the recent files?"),
                              QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) == QMessageBox::Yes;
}

std::optional<TImageExportChoice> TQtFileDialogs::ImageExportChoice(QSize AWindowSize) {
  const TEventBoundary::TModalScope Modal;
  TImageExportDialog Dialog(QApplication::activeWindow(), AWindowSize);
  if (Dialog.exec() != QDialog::Accepted) {
    return std::nullopt;
  }
  return Dialog.Choice();
}
