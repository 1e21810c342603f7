#include "app/ShownFeatures.h"

#include <QStringList>

void TShownFeatures::Take(const TFeatureTable& ATable) {
  FChosen = FeaturesOfTypes(ATable.Features, FTypes);
  FIndex = TFeatureIndex(FChosen);
  FMalformed = ATable.MalformedLocations;
  FCutOff = ATable.CutOff;
  ++FRevision;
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
