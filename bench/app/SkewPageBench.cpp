// The "Skew" page of the real main window, offscreen, on E. coli K-12 MG1655 (4,639,675
// positions) and on human chromosome 20 (64.4 M positions), each unpacked once with zcat and
// opened once per process (File, Open until both charts are painted, not timed), the Skew page
// then shown once (its counts made; ShowPage_ms):
//
//   BM_SkewNewWindow  a new Window typed into the page's spinner, in turn the default and one
//                     more, the table refilled from the kept counts and the plot painted;
//   BM_SkewNewStep    the same for Step;
//   BM_SkewFineWindow BM_SkewNewWindow at the smallest Step the page allows (a million windows);
//   BM_SkewZoomStep   View, Zoom In, then Zoom Out, and so on, each until painted, from zoom 4;
//   BM_SkewPanStep    the plot moved 24 pixels along the positions and back, as a drag does.
//
// Names are BM_<action>/<genome>; counters MaxStep_ms (the slowest action of the reported run)
// and Windows (the table's rows).

#include "app/Command.h"
#include "app/PageControl.h"
#include "app/PaintBox.h"
#include "app/SkewPage.h"
#include "bench/app/BenchWindow.h"

#include <QApplication>
#include <QSpinBox>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <utility>

namespace {

// The window with the genome's file open on the Skew page, opened the first time it is asked
// for (one window at a time: the one before is closed); null with AError when it cannot be.
TSDIAppForm* SkewWindow(const std::string& APacked, const QString& AName, std::string& AError,
                        benchmark::State& AState) {
  static std::string Open;
  static std::unique_ptr<TBenchWindow> Window;
  static double ShowPageMs = 0;
  if (Open != APacked) {
    Window.reset();
    Open = APacked;
    const QString Path = UnpackToTemporaryFile(APacked, AName);
    if (Path.isEmpty()) {
      AError = APacked + " not found";
      return nullptr;
    }
    Window = std::make_unique<TBenchWindow>();
    if (!Window->Open(Path)) {
      AError = "File, Open failed: " + TakeWindowError().value_or("");
      Window.reset();
      return nullptr;
    }
    const auto Start = std::chrono::steady_clock::now();
    Window->Form().PageControl->setCurrentWidget(Window->Form().TabSheetSkew);
    QApplication::processEvents();
    ShowPageMs = MillisecondsSince(Start);
  }
  if (!Window) {
    AError = "File, Open failed";
    return nullptr;
  }
  AState.counters["ShowPage_ms"] = ShowPageMs;
  return &Window->Form();
}

// Runs AAction(iteration) once per iteration, timed with the paint events it causes.
void TimeActions(benchmark::State& AState, TSkewPage& APage,
                 const std::function<void(std::int64_t)>& AAction) {
  double Slowest = 0;
  std::int64_t Count = 0;
  for (auto _ : AState) {
    const auto Start = std::chrono::steady_clock::now();
    AAction(Count++);
    QApplication::processEvents();
    Slowest = std::max(Slowest, MillisecondsSince(Start));
  }
  AState.counters["MaxStep_ms"] = Slowest;
  AState.counters["Windows"] = static_cast<double>(APage.Table().size());
}

enum TSkewAction { saNewWindow, saNewStep, saFineWindow, saZoomStep, saPanStep };

void SkewActions(benchmark::State& AState, const std::string& APacked, const QString& AName,
                 TSkewAction AAction) {
  std::string Error;
  TSDIAppForm* Form = SkewWindow(APacked, AName, Error, AState);
  if (Form == nullptr) {
    AState.SkipWithError(Error.c_str());
    return;
  }
  TSkewPage& Page = *Form->SkewPage;
  const TSkewWindows Defaults = ResolvedSkewWindows(Page.Counts().Positions(), {});
  Page.SpinWindow->setValue(static_cast<int>(Defaults.Window));
  Page.SpinStep->setValue(AAction == saFineWindow ? Page.SpinStep->minimum()
                                                  : static_cast<int>(Defaults.Step));
  Form->ViewWholeWalk1->trigger();
  if (AAction == saZoomStep || AAction == saPanStep) {
    Form->ViewZoomIn1->trigger();
    Form->ViewZoomIn1->trigger();
    Form->ViewZoomIn1->trigger();
    Form->ViewZoomIn1->trigger();
  }
  QApplication::processEvents();
  AState.SetLabel(QStringLiteral("box %1 x %2")
                      .arg(Page.PaintBox->width())
                      .arg(Page.PaintBox->height())
                      .toStdString());
  TimeActions(AState, Page, [&](std::int64_t AStep) {
    const int Odd = static_cast<int>(AStep % 2);
    switch (AAction) {
    case saNewWindow:
    case saFineWindow:
      Page.SpinWindow->setValue(static_cast<int>(Defaults.Window) + Odd);
      break;
    case saNewStep:
      Page.SpinStep->setValue(static_cast<int>(Defaults.Step) + Odd);
      break;
    case saZoomStep:
      (Odd == 0 ? Form->ViewZoomIn1 : Form->ViewZoomOut1)->trigger();
      break;
    case saPanStep:
      Page.ScrollBy(Odd == 0 ? 24 : -24);
      break;
    }
  });
}

void RegisterSkewBenchmarks() {
  const std::array<std::pair<const char*, std::pair<const char*, const char*>>, 2> Genomes{
      {{"EColi", {"/E_coli_K12_MG1655.gbk.gz", "E_coli_K12_MG1655.gbk"}},
       {"Chr20", {"/human_chr20.fa.gz", "human_chr20.fa"}}}};
  const std::array<std::pair<TSkewAction, const char*>, 5> Actions{{{saNewWindow, "NewWindow"},
                                                                    {saNewStep, "NewStep"},
                                                                    {saFineWindow, "FineWindow"},
                                                                    {saZoomStep, "ZoomStep"},
                                                                    {saPanStep, "PanStep"}}};
  for (const auto& [genome, files] : Genomes) {
    const std::string Packed = std::string(RALVANE_DATA_DIR) + files.first;
    const QString Name = QString::fromLatin1(files.second);
    for (const auto& [action, name] : Actions) {
      const TSkewAction Action = action;
      benchmark::RegisterBenchmark(
          (std::string("BM_Skew") + name + "/" + genome).c_str(),
          [=](benchmark::State& AState) { SkewActions(AState, Packed, Name, Action); })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }
}

} // namespace

int main(int argc, char** argv) {
  return RunWindowBenchmarks(argc, argv, RegisterSkewBenchmarks);
}
