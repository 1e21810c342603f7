#include "app/ShownFeatures.h"

#include <QStringList>

#include <algorithm>

void TShownFeatures::Take(const TFeatureTable& ATable) {
  FAll = ATable.Features;
  FSearch = TFeatureSearch(FAll);
  FMalformed = ATable.MalformedLocations;
  FCutOff = ATable.CutOff;
  ChooseFeatures();
}

void TShownFeatures::ChooseTypes(std::vector<std::string> ATypes) {
  FTypes = std::move(ATypes);
  ChooseFeatures();
}

void TShownFeatures::ChooseFeatures() {
  FChosen = FeaturesOfTypes(FAll, FTypes);
  FIndex = TFeatureIndex(FChosen);
  ++FRevision;
}

std::vector<std::string> TShownFeatures::TypesInTable() const {
  std::vector<std::string> Types;
  for (const TFeature& Feature : FAll) {
    if (Feature.Type != "source" && std::ranges::find(Types, Feature.Type) == Types.end()) {
      Types.push_back(Feature.Type);
    }
  }
  return Types;
}

QString TShownFeatures::Note() const {
  QStringList Parts;
  if (FMalformed > 0) {
    Parts << (FMalformed == 1 ? QStringLiteral("1 malformed location left out")
                              : QStringLiteral("%1 malformed locations left out").arg(FMalformed));
  }
  if (FCutOff) {
    Parts << QStringLiteral("the table cut off");
  }
  return Parts.isEmpty() ? QString() : QStringLiteral("Features: ") + Parts.join(u", ");
}
