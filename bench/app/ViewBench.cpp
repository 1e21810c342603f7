// The chart view of the real main window, offscreen, on E. coli K-12 MG1655 (4,639,675 letters)
// and on human chromosome 20 (59.5 M letters), each unpacked once with zcat and opened once per
// process (File, Open until both charts are painted, not timed), on the Ralvane page (the
// three-frame chart) and on the Selvane page (the whole-sequence chart):
//
//   BM_ZoomStep     View, Zoom In, then Zoom Out, and so on, each until painted;
//   BM_WholeWalk    View, Whole Walk until painted, after an untimed View, Actual Size, so that
//                   every Whole Walk changes the view;
//   BM_ZoomRun      twelve Zoom In steps from the Whole Walk view, then twelve Zoom Out steps
//                   back, and so on, each until painted (every zoom between the two);
//   BM_PanStep      the view moved by 24 x 16 pixels through TChartView::SetView and repainted
//                   through OnViewChange, as a pointer drag does, then moved back, until painted;
//   BM_WheelStep    Ctrl + one wheel notch towards the screen over the middle of the box, then
//                   one back (the wheel event as the paint box gets it), until painted;
//   BM_PointerReadout  the status bar's reading of the walk point under the pointer
//                   (PointerReadout) at one pixel per iteration, in turn every fourth pixel of
//                   every fourth row of the box.
//
// Zoom, pan and read-out start at one of two views: WholeWalk (View, Whole Walk: every point
// of the chart in the box) or Zoom1 (zoom 1 with the walks' start, the page origin, in the
// middle of the box). The window has its own start-up size offscreen, or the size given as
// RALVANE_BENCH_VIEW_SIZE=WIDTHxHEIGHT, with the View options a user turns on given as
// RALVANE_BENCH_VIEW_OPTIONS=extremes,colours,features, on an offscreen screen of the size given
// as RALVANE_BENCH_SCREEN=WIDTHxHEIGHT (else Qt's own, which a window shown for less than a
// moment is kept within; bench/scripts/view_user.sh). Run with QT_QPA_PLATFORM=xcb on an X
// server (bench/scripts/window_zoom_x11.sh), each step's time takes in the transfer of the
// picture to the server and the server's handling of it. The names are
// BM_<action>/<genome>/<page>[/<view>], e.g. BM_PanStep/Chr20/Selvane/WholeWalk. Counters of the
// repaints: FirstStep_ms (the first action of the benchmark in the process), MaxStep_ms (the
// slowest of the reported run), PeakRSS_MB. Counters of the read-out: Call_us (the mean call), Hits
// (the share of the calls that found a walk point within reach), HitMean_us (their mean time),
// SlowestPixel_us (the slowest pixel, each pixel at the fastest of its visits, so that a call the
// scheduler interrupted does not count), Pixels (visited).

#include "app/ChartView.h"
#include "app/Command.h"
#include "app/PageControl.h"
#include "app/PaintBox.h"
#include "bench/app/BenchWindow.h"

#include <QAction>
#include <QApplication>
#include <QStringList>
#include <QWheelEvent>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

enum class TGenome { gnEColi, gnChr20 };
enum class TPage { pgRalvane, pgSelvane };
enum class TStartView { svWholeWalk, svZoom1 };

QString GenomeFile(TGenome AGenome) {
  static const QString EColi = UnpackToTemporaryFile(RALVANE_DATA_DIR "/E_coli_K12_MG1655.gbk.gz",
                                                     QStringLiteral("E_coli_K12_MG1655.gbk"));
  static const QString Chr20 = UnpackToTemporaryFile(RALVANE_DATA_DIR "/human_chr20.fa.gz",
                                                     QStringLiteral("human_chr20.fa"));
  return AGenome == TGenome::gnEColi ? EColi : Chr20;
}

// The window with AGenome open, one per genome, opened the first time it is asked for; null
// when the file is absent or the open failed (AError says why).
TBenchWindow* OpenWindow(TGenome AGenome, std::string& AError) {
  struct TOpened {
    TBenchWindow* Window = nullptr;
    std::string Error;
  };
  static std::array<std::optional<TOpened>, 2> Windows;
  std::optional<TOpened>& Slot = Windows[static_cast<std::size_t>(AGenome)];
  if (!Slot) {
    Slot.emplace();
    const QString Path = GenomeFile(AGenome);
    if (Path.isEmpty()) {
      Slot->Error = AGenome == TGenome::gnEColi ? "E_coli_K12_MG1655.gbk.gz not found"
                                                : "human_chr20.fa.gz not found";
    } else {
      auto* Window = new TBenchWindow; // lives until the process ends
      if (Window->Open(Path)) {
        Slot->Window = Window;
      } else {
        Slot->Error = "File, Open failed: " + TakeWindowError().value_or("");
      }
    }
  }
  AError = Slot->Error;
  return Slot->Window;
}

// The window made RALVANE_BENCH_VIEW_SIZE big ("1400x1000"), when that is set.
void ResizeWindow(TSDIAppForm& AForm) {
  const QStringList Size = qEnvironmentVariable("RALVANE_BENCH_VIEW_SIZE").split(u'x');
  if (Size.size() == 2 && Size[0].toInt() > 0 && Size[1].toInt() > 0 &&
      AForm.size() != QSize(Size[0].toInt(), Size[1].toInt())) {
    AForm.resize(Size[0].toInt(), Size[1].toInt());
    QApplication::processEvents();
  }
}

// The View options named in RALVANE_BENCH_VIEW_OPTIONS turned on, as a user turns them on.
void TurnOnViewOptions(TSDIAppForm& AForm) {
  const std::array<std::pair<const char*, QAction*>, 3> Options{
      {{"extremes", AForm.ViewExtremes1},
       {"colours", AForm.ViewFrameColours1},
       {"features", AForm.ViewFeatures1}}};
  const QStringList Wanted = qEnvironmentVariable("RALVANE_BENCH_VIEW_OPTIONS").split(u',');
  for (const auto& [Name, Action] : Options) {
    if (Wanted.contains(QLatin1String(Name)) && !Action->isChecked()) {
      Action->trigger();
    }
  }
  QApplication::processEvents();
}

// The page shown as the user selects it, and its chart view.
TChartView& ShowPage(TSDIAppForm& AForm, TPage APage) {
  const bool Selvane = APage == TPage::pgSelvane;
  AForm.PageControl->setCurrentWidget(Selvane ? AForm.TabSheetSelvane : AForm.TabSheetRalvane);
  QApplication::processEvents();
  return Selvane ? *AForm.PanelImageM : *AForm.PanelImage;
}

// Puts the shown page's view at AStart and paints it.
void GoToStartView(TSDIAppForm& AForm, TChartView& AView, TStartView AStart) {
  if (AStart == TStartView::svWholeWalk) {
    AForm.ViewWholeWalk1->trigger();
  } else {
    // Pixel (x, y) shows page point ((x + XShift) / S, (Height - YShift - y) / S).
    TViewTransform View = AView.Transform(1.0);
    View.Zoom = 1.0;
    View.XShift = -AView.PaintBox->width() / 2;
    View.YShift = AView.PaintBox->height() / 2;
    AView.SetView(View);
    AView.OnViewChange();
  }
  QApplication::processEvents();
}

// The window with the genome open on the page at the start view, or null after skipping the
// benchmark.
struct TScene {
  TSDIAppForm* Form = nullptr;
  TChartView* View = nullptr;
};
TScene OpenScene(benchmark::State& AState, TGenome AGenome, TPage APage, TStartView AStart) {
  std::string Error;
  TBenchWindow* Window = OpenWindow(AGenome, Error);
  if (Window == nullptr) {
    AState.SkipWithError(Error.c_str());
    return {};
  }
  TSDIAppForm& Form = Window->Form();
  ResizeWindow(Form);
  TurnOnViewOptions(Form);
  TChartView& View = ShowPage(Form, APage);
  GoToStartView(Form, View, AStart);
  AState.SetLabel(QStringLiteral("box %1 x %2, zoom %3")
                      .arg(View.PaintBox->width())
                      .arg(View.PaintBox->height())
                      .arg(View.Zoom(), 0, 'g', 3)
                      .toStdString());
  return {&Form, &View};
}

// Runs AAction(iteration) once per iteration, timed with the paint events it causes.
template <typename TAction>
void TimeActions(benchmark::State& AState, double& AFirstOfProcess, TAction AAction) {
  TActionTimes Times(AFirstOfProcess);
  std::int64_t Count = 0;
  for (auto _ : AState) {
    const auto Start = std::chrono::steady_clock::now();
    AAction(Count++);
    QApplication::processEvents();
    // On an X server: until the server has taken the picture.
    QGuiApplication::sync();
    Times.Add(MillisecondsSince(Start));
  }
  Times.Report(AState);
}

void ZoomSteps(benchmark::State& AState, TGenome AGenome, TPage APage, TStartView AStart,
               double& AFirstOfProcess) {
  const TScene Scene = OpenScene(AState, AGenome, APage, AStart);
  if (Scene.Form == nullptr) {
    return;
  }
  TimeActions(AState, AFirstOfProcess, [&](std::int64_t AStep) {
    (AStep % 2 == 0 ? Scene.Form->ViewZoomIn1 : Scene.Form->ViewZoomOut1)->trigger();
  });
}

// Twelve Zoom In steps from the Whole Walk view, then twelve Zoom Out steps back, as a user
// zooms in with the wheel and out again: each step at a zoom of its own.
void ZoomRuns(benchmark::State& AState, TGenome AGenome, TPage APage, double& AFirstOfProcess) {
  const TScene Scene = OpenScene(AState, AGenome, APage, TStartView::svWholeWalk);
  if (Scene.Form == nullptr) {
    return;
  }
  constexpr std::int64_t Steps = 12;
  TimeActions(AState, AFirstOfProcess, [&](std::int64_t AStep) {
    (AStep % (2 * Steps) < Steps ? Scene.Form->ViewZoomIn1 : Scene.Form->ViewZoomOut1)->trigger();
  });
}

void WheelSteps(benchmark::State& AState, TGenome AGenome, TPage APage, TStartView AStart,
                double& AFirstOfProcess) {
  const TScene Scene = OpenScene(AState, AGenome, APage, AStart);
  if (Scene.Form == nullptr) {
    return;
  }
  QWidget& Box = *Scene.View->PaintBox;
  const QPointF Middle(Box.width() / 2.0, Box.height() / 2.0);
  TimeActions(AState, AFirstOfProcess, [&](std::int64_t AStep) {
    const int Notch = AStep % 2 == 0 ? 120 : -120;
    QWheelEvent Wheel(Middle, Box.mapToGlobal(Middle), QPoint(), QPoint(0, Notch), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&Box, &Wheel);
  });
}

void WholeWalks(benchmark::State& AState, TGenome AGenome, TPage APage, double& AFirstOfProcess) {
  const TScene Scene = OpenScene(AState, AGenome, APage, TStartView::svWholeWalk);
  if (Scene.Form == nullptr) {
    return;
  }
  TActionTimes Times(AFirstOfProcess);
  for (auto _ : AState) {
    AState.PauseTiming();
    Scene.Form->ViewActualSize1->trigger();
    QApplication::processEvents();
    AState.ResumeTiming();
    const auto Start = std::chrono::steady_clock::now();
    Scene.Form->ViewWholeWalk1->trigger();
    QApplication::processEvents();
    Times.Add(MillisecondsSince(Start));
  }
  Times.Report(AState);
}

void PanSteps(benchmark::State& AState, TGenome AGenome, TPage APage, TStartView AStart,
              double& AFirstOfProcess) {
  const TScene Scene = OpenScene(AState, AGenome, APage, AStart);
  if (Scene.Form == nullptr) {
    return;
  }
  TChartView& View = *Scene.View;
  TimeActions(AState, AFirstOfProcess, [&](std::int64_t AStep) {
    const int Sign = AStep % 2 == 0 ? 1 : -1;
    // The page scale does not move the shifts, and SetView takes only zoom and shifts.
    TViewTransform Moved = View.Transform(1.0);
    Moved.XShift -= Sign * 24;
    Moved.YShift -= Sign * 16;
    View.SetView(Moved);
    View.OnViewChange();
  });
}

void PointerReadouts(benchmark::State& AState, TGenome AGenome, TPage APage, TStartView AStart) {
  const TScene Scene = OpenScene(AState, AGenome, APage, AStart);
  if (Scene.Form == nullptr) {
    return;
  }
  // Every fourth pixel of every fourth row.
  constexpr int Spacing = 4;
  std::vector<QPointF> Pixels;
  for (int Y = Spacing / 2; Y < Scene.View->PaintBox->height(); Y += Spacing) {
    for (int X = Spacing / 2; X < Scene.View->PaintBox->width(); X += Spacing) {
      Pixels.emplace_back(X, Y);
    }
  }
  std::vector<double> Fastest(Pixels.size(), -1);
  std::size_t Next = 0;
  std::int64_t Hits = 0;
  double HitTime = 0;
  double AllTime = 0;
  for (auto _ : AState) {
    const auto Start = std::chrono::steady_clock::now();
    const QString Reading = Scene.Form->PointerReadout(*Scene.View, Pixels[Next]);
    const double Took = MillisecondsSince(Start);
    benchmark::DoNotOptimize(Reading);
    AllTime += Took;
    if (!Reading.isEmpty()) {
      ++Hits;
      HitTime += Took;
    }
    Fastest[Next] = Fastest[Next] < 0 ? Took : std::min(Fastest[Next], Took);
    Next = (Next + 1) % Pixels.size();
  }
  const double Calls =
      static_cast<double>(std::max<benchmark::IterationCount>(1, AState.iterations()));
  AState.counters["Call_us"] = AllTime * 1000 / Calls;
  AState.counters["Hits"] = static_cast<double>(Hits) / Calls;
  AState.counters["HitMean_us"] = Hits > 0 ? HitTime * 1000 / static_cast<double>(Hits) : 0;
  AState.counters["SlowestPixel_us"] = *std::max_element(Fastest.begin(), Fastest.end()) * 1000;
  AState.counters["Pixels"] = static_cast<double>(
      std::count_if(Fastest.begin(), Fastest.end(), [](double ATime) { return ATime >= 0; }));
}

// Every benchmark, registered at run time for each genome, page and start view. The first
// action of each benchmark is kept across the runs of its function.
void RegisterViewBenchmarks() {
  const std::array<std::pair<TGenome, const char*>, 2> Genomes{
      {{TGenome::gnEColi, "EColi"}, {TGenome::gnChr20, "Chr20"}}};
  const std::array<std::pair<TPage, const char*>, 2> Pages{
      {{TPage::pgRalvane, "Ralvane"}, {TPage::pgSelvane, "Selvane"}}};
  const std::array<std::pair<TStartView, const char*>, 2> Starts{
      {{TStartView::svWholeWalk, "WholeWalk"}, {TStartView::svZoom1, "Zoom1"}}};
  // Google Benchmark keeps the registered functions for the whole run; the first-action times
  // they fill live as long.
  static std::vector<double> Firsts(Genomes.size() * Pages.size() * (3 * Starts.size() + 2), -1);
  std::size_t Slot = 0;
  for (const auto& GenomeEntry : Genomes) {
    const TGenome Genome = GenomeEntry.first;
    for (const auto& PageEntry : Pages) {
      const TPage Page = PageEntry.first;
      const std::string Stem = std::string(GenomeEntry.second) + "/" + PageEntry.second;
      for (const auto& StartEntry : Starts) {
        const TStartView Start = StartEntry.first;
        const std::string Tail = Stem + "/" + StartEntry.second;
        double* ZoomFirst = &Firsts[Slot++];
        benchmark::RegisterBenchmark(
            ("BM_ZoomStep/" + Tail).c_str(),
            [=](benchmark::State& AState) { ZoomSteps(AState, Genome, Page, Start, *ZoomFirst); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        double* WheelFirst = &Firsts[Slot++];
        benchmark::RegisterBenchmark(
            ("BM_WheelStep/" + Tail).c_str(),
            [=](benchmark::State& AState) { WheelSteps(AState, Genome, Page, Start, *WheelFirst); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        double* PanFirst = &Firsts[Slot++];
        benchmark::RegisterBenchmark(
            ("BM_PanStep/" + Tail).c_str(),
            [=](benchmark::State& AState) { PanSteps(AState, Genome, Page, Start, *PanFirst); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(
            ("BM_PointerReadout/" + Tail).c_str(),
            [=](benchmark::State& AState) { PointerReadouts(AState, Genome, Page, Start); })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
      }
      double* RunFirst = &Firsts[Slot++];
      benchmark::RegisterBenchmark(
          ("BM_ZoomRun/" + Stem).c_str(),
          [=](benchmark::State& AState) { ZoomRuns(AState, Genome, Page, *RunFirst); })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
      double* WholeFirst = &Firsts[Slot++];
      benchmark::RegisterBenchmark(
          ("BM_WholeWalk/" + Stem).c_str(),
          [=](benchmark::State& AState) { WholeWalks(AState, Genome, Page, *WholeFirst); })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }
}

} // namespace

int main(int argc, char** argv) {
  return RunWindowBenchmarks(argc, argv, RegisterViewBenchmarks);
}
