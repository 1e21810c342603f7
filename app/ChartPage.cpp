#include "app/ChartPage.h"

#include "app/PaintBox.h"
#include "charts/LetterMarks.h"
#include "charts/WalkLocator.h"

#include <algorithm>
#include <cmath>

namespace {

// How near the pointer a walk point must lie to be read out, in pixels.
constexpr double PointerReach = 5;

} // namespace

QString Grouped(std::int64_t ANumber) {
  return QString::fromStdString(GroupedNumber(ANumber));
}

TChartPage::TChartPage(TChartView& AView, bool AWholeSequence)
    : FView(AView), FWholeSequence(AWholeSequence) {}

void TChartPage::TakeChart(const std::shared_ptr<const TWalkChart>& AChart, int AScale) {
  FChart = AChart;
  FScale = AScale;
}

TViewTransform TChartPage::ZoomedAboutMiddle(double AZoom) const {
  return Transform().ZoomedAbout(AZoom, FView.PaintBox->width() / 2.0,
                                 FView.PaintBox->height() / 2.0);
}

TViewTransform TChartPage::WholeWalk(const TWalkChart& AChart, QSize ASize) const {
  return WholeWalkView(AChart, ASize, Transform());
}

TChartPage::TKept& TChartPage::KeptFor(const std::shared_ptr<const TWalkChart>& AChart) {
  const bool Same = !FKept.Chart.expired() && !FKept.Chart.owner_before(AChart) &&
                    !AChart.owner_before(FKept.Chart);
  if (!Same) {
    FKept = TKept{};
    FKept.Chart = AChart;
  }
  return FKept;
}

const std::vector<TWalkExtremes>&
TChartPage::Extremes(const std::shared_ptr<const TWalkChart>& AChart,
                     const TSequenceStrings& ASequences) {
  TKept& Kept = KeptFor(AChart);
  if (!Kept.HasExtremes) {
    const TWalkLocator Locator(*AChart);
    const TWalkedStrings Walked = Locator.WalkedStrings(ASequences);
    Kept.Extremes = FWholeSequence ? SelvaneExtremes(Walked.Strings[0], Walked.Settings)
                                   : RalvaneExtremes(Walked.Strings, Walked.Settings);
    // Each extreme is marked where its walk first reaches it, labelled with its position.
    Kept.ExtremeMarks = ExtremeMarks(Locator, Kept.Extremes, ASequences.Positions);
    Kept.HasExtremes = true;
  }
  return Kept.Extremes;
}

TChartPicture TChartPage::Picture(const std::shared_ptr<const TWalkChart>& AChart,
                                  const TPictureChoice& AChoice, const TSequenceStrings& ASequences,
                                  const TJoinedRecords& AJoined) {
  TChartPicture Picture;
  Picture.Chart = AChart.get();
  Picture.PageScale = FPageScale;
  const TWalkLocator Locator(*AChart);
  if (AChoice.FrameColours && !FWholeSequence) {
    for (const TChartWalk& Walk : AChart->Walks()) {
      const auto Entity = static_cast<std::size_t>(Walk.Entity);
      Picture.EntityPens.resize(std::max(Picture.EntityPens.size(), Entity + 1));
      Picture.EntityPens[Entity] = Walk.Colour;
    }
  }
  TKept& Kept = KeptFor(AChart);
  if (!Kept.HasJoins || Kept.Joined != AJoined) {
    Kept.JoinMarks = JoinMarks(Locator, AJoined.Starts, ASequences.Positions);
    Kept.Joined = AJoined;
    Kept.HasJoins = true;
  }
  // The crosses under the rings.
  std::vector<TOverlayMark>& Marks = Picture.Overlays.Marks;
  Marks = Kept.JoinMarks;
  if (AChoice.Extremes) {
    Extremes(AChart, ASequences);
    Marks.insert(Marks.end(), Kept.ExtremeMarks.begin(), Kept.ExtremeMarks.end());
  }
  if (AChoice.Features != nullptr) {
    if (!Kept.HasFeatures || Kept.FeaturesRevision != AChoice.Features->Revision()) {
      Kept.FeatureStretches =
          FeatureStretches(Locator, AChoice.Features->Chosen(), ASequences.Positions);
      Kept.FeaturesRevision = AChoice.Features->Revision();
      Kept.HasFeatures = true;
    }
    Picture.Overlays.Stretches = Kept.FeatureStretches;
  }
  if (AChoice.Found != nullptr) {
    AddFound(Kept, Locator, *AChoice.Found, ASequences.Positions, Picture);
  }
  // The letter pointed at on the plot under the marked letter, both above everything else.
  if (AChoice.PointedLetter && AChoice.PointedLetter != AChoice.MarkedLetter) {
    const auto Pointed =
        LetterMarks(Locator, *AChoice.PointedLetter, ASequences.Positions, {}, PointedLetterColour);
    Marks.insert(Marks.end(), Pointed.begin(), Pointed.end());
  }
  if (AChoice.MarkedLetter) {
    const auto Marked = LetterMarks(Locator, *AChoice.MarkedLetter, ASequences.Positions,
                                    GroupedNumber(static_cast<std::int64_t>(*AChoice.MarkedLetter)),
                                    MarkedLetterColour);
    Marks.insert(Marks.end(), Marked.begin(), Marked.end());
  }
  return Picture;
}

void TChartPage::AddFound(TKept& AKept, const TWalkLocator& ALocator, const TFoundOverlay& AFound,
                          const TLetterPositions& APositions, TChartPicture& APicture) {
  if (!AKept.HasFound || AKept.FoundRevision != AFound.Revision) {
    AKept.FoundStretches = MotifHitStretches(ALocator, AFound.Hits, APositions);
    AKept.FoundMarks = FoundMarks(ALocator, AFound.Letter, AFound.Label);
    AKept.FoundRevision = AFound.Revision;
    AKept.HasFound = true;
  }
  // The hits over the features, the found item's ring over everything.
  APicture.Overlays.Stretches.insert(APicture.Overlays.Stretches.end(),
                                     AKept.FoundStretches.begin(), AKept.FoundStretches.end());
  APicture.Overlays.Marks.insert(APicture.Overlays.Marks.end(), AKept.FoundMarks.begin(),
                                 AKept.FoundMarks.end());
}

std::optional<TWalkHit> TChartPage::HitAt(const TWalkChart& AChart, QPointF AAt) const {
  const TViewTransform View = Transform();
  return TWalkLocator(AChart).Nearest(View.PageX(AAt.x()), View.PageY(AAt.y()),
                                      PointerReach / View.PixelsPerUnit());
}

std::optional<std::uint64_t> TChartPage::PositionAt(QPointF AAt,
                                                    const TSequenceStrings& ASequences) const {
  const std::shared_ptr<const TWalkChart> Chart = FChart.lock();
  const std::optional<TWalkHit> Hit = Chart ? HitAt(*Chart, AAt) : std::nullopt;
  if (!Hit || Hit->Letter == 0) {
    return std::nullopt;
  }
  return ASequences.Positions.PositionOf(Hit->Letter);
}

QString TChartPage::Readout(QPointF AAt, const TSequenceStrings& ASequences,
                            const TJoinedRecords& AJoined, const TFeatureIndex* AFeatures) const {
  const std::shared_ptr<const TWalkChart> Chart = FChart.lock();
  if (!Chart) {
    return {};
  }
  const TWalkLocator Locator(*Chart);
  const std::optional<TWalkHit> Best = HitAt(*Chart, AAt);
  if (!Best) {
    return {};
  }
  const int Scale = std::max(1, FScale);
  const QString Steps = QStringLiteral("(%1, %2)")
                            .arg(Grouped(std::llround(Best->At.X / Scale)))
                            .arg(Grouped(std::llround(Best->At.Y / Scale)));
  const TChartWalk& Hit = Locator.Walk(Best->Walk);
  const QString Walk = Hit.Identity.Frame == 0 ? QStringLiteral("Whole")
                                               : QStringLiteral("Frame %1").arg(Hit.Identity.Frame);
  if (Best->Point == 0) {
    return QStringLiteral("%1: start %2").arg(Walk, Steps);
  }
  const std::string_view String = Locator.StringOf(Best->Walk, ASequences);
  const std::size_t InString = Hit.Traced.Walked.Offset + static_cast<std::size_t>(Best->Point) - 1;
  const QString Letter =
      InString < String.size() ? QString(QChar::fromLatin1(String[InString])).toUpper() : QString();
  const std::uint64_t Position = ASequences.Positions.PositionOf(Best->Letter);
  QString Readout = QStringLiteral("%1: %2 %3 %4")
                        .arg(Walk, Grouped(static_cast<std::int64_t>(Position)), Letter, Steps);
  if (AFeatures != nullptr) {
    const std::string Named = FeaturesText(AFeatures->At(Position));
    if (!Named.empty()) {
      Readout += QStringLiteral(" in ") + QString::fromStdString(Named);
    }
  }
  if (AJoined.Names.empty()) {
    return Readout;
  }
  // Joined records: the record the letter lies in, and its position there.
  const auto Record = static_cast<std::size_t>(
      std::upper_bound(AJoined.Starts.begin(), AJoined.Starts.end(), Position) -
      AJoined.Starts.begin());
  const std::uint64_t RecordStart = Record == 0 ? 1 : AJoined.Starts[Record - 1];
  const QString Name =
      Record < AJoined.Names.size() ? QString::fromStdString(AJoined.Names[Record]) : QString();
  return QStringLiteral("%1 in %2 at %3")
      .arg(Readout, Name, Grouped(static_cast<std::int64_t>(Position - RecordStart + 1)));
}
