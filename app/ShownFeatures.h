#pragma once

#include "charts/FeatureOverlay.h"
#include "charts/FindQuery.h"
#include "intake/FeatureTable.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

// The feature table of the file the window shows, as View, Features draws it and the pointer's
// read-out names it: the features of the chosen types, indexed by position, and what could not
// be read of the table. A file without a table leaves none.
class TShownFeatures {
public:
  TShownFeatures() : FTypes(DefaultFeatureTypes()) {}
  // The features of ATable, those of ATypes chosen and indexed: what the window takes for a file,
  // made anywhere (a worker reads a large table beside the window). Uses no Qt.
  TShownFeatures(TFeatureTable ATable, std::vector<std::string> ATypes);

  // AMade (made for the types chosen now) is the open file's features from now on.
  void Take(TShownFeatures AMade);
  // ATable is the open file's table from now on.
  void Take(TFeatureTable ATable) { Take(TShownFeatures(std::move(ATable), FTypes)); }

  // Every feature of the table, in its order, and the search over them that Find uses.
  const std::vector<TFeature>& All() const noexcept { return FAll; }
  const TFeatureSearch& Search() const noexcept { return FSearch; }
  // The types View, Features draws (CDS, rRNA and tRNA until others are chosen).
  const std::vector<std::string>& Types() const noexcept { return FTypes; }
  void ChooseTypes(std::vector<std::string> ATypes);
  // The types of the table but "source", in the order they first appear.
  std::vector<std::string> TypesInTable() const;

  // The features of the chosen types, in the table's order.
  const std::vector<TFeature>& Chosen() const noexcept { return FChosen; }
  const TFeatureIndex& Index() const noexcept { return FIndex; }
  // The record's LOCUS line, as the table was read on.
  const TLocus& Locus() const noexcept { return FRead.Locus; }
  // Changes whenever Chosen() does.
  std::uint64_t Revision() const noexcept { return FRevision; }

  // For the status bar's note: "Protein sequence. Features: 3 malformed locations left out, the
  // table cut off", saying what in the table was left out, mended or skipped; empty when the whole
  // table was read as it stands (and the sequence is not a protein's).
  QString Note() const;

private:
  void ChooseFeatures();

  std::vector<std::string> FTypes;
  std::vector<TFeature> FAll;
  TFeatureSearch FSearch;
  std::vector<TFeature> FChosen;
  TFeatureIndex FIndex;
  // What the table's reading counted (its Features moved to FAll).
  TFeatureTable FRead;
  std::uint64_t FRevision = 0;
};
