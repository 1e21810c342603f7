/*
 * Holds a file's feature table in two forms: the whole list with its search, and the features of
 * the chosen types with their index. The constructor and ChooseTypes both end in ChooseFeatures,
 * which derives the second form from the first. Take swaps in another file's features, and the
 * revision count tells views to refresh.
 */
#include "app/ShownFeatures.h"

#include <QStringList>

#include <algorithm>

TShownFeatures::TShownFeatures(TFeatureTable ATable, std::vector<std::string> ATypes)
    : FTypes(std::move(ATypes)), FAll(std::move(ATable.Features)), FSearch(FAll),
      FRead(std::move(ATable)) {
  // The features went to FAll, which is declared before FRead and so filled first; FRead serves
  // only for its counts and its Locus.
  FRead.Features.clear();
  ChooseFeatures();
}

void TShownFeatures::Take(TShownFeatures AMade) {
  // Views of the chosen features stay tied to a revision never given before.
  const std::uint64_t Revision = FRevision;
  *this = std::move(AMade);
  // The assignment brought AMade's own count with it. At revision 5, an AMade at 1 would repeat an
  // old number; this gives 6.
  FRevision = Revision + 1;
}

void TShownFeatures::ChooseTypes(std::vector<std::string> ATypes) {
  FTypes = std::move(ATypes);
  ChooseFeatures();
}

void TShownFeatures::ChooseFeatures() {
  FChosen = FeaturesOfTypes(FAll, FTypes);
  // Built from FChosen, so it has to follow each new choice.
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

namespace {

// "1 malformed location left out", "3 malformed locations left out".
QString Counted(std::uint64_t ACount, const char* AOne, const char* AMany) {
  return ACount == 1 ? QStringLiteral("1 ") + QString::fromUtf8(AOne)
                     : QStringLiteral("%1 %2").arg(ACount).arg(QString::fromUtf8(AMany));
}

} // namespace

QString TShownFeatures::Note() const {
  QStringList Parts;
  const auto Add = [&Parts](std::uint64_t ACount, const char* AOne, const char* AMany) {
    if (ACount > 0) {
      Parts << Counted(ACount, AOne, AMany);
    }
  };
  Add(FRead.MalformedLocations, "malformed location left out", "malformed locations left out");
  Add(FRead.PastEnd, "location past the record's end left out",
      "locations past the record's end left out");
  Add(FRead.OriginRanges, "range across the origin read as a join",
      "ranges across the origin read as joins");
  Add(FRead.MalformedLines, "line starting in column 1 skipped",
      "lines starting in column 1 skipped");
  Add(FRead.ControlValues, "value with control bytes", "values with control bytes");
  if (FRead.CutOff) {
    Parts << QStringLiteral("the table cut off");
  }
  QString Note = Parts.isEmpty() ? QString() : QStringLiteral("Features: ") + Parts.join(u", ");
  // The protein remark goes first and stands even when nothing in the table was left out.
  if (FRead.Locus.Protein) {
    const QString Protein = QStringLiteral(
        "Protein sequence (its LOCUS line says aa): its letters are walked as any text's");
    Note = Note.isEmpty() ? Protein : Protein + QStringLiteral(". ") + Note;
  }
  return Note;
}
