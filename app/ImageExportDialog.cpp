#include "app/ImageExportDialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A titled box whose radio buttons are exclusive among themselves alone.
QGroupBox* ChoiceBox(const QString& ATitle, QWidget* AParent) {
  auto* Box = new QGroupBox(ATitle, AParent);
  new QVBoxLayout(Box);
  return Box;
}

} // namespace

TImageExportDialog::TImageExportDialog(QWidget* AParent, QSize AWindowSize)
    : QDialog(AParent), FWindowSize(AWindowSize) {
  setWindowTitle(QStringLiteral("Export Image"));
  QGroupBox* What = ChoiceBox(QStringLiteral("Picture"), this);
  View = new QRadioButton(QStringLiteral("The chart as the &view shows it"), What);
  Whole = new QRadioButton(QStringLiteral("The &whole walk, fitted"), What);
  What->layout()->addWidget(View);
  What->layout()->addWidget(Whole);

  QGroupBox* How = ChoiceBox(QStringLiteral("Size"), this);
  WindowSize = new QRadioButton(QStringLiteral("The window's size (%1 x %2)")
                                    .arg(AWindowSize.width())
                                    .arg(AWindowSize.height()),
                                How);
  Typed = new QRadioButton(QStringLiteral("This &size:"), How);
  Width = new QSpinBox(How);
  Height = new QSpinBox(How);
  for (QSpinBox* Box : {Width, Height}) {
    Box->setRange(16, 16384);
    Box->setSuffix(QStringLiteral(" px"));
  }
  Width->setValue(std::max(16, AWindowSize.width()));
  Height->setValue(std::max(16, AWindowSize.height()));
  auto* SizeRow = new QHBoxLayout;
  SizeRow->addWidget(Typed);
  SizeRow->addWidget(Width);
  SizeRow->addWidget(new QLabel(QStringLiteral("x"), How));
  SizeRow->addWidget(Height);
  How->layout()->addWidget(WindowSize);
  static_cast<QVBoxLayout*>(How->layout())->addLayout(SizeRow);
  View->setChecked(true);
  WindowSize->setChecked(true);

  auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(What);
  Layout->addWidget(How);
  Layout->addWidget(Buttons);
}

TImageExportChoice TImageExportDialog::Choice() const {
  return TImageExportChoice{Whole->isChecked(), Typed->isChecked()
                                                    ? QSize(Width->value(), Height->value())
                                                    : FWindowSize};
}
