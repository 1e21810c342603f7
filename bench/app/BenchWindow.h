#pragma once

// The real main window driven offscreen for the window benchmarks: its dialogs answered
// without a modal window, File, Open of a chosen file, peak memory of the process, and the
// Qt and Google Benchmark start-up every window benchmark program shares.

#include "app/SDIApp.h"

#include <QString>
#include <benchmark/benchmark.h>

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

// The main of a window benchmark program: the offscreen platform unless another is set, the
// SVG writer, the locale and application name the window expects, then Google Benchmark.
// ARegister runs after the benchmark options are read, for benchmarks registered at run time.
int RunWindowBenchmarks(int argc, char** argv, const std::function<void()>& ARegister = {});
