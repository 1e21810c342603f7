#include "app/QtWindowServices.h"

#include "app/EventBoundary.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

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
    auto* Item = new QListWidgetItem(
        QStringLiteral("%1. %2 (%3)")
            .arg(I + 1)
            .arg(Name.isEmpty() ? QStringLiteral("(no name)") : Name, Letters(ARecords[I].Letters)),
        List);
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
  QDialog Dialog(QApplication::activeWindow());
  Dialog.setWindowTitle(QStringLiteral("Export Image"));
  auto* View = new QRadioButton(QStringLiteral("The chart as the &view shows it"), &Dialog);
  auto* Whole = new QRadioButton(QStringLiteral("The &whole walk, fitted"), &Dialog);
  View->setChecked(true);
  auto* WindowSize = new QRadioButton(QStringLiteral("The window's size (%1 x %2)")
                                          .arg(AWindowSize.width())
                                          .arg(AWindowSize.height()),
                                      &Dialog);
  auto* Typed = new QRadioButton(QStringLiteral("This &size:"), &Dialog);
  WindowSize->setChecked(true);
  auto* Width = new QSpinBox(&Dialog);
  auto* Height = new QSpinBox(&Dialog);
  for (QSpinBox* Box : {Width, Height}) {
    Box->setRange(16, 16384);
    Box->setSuffix(QStringLiteral(" px"));
  }
  Width->setValue(std::max(16, AWindowSize.width()));
  Height->setValue(std::max(16, AWindowSize.height()));
  auto* SizeRow = new QHBoxLayout;
  SizeRow->addWidget(Typed);
  SizeRow->addWidget(Width);
  SizeRow->addWidget(new QLabel(QStringLiteral("x"), &Dialog));
  SizeRow->addWidget(Height);
  auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &Dialog);
  QObject::connect(Buttons, &QDialogButtonBox::accepted, &Dialog, &QDialog::accept);
  QObject::connect(Buttons, &QDialogButtonBox::rejected, &Dialog, &QDialog::reject);
  auto* Layout = new QVBoxLayout(&Dialog);
  Layout->addWidget(View);
  Layout->addWidget(Whole);
  Layout->addSpacing(8);
  Layout->addWidget(WindowSize);
  Layout->addLayout(SizeRow);
  Layout->addWidget(Buttons);
  // The two pairs of choices are groups of their own.
  auto* What = new QButtonGroup(&Dialog);
  What->addButton(View);
  What->addButton(Whole);
  auto* How = new QButtonGroup(&Dialog);
  How->addButton(WindowSize);
  How->addButton(Typed);
  if (Dialog.exec() != QDialog::Accepted) {
    return std::nullopt;
  }
  return TImageExportChoice{Whole->isChecked(), Typed->isChecked()
                                                    ? QSize(Width->value(), Height->value())
                                                    : AWindowSize};
}
