/*
 * Draws sequence features along the walks and finds the features that hold a position. For
 * drawing, each feature is split into letter spans, each span becomes a range of point indices on
 * every walk it touches, and those ranges become lines of page points that can be appended to a
 * page as paths. For look-up, an index sorts the features once by start, answers queries by
 * position, and its answer can be put into words.
 */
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

// The result can be a view into AFeature, as it is for Type, so a caller that keeps the name must
// copy it.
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
    // Types are compared exactly, and an empty ATypes chooses nothing. The chosen features keep
    // their order.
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
    for (const TLetterSpan& Span : FeatureSpans(Feature, APositions)) {
      // The three zeros are placeholders for Walk, First and Last, which AddSpanStretches fills in
      // for each walk.
      AddSpanStretches(ALocator, Span,
                       TOverlayStretch{0, 0, 0, std::string(FeatureName(Feature)),
                                       FeatureColour(Feature), FeatureStretchWidth},
                       Stretches);
    }
  }
  return Stretches;
}

void AddSpanStretches(const TWalkLocator& ALocator, const TLetterSpan& ASpan,
                      const TOverlayStretch& AStyle, std::vector<TOverlayStretch>& AStretches) {
  for (std::size_t Walk = 0; Walk < ALocator.Count(); ++Walk) {
    if (ALocator.PathOf(Walk) == nullptr) {
      continue;
    }
    const auto Count = static_cast<std::int64_t>(ALocator.WalkedCount(Walk));
    // The stretch starts at the point before the span's first letter, so the step made by that
    // letter is covered too. Both ends are cut to the walk: on a walk of 100 letters, a range from
    // -5 to 20 becomes 0 to 20. A span wholly before or after the walk leaves First no smaller
    // than Last and gives no stretch.
    const std::int64_t First =
        std::max<std::int64_t>(ALocator.PointBeforeLetter(Walk, ASpan.First), 0);
    const std::int64_t Last = std::min(ALocator.PointOfLetter(Walk, ASpan.Last), Count);
    if (First < Last) {
      TOverlayStretch Stretch = AStyle;
      Stretch.Walk = Walk;
      Stretch.First = First;
      Stretch.Last = Last;
      AStretches.push_back(std::move(Stretch));
    }
  }
}

std::vector<TStretchLine> StretchLines(const TWalkLocator& ALocator,
                                       const std::vector<TOverlayStretch>& AStretches) {
  std::vector<TStretchLine> Lines(AStretches.size());
  for (std::size_t Walk = 0; Walk < ALocator.Count(); ++Walk) {
    const TPath* Path = ALocator.PathOf(Walk);
    if (Path == nullptr) {
      continue;
    }
    // Every point of every stretch on this walk, asked of its path at once.
    std::vector<std::int64_t> Indices;
    for (const TOverlayStretch& Stretch : AStretches) {
      if (Stretch.Walk == Walk) {
        // Both ends count: First 4 and Last 7 ask for the four points 4, 5, 6 and 7.
        for (std::int64_t Point = Stretch.First; Point <= Stretch.Last; ++Point) {
          Indices.push_back(Point);
        }
      }
    }
    const std::vector<TPagePoint> Points = ALocator.PointsAt(Walk, Indices);
    // Next moves through Points in the order the indices were gathered, so this loop must visit
    // the same stretches in the same order as the one above and take as many points for each.
    auto Next = Points.begin();
    for (std::size_t I = 0; I < AStretches.size(); ++I) {
      const TOverlayStretch& Stretch = AStretches[I];
      if (Stretch.Walk != Walk) {
        continue;
      }
      // The floor of 0 matches the gathering loop, which adds nothing when Last is below First. A
      // negative count would move Next backwards.
      const auto Count =
          static_cast<std::ptrdiff_t>(std::max<std::int64_t>(Stretch.Last - Stretch.First + 1, 0));
      // The line's width comes from the walk's pen, not from Stretch.Width: a pen of 3 gives 5, so
      // the colour shows on both sides of the walk.
      Lines[I] = TStretchLine{std::vector<TPagePoint>(Next, Next + Count), Stretch.Colour,
                              Path->Pen.Width + 2};
      Next += Count;
    }
  }
  // One point makes no line. Dropping short lines here also means AddStretchLines can take the
  // first point of each without checking.
  std::erase_if(Lines, [](const TStretchLine& ALine) { return ALine.Points.size() < 2; });
  return Lines;
}

void AddStretchLines(TvVectorialPage& APage, const std::vector<TStretchLine>& ALines) {
  for (const TStretchLine& Line : ALines) {
    APage.StartPath(Line.Points.front().X, Line.Points.front().Y);
    APage.SetPenWidth(Line.PenWidth);
    for (std::size_t I = 1; I < Line.Points.size(); ++I) {
      APage.AddLineToPath(Line.Points[I].X, Line.Points[I].Y);
    }
    // The colour is set on the finished path that EndPath returns; when it returns null there is
    // nothing to colour.
    if (TPath* Path = APage.EndPath()) {
      Path->Pen.Color = Line.Colour;
    }
  }
}

TFeatureIndex::TFeatureIndex(std::vector<TFeature> AFeatures) : FFeatures(std::move(AFeatures)) {
  // The few features across the origin hold the positions from their start on and up to their
  // end: kept apart, and asked one by one.
  const auto Across = std::stable_partition(FFeatures.begin(), FFeatures.end(),
                                            [](const TFeature& A) { return !A.AcrossOrigin; });
  // The features are moved out before the erase below destroys their places in FFeatures.
  FAcross.assign(std::make_move_iterator(Across), std::make_move_iterator(FFeatures.end()));
  FFeatures.erase(Across, FFeatures.end());
  std::stable_sort(
      FFeatures.begin(), FFeatures.end(),
      [](const TFeature& ALeft, const TFeature& ARight) { return ALeft.Start() < ARight.Start(); });
  FReaches.reserve(FFeatures.size());
  std::uint64_t Reach = 0;
  for (const TFeature& Feature : FFeatures) {
    // Each entry is the furthest end among the features up to and including that one, so the
    // entries never decrease. Features 1-100, 10-20 and 30-40 give 100, 100, 100.
    Reach = std::max(Reach, Feature.End());
    FReaches.push_back(Reach);
  }
}

// The pointers lead into the index's own features, so they are valid only while the index keeps
// them.
std::vector<const TFeature*> TFeatureIndex::At(std::uint64_t APosition) const {
  // The features starting at or before APosition; of those, going back, none before the last
  // whose reach falls short of APosition can hold it.
  const auto After = std::upper_bound(
      FFeatures.begin(), FFeatures.end(), APosition,
      [](std::uint64_t APlace, const TFeature& AFeature) { return APlace < AFeature.Start(); });
  std::vector<const TFeature*> Holding;
  // With features 1-100, 10-20 and 30-40 and position 50, all three are visited because the reach
  // stays at 100, but only 1-100 passes the check on its own end. Without the reaches, the search
  // would have to go back to the first feature every time.
  for (auto Index = static_cast<std::size_t>(After - FFeatures.begin());
       Index > 0 && FReaches[Index - 1] >= APosition; --Index) {
    if (FFeatures[Index - 1].End() >= APosition) {
      Holding.push_back(&FFeatures[Index - 1]);
    }
  }
  // The features were gathered last to first. Turning them round restores the index's order, which
  // the stable sort below then keeps for equal starts.
  std::reverse(Holding.begin(), Holding.end());
  for (const TFeature& Feature : FAcross) {
    // Either side is enough, since such a feature starts late and ends early: one from 900 to 50
    // holds 950 and 20 but not 500.
    if (APosition >= Feature.Start() || APosition <= Feature.End()) {
      Holding.push_back(&Feature);
    }
  }
  // The features across the origin were appended last, so they still have to be sorted in among
  // the others by start.
  std::stable_sort(Holding.begin(), Holding.end(),
                   [](const TFeature* ALeft, const TFeature* ARight) {
                     return ALeft->Start() < ARight->Start();
                   });
  return Holding;
}

namespace {

// What a read-out calls a feature: its gene, else the first phrase of its note (at most 40
// bytes), else its locus tag; nothing when it has none of them.
std::string ReadoutName(const TFeature& AFeature) {
  if (const std::optional<std::string_view> Gene = AFeature.FirstValue("gene")) {
    return std::string(*Gene);
  }
  if (const std::optional<std::string_view> Note = AFeature.FirstValue("note")) {
    constexpr std::size_t Longest = 40;
    // Without a semicolon, find returns npos and the phrase is the whole note.
    const std::string_view Phrase = Note->substr(0, Note->find(';'));
    return Phrase.size() <= Longest ? std::string(Phrase)
                                    : std::string(Phrase.substr(0, Longest)) + "...";
  }
  return std::string(AFeature.FirstValue("locus_tag").value_or(""));
}

} // namespace

std::string FeaturesText(const std::vector<const TFeature*>& AFeatures) {
  std::string Text;
  for (const TFeature* Feature : AFeatures) {
    if (!Text.empty()) {
      Text += ", ";
    }
    const std::string Name = ReadoutName(*Feature);
    // A feature without a readable name is given by its type alone, with no brackets and no
    // product.
    if (Name.empty()) {
      Text += Feature->Type;
      continue;
    }
    // A named feature reads as name (type, product), or name (type) when it has no product.
    Text += Name + " (" + Feature->Type;
    if (const std::optional<std::string_view> Product = Feature->FirstValue("product")) {
      Text += ", ";
      Text += *Product;
    }
    Text += ')';
  }
  return Text;
}
