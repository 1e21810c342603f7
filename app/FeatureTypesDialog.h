#pragma once

#include <QDialog>

#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class TShownFeatures;

// The chooser of View, Feature Types: a check box for each feature type View, Features can draw
// (CDS, rRNA and tRNA, then the other types of the file shown but "source"), the types drawn now
// checked, with OK and Cancel.
class TFeatureTypesDialog : public QDialog {
public:
  TFeatureTypesDialog(QWidget* AParent, const std::vector<std::string>& ATypes,
                      const std::vector<std::string>& AChosen);

  // The check box of AType, or null when it is not listed.
  QCheckBox* Box(std::string_view AType) const;
  // The types checked, in the order listed.
  std::vector<std::string> Chosen() const;

private:
  std::vector<std::pair<std::string, QCheckBox*>> FBoxes;
};

// Asks for the types AFeatures draws, modally; true when they were changed.
bool ChooseFeatureTypes(QWidget* AParent, TShownFeatures& AFeatures);
