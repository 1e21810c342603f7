#pragma once

// The real main window driven offscreen for the window benchmarks: its dialogs answered
// without a modal window, File, Open of a chosen file, peak memory of the process, and the
// Qt and Google Benchmark start-up every window benchmark program shares.

#include "app/SDIApp.h"

#include <QString>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class TBenchDialogs;

// A shown window whose open dialog answers with the file given to Open.
class TBenchWindow {
public:
  TBenchWindow();
  ~TBenchWindow();

  TSDIAppForm& Form() { return *FForm; }

  // File, Open of APath through the command, as the tool button runs it, and the paint events
  // it causes. False when an error reached the window's error report (its message is then in
  // LastWindowError).
  bool Open(const QString& APath);

private:
  TBenchDialogs* FDialogs;
  std::unique_ptr<TSDIAppForm> FForm;
};

// The message of the last error that reached the window's error report, if any since the last
// call; the call clears it.
std::optional<std::string> TakeWindowError();

// Unpacks the gzip file APacked (several members are fine) with zcat into a file named AName in
// a temporary folder that lives until the program ends. Empty when APacked is absent or zcat
// fails.
QString UnpackToTemporaryFile(const std::string& APacked, const QString& AName);

// The temporary folder of UnpackToTemporaryFile, for other files a benchmark makes; empty when
// it could not be made.
QString BenchTemporaryFolder();

// Peak resident memory of the process in MB since it started (getrusage), or since the last
// ResetPeakRss when that worked (the kernel's VmHWM).
double PeakRssMb();
// Starts a new peak: later PeakRssMb calls count from the memory in use now. False when the
// kernel refused, and PeakRssMb then stays the peak since the start.
bool ResetPeakRss();

// Milliseconds since AStart on the steady clock.
double MillisecondsSince(std::chrono::steady_clock::time_point AStart);

// The times of one benchmark's actions: the first of the process, kept across the runs Google
// Benchmark makes of the function while it settles the iteration count (in a fresh process run
// with a filter of this benchmark alone, the first the user waits for after the open), and the
// slowest of the reported run.
class TActionTimes {
public:
  explicit TActionTimes(double& AFirstOfProcess) : FFirst(AFirstOfProcess) {}

  void Add(double AMilliseconds) {
    FFirst = FFirst < 0 ? AMilliseconds : FFirst;
    FSlowest = std::max(FSlowest, AMilliseconds);
  }
  // The counters AFirstName and AMaxName, and PeakRSS_MB.
  void Report(benchmark::State& AState, const char* AFirstName = "FirstStep_ms",
              const char* AMaxName = "MaxStep_ms") const {
    AState.counters[AFirstName] = FFirst;
    AState.counters[AMaxName] = FSlowest;
    AState.counters["PeakRSS_MB"] = PeakRssMb();
  }

private:
  double& FFirst;
  double FSlowest = 0;
};

// The main of a window benchmark program: the offscreen platform unless another is set (its
// screen RALVANE_BENCH_SCREEN=WIDTHxHEIGHT big when that is set), the SVG writer, the locale
// and application name the window expects, then Google Benchmark.
// ARegister runs after the benchmark options are read, for benchmarks registered at run time.
int RunWindowBenchmarks(int argc, char** argv, const std::function<void()>& ARegister = {});
