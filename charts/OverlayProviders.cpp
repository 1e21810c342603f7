/*
 * Works out what is drawn over a chart: stretches and marks for joins, extremes, features, Find's
 * results and chosen letters. The list runs its providers in a fixed order over one subject, and
 * each appends to the same result, so the order of registration is the drawing order. All but the
 * letter overlay keep their last result and rebuild it when the chart, or the mark value they use
 * as key, changes. The kept results are copied out, so the next repaint can use them again.
 */
#include "charts/OverlayProviders.h"

#include "charts/ChartAssembly.h"
#include "charts/FeatureOverlay.h"
#include "charts/LetterMarks.h"
#include "intake/Nucleotides.h"

#include <utility>

bool SameChart(const std::weak_ptr<const TWalkChart>& AKept,
               const std::shared_ptr<const TWalkChart>& AChart) {
  // Ownership is compared, not addresses: a weak pointer keeps its control block alive, so a new
  // chart at a freed chart's address is not taken for the old one. The expired test also makes an
  // empty AKept differ from a null AChart, which would otherwise share "no owner".
  return !AKept.expired() && !AKept.owner_before(AChart) && !AChart.owner_before(AKept);
}

namespace {

// What a provider worked out for one chart from one value of what it reads (AKey), kept until
// either changes.
template <class TKey> class TKeptOverlays {
public:
  // AMake runs only on a mismatch: with key 3 kept, another call for the same chart with 3 returns
  // the kept overlays, and one with 4 builds anew. The reference holds good until the next call
  // that rebuilds.
  template <class TMake>
  const TChartOverlays& Get(const std::shared_ptr<const TWalkChart>& AChart, const TKey& AKey,
                            TMake&& AMake) {
    if (!SameChart(FChart, AChart) || !FKey || *FKey != AKey) {
      FOverlays = {}; // let go of the old ones before making the new
      FOverlays = AMake();
      FChart = AChart;
      FKey = AKey;
    }
    return FOverlays;
  }

private:
  std::weak_ptr<const TWalkChart> FChart;
  std::optional<TKey> FKey;
  TChartOverlays FOverlays;
};

void Append(const TChartOverlays& AFrom, TChartOverlays& ATo) {
  ATo.Stretches.insert(ATo.Stretches.end(), AFrom.Stretches.begin(), AFrom.Stretches.end());
  ATo.Marks.insert(ATo.Marks.end(), AFrom.Marks.begin(), AFrom.Marks.end());
}

// A cross where each joined record begins, always drawn.
class TJoinCrosses : public TOverlayProvider {
public:
  void AddTo(const TOverlaySubject& ASubject, TChartOverlays& AOverlays) override {
    // The records themselves are the key, compared by value; having none counts as an empty value,
    // so records appearing or going away also cause a rebuild.
    const TJoinedRecords Joined = ASubject.Marks.Joined ? *ASubject.Marks.Joined : TJoinedRecords{};
    Append(FKept.Get(ASubject.Chart, Joined,
                     [&] {
                       return TChartOverlays{{},
                                             JoinMarks(ASubject.Locator, Joined.Starts,
                                                       ASubject.Sequences.Positions)};
                     }),
           AOverlays);
  }

private:
  TKeptOverlays<TJoinedRecords> FKept;
};

// The chosen features along the walks.
class TFeatureOverlay : public TOverlayProvider {
public:
  void AddTo(const TOverlaySubject& ASubject, TChartOverlays& AOverlays) override {
    const TChartMarks& Marks = ASubject.Marks;
    if (Marks.Features == nullptr) {
      return;
    }
    // Only the revision is compared, so whoever changes the features must change FeaturesRevision
    // too, or the old stretches stay.
    Append(FKept.Get(ASubject.Chart, Marks.FeaturesRevision,
                     [&] {
                       return TChartOverlays{FeatureStretches(ASubject.Locator, *Marks.Features,
                                                              ASubject.Sequences.Positions),
                                             {}};
                     }),
           AOverlays);
  }

private:
  TKeptOverlays<std::uint64_t> FKept;
};

// What Find marks: the motif hits over the features, the found item's ring.
class TFoundOverlayProvider : public TOverlayProvider {
public:
  void AddTo(const TOverlaySubject& ASubject, TChartOverlays& AOverlays) override {
    const TFoundOverlay* Found = ASubject.Marks.Found;
    if (Found == nullptr) {
      return;
    }
    // Hits, Letter and Label are all kept under this one revision, so a change to any of them
    // needs a new one.
    Append(FKept.Get(ASubject.Chart, Found->Revision,
                     [&] {
                       return TChartOverlays{
                           MotifHitStretches(ASubject.Locator, Found->Hits,
                                             ASubject.Sequences.Positions),
                           FoundMarks(ASubject.Locator, Found->Letter, Found->Label)};
                     }),
           AOverlays);
  }

private:
  TKeptOverlays<std::uint64_t> FKept;
};

// The letter pointed at on another page under the marked letter, both above everything else.
class TLetterOverlay : public TOverlayProvider {
public:
  void AddTo(const TOverlaySubject& ASubject, TChartOverlays& AOverlays) override {
    const TChartMarks& Marks = ASubject.Marks;
    const TLetterPositions& Positions = ASubject.Sequences.Positions;
    std::vector<TOverlayMark>& To = AOverlays.Marks;
    // When both are the same letter only the marked one is drawn, with its number as label.
    if (Marks.PointedLetter && Marks.PointedLetter != Marks.MarkedLetter) {
      const auto Pointed =
          LetterMarks(ASubject.Locator, *Marks.PointedLetter, Positions, {}, PointedLetterColour);
      To.insert(To.end(), Pointed.begin(), Pointed.end());
    }
    if (Marks.MarkedLetter) {
      const auto Marked = LetterMarks(ASubject.Locator, *Marks.MarkedLetter, Positions,
                                      GroupedNumber(static_cast<std::int64_t>(*Marks.MarkedLetter)),
                                      MarkedLetterColour);
      To.insert(To.end(), Marked.begin(), Marked.end());
    }
  }
};

} // namespace

const std::vector<TWalkExtremes>& TExtremesOverlay::Extremes(const TOverlaySubject& ASubject) {
  // The chart alone is the key, so Locator, Sequences and WholeSequence must be the ones that
  // belong to it.
  if (!SameChart(FChart, ASubject.Chart)) {
    FExtremes.clear();
    FMarks.clear();
    const TWalkedStrings Walked = ASubject.Locator.WalkedStrings(ASubject.Sequences);
    FExtremes = ASubject.WholeSequence ? SelvaneExtremes(Walked.Strings[0], Walked.Settings)
                                       : RalvaneExtremes(Walked.Strings, Walked.Settings);
    // Each extreme is marked where its walk first reaches it, labelled with its position.
    FMarks = ExtremeMarks(ASubject.Locator, FExtremes, ASubject.Sequences.Positions);
    FChart = ASubject.Chart;
  }
  return FExtremes;
}

void TExtremesOverlay::AddTo(const TOverlaySubject& ASubject, TChartOverlays& AOverlays) {
  if (ASubject.Marks.Extremes) {
    // Called to bring FMarks up to date for this chart; the returned extremes are not needed here.
    Extremes(ASubject);
    AOverlays.Marks.insert(AOverlays.Marks.end(), FMarks.begin(), FMarks.end());
  }
}

TOverlayList::TOverlayList() {
  auto Extremes = std::make_unique<TExtremesOverlay>();
  FExtremes = Extremes.get();
  // Bottom to top: the crosses under the rings, the features under Find's hits, the letters
  // marked by the user above everything else.
  FProviders.push_back(std::make_unique<TJoinCrosses>());
  // Moving the unique_ptr leaves the object where it is, so FExtremes stays valid as long as
  // FProviders holds it.
  FProviders.push_back(std::move(Extremes));
  FProviders.push_back(std::make_unique<TFeatureOverlay>());
  FProviders.push_back(std::make_unique<TFoundOverlayProvider>());
  FProviders.push_back(std::make_unique<TLetterOverlay>());
}

TChartOverlays TOverlayList::Overlays(const TOverlaySubject& ASubject) {
  TChartOverlays Overlays;
  for (const std::unique_ptr<TOverlayProvider>& Provider : FProviders) {
    Provider->AddTo(ASubject, Overlays);
  }
  return Overlays;
}
