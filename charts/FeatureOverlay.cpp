#include "charts/FeatureOverlay.h"

#include "intake/FeatureLetters.h"

#include <algorithm>

std::vector<std::string> DefaultFeatureTypes() {
  return {"CDS", "rRNA", "tRNA"};
}

TvColor FeatureColour(const TFeature& AFeature) {
  switch (AFeature.StrandSign()) {
  case '+':
    return FeaturePlusColour;
  case '-':
    return FeatureMinusColour;
  default:
    return FeatureMixedColour;
  }
}

std::string_view FeatureName(const TFeature& AFeature) {
  if (const std::optional<std::string_view> Gene = AFeature.FirstValue("gene")) {
    return *Gene;
  }
  if (const std::optional<std::string_view> Tag = AFeature.FirstValue("locus_tag")) {
    return *Tag;
  }
  return AFeature.Type;
}

std::vector<TFeature> FeaturesOfTypes(const std::vector<TFeature>& AFeatures,
                                      const std::vector<std::string>& ATypes) {
  std::vector<TFeature> Chosen;
  for (const TFeature& Feature : AFeatures) {
    if (std::find(ATypes.begin(), ATypes.end(), Feature.Type) != ATypes.end()) {
      Chosen.push_back(Feature);
    }
  }
  return Chosen;
}

std::vector<TOverlayStretch> FeatureStretches(const TWalkLocator& ALocator,
                                              const std::vector<TFeature>& AFeatures,
                                              const TLetterPositions& APositions) {
  std::vector<TOverlayStretch> Stretches;
  for (const TFeature& Feature : AFeatures) {
    const std::optional<TLetterSpan> Span = FeatureLetters(Feature, APositions);
    if (!Span) {
      continue;
    }
    for (std::size_t Walk = 0; Walk < ALocator.Count(); ++Walk) {
      if (ALocator.PathOf(Walk) == nullptr) {
        continue;
      }
      const auto Count = static_cast<std::int64_t>(ALocator.WalkedCount(Walk));
      const std::int64_t First =
          std::max<std::int64_t>(ALocator.PointBeforeLetter(Walk, Span->First), 0);
      const std::int64_t Last = std::min(ALocator.PointOfLetter(Walk, Span->Last), Count);
      if (First < Last) {
        Stretches.push_back(TOverlayStretch{Walk, First, Last, std::string(FeatureName(Feature)),
                                            FeatureColour(Feature), FeatureStretchWidth});
      }
    }
  }
  return Stretches;
}

TFeatureIndex::TFeatureIndex(std::vector<TFeature> AFeatures) : FFeatures(std::move(AFeatures)) {
  std::stable_sort(
      FFeatures.begin(), FFeatures.end(),
      [](const TFeature& ALeft, const TFeature& ARight) { return ALeft.Start() < ARight.Start(); });
  FReaches.reserve(FFeatures.size());
  std::uint64_t Reach = 0;
  for (const TFeature& Feature : FFeatures) {
    Reach = std::max(Reach, Feature.End());
    FReaches.push_back(Reach);
  }
}

std::vector<const TFeature*> TFeatureIndex::At(std::uint64_t APosition) const {
  // The features starting at or before APosition; of those, going back, none before the last
  // whose reach falls short of APosition can hold it.
  const auto After = std::upper_bound(
      FFeatures.begin(), FFeatures.end(), APosition,
      [](std::uint64_t APlace, const TFeature& AFeature) { return APlace < AFeature.Start(); });
  std::vector<const TFeature*> Holding;
  for (auto Index = static_cast<std::size_t>(After - FFeatures.begin());
       Index > 0 && FReaches[Index - 1] >= APosition; --Index) {
    if (FFeatures[Index - 1].End() >= APosition) {
      Holding.push_back(&FFeatures[Index - 1]);
    }
  }
  std::reverse(Holding.begin(), Holding.end());
  return Holding;
}

std::string FeaturesText(const std::vector<const TFeature*>& AFeatures) {
  std::string Text;
  for (const TFeature* Feature : AFeatures) {
    if (!Text.empty()) {
      Text += ", ";
    }
    Text += FeatureName(*Feature);
    if (const std::optional<std::string_view> Product = Feature->FirstValue("product")) {
      Text += " (";
      Text += *Product;
      Text += ')';
    }
  }
  return Text;
}
