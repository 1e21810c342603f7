/*
 * Splits a circular sequence into two halves at the extremes of its walk and counts the coding
 * sequences of each. FindReplicationEnds gives the ends as raw positions, where 0 is possible;
 * SplitReplichores and WhyNoReplichores each pass them through OnCircle before comparing them.
 * SplitReplichores does not test whether a split makes sense: that answer comes from
 * WhyNoReplichores alone. ReplichoreTable writes the rows out as text.
 */
#include "charts/Replichores.h"

#include "charts/WalkExtremes.h"

namespace {

// APosition on the circle of ALength positions, from 1 to ALength: 0 is the last position, and a
// position beyond the end goes on from the start.
std::uint64_t OnCircle(std::uint64_t APosition, std::uint64_t ALength) {
  // Zero is taken apart because the unsigned subtraction would wrap. With ALength 10, 10 stays 10
  // and 13 becomes 3. ALength must not be 0.
  return APosition == 0 ? ALength : (APosition - 1) % ALength + 1;
}

// Whether APosition lies after AOrigin up to ATerminus, read forward round the circle.
bool InFirstReplichore(std::uint64_t APosition, std::uint64_t AOrigin, std::uint64_t ATerminus) {
  if (AOrigin < ATerminus) {
    return AOrigin < APosition && APosition <= ATerminus;
  }
  // The half runs over the end of the sequence: origin 8 and terminus 3 of 10 take in 9, 10, 1, 2
  // and 3.
  if (AOrigin > ATerminus) {
    return APosition > AOrigin || APosition <= ATerminus;
  }
  return true;
}

} // namespace

std::optional<TReplicationEnds> FindReplicationEnds(std::string_view AWholeSequence,
                                                    const TLetterPositions& APositions) {
  TChartSettings Settings;
  Settings.Magnitude = mgEqual;
  const std::vector<TWalkExtremes> Rows = SelvaneExtremes(AWholeSequence, Settings);
  if (Rows.empty()) {
    return std::nullopt;
  }
  const TWalkExtremes& Whole = Rows.front();
  return TReplicationEnds{APositions.PositionOf(static_cast<std::uint64_t>(Whole.MaxY.At)),
                          APositions.PositionOf(static_cast<std::uint64_t>(Whole.MinY.At)),
                          APositions.Positions()};
}

std::array<TReplichore, 2> SplitReplichores(const TReplicationEnds& AEnds,
                                            const std::vector<TFeature>& AFeatures) {
  // At least 1, since the remainders below divide by it.
  const std::uint64_t Length = std::max<std::uint64_t>(AEnds.Length, 1);
  const std::uint64_t Origin = OnCircle(AEnds.Origin, Length);
  const std::uint64_t Terminus = OnCircle(AEnds.Terminus, Length);
  // The remainder before adding 1 wraps the start: an origin at 10 of 10 gives First 1, not 11.
  std::array<TReplichore, 2> Halves{TReplichore{1, Origin % Length + 1, Terminus, '+', 0, 0},
                                    TReplichore{2, Terminus % Length + 1, Origin, '-', 0, 0}};
  for (const TFeature& Feature : AFeatures) {
    if (Feature.Type != "CDS") {
      continue;
    }
    const bool First = InFirstReplichore(OnCircle(Feature.Start(), Length), Origin, Terminus);
    TReplichore& Half = Halves[First ? 0 : 1];
    ++Half.Cds;
    Half.CdsOnLeading += Feature.StrandSign() == Half.LeadingStrand;
  }
  return Halves;
}

std::optional<std::string> WhyNoReplichores(const TReplicationEnds& AEnds, TTopology ATopology) {
  if (ATopology == tpLinear) {
    return "Its LOCUS line calls the molecule linear, and a linear molecule is not replicated "
           "from one origin round to one terminus.";
  }
  const std::uint64_t Length = std::max<std::uint64_t>(AEnds.Length, 1);
  // Compared on the circle, so ends at 0 and at Length count as the same place.
  if (OnCircle(AEnds.Origin, Length) == OnCircle(AEnds.Terminus, Length)) {
    return "Its walk never turns: C and G never take it up and then down, so it shows no origin "
           "or terminus.";
  }
  return std::nullopt;
}

std::string ReplichoreTable(std::span<const TReplichore> ARows) {
  std::string Table = "replichore\tfirst\tlast\tleading_strand\tcds\tcds_on_leading\n";
  for (const TReplichore& Row : ARows) {
    Table += std::to_string(Row.Number) + '\t' + std::to_string(Row.First) + '\t' +
             std::to_string(Row.Last) + '\t' + Row.LeadingStrand + '\t' + std::to_string(Row.Cds) +
             '\t' + std::to_string(Row.CdsOnLeading) + '\n';
  }
  return Table;
}
