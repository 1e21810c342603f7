#include "app/FeatureTypesDialog.h"

#include "app/EventBoundary.h"
#include "app/ShownFeatures.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

TFeatureTypesDialog::TFeatureTypesDialog(QWidget* AParent, const std::vector<std::string>& ATypes,
                                         const std::vector<std::string>& AChosen)
    : QDialog(AParent) {
  setWindowTitle(QStringLiteral("Feature Types"));
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(new QLabel(QStringLiteral("View, Features draws the types checked:"), this));
  // A file may hold many types: they scroll.
  auto* Area = new QScrollArea(this);
  auto* Column = new QWidget(Area);
  auto* Boxes = new QVBoxLayout(Column);
  for (const std::string& Type : ATypes) {
    auto* Box = new QCheckBox(QString::fromStdString(Type), Column);
    Box->setChecked(std::ranges::find(AChosen, Type) != AChosen.end());
    Boxes->addWidget(Box);
    FBoxes.emplace_back(Type, Box);
  }
  Boxes->addStretch();
  Area->setWidget(Column);
  Area->setWidgetResizable(true);
  Layout->addWidget(Area);
  auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  Layout->addWidget(Buttons);
  resize(260, 320);
}

QCheckBox* TFeatureTypesDialog::Box(std::string_view AType) const {
  const auto Found =
      std::ranges::find_if(FBoxes, [AType](const auto& ABox) { return ABox.first == AType; });
  return Found == FBoxes.end() ? nullptr : Found->second;
}

std::vector<std::string> TFeatureTypesDialog::Chosen() const {
  std::vector<std::string> Types;
  for (const auto& [Type, Box] : FBoxes) {
    if (Box->isChecked()) {
      Types.push_back(Type);
    }
  }
  return Types;
}

bool ChooseFeatureTypes(QWidget* AParent, TShownFeatures& AFeatures) {
  std::vector<std::string> Listed = DefaultFeatureTypes();
  for (const std::string& Type : AFeatures.TypesInTable()) {
    if (std::ranges::find(Listed, Type) == Listed.end()) {
      Listed.push_back(Type);
    }
  }
  TFeatureTypesDialog Dialog(AParent, Listed, AFeatures.Types());
  const TEventBoundary::TModalScope Modal;
  if (Dialog.exec() != QDialog::Accepted || Dialog.Chosen() == AFeatures.Types()) {
    return false;
  }
  AFeatures.ChooseTypes(Dialog.Chosen());
  return true;
}
