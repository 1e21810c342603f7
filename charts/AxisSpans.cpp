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
    const auto First = std::ranges::min_element(
        Feature.Parts, {}, [](const TLocationPart& APart) { return APart.First; });
    const auto Last = std::ranges::max_element(
        Feature.Parts, {}, [](const TLocationPart& APart) { return APart.Last; });
    Spans.push_back(
        {First->First, Last->Last, FeatureColour(Feature), Feature.StrandSign() == '-' ? 1 : 0});
  }
  for (const TMotifHit& Hit : AHits) {
    Spans.push_back(
        {Hit.Start, Hit.End, Hit.Strand == msPlus ? MotifPlusColour : MotifMinusColour, 2});
  }
  return Spans;
}
