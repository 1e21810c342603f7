#include "charts/AxisSpans.h"

#include "charts/FeatureOverlay.h"
#include "charts/FindOverlay.h"

#include <algorithm>

std::vector<TAxisSpan> AxisSpans(const std::vector<TFeature>& AFeatures,
                                 const std::vector<TMotifHit>& AHits) {
  std::vector<TAxisSpan> Spans;
  Spans.reserve(AFeatures.size() + AHits.size());
  for (const TFeature& Feature : AFeatures) {
    if (Feature.Parts.empty()) {
      continue;
    }
    const TvColor Colour = FeatureColour(Feature);
    const int Row = Feature.StrandSign() == '-' ? 1 : 0;
    if (Feature.AcrossOrigin) {
      // From its start to the last position it holds (the record's last), and from 1 to its end.
      std::uint64_t Reach = 0;
      for (const TLocationPart& Part : Feature.Parts) {
        Reach = std::max({Reach, Part.First, Part.Last});
      }
      Spans.push_back({Feature.Start(), Reach, Colour, Row});
      Spans.push_back({1, Feature.End(), Colour, Row});
      continue;
    }
    const auto First = std::ranges::min_element(
        Feature.Parts, {}, [](const TLocationPart& APart) { return APart.First; });
    const auto Last = std::ranges::max_element(
        Feature.Parts, {}, [](const TLocationPart& APart) { return APart.Last; });
    Spans.push_back({First->First, Last->Last, Colour, Row});
  }
  for (const TMotifHit& Hit : AHits) {
    Spans.push_back(
        {Hit.Start, Hit.End, Hit.Strand == msPlus ? MotifPlusColour : MotifMinusColour, 2});
  }
  return Spans;
}
