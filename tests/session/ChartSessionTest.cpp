#include "session/ChartSession.h"

#include "../charts/TracedPath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::vector<TTracedPath> PathsOf(const TWalkChart& AChart) {
  return ReadPaths(*AChart.Document().GetCurrentPageAsVectorial());
}

// A session holding the extraction of a FASTA record of ASequence.
void Open(TChartSession& ASession, const std::string& ASequence) {
  ASession.Store().TakeSourceText(">s\n" + ASequence + "\n");
  ASession.Store().MakeSequences();
}

// Letters that drift right and up, so every walk widens the bounds.
std::string Drifting(std::size_t ARepeats) {
  std::string Letters;
  for (std::size_t Index = 0; Index < ARepeats; ++Index) {
    Letters += "TCTACG";
  }
  return Letters;
}

// A redraw shows what building both charts afresh from the running bounds shows, whether the
// session builds, reuses or only re-spans its charts.
TEST(ChartSessionTest, EveryRedrawShowsAFreshBuild) {
  TChartSession Session;
  Open(Session, Drifting(20) + "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
  TChartSettings Settings;
  TPicRect Bounds;
  const std::array<std::string_view, 3> Frames{Session.Store().Sequences()->Frames[0],
                                               Session.Store().Sequences()->Frames[1],
                                               Session.Store().Sequences()->Frames[2]};
  const std::string& Whole = Session.Store().Sequences()->WholeSequence;
  for (const int Scale : {4, 4, 2, 4, 4}) {
    const TDrawnChart Ralvane = Session.RalvaneChart(Scale, Scale, Settings);
    const TWalkChart FreshRalvane = DrawMetaRalvane(Frames, Settings, Scale, Scale, Bounds);
    EXPECT_EQ(Ralvane.Start, Bounds);
    EXPECT_EQ(PathsOf(*Ralvane.Chart), PathsOf(FreshRalvane)) << "scale " << Scale;
    EXPECT_EQ(Ralvane.BoundsAfterWalk(2), FreshRalvane.BoundsAfterWalk(2, Bounds));
    Bounds = FreshRalvane.AxesSpan();
    EXPECT_EQ(Session.PicRect(), Bounds);

    const TDrawnChart Selvane = Session.SelvaneChart(Scale, Scale, Settings);
    const TWalkChart FreshSelvane = DrawMetaSelvane(Whole, Settings, Scale, Scale, Bounds);
    EXPECT_EQ(PathsOf(*Selvane.Chart), PathsOf(FreshSelvane)) << "scale " << Scale;
    Bounds = FreshSelvane.AxesSpan();
    EXPECT_EQ(Session.PicRect(), Bounds);
  }
}

// The same walks are traced once; a new setting, a new extraction or zeroed bounds do not
// make the session show stale walks or axes.
TEST(ChartSessionTest, ReusesTheWalksOnlyForTheSameKey) {
  TChartSession Session;
  Open(Session, "TTTCCC");
  TChartSettings Settings;
  // The charts are held, so a new build cannot take the address of an old one.
  const TDrawnChart First = Session.RalvaneChart(4, 4, Settings);
  EXPECT_EQ(Session.RalvaneChart(4, 4, Settings).Chart, First.Chart) << "kept";

  Settings.Magnitude = mgEqual;
  const TDrawnChart Equal = Session.RalvaneChart(4, 4, Settings);
  EXPECT_NE(Equal.Chart, First.Chart);
  EXPECT_EQ(Equal.Chart->Walks()[0].Traced.PicRectAfter, (TPicRect{0, 4, 0, 4}));

  Open(Session, "TTTCCC"); // the same letters, a new extraction
  const TDrawnChart Again = Session.RalvaneChart(4, 4, Settings);
  EXPECT_NE(Again.Chart, Equal.Chart);

  Session.ZeroPicRect();
  EXPECT_EQ(Session.RalvaneChart(4, 4, Settings).Chart->AxesSpan(), (TPicRect{0, 4, 0, 4}))
      << "axes over the walks alone";
}

// Whoever holds a chart (a save waiting for its file name) keeps it as it was: when a redraw
// needs wider axes, the session builds anew rather than change the held chart.
TEST(ChartSessionTest, AHeldChartIsNeverChanged) {
  TChartSession Session;
  Open(Session, "TTTTTTCC");
  TChartSettings Settings;
  const TDrawnChart Held = Session.RalvaneChart(1, 1, Settings);
  const std::vector<TTracedPath> Before = PathsOf(*Held.Chart);
  Session.SelvaneChart(1, 1, Settings); // the whole walk reaches further
  const TDrawnChart Redrawn = Session.RalvaneChart(1, 1, Settings);
  EXPECT_NE(Redrawn.Chart.get(), Held.Chart.get());
  EXPECT_EQ(PathsOf(*Held.Chart), Before);
  EXPECT_EQ(Redrawn.Chart->AxesSpan(), Session.PicRect());
}

// The whole-sequence chart traced ahead is the one a redraw then shows, when the settings
// still match; otherwise the redraw builds its own.
TEST(ChartSessionTest, TracedAheadServesOnlyItsOwnSettings) {
  for (const bool SameSettings : {true, false}) {
    TChartSession Session;
    Open(Session, Drifting(50));
    TChartSettings Settings;
    Session.TraceSelvaneAhead(3, 3, Settings);
    const TDrawnChart Ralvane = Session.RalvaneChart(3, 3, Settings);
    if (!SameSettings) {
      Settings.Position = 7;
    }
    const TDrawnChart Selvane = Session.SelvaneChart(3, 3, Settings);
    const TWalkChart Fresh = DrawMetaSelvane(Session.Store().Sequences()->WholeSequence, Settings,
                                             3, 3, Ralvane.Chart->AxesSpan());
    EXPECT_EQ(PathsOf(*Selvane.Chart), PathsOf(Fresh)) << SameSettings;
    EXPECT_EQ(Session.PicRect(), Fresh.AxesSpan());
  }
}

// A new file is opened while the worker still traces the whole sequence of the previous one:
// the worker keeps its own share of the old letters, and the next redraw shows the new ones.
// Run under AddressSanitizer, a worker reading freed letters fails here.
TEST(ChartSessionTest, NewOpenWhileTheWorkerTracesTheOldSequence) {
  TChartSession Session;
  Open(Session, std::string(1'500'000, 'T') + Drifting(100'000));
  const TChartSettings Settings;
  Session.TraceSelvaneAhead(1, 1, Settings);
  Open(Session, "GGGA");
  Session.TraceSelvaneAhead(1, 1, Settings); // a trace is under way: nothing new starts
  const TDrawnChart Selvane = Session.SelvaneChart(1, 1, Settings);
  EXPECT_EQ(PathsOf(*Selvane.Chart)[0],
            (TTracedPath{{{0, 0}, {0, -3}, {0, -6}, {0, -9}, {-1, -9}}, 2}));

  // And once more with the old session torn down mid-trace.
  auto Doomed = std::make_unique<TChartSession>();
  Open(*Doomed, std::string(1'000'000, 'C'));
  Doomed->TraceSelvaneAhead(1, 1, Settings);
  Doomed.reset();
}

} // namespace
