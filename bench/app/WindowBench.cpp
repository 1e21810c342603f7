// The real main window, offscreen, on the whole E. coli K-12 MG1655 chromosome (4,639,675
// letters, unpacked once with zcat): File, Open until both charts are painted, then full
// redraws as the user starts them (a scroll step on either page, a Position, Scale or Length
// arrow, the Equal/Natural switch, Length back to 0). Peak memory of the process (getrusage) is
// reported as the counter PeakRSS_MB.

#include "app/PageControl.h"
#include "app/PairedSpinner.h"
#include "app/RadioButton.h"
#include "app/ScrollBarControl.h"
#include "app/TextField.h"
#include "bench/app/BenchWindow.h"

#include <QApplication>
#include <QToolButton>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

// The unpacked genome in a temporary folder, or empty when the packed file is absent.
QString GenomeFile() {
  static const QString Path = UnpackToTemporaryFile(RALVANE_DATA_DIR "/E_coli_K12_MG1655.gbk.gz",
                                                    QStringLiteral("E_coli_K12_MG1655.gbk"));
  return Path;
}

// A shown window, able to open the genome.
struct TWindow : TBenchWindow {
  // File, Open of the genome, and the paint events it causes.
  bool OpenGenome() { return Open(GenomeFile()); }
};

// The window with the genome open, shared by the redraw benchmarks.
TWindow& OpenWindow() {
  static TWindow* Window = [] {
    auto* Opened = new TWindow;
    Opened->OpenGenome();
    return Opened;
  }();
  return *Window;
}

bool SkipWithoutGenome(benchmark::State& AState) {
  if (GenomeFile().isEmpty()) {
    AState.SkipWithError("E_coli_K12_MG1655.gbk.gz not found");
    return true;
  }
  return false;
}

// A fresh window for each open (made outside the timing); the first repetition is the first
// open in a fresh process, whose memory is all touched for the first time.
void BM_FileOpenUntilBothPainted(benchmark::State& AState) {
  if (SkipWithoutGenome(AState)) {
    return;
  }
  for (auto _ : AState) {
    AState.PauseTiming();
    auto Window = std::make_unique<TWindow>();
    AState.ResumeTiming();
    if (!Window->OpenGenome()) {
      AState.SkipWithError("File, Open of the genome failed");
      break;
    }
    AState.PauseTiming();
    Window.reset();
    AState.ResumeTiming();
  }
  AState.counters["PeakRSS_MB"] = PeakRssMb();
}
BENCHMARK(BM_FileOpenUntilBothPainted)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A step of a scroll bar, as an arrow click makes it: one full redraw. FirstStep_ms is the
// first step of the process, MaxStep_ms the slowest of the run.
void ScrollSteps(benchmark::State& AState, bool ASelvane, double& AFirstOfProcess) {
  if (SkipWithoutGenome(AState)) {
    return;
  }
  TWindow& Window = OpenWindow();
  TSDIAppForm& Form = Window.Form();
  Form.PageControl->setCurrentWidget(ASelvane ? static_cast<QWidget*>(Form.TabSheetSelvane)
                                              : Form.TabSheetRalvane);
  QApplication::processEvents();
  TScrollBarControl* Bar = ASelvane ? Form.ScrollBarHM : Form.ScrollBarH;
  int Direction = 1;
  TActionTimes Times(AFirstOfProcess);
  for (auto _ : AState) {
    const auto Start = std::chrono::steady_clock::now();
    Bar->triggerAction(Direction > 0 ? QAbstractSlider::SliderSingleStepAdd
                                     : QAbstractSlider::SliderSingleStepSub);
    QApplication::processEvents();
    Times.Add(MillisecondsSince(Start));
    Direction = -Direction;
  }
  Times.Report(AState, "FirstStep_ms", "MaxStep_ms");
}

void BM_ScrollStepRalvanePage(benchmark::State& AState) {
  static double First = -1;
  ScrollSteps(AState, false, First);
}
BENCHMARK(BM_ScrollStepRalvanePage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScrollStepSelvanePage(benchmark::State& AState) {
  static double First = -1;
  ScrollSteps(AState, true, First);
}
BENCHMARK(BM_ScrollStepSelvanePage)->Unit(benchmark::kMillisecond)->UseRealTime();

// One click on a spinner's up or down arrow, alternately from its start-up value: the
// changing handler redraws the three-frame chart with the old value, then the rewritten field
// redraws with the new one. MaxClick_ms is the slowest single click of the run, FirstClick_ms
// the first click of the process.
void SpinnerArrows(benchmark::State& AState, TPairedSpinner* TSDIAppForm::*ASpinner, int AFrom,
                   double& AFirstOfProcess) {
  if (SkipWithoutGenome(AState)) {
    return;
  }
  TWindow& Window = OpenWindow();
  TSDIAppForm& Form = Window.Form();
  Form.PageControl->setCurrentWidget(Form.TabSheetRalvane);
  (Form.*ASpinner)->SetPosition(AFrom);
  QApplication::processEvents();
  int Direction = 1;
  TActionTimes Times(AFirstOfProcess);
  for (auto _ : AState) {
    const auto Start = std::chrono::steady_clock::now();
    QToolButton* Arrow =
        Direction > 0 ? (Form.*ASpinner)->UpButton() : (Form.*ASpinner)->DownButton();
    Arrow->click();
    QApplication::processEvents();
    Times.Add(MillisecondsSince(Start));
    Direction = -Direction;
  }
  (Form.*ASpinner)->SetPosition(AFrom);
  QApplication::processEvents();
  Times.Report(AState, "FirstClick_ms", "MaxClick_ms");
}

void BM_PositionArrow(benchmark::State& AState) {
  static double First = -1;
  SpinnerArrows(AState, &TSDIAppForm::UpDownPosition, 1, First);
}
BENCHMARK(BM_PositionArrow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScaleArrow(benchmark::State& AState) {
  static double First = -1;
  SpinnerArrows(AState, &TSDIAppForm::UpDownScale, 4, First);
}
BENCHMARK(BM_ScaleArrow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LengthArrow(benchmark::State& AState) {
  static double First = -1;
  SpinnerArrows(AState, &TSDIAppForm::UpDownLength, 0, First);
}
BENCHMARK(BM_LengthArrow)->Unit(benchmark::kMillisecond)->UseRealTime();

// A click on "Equal", then on "Natural", and so on, on the Ralvane page: each click changes
// the magnitude, so the walks of both charts are traced anew (a full redraw).
void BM_MagnitudeSwitch(benchmark::State& AState) {
  if (SkipWithoutGenome(AState)) {
    return;
  }
  TWindow& Window = OpenWindow();
  TSDIAppForm& Form = Window.Form();
  Form.PageControl->setCurrentWidget(Form.TabSheetRalvane);
  Form.RadioButtonNatural->click();
  QApplication::processEvents();
  bool ToEqual = true;
  static double First = -1;
  TActionTimes Times(First);
  for (auto _ : AState) {
    const auto Start = std::chrono::steady_clock::now();
    (ToEqual ? Form.RadioButtonEqual : Form.RadioButtonNatural)->click();
    QApplication::processEvents();
    Times.Add(MillisecondsSince(Start));
    ToEqual = !ToEqual;
  }
  Form.RadioButtonNatural->click();
  QApplication::processEvents();
  Times.Report(AState, "FirstClick_ms", "MaxClick_ms");
}
BENCHMARK(BM_MagnitudeSwitch)->Unit(benchmark::kMillisecond)->UseRealTime();

// Length set to 1000 (untimed), then the field given "0" as the user types it: the timed
// redraw walks every letter of each frame again (Length 0 walks to the end).
void BM_LengthBackToZero(benchmark::State& AState) {
  if (SkipWithoutGenome(AState)) {
    return;
  }
  TWindow& Window = OpenWindow();
  TSDIAppForm& Form = Window.Form();
  Form.PageControl->setCurrentWidget(Form.TabSheetRalvane);
  QApplication::processEvents();
  static double First = -1;
  TActionTimes Times(First);
  for (auto _ : AState) {
    AState.PauseTiming();
    Form.UpDownLength->SetPosition(1000);
    QApplication::processEvents();
    AState.ResumeTiming();
    const auto Start = std::chrono::steady_clock::now();
    Form.EditLength->SetText(QStringLiteral("0"));
    QApplication::processEvents();
    Times.Add(MillisecondsSince(Start));
  }
  Times.Report(AState, "FirstClick_ms", "MaxClick_ms");
}
BENCHMARK(BM_LengthBackToZero)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
  return RunWindowBenchmarks(argc, argv);
}
