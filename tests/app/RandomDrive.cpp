// Drives the real main window (offscreen) with random but valid user actions for a given time:
// clicks on every control, spinner arrows, typed values (garbage too), scroll bars, the View
// commands, the pointer on the chart boxes, File, Open of real, fuzzed and missing files,
// record choices, edits of the Source page, Save and the exports, File, New and Exit. Dialogs,
// the launcher and the window's memory are answered here, from the same random numbers.
//
// It fails on a crash or a sanitizer report (the sanitizer build aborts), on an action that
// does not hand control back within the hang limit (a watchdog thread aborts the program), and
// on an error report other than a file-reading error of a fuzzed or missing file. Every failure
// prints the seed and the numbered actions, so that `--seed S --actions N` repeats the run.
//
//   ralvane_random_drive [--seconds N] [--seed S] [--actions N] [--hang-seconds N]
//                        [--data DIR] [--verbose]

#include "app/About.h"
#include "app/Button.h"
#include "app/ChartView.h"
#include "app/CheckBox.h"
#include "app/Command.h"
#include "app/ErrorReport.h"
#include "app/EventBoundary.h"
#include "app/PageControl.h"
#include "app/PaintBox.h"
#include "app/PairedSpinner.h"
#include "app/RadioButton.h"
#include "app/SDIApp.h"
#include "app/ScrollBarControl.h"
#include "app/TextField.h"
#include "app/ToolBar.h"
#include "app/WalkLabel.h"
#include "tests/intake/GzipFixtures.h"
#include "vector/SVGVectorialWriter.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define RALVANE_DRIVE_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(RALVANE_DRIVE_SANITIZED)
// Clang answers through __has_feature and GCC through this macro. The feature test stands in an
// #if of its own, because a preprocessor that does not know __has_feature could not parse it in
// the same condition as the defined() check.
#define RALVANE_DRIVE_SANITIZED 1
#endif

#ifdef RALVANE_DRIVE_SANITIZED
#include <sanitizer/common_interface_defs.h>

// An abort (the watchdog's, or Qt's qFatal) is reported with the stack of the thread that
// aborted, as any other sanitizer report.
extern "C" const char* __asan_default_options() { // NOLINT(readability-identifier-naming)
  return "handle_abort=1";
}
#endif

namespace {

using TClock = std::chrono::steady_clock;

// --- The record of what was done

// The numbered actions of the run and the details each one met (dialog answers, reports).
// Shared with the watchdog thread and the crash handlers, which print it. Also keeps the time
// of the latest event Qt delivered while an action runs, for the watchdog.
class TActionLog {
public:
  // Starts action number Count() + 1, described by AText.
  void Begin(const std::string& AText) {
    // The line is stored and the number raised before the start time is set, so when the watchdog
    // sees an action running, its text and number are already in the log.
    const std::lock_guard Lock(FMutex);
    ++FActions;
    FLines.push_back("#" + std::to_string(FActions) + " " + Escaped(AText));
    const TClock::rep Now = TClock::now().time_since_epoch().count();
    // Both times get the same instant, and the event time goes first: the quiet time of a new
    // action then starts at zero and does not include the pause since the last event before it.
    FLastEvent.store(Now);
    FStarted.store(Now);
    if (FVerbose) {
      std::fprintf(stderr, "%s\n", FLines.back().c_str());
    }
  }
  // A detail of the action running.
  void Note(const std::string& AText) {
    const std::lock_guard Lock(FMutex);
    FLines.push_back("      " + Escaped(AText));
    if (FVerbose) {
      std::fprintf(stderr, "%s\n", FLines.back().c_str());
    }
  }
  // The event loop delivered an event.
  void Touch() { FLastEvent.store(TClock::now().time_since_epoch().count()); }
  void End() {
    // Setting the start to 0 ends the watch, as Running takes 0 for "no action". The exchange
    // hands back the old start in the same step, from which the duration is worked out.
    const double Took = Since(FStarted.exchange(0));
    if (FVerbose && Took > 0.5) {
      std::fprintf(stderr, "      (took %.2f s)\n", Took);
    }
    if (Took > FSlowest) {
      FSlowest = Took;
      FSlowestAction = FActions;
    }
  }
  std::uint64_t Count() const { return FActions; }
  void SetVerbose(bool AVerbose) { FVerbose = AVerbose; }
  // The longest action and its number.
  std::pair<double, std::uint64_t> Slowest() const { return {FSlowest, FSlowestAction}; }

  // While an action runs: how long it has run, and how long since Qt last delivered an event
  // (or the action began). Nothing between actions.
  struct TRunning {
    double Total;
    double Quiet;
  };
  // The start is read once, so that an End in between cannot mix two actions. With a start at 10
  // s, the last event at 14 s and the clock at 16 s, Total is 6 and Quiet is 2.
  std::optional<TRunning> Running() const {
    const TClock::rep Started = FStarted.load();
    if (Started == 0) {
      return std::nullopt;
    }
    return TRunning{Since(Started), Since(std::max(Started, FLastEvent.load()))};
  }

  // Writes every line; from a crash handler too, so the lock is only tried.
  void Print(std::FILE* AOut) {
    const bool Locked = FMutex.try_lock();
    for (const std::string& Line : FLines) {
      std::fprintf(AOut, "%s\n", Line.c_str());
    }
    if (Locked) {
      FMutex.unlock();
    }
  }

private:
  // ATime is a tick count of the same steady clock, as stored in the atomics, so a change of the
  // system's time of day cannot fake a hang.
  static double Since(TClock::rep ATime) {
    const TClock::duration Gone = TClock::now().time_since_epoch() - TClock::duration(ATime);
    return std::chrono::duration<double>(Gone).count();
  }
  // One line per entry: line breaks and other control bytes written as escapes.
  static std::string Escaped(const std::string& AText) {
    // Bytes of 0x80 and above pass unchanged, which keeps UTF-8 names readable. An entry thus
    // stays on one line even when typed text holds breaks: a line feed between A and C is written
    // as A\nC.
    std::string Result;
    for (const char C : AText) {
      if (C == '\n') {
        Result += "\\n";
      } else if (C == '\r') {
        Result += "\\r";
      } else if (C == '\t') {
        Result += "\\t";
      } else if (static_cast<unsigned char>(C) < 0x20 || C == 0x7f) {
        char Code[8];
        std::snprintf(Code, sizeof Code, "\\x%02x", static_cast<unsigned char>(C));
        Result += Code;
      } else {
        Result += C;
      }
    }
    return Result;
  }

  // Guards FLines alone. The times and the action number are atomic because the watchdog reads
  // them without the lock; the slowest action is kept by End and read by the summary on the main
  // thread.
  std::mutex FMutex;
  std::vector<std::string> FLines;
  std::atomic<TClock::rep> FStarted{0};
  std::atomic<TClock::rep> FLastEvent{0};
  std::atomic<std::uint64_t> FActions{0};
  double FSlowest = 0;
  std::uint64_t FSlowestAction = 0;
  bool FVerbose = false;
};

// Never destroyed: a leak report at exit (after the static destructors) still prints it.
TActionLog& GLog = *new TActionLog;
std::uint64_t GSeed = 0;
const char* GProgram = "ralvane_random_drive";
// The first reason wins. An abort that follows a printed failure comes back through the signal
// handler or the sanitizer callback, which would otherwise print the whole list a second time with
// a less useful reason.
std::atomic<bool> GFailurePrinted{false};

// Prints, once, why the run failed, how to repeat it and every action up to the failure.
void PrintFailure(const char* AReason) {
  if (GFailurePrinted.exchange(true)) {
    return;
  }
  // Standard output is buffered, standard error is not; without the flush the lines printed
  // earlier could appear after the report or be lost in a crash.
  std::fflush(stdout);
  std::fprintf(stderr, "\nRandomDrive FAILED: %s\n", AReason);
  // The count includes the action now running, since Begin has already numbered it. Repeating with
  // that number therefore runs up to and including the action that failed.
  std::fprintf(stderr, "seed %llu; repeat with: %s --seed %llu --actions %llu\n",
               static_cast<unsigned long long>(GSeed), GProgram,
               static_cast<unsigned long long>(GSeed),
               static_cast<unsigned long long>(GLog.Count()));
  std::fprintf(stderr, "actions:\n");
  GLog.Print(stderr);
  // Said again at the end because the list of actions can be thousands of lines long and would
  // push the reason out of sight.
  std::fprintf(stderr, "RandomDrive FAILED: %s (seed %llu)\n", AReason,
               static_cast<unsigned long long>(GSeed));
  std::fflush(stderr);
}

#ifdef RALVANE_DRIVE_SANITIZED
void OnSanitizerDeath() {
  PrintFailure("sanitizer report or abort (see the report above)");
}
#else
// A crash in the plain build: the actions, the stack, then the default action of the signal.
void OnCrashSignal(int ASignal) {
  char Reason[64];
  std::snprintf(Reason, sizeof Reason, "signal %d (%s)", ASignal, strsignal(ASignal));
  PrintFailure(Reason);
  void* Frames[64];
  const int Count = backtrace(Frames, 64);
  backtrace_symbols_fd(Frames, Count, STDERR_FILENO);
  // With the default action back in place, raising the signal again ends the process by that very
  // signal, so whoever started it sees a crash and not an ordinary exit code.
  std::signal(ASignal, SIG_DFL);
  std::raise(ASignal);
}
#endif

// Ended from outside (a test's time limit, a user): who sent it, and the actions so far.
void OnTerminate(int ASignal, siginfo_t* AInfo, void*) {
  // The command stays an empty string when the sender has already gone or its entry cannot be
  // read; the report then still gives the process number.
  char Command[160] = "";
  char Path[64];
  std::snprintf(Path, sizeof Path, "/proc/%d/cmdline", static_cast<int>(AInfo->si_pid));
  if (const int Fd = open(Path, O_RDONLY); Fd >= 0) {
    const ssize_t Got = read(Fd, Command, sizeof Command - 1);
    close(Fd);
    // The kernel separates the arguments in cmdline by NUL bytes, at which %s would stop after the
    // program's name. Turned into spaces, the whole command line is shown, cut at 159 bytes.
    for (ssize_t I = 0; I < Got; ++I) {
      Command[I] = Command[I] == '\0' ? ' ' : Command[I];
    }
    // A failed read gives -1, which would index before the buffer; the lower bound of 0 makes it
    // an empty string instead.
    Command[std::max<ssize_t>(Got, 0)] = '\0';
  }
  char Reason[256];
  std::snprintf(Reason, sizeof Reason, "ended by signal %d from process %d (%s)", ASignal,
                static_cast<int>(AInfo->si_pid), Command);
  PrintFailure(Reason);
  std::signal(ASignal, SIG_DFL);
  std::raise(ASignal);
}

void InstallCrashReports() {
  struct sigaction Terminate {};
  Terminate.sa_sigaction = OnTerminate;
  // Without SA_SIGINFO the handler would not be given the siginfo_t that holds the sender's
  // process number.
  Terminate.sa_flags = SA_SIGINFO;
  for (const int Signal : {SIGTERM, SIGINT, SIGHUP}) {
    sigaction(Signal, &Terminate, nullptr);
  }
#ifdef RALVANE_DRIVE_SANITIZED
  __sanitizer_set_death_callback(OnSanitizerDeath);
#else
  for (const int Signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    std::signal(Signal, OnCrashSignal);
  }
#endif
  // The reason is printed before the abort, because by the time SIGABRT is handled the fact that
  // an exception caused it would be lost.
  std::set_terminate([] {
    PrintFailure("an exception escaped to std::terminate");
    std::abort();
  });
}

// Watches the event loop while an action runs: when Qt delivers no event for AQuietLimit
// seconds (a handler that does not come back), or an action runs longer than ATotalLimit (an
// event loop that never ends), it prints the actions and aborts the user-interface thread,
// whose stack the abort shows.
class TWatchdog {
public:
  // Two limits are needed: a handler stuck in a loop delivers no events, while an event loop that
  // nobody ends keeps delivering them and is caught by the total time alone.
  TWatchdog(double AQuietLimit, double ATotalLimit, pthread_t AMainThread)
      : FQuietLimit(AQuietLimit), FTotalLimit(ATotalLimit), FMainThread(AMainThread),
        FThread([this] { Watch(); }) {}
  // The flag is seen at the next turn of the loop, so joining takes about a tenth of a second at
  // most. The join is required: destroying a std::thread that still runs ends the program.
  ~TWatchdog() {
    FStop = true;
    FThread.join();
  }
  TWatchdog(const TWatchdog&) = delete;
  TWatchdog& operator=(const TWatchdog&) = delete;

private:
  void Watch() {
    while (!FStop) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      const std::optional<TActionLog::TRunning> Running = GLog.Running();
      // Nothing is done between actions, so the time spent starting up, or printing the summary,
      // is not taken for a hang.
      if (!Running || (Running->Quiet <= FQuietLimit && Running->Total <= FTotalLimit)) {
        continue;
      }
      char Reason[160];
      if (Running->Quiet > FQuietLimit) {
        std::snprintf(Reason, sizeof Reason,
                      "hang: the event loop did not come back within %.0f s in action #%llu",
                      FQuietLimit, static_cast<unsigned long long>(GLog.Count()));
      } else {
        std::snprintf(Reason, sizeof Reason, "hang: action #%llu did not end within %.0f s",
                      static_cast<unsigned long long>(GLog.Count()), FTotalLimit);
      }
      // The report is written by this thread, as the main one may never run ordinary code again.
      // The signal then goes to the main thread itself, so that the stack shown is that of the
      // stuck handler and not of the watchdog.
      PrintFailure(Reason);
      pthread_kill(FMainThread, SIGABRT);
      // Leaves the abort five seconds to write its stack. If the process is still there after
      // that, _Exit ends it with code 3 without running static destructors, which could wait on
      // the stuck thread.
      std::this_thread::sleep_for(std::chrono::seconds(5));
      std::_Exit(3);
    }
  }

  double FQuietLimit;
  double FTotalLimit;
  pthread_t FMainThread;
  std::atomic<bool> FStop{false};
  // Must stay the last member: the thread starts in the initializer list and reads the limits and
  // FStop at once, and members are initialized in the order of their declaration.
  std::thread FThread;
};

// Tells the log of every event Qt delivers, nested event loops included.
class TEventHeartbeat : public QObject {
public:
  // Installed on the application object, it sees an event before its receiver does. It has to
  // return false, since true would swallow the event and the window would get none.
  bool eventFilter(QObject*, QEvent*) override {
    GLog.Touch();
    return false;
  }
};

// Qt's warnings, counted by text with the action each first came in, shown at the end. The
// offscreen platform's own notes (fonts, keyboard grabs, raising windows) are only counted.
struct TWarning {
  int Count = 0;
  std::uint64_t FirstAction = 0;
};
// Qt may call the message handler from any thread, so the map and the counter of platform notes
// are touched under this lock.
std::mutex GWarningsMutex;
std::map<std::string, TWarning>& GWarnings = *new std::map<std::string, TWarning>;
int GPlatformNotes = 0;
bool GStackOfWarnings = false; // --verbose: where each new warning came from

// The notes are recognized by a part of their text. A new entry hides every warning that contains
// it, so each should be specific enough not to match a warning of the program's own.
bool IsPlatformNote(const QString& AText) {
  static const std::vector<QString> Notes{
      QStringLiteral("OpenType support missing"), QStringLiteral("This plugin does not support"),
      QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("Keyboard event not accepted")};
  return std::any_of(Notes.begin(), Notes.end(),
                     [&](const QString& ANote) { return AText.contains(ANote); });
}

void CollectQtMessage(QtMsgType AType, const QMessageLogContext&, const QString& AText) {
  // Handled before the lock is taken, as the program does not come back from here. The reason is
  // recorded first, so the SIGABRT that follows adds no second report.
  if (AType == QtFatalMsg) {
    std::fprintf(stderr, "Qt fatal: %s\n", qPrintable(AText));
    PrintFailure("Qt fatal message");
    std::abort();
  }
  if (AType == QtDebugMsg || AType == QtInfoMsg) {
    return;
  }
  const std::lock_guard Lock(GWarningsMutex);
  if (IsPlatformNote(AText)) {
    ++GPlatformNotes;
    return;
  }
  TWarning& Warning = GWarnings[AText.toStdString()];
  // The counter is raised on each occurrence, but only the first one notes the action, the text
  // and, in a verbose run, the stack. A warning repeated at every redraw therefore adds one line
  // to the log.
  if (Warning.Count++ == 0) {
    Warning.FirstAction = GLog.Count();
    GLog.Note("Qt warning: " + AText.toStdString());
    if (GStackOfWarnings) {
      void* Frames[64];
      backtrace_symbols_fd(Frames, backtrace(Frames, 64), STDERR_FILENO);
    }
  }
}

// --- Random numbers, the same for a seed on every build

class TDriveRandom {
public:
  // The standard fixes the output of this engine for a given seed but leaves the algorithms of its
  // distributions to each library. That is why the methods below derive their numbers by plain
  // arithmetic.
  explicit TDriveRandom(std::uint64_t ASeed) : FEngine(ASeed) {}
  std::uint64_t Next() { return FEngine(); }
  // A number in [0, ACount); 0 when ACount is 0.
  std::size_t Below(std::size_t ACount) { return ACount == 0 ? 0 : Next() % ACount; }
  // A number in [ALow, AHigh].
  int Between(int ALow, int AHigh) {
    // Both ends can come up: Between(3, 5) asks for a number below 3, gets 0, 1 or 2, and returns
    // 3, 4 or 5. AHigh must not be lower than ALow.
    return ALow + static_cast<int>(Below(static_cast<std::size_t>(AHigh - ALow) + 1));
  }
  bool Chance(int APercent) { return static_cast<int>(Below(100)) < APercent; }
  template <typename T> const T& Pick(const std::vector<T>& AItems) {
    // The list must not be empty, as index 0 is used even then. The result refers into the list;
    // where the list is written in the call itself, it lives only until the end of that statement,
    // so the callers copy what they get.
    return AItems[Below(AItems.size())];
  }
  char PickChar(std::string_view AChars) { return AChars[Below(AChars.size())]; }

private:
  std::mt19937_64 FEngine;
};

// --- Content for the files and texts the driver makes

std::string Letters(TDriveRandom& ARandom, std::size_t ACount, std::string_view AAlphabet) {
  std::string Result(ACount, 'A');
  for (char& C : Result) {
    C = ARandom.PickChar(AAlphabet);
  }
  return Result;
}

std::string SequenceAlphabet(TDriveRandom& ARandom) {
  // One alphabet is drawn for a whole run of lines, so a made sequence is consistently lower case,
  // RNA or full of ambiguity codes, as a real file would be.
  static const std::vector<std::string> Alphabets{"ACGT", "acgt",          "ACGTacgtNn",
                                                  "ACGU", "ACGTRYKMSWN-*", "acgtu"};
  return ARandom.Pick(Alphabets);
}

// Sequence lines of AWidth letters, each ended by ABreak; AWidth 0 puts up to 200,000 letters on
// a line, which the Source page shows in pieces.
std::string SequenceLines(TDriveRandom& ARandom, std::size_t ALetters, std::size_t AWidth,
                          const std::string& ABreak) {
  const std::string Alphabet = SequenceAlphabet(ARandom);
  std::string Result;
  // The width is at least 1, so the loop below moves on at each turn. With width 0, 500,000
  // letters become lines of 200,000, 200,000 and 100,000.
  const std::size_t Width = AWidth == 0 ? std::clamp<std::size_t>(ALetters, 1, 200000) : AWidth;
  for (std::size_t Done = 0; Done < ALetters; Done += Width) {
    // The last line takes what is left: 150 letters at width 60 give lines of 60, 60 and 30.
    Result += Letters(ARandom, std::min(Width, ALetters - Done), Alphabet) + ABreak;
  }
  return Result;
}

std::string LineBreak(TDriveRandom& ARandom) {
  // The line feed is listed twice to make it come up half of the time, the other two a quarter
  // each. A file keeps the break it drew throughout.
  static const std::vector<std::string> Breaks{"\n", "\n", "\r\n", "\r"};
  return ARandom.Pick(Breaks);
}

std::string FastaText(TDriveRandom& ARandom, int ARecords, std::size_t ALetters) {
  const std::string Break = LineBreak(ARandom);
  std::string Result;
  for (int Record = 0; Record < ARecords; ++Record) {
    Result += ">record" + std::to_string(Record) + " random " +
              Letters(ARandom, ARandom.Below(20), "abc XYZ|;") + Break;
    // The number of letters is drawn for each record and may be 0, which leaves a title with no
    // sequence under it.
    Result += SequenceLines(ARandom, ARandom.Below(ALetters + 1),
                            ARandom.Pick<std::size_t>({60, 70, 80, 0}), Break);
  }
  return Result;
}

std::string GenBankText(TDriveRandom& ARandom, int ARecords, std::size_t ALetters) {
  const std::string Break = LineBreak(ARandom);
  std::string Result;
  for (int Record = 0; Record < ARecords; ++Record) {
    // Drawn once and used for the LOCUS line, the feature's range and the letters, so the three
    // agree whenever the ORIGIN part is written.
    const std::size_t Count = ARandom.Below(ALetters + 1);
    Result += "LOCUS       REC" + std::to_string(Record) + "  " + std::to_string(Count) +
              " bp    DNA     linear   SYN 01-JAN-2000" + Break;
    Result += "DEFINITION  Made by the random drive." + Break;
    Result += "FEATURES             Location/Qualifiers" + Break;
    Result += "     source          1.." + std::to_string(Count) + Break;
    // One record in ten has no sequence although its first line states a length, and one in ten
    // lacks the closing line, so that the next record, if any, follows straight on.
    if (!ARandom.Chance(10)) {
      Result += "ORIGIN" + Break;
      const std::string Alphabet = ARandom.Chance(80) ? "acgt" : SequenceAlphabet(ARandom);
      for (std::size_t Done = 0; Done < Count; Done += 60) {
        char Number[16];
        std::snprintf(Number, sizeof Number, "%9zu", Done + 1);
        Result += Number;
        // Groups of ten letters, six to a line. A count of 125 gives lines numbered 1, 61 and 121,
        // the last with a single group of 5 letters.
        for (std::size_t Group = Done; Group < std::min(Count, Done + 60); Group += 10) {
          Result += " " + Letters(ARandom, std::min<std::size_t>(10, Count - Group), Alphabet);
        }
        Result += Break;
      }
    }
    if (!ARandom.Chance(10)) {
      Result += "//" + Break;
    }
  }
  return Result;
}

std::string PlainText(TDriveRandom& ARandom, std::size_t ALetters) {
  const std::string Break = LineBreak(ARandom);
  std::string Result = ARandom.Chance(50) ? "a title line" + Break : std::string();
  return Result + SequenceLines(ARandom, ALetters, ARandom.Pick<std::size_t>({50, 60, 0}), Break);
}

// ALetters is the upper bound for each record in the first two formats and the exact number of
// letters in plain text, so the total can reach four times ALetters.
std::string ValidText(TDriveRandom& ARandom, std::size_t ALetters) {
  switch (ARandom.Below(3)) {
  case 0:
    return FastaText(ARandom, ARandom.Between(1, 4), ALetters);
  case 1:
    return GenBankText(ARandom, ARandom.Between(1, 3), ALetters);
  default:
    return PlainText(ARandom, ALetters);
  }
}

std::string RandomBytes(TDriveRandom& ARandom, std::size_t ACount) {
  std::string Result(ACount, '\0');
  for (char& C : Result) {
    C = static_cast<char>(ARandom.Next() & 0xff);
  }
  return Result;
}

// Text with garbage inserted and bytes replaced: control bytes, NULs, bytes above 127, UTF-8
// and broken UTF-8, stray line breaks, digits and markers of the formats.
std::string Garbled(TDriveRandom& ARandom, std::string AText) {
  // Built with a length, because a string made from the literal "\0" would be empty and the NUL
  // would never get into the text.
  static const std::vector<std::string> Pieces{std::string(1, '\0'),
                                               "\xff",
                                               "\xc3\xa9",
                                               "\xe2\x80",
                                               "\xf0\x9f\x98\x80",
                                               "\r",
                                               "\n\n\n",
                                               "\t",
                                               ">",
                                               "LOCUS",
                                               "ORIGIN",
                                               "//",
                                               "12345",
                                               "  ",
                                               "\x1f\x8b",
                                               "\xef\xbb\xbf",
                                               "\x7f",
                                               std::string(300, 'N')};
  // The number of edits grows with the text: 1,000 bytes allow from 1 to 22 edits. There is at
  // least one, but a replaced byte can happen to get its old value.
  const std::size_t Edits = 1 + ARandom.Below(AText.size() / 50 + 2);
  for (std::size_t I = 0; I < Edits; ++I) {
    const std::size_t At = ARandom.Below(AText.size() + 1);
    // An empty text has nothing to replace, so it gets an insertion whatever the chance says. The
    // position may also be the very end, where an insertion appends and a replacement is passed
    // over.
    if (ARandom.Chance(60) || AText.empty()) {
      AText.insert(At, ARandom.Chance(70) ? ARandom.Pick(Pieces)
                                          : RandomBytes(ARandom, 1 + ARandom.Below(8)));
    } else if (At < AText.size()) {
      AText[At] = static_cast<char>(ARandom.Next() & 0xff);
    }
  }
  return AText;
}

// A copy of AText in UTF-16 (little- or big-endian) with its byte order mark.
std::string Utf16(const std::string& AText, bool ABigEndian) {
  std::string Result = ABigEndian ? "\xfe\xff" : "\xff\xfe";
  for (const char C : AText) {
    // Each char is widened with a zero byte, which is right for ASCII, the only kind of text the
    // callers pass. The braces make a string of two characters, NUL included.
    Result += ABigEndian ? std::string{'\0', C} : std::string{C, '\0'};
  }
  return Result;
}

// A field's typed text: valid numbers, numbers out of range, letters, separators, nothing.
QString FieldText(TDriveRandom& ARandom) {
  static const std::vector<QString> Odd{QStringLiteral("99999999999999999999999"),
                                        QStringLiteral("2147483648"),
                                        QStringLiteral("-5"),
                                        QStringLiteral("+3"),
                                        QStringLiteral("0"),
                                        QStringLiteral("00"),
                                        QStringLiteral("1,000"),
                                        QStringLiteral("32,000"),
                                        QStringLiteral("1.5"),
                                        QStringLiteral(" 12 "),
                                        QStringLiteral("1 000"),
                                        QStringLiteral(",,,"),
                                        QStringLiteral("1,0,0"),
                                        QStringLiteral("12a"),
                                        QStringLiteral("abc"),
                                        QStringLiteral("x"),
                                        QStringLiteral("-"),
                                        QStringLiteral("1e5"),
                                        QStringLiteral("0x10"),
                                        QStringLiteral("\u0661\u0662"),
                                        QStringLiteral("\uff11\uff12"),
                                        QStringLiteral("\u00e9"),
                                        QStringLiteral("\t7"),
                                        QStringLiteral("10000"),
                                        QStringLiteral("100"),
                                        QStringLiteral("101")};
  switch (ARandom.Below(4)) {
  case 0:
    return QString::number(ARandom.Between(0, 120));
  case 1:
    return QString::number(ARandom.Between(0, 40000));
  case 2:
    return ARandom.Pick(Odd);
  default: {
    QString Text;
    const int Count = ARandom.Between(0, 12);
    for (int I = 0; I < Count; ++I) {
      // Sixteen of the 23 characters are digits, so many of these texts are nearly numbers and get
      // further into the parsing than pure noise would.
      Text += QChar::fromLatin1(ARandom.PickChar("0123456789012345,. -+aZ"));
    }
    return Text;
  }
  }
}

// A piece of text for the Source page or the clipboard.
QString SourcePiece(TDriveRandom& ARandom) {
  switch (ARandom.Below(6)) {
  case 0:
    return QString::fromStdString(FastaText(ARandom, ARandom.Between(1, 3), 400));
  case 1:
    return QString::fromStdString(GenBankText(ARandom, 1, 300));
  case 2:
    return QString::fromStdString(SequenceLines(ARandom, ARandom.Below(3000), 60, "\n"));
  case 3:
    // The garbled bytes go through a UTF-8 decoder, so broken sequences reach the page as
    // replacement characters; raw bytes are tried through the fuzzed files instead.
    return QString::fromUtf8(Garbled(ARandom, PlainText(ARandom, ARandom.Below(500))));
  case 4:
    return QString(static_cast<qsizetype>(ARandom.Below(200)), u'\n');
  default:
    return QStringLiteral("caf\u00e9 \u4e2d\u6587 \U0001F600 ACGT\u00a0acgt");
  }
}

// --- The answers of the outside world

class TRandomDrive;

// Answers the window's questions without showing a dialog. Each method passes the question to the
// driver, which owns the random numbers and the log; the bodies follow after TRandomDrive, whose
// members they call.
class TDriveDialogs : public TFileDialogs {
public:
  explicit TDriveDialogs(TRandomDrive& ADrive) : FDrive(ADrive) {}
  std::optional<QString> OpenFileName(const QString& AFilter) override;
  std::optional<QString> SaveFileName(const QString& AFilter, const QString&) override;
  std::optional<TImageExportChoice> ImageExportChoice(QSize AWindowSize) override;
  std::optional<int> ChooseRecord(const QString& AFileName,
                                  const std::vector<TSourceRecord>& ARecords, bool AJoinable,
                                  int APreselected) override;

private:
  TRandomDrive& FDrive;
};

// Starts no process. The driver makes up the result, so a run neither depends on the programs
// installed nor leaves any behind.
class TDriveLauncher : public TProcessLauncher {
public:
  explicit TDriveLauncher(TRandomDrive& ADrive) : FDrive(ADrive) {}
  int StartDetached(const std::string& AProgram,
                    const std::vector<std::string>& AArguments = {}) override;

private:
  TRandomDrive& FDrive;
};

// What the window remembers, kept here across the windows of one run (as between runs).
struct TStoredMemory {
  std::vector<QString> Files;
  QByteArray Geometry;
};

// The window owns this object and takes it along when it is destroyed, so it merely refers to the
// store, which belongs to the driver and is handed to the next window.
class TDriveMemory : public TWindowMemory {
public:
  explicit TDriveMemory(TStoredMemory& AStore) : FStore(AStore) {}
  std::vector<QString> RecentFiles() const override { return FStore.Files; }
  void SetRecentFiles(const std::vector<QString>& AFiles) override { FStore.Files = AFiles; }
  QByteArray Geometry() const override { return FStore.Geometry; }
  void SetGeometry(const QByteArray& AGeometry) override { FStore.Geometry = AGeometry; }

private:
  TStoredMemory& FStore;
};

class TDriveMessageBox : public TMessageBox {
public:
  explicit TDriveMessageBox(TRandomDrive& ADrive) : FDrive(ADrive) {}
  bool ErrorOkCancel(const QString& ATitle, const QString& AText) override;

private:
  TRandomDrive& FDrive;
};

// --- The driver

class TRandomDrive {
public:
  TRandomDrive(std::uint64_t ASeed, const QString& ADataFolder);
  ~TRandomDrive();
  TRandomDrive(const TRandomDrive&) = delete;
  TRandomDrive& operator=(const TRandomDrive&) = delete;

  // Runs actions until ASeconds have passed or AMaxActions were done, or something failed.
  // The failure, if any.
  std::optional<std::string> Run(double ASeconds, std::uint64_t AMaxActions);
  void PrintSummary(double ASeconds) const;

  // The dialogs' answers.
  std::optional<QString> AnswerOpen();
  std::optional<QString> AnswerSave(const QString& AFilter);
  std::optional<TImageExportChoice> AnswerImage(QSize AWindowSize);
  std::optional<int> AnswerRecord(const std::vector<TSourceRecord>& ARecords, bool AJoinable,
                                  int APreselected);
  int AnswerLaunch(const std::string& AProgram);
  void ErrorReported(const QString& AText);

private:
  struct TAction {
    // A share, not a percentage: Run adds up the weights of the table, so one entry can be changed
    // without adjusting the others.
    int Weight;
    const char* Kind;
    void (TRandomDrive::*Run)();
  };

  void CreateWindow();
  void RestartWindow(const char* AWhy);
  void Settle();
  void Note(const QString& AText) { GLog.Note(AText.toStdString()); }
  void Note(const std::string& AText) { GLog.Note(AText); }
  // This overload is needed for plain literals, which convert to QString and to std::string
  // equally well and would make the call ambiguous.
  void Note(const char* AText) { GLog.Note(AText); }

  // Path and whether a reading error is expected for it.
  std::pair<QString, bool> ChooseFile(bool AMayCancel, bool& ACancelled);
  QString MakeFuzzedFile();
  QString WriteFile(const QString& AName, const std::string& ABytes);
  void ExpectOpening(const QString& APath, bool AMayFail);
  void ClickTab(int AIndex);
  void Invoke(QAction* ACommand);
  TChartView* ShownView() const;
  // Null stands for a control that a user could not click at this moment, one on a page not shown
  // for example. Callers drop those, so that the drive stays within valid actions.
  QWidget* Visible(QWidget* AWidget) const {
    return AWidget != nullptr && AWidget->isVisible() && AWidget->isEnabled() ? AWidget : nullptr;
  }
  void TypeText(QWidget* AWidget, const QString& AText);
  void ActivateWindow();

  // The actions.
  void ClickControl();
  void ChangeTab();
  void SpinnerArrow();
  void TypeInField();
  void MoveScrollBar();
  void ViewCommand();
  void WheelOnChart();
  void DragOnChart();
  void PointerOver();
  void FileOpen();
  void OpenRecent();
  void DropFile();
  void EditSource();
  void EditCommand();
  void SaveOrExport();
  void FileNew();
  void SummaryWindow();
  void ResizeWindow();
  void SlowOpenCancelled();
  void HelpCommand();
  void ExitAndStartAgain();
  void MenuByKeyboard();

  TDriveRandom FRandom;
  QString FDataFolder;
  QTemporaryDir FFolder;
  std::vector<QString> FDataFiles;
  std::vector<QString> FFuzzedFiles;
  int FFuzzCount = 0;
  // Declared before FForm, like the message box, the report and the About box, because the window
  // uses them until it is destroyed.
  TStoredMemory FMemory;
  TDriveMessageBox FBox{*this};
  TErrorReport FReport{FBox,
                       [this](int) { FFailure = "the error report asked to end the program"; }};
  TAboutBox FAbout;
  std::unique_ptr<TSDIAppForm> FForm;
  QTimer FModalCloser;

  // What the running action may meet without failing.
  QString FOpening;                 // the file being opened, which an expected error names
  std::optional<QString> FNextOpen; // the open dialog's next answer, when an action sets it
  // Allowances for a single action. Run takes them back before each action, so that an error
  // excused for one file cannot hide a real one later.
  bool FOpeningMayFail = false;
  bool FLaunchMayFail = false;
  // Set by whatever notices a problem first, which may be deep inside an event handler. It is not
  // thrown from there but looked at by Settle and by Run's loop once the action is over.
  std::optional<std::string> FFailure;

  struct TKindCount {
    int Count = 0;
    double Seconds = 0;
  };
  std::map<std::string, TKindCount> FKinds;
  std::map<std::string, int> FExpectedErrors;
  int FOpens = 0;
  int FWindows = 0;
  int FModalsClosed = 0;
};

TRandomDrive::TRandomDrive(std::uint64_t ASeed, const QString& ADataFolder)
    : FRandom(ASeed), FDataFolder(ADataFolder) {
  if (!FFolder.isValid()) {
    throw std::runtime_error("no temporary folder");
  }
  // The real files a user might open: everything small enough in the shared data and in the
  // tests' own fixtures, the chromosome and the genome excepted.
  for (const QString& Folder : {ADataFolder, QStringLiteral(RALVANE_REAL_DATA_DIR),
                                QStringLiteral(RALVANE_TEST_DATA_DIR "/tools"),
                                QStringLiteral(RALVANE_TEST_DATA_DIR "/app"),
                                QStringLiteral(RALVANE_TEST_DATA_DIR "/intake")}) {
    // Sorted by name, since the files are later picked by their index: the same seed then finds
    // the same file whatever order the file system lists them in.
    const QFileInfoList Files = QDir(Folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& File : Files) {
      if (File.size() <= 400 * 1024) {
        FDataFiles.push_back(File.absoluteFilePath());
      }
    }
  }
  // A dialog that opens while an action runs (Help, About) is answered as a user would.
  FModalCloser.setInterval(100);
  // A modal dialog holds up the action that opened it, but its own event loop still runs timers;
  // closing it from here is what lets the action return. One dialog is closed at each tick, so
  // nested ones go one after the other.
  QObject::connect(&FModalCloser, &QTimer::timeout, [this] {
    if (QWidget* Modal = QApplication::activeModalWidget()) {
      ++FModalsClosed;
      if (auto* Dialog = qobject_cast<QDialog*>(Modal)) {
        Dialog->reject();
      } else {
        Modal->close();
      }
    }
  });
  FModalCloser.start();
  // Exceptions handed to the event boundary end up in ErrorReported by way of FReport and FBox.
  // This is set before the first window is made, so that nothing the window does goes unheard.
  TEventBoundary::SetReport([this](const std::exception& AError) { FReport.Show(AError); });
  CreateWindow();
}

TRandomDrive::~TRandomDrive() {
  // The window goes while the objects it refers to are still whole. The report function is taken
  // back last, because it captured this object and would otherwise outlive it.
  FForm.reset();
  TEventBoundary::SetReport(nullptr);
}

void TRandomDrive::CreateWindow() {
  ++FWindows;
  // Each window gets new service objects, as it takes over their ownership. What has to survive a
  // restart, the recent files and the geometry, sits in FMemory.
  FForm = std::make_unique<TSDIAppForm>(TWindowServices{
      std::make_unique<TDriveDialogs>(*this), std::make_unique<TDriveLauncher>(*this), nullptr,
      std::make_unique<TDriveMemory>(FMemory)});
  FForm->SetAboutBox(&FAbout);
  FForm->show();
  ActivateWindow();
}

void TRandomDrive::RestartWindow(const char* AWhy) {
  Note(std::string("the window is gone (") + AWhy + "): a new one starts");
  // The old window is destroyed before the new one is built. Assigning the new one directly would
  // keep both alive for a while, and the new window would start before the old one had finished
  // with the shared memory.
  FForm.reset();
  CreateWindow();
}

void TRandomDrive::ActivateWindow() {
  FForm->activateWindow();
  FForm->raise();
  // The result is dropped on purpose: if the window does not become active within a second, the
  // action still goes on, and its keys at worst have no effect.
  static_cast<void>(QTest::qWaitForWindowActive(FForm.get(), 1000));
}

// After each action: menus closed, posted events handled, the window still whole.
void TRandomDrive::Settle() {
  // Submenus can stack several popups, each closed in turn. The limit of five keeps a popup that
  // refuses to close from holding the driver here for good.
  for (int I = 0; I < 5 && QApplication::activePopupWidget() != nullptr; ++I) {
    QApplication::activePopupWidget()->close();
  }
  // Must come before the checks: an error or a close that was only posted during the action then
  // still counts for this action and not for the next.
  QApplication::processEvents();
  if (FFailure) {
    return;
  }
  // A closed window is no failure, as Exit and the close box are valid actions. The checks below
  // are left out, since the window just made has not been acted on.
  if (!FForm->isVisible()) {
    RestartWindow("closed");
    return;
  }
  // While the window is busy it may block its input and show Cancel, but it must undo both before
  // control returns. Otherwise every later action would quietly do nothing and the run would pass
  // for no good reason.
  if (!FForm->centralWidget()->isEnabled() || !FForm->FileOpen1->isEnabled()) {
    FFailure = "the window takes no input after the action";
  } else if (FForm->StatusCancel->isVisible()) {
    FFailure = "the Cancel button still shows after the action";
  }
}

std::optional<std::string> TRandomDrive::Run(double ASeconds, std::uint64_t AMaxActions) {
  static const std::vector<TAction> Actions{
      {12, "click a control", &TRandomDrive::ClickControl},
      {6, "change the page", &TRandomDrive::ChangeTab},
      {10, "spinner arrow", &TRandomDrive::SpinnerArrow},
      {10, "type into a field", &TRandomDrive::TypeInField},
      {10, "scroll bar", &TRandomDrive::MoveScrollBar},
      {10, "View command", &TRandomDrive::ViewCommand},
      {6, "wheel on a chart", &TRandomDrive::WheelOnChart},
      {5, "drag on a chart", &TRandomDrive::DragOnChart},
      {3, "pointer over the window", &TRandomDrive::PointerOver},
      {7, "File, Open", &TRandomDrive::FileOpen},
      {2, "open a recent file", &TRandomDrive::OpenRecent},
      {2, "drop a file", &TRandomDrive::DropFile},
      {7, "edit the Source page", &TRandomDrive::EditSource},
      {3, "Edit command", &TRandomDrive::EditCommand},
      {5, "Save or export", &TRandomDrive::SaveOrExport},
      {1, "File, New", &TRandomDrive::FileNew},
      {2, "Walk Summary window", &TRandomDrive::SummaryWindow},
      {2, "resize the window", &TRandomDrive::ResizeWindow},
      {1, "Help", &TRandomDrive::HelpCommand},
      {2, "menu by the keyboard", &TRandomDrive::MenuByKeyboard},
  };
  // Rare and slow: a read from a pipe cancelled, the window closed and started again.
  static const std::vector<TAction> RareActions{
      {1, "slow open cancelled", &TRandomDrive::SlowOpenCancelled},
      {1, "File, Exit and start again", &TRandomDrive::ExitAndStartAgain},
  };
  // The weights add up to 106, so a click on a control comes up in 12 of 106 ordinary turns, and
  // Help or File, New in 1 of 106.
  int Total = 0;
  for (const TAction& Action : Actions) {
    Total += Action.Weight;
  }
  const TClock::time_point End =
      TClock::now() + std::chrono::milliseconds(static_cast<std::int64_t>(ASeconds * 1000));
  // Whichever limit is reached first ends the run. The clock is read between actions only, so the
  // last action may run past the time given.
  while (TClock::now() < End && GLog.Count() < AMaxActions && !FFailure) {
    const TAction* Chosen = nullptr;
    // About one turn in 400 goes to the rare list, whose two entries are equally likely.
    if (FRandom.Below(400) == 0) {
      Chosen = &FRandom.Pick(RareActions);
    } else {
      // The ticket is passed down the table, losing each weight on the way. Ticket 20 loses 12,
      // then 6, and the remaining 2 is below the next weight of 10, so it stands for the spinner
      // arrow.
      int Ticket = static_cast<int>(FRandom.Below(static_cast<std::size_t>(Total)));
      for (const TAction& Action : Actions) {
        if (Ticket < Action.Weight) {
          Chosen = &Action;
          break;
        }
        Ticket -= Action.Weight;
      }
    }
    // Read before the action starts, since the action itself may change the page.
    const QString Page = FForm->PageControl->tabText(FForm->PageControl->currentIndex());
    GLog.Begin(std::string(Chosen->Kind) + " (on " + Page.toStdString() + ")");
    FOpening.clear();
    FOpeningMayFail = false;
    FLaunchMayFail = false;
    const TClock::time_point Started = TClock::now();
    (this->*Chosen->Run)();
    // Runs inside the action's time, so that closing menus and handling posted events is watched
    // for hangs as well and is logged under the action that caused it.
    Settle();
    GLog.End();
    TKindCount& Kind = FKinds[Chosen->Kind];
    ++Kind.Count;
    Kind.Seconds += std::chrono::duration<double>(TClock::now() - Started).count();
  }
  return FFailure;
}

void TRandomDrive::PrintSummary(double ASeconds) const {
  std::printf("RandomDrive: %llu actions in %.0f s, seed %llu, %d file opens, %d windows, "
              "%d modal dialogs answered; slowest action #%llu, %.2f s\n",
              static_cast<unsigned long long>(GLog.Count()), ASeconds,
              static_cast<unsigned long long>(GSeed), FOpens, FWindows, FModalsClosed,
              static_cast<unsigned long long>(GLog.Slowest().second), GLog.Slowest().first);
  for (const auto& [Kind, Count] : FKinds) {
    std::printf("  %-28s %5d  %6.1f s\n", Kind.c_str(), Count.Count, Count.Seconds);
  }
  for (const auto& [Error, Count] : FExpectedErrors) {
    std::printf("  expected report \"%s\": %d\n", Error.c_str(), Count);
  }
}

// --- Answers

void TRandomDrive::ExpectOpening(const QString& APath, bool AMayFail) {
  FOpening = APath;
  // Once an action may fail it stays so until Run resets it, even if it goes on to open a second
  // file; the name, however, is that of the latest one.
  FOpeningMayFail = FOpeningMayFail || AMayFail;
  ++FOpens;
}

QString TRandomDrive::WriteFile(const QString& AName, const std::string& ABytes) {
  const QString Path = FFolder.filePath(AName);
  QFile File(Path);
  if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    throw std::runtime_error("cannot write " + Path.toStdString());
  }
  // The file is closed when File goes out of scope, which writes out what is still buffered before
  // the caller hands the path to the program.
  File.write(ABytes.data(), static_cast<qint64>(ABytes.size()));
  return Path;
}

// A new fuzzed file of one of the kinds below, in the temporary folder; at most 24 are kept,
// the oldest names written again.
QString TRandomDrive::MakeFuzzedFile() {
  // Nine files in ten stay below 20,000 letters or bytes, which keeps most actions quick; the rest
  // may reach ten times that.
  const std::size_t Size = FRandom.Chance(90) ? FRandom.Below(20000) : FRandom.Below(200000);
  std::string Bytes;
  std::string Kind;
  std::string Ending;
  // There are 17 numbers for 16 kinds: 2 and 3 share one, which makes a sequence with garbage
  // twice as likely as any other kind.
  switch (FRandom.Below(17)) {
  case 0:
    Kind = "random bytes";
    Bytes = RandomBytes(FRandom, Size);
    Ending = FRandom.Chance(50) ? ".fa" : "";
    break;
  case 1: {
    Kind = "line breaks";
    static const std::vector<std::string> Breaks{"\n", "\r\n", "\r", " \n", "\n\n", "\t\r\n"};
    while (Bytes.size() < Size) {
      Bytes += FRandom.Chance(1) ? std::string("ACGT") : FRandom.Pick(Breaks);
    }
    Ending = ".txt";
    break;
  }
  case 2:
  case 3:
    Kind = "sequence with garbage";
    Bytes = Garbled(FRandom, ValidText(FRandom, Size / 2));
    Ending = FRandom.Pick<std::string>({".fa", ".gb", ".txt", ".seq"});
    break;
  case 4:
    Kind = "gzip";
    Bytes = GzipMember(ValidText(FRandom, Size), false, FRandom.Between(0, 9));
    Ending = ".fa.gz";
    break;
  case 5: {
    Kind = "truncated gzip";
    Bytes = GzipMember(ValidText(FRandom, Size));
    // The new length is below the old one, so at least the last byte is missing, and nothing at
    // all may be left.
    Bytes.resize(FRandom.Below(Bytes.size()));
    Ending = ".gb.gz";
    break;
  }
  case 6: {
    Kind = "damaged gzip";
    Bytes = GzipMember(ValidText(FRandom, Size));
    for (std::size_t I = 0, Count = 1 + FRandom.Below(4); I < Count; ++I) {
      // The new byte can equal the old one, and then the file is still whole. For this reason a
      // fuzzed file is one that may fail, never one that must.
      Bytes[FRandom.Below(Bytes.size())] = static_cast<char>(FRandom.Next() & 0xff);
    }
    Ending = ".gz";
    break;
  }
  case 7:
    Kind = "gzip and more";
    Bytes = GzipMember(ValidText(FRandom, Size));
    switch (FRandom.Below(3)) {
    case 0:
      Bytes += RandomBytes(FRandom, 1 + FRandom.Below(100));
      break;
    case 1:
      Bytes += std::string(1 + FRandom.Below(600), '\0');
      break;
    default:
      Bytes += GzipMember(ValidText(FRandom, Size), false, 1); // another member
      break;
    }
    Ending = ".fa.gz";
    break;
  case 8: {
    // A damaged copy changes only deflated bytes, so that the block sizes stay as recorded and
    // the file is read as bgzip, block by block.
    std::vector<std::pair<std::size_t, std::size_t>> Data;
    Bytes = Bgzf(ValidText(FRandom, Size * 4), 60000, &Data);
    switch (FRandom.Below(4)) {
    case 0:
      Kind = "bgzip";
      break;
    case 1:
      Kind = "truncated bgzip";
      Bytes.resize(FRandom.Below(Bytes.size()));
      break;
    case 2: {
      Kind = "damaged bgzip";
      // One block's span of deflated bytes is drawn, and the byte to change lies within it. A span
      // of length 0 has no byte to change and leaves the file as it was.
      const auto& [Start, Length] = FRandom.Pick(Data);
      if (Length > 0) {
        Bytes[Start + FRandom.Below(Length)] = static_cast<char>(FRandom.Next() & 0xff);
      }
      break;
    }
    default:
      Kind = "bgzip and garbage";
      Bytes += RandomBytes(FRandom, 1 + FRandom.Below(64));
      break;
    }
    Ending = ".fa.gz";
    break;
  }
  case 9: {
    const std::string Text = ValidText(FRandom, Size);
    switch (FRandom.Below(4)) {
    case 0:
      Kind = "UTF-8 byte order mark";
      Bytes = "\xef\xbb\xbf" + Text;
      break;
    case 1:
      Kind = "UTF-16";
      Bytes = Utf16(Text, FRandom.Chance(50));
      break;
    case 2:
      Kind = "UTF-32 mark";
      // The length is given because the mark itself holds NUL bytes, at the first of which a plain
      // literal would end.
      Bytes = std::string("\xff\xfe\0\0", 4) + Text;
      break;
    default:
      Kind = "gzip of UTF-16";
      Bytes = GzipMember(Utf16(Text, false));
      break;
    }
    Ending = ".txt";
    break;
  }
  case 10:
    Kind = "FASTA records";
    Bytes = FastaText(FRandom, FRandom.Between(2, 12), Size / 4 + 1);
    Ending = ".fasta";
    break;
  case 11:
    Kind = "GenBank records";
    Bytes = GenBankText(FRandom, FRandom.Between(2, 6), Size / 4 + 1);
    Ending = ".gb";
    break;
  case 12:
    Kind = "nearly empty";
    Bytes = FRandom.Pick<std::string>({"", ">", ">only a title\n", "\n", " ", "LOCUS\n//\n",
                                       "ORIGIN\n", "ACGT", "\xef\xbb\xbf", "\x1f", "\x1f\x8b"});
    Ending = FRandom.Pick<std::string>({".fa", ".gb", ""});
    break;
  case 13: {
    Kind = "real file cut or changed";
    QFile Real(FRandom.Pick(FDataFiles));
    Real.open(QIODevice::ReadOnly);
    // At most 256 KB is read, so the longest of the listed files are already cut here, whichever
    // of the two changes follows.
    const QByteArray All = Real.read(256 * 1024);
    Bytes.assign(All.constData(), static_cast<std::size_t>(All.size()));
    if (FRandom.Chance(50)) {
      // One more than the size is offered, so the whole content can come through too.
      Bytes.resize(FRandom.Below(Bytes.size() + 1));
    } else {
      Bytes = Garbled(FRandom, Bytes);
    }
    Ending = "." + QFileInfo(Real.fileName()).suffix().toStdString();
    break;
  }
  case 14: {
    Kind = "the start of the packed genome";
    QFile Genome(FDataFolder + QStringLiteral("/E_coli_K12_MG1655.gbk.gz"));
    // The shared data may lack the genome, and the run must go on without it; the first 30 bytes
    // of a made gzip file then stand in as another file that breaks off early.
    if (Genome.open(QIODevice::ReadOnly)) {
      const QByteArray Start = Genome.read(static_cast<qint64>(FRandom.Below(300000)));
      Bytes.assign(Start.constData(), static_cast<std::size_t>(Start.size()));
    } else {
      Bytes = GzipMember(ValidText(FRandom, Size)).substr(0, 30);
    }
    Ending = ".gbk.gz";
    break;
  }
  case 15:
    // Larger than the samples, a few megabytes at most: every redraw walks it all.
    Kind = "large sequence";
    // With a bound of 0 letters FastaText gives nothing but the title line, under which half a
    // million to three million letters follow.
    Bytes = FastaText(FRandom, 1, 0) +
            SequenceLines(FRandom, FRandom.Between(500000, 3000000), 70, "\n");
    Ending = ".fa";
    break;
  default:
    Kind = "one long line";
    Bytes = Letters(FRandom, Size, SequenceAlphabet(FRandom));
    Ending = FRandom.Chance(50) ? ".txt" : ".seq";
    break;
  }
  // The number starts again after 24 files, and a file is overwritten when both number and ending
  // agree: a second fuzz0.fa replaces the first, while fuzz0.gb is a file of its own.
  const QString Name =
      QStringLiteral("fuzz%1%2").arg(FFuzzCount++ % 24).arg(QString::fromStdString(Ending));
  const QString Path = WriteFile(Name, Bytes);
  Note("made " + Name.toStdString() + ": " + Kind + ", " + std::to_string(Bytes.size()) + " bytes");
  // An overwritten file keeps its one entry; a second would make it more likely to be picked again
  // than the others.
  if (std::find(FFuzzedFiles.begin(), FFuzzedFiles.end(), Path) == FFuzzedFiles.end()) {
    FFuzzedFiles.push_back(Path);
  }
  return Path;
}

std::pair<QString, bool> TRandomDrive::ChooseFile(bool AMayCancel, bool& ACancelled) {
  ACancelled = false;
  // Of 100 draws 40 take a real file, 30 a new fuzzed one, 12 an earlier fuzzed one, 6 a missing
  // name, 3 a folder, and 9 cancel. Without any fuzzed file so far, the 12 go to the missing
  // names.
  const std::size_t Choice = FRandom.Below(100);
  if (Choice < 40) {
    // False means that no error is accepted: a report about a real file fails the run.
    return {FRandom.Pick(FDataFiles), false};
  }
  if (Choice < 70) {
    return {MakeFuzzedFile(), true};
  }
  if (Choice < 82 && !FFuzzedFiles.empty()) {
    return {FRandom.Pick(FFuzzedFiles), true};
  }
  if (Choice < 88) {
    return {FFolder.filePath(QStringLiteral("no such file %1.gb").arg(FRandom.Below(10))), true};
  }
  if (Choice < 91) {
    return {FFolder.path(), true}; // a folder
  }
  if (AMayCancel) {
    ACancelled = true;
    return {QString(), false};
  }
  // Reached where a cancel makes no sense, as for a dropped file; a real file takes its place.
  return {FRandom.Pick(FDataFiles), false};
}

std::optional<QString> TRandomDrive::AnswerOpen() {
  if (FNextOpen) {
    Note("open dialog: " + *FNextOpen);
    // The pipe an action sets here is expected to be read or cancelled without any report, so it
    // gets no allowance. The answer stays set until the action clears it.
    ExpectOpening(*FNextOpen, false);
    return FNextOpen;
  }
  bool Cancelled = false;
  const auto [Path, MayFail] = ChooseFile(true, Cancelled);
  if (Cancelled) {
    Note("open dialog: Cancel");
    return std::nullopt;
  }
  Note("open dialog: " + Path);
  ExpectOpening(Path, MayFail);
  return Path;
}

std::optional<QString> TRandomDrive::AnswerSave(const QString& AFilter) {
  if (FRandom.Chance(10)) {
    Note("save dialog: Cancel");
    return std::nullopt;
  }
  // The filter tells which kind of file the command is about to write; one that names neither PNG
  // nor TSV is taken for SVG.
  const QString Ending = AFilter.contains(QStringLiteral("*.png"))   ? QStringLiteral(".png")
                         : AFilter.contains(QStringLiteral("*.tsv")) ? QStringLiteral(".tsv")
                                                                     : QStringLiteral(".svg");
  static const std::vector<QString> Names{QStringLiteral("out"), QStringLiteral("chart with space"),
                                          QStringLiteral("\u00fcml\u00e4ut"),
                                          QStringLiteral("no ending")};
  const QString& Name = FRandom.Pick(Names);
  // The name "no ending" is used bare, to see what the program does with a file name that does not
  // tell its format.
  const QString Path = FFolder.filePath(Name == QStringLiteral("no ending") ? Name : Name + Ending);
  Note("save dialog: " + Path);
  return Path;
}

std::optional<TImageExportChoice> TRandomDrive::AnswerImage(QSize AWindowSize) {
  const std::size_t Choice = FRandom.Below(10);
  if (Choice == 0) {
    Note("image dialog: Cancel");
    return std::nullopt;
  }
  // Of ten draws 0 cancels, 1 to 3 keep the view at the window's size, 4 to 6 take the view at a
  // random size and 7 to 9 the whole walk at a random size. A width or height of 0 can come up.
  TImageExportChoice Result{Choice >= 7, AWindowSize};
  if (Choice >= 4) {
    Result.Size = QSize(FRandom.Between(0, 1600), FRandom.Between(0, 1200));
  }
  Note(QStringLiteral("image dialog: %1 at %2 x %3")
           .arg(Result.WholeWalk ? QStringLiteral("whole walk") : QStringLiteral("view"))
           .arg(Result.Size.width())
           .arg(Result.Size.height()));
  return Result;
}

std::optional<int> TRandomDrive::AnswerRecord(const std::vector<TSourceRecord>& ARecords,
                                              bool AJoinable, int APreselected) {
  // Of twenty draws 3 cancel, 7 take any record, 2 join all, and 8 accept the record offered.
  // Where the records cannot be joined, the two draws for joining accept the offered one as well.
  const std::size_t Choice = FRandom.Below(20);
  std::optional<int> Result = APreselected;
  if (Choice < 3) {
    Result = std::nullopt;
  } else if (Choice < 10) {
    Result = static_cast<int>(FRandom.Below(ARecords.size()));
  } else if (Choice < 12 && AJoinable) {
    Result = TFileDialogs::AllJoined;
  }
  Note("record dialog (" + std::to_string(ARecords.size()) +
       " records): " + (Result ? std::to_string(*Result) : std::string("Cancel")));
  return Result;
}

int TRandomDrive::AnswerLaunch(const std::string& AProgram) {
  const bool Fails = FRandom.Chance(10);
  Note("start " + AProgram + (Fails ? ": fails" : ""));
  // Noted before the failure is returned, because the error report it leads to arrives while the
  // action is still running.
  FLaunchMayFail = FLaunchMayFail || Fails;
  return Fails ? 2 : 0;
}

void TRandomDrive::ErrorReported(const QString& AText) {
  // The first line carries the message proper and is all that the checks below compare.
  const QString Message = AText.section(QStringLiteral("\r\n"), 0, 0);
  Note("error report: " + Message);
  // File-reading errors of the files made to fail, and nothing else.
  static const std::vector<QString> Reading{QStringLiteral("Unable to open file \""),
                                            QStringLiteral("is not a complete gzip file"),
                                            QStringLiteral("is a damaged gzip file"),
                                            QStringLiteral("is UTF-16 text"),
                                            QStringLiteral("is UTF-32 text"),
                                            QStringLiteral("Not enough memory to open"),
                                            QStringLiteral("is larger than Ralvane can hold")};
  // The message names the file being opened.
  if (FOpeningMayFail && Message.contains(FOpening)) {
    for (const QString& Pattern : Reading) {
      if (Message.contains(Pattern)) {
        // Counted under the pattern and not the whole message, which names the file and would give
        // nearly every report a line of its own in the summary.
        ++FExpectedErrors[Pattern.toStdString()];
        return;
      }
    }
  }
  if (FLaunchMayFail && Message.startsWith(QStringLiteral("Failed to execute "))) {
    ++FExpectedErrors["Failed to execute"];
    return;
  }
  // Keeps the first failure, as later ones in the same action may only follow from it.
  if (!FFailure) {
    FFailure = "unexpected error report: " + Message.toStdString();
  }
}

std::optional<QString> TDriveDialogs::OpenFileName(const QString&) {
  return FDrive.AnswerOpen();
}
std::optional<QString> TDriveDialogs::SaveFileName(const QString& AFilter, const QString&) {
  return FDrive.AnswerSave(AFilter);
}
std::optional<TImageExportChoice> TDriveDialogs::ImageExportChoice(QSize AWindowSize) {
  return FDrive.AnswerImage(AWindowSize);
}
std::optional<int> TDriveDialogs::ChooseRecord(const QString&,
                                               const std::vector<TSourceRecord>& ARecords,
                                               bool AJoinable, int APreselected) {
  return FDrive.AnswerRecord(ARecords, AJoinable, APreselected);
}
int TDriveLauncher::StartDetached(const std::string& AProgram, const std::vector<std::string>&) {
  return FDrive.AnswerLaunch(AProgram);
}
bool TDriveMessageBox::ErrorOkCancel(const QString&, const QString& AText) {
  // The report is judged by the driver; the answer given back to the program is the same each
  // time.
  FDrive.ErrorReported(AText);
  return true;
}

// --- Helpers of the actions

TChartView* TRandomDrive::ShownView() const {
  const TTabSheet* Page = FForm->PageControl->ActivePage();
  if (Page == FForm->TabSheetRalvane) {
    return FForm->PanelImage;
  }
  // Null on a page that is neither of the two walks. Callers then go to a chart's tab or use the
  // Source page's controls instead.
  return Page == FForm->TabSheetSelvane ? FForm->PanelImageM : nullptr;
}

void TRandomDrive::ClickTab(int AIndex) {
  QTabBar* Tabs = FForm->PageControl->tabBar();
  Note(QStringLiteral("click the tab ") + Tabs->tabText(AIndex));
  QTest::mouseClick(Tabs, Qt::LeftButton, {}, Tabs->tabRect(AIndex).center());
}

// Types AText into AWidget key by key, as a keyboard would (line breaks as Return).
void TRandomDrive::TypeText(QWidget* AWidget, const QString& AText) {
  for (const QChar C : AText) {
    // Keys go to AWidget itself, so the rest of the text still arrives there even if a Tab moves
    // the focus on.
    if (C == u'\n') {
      QTest::keyClick(AWidget, Qt::Key_Return);
    } else if (C == u'\t') {
      QTest::keyClick(AWidget, Qt::Key_Tab);
    } else if (C.unicode() > 32 && C.unicode() < 127) {
      QTest::keyClick(AWidget, static_cast<char>(C.unicode()));
    } else {
      // Characters outside printable ASCII have no key code of their own and are sent as the text
      // of the event, a space with its real key. A character beyond 16 bits goes as two events,
      // one for each half.
      QTest::sendKeyEvent(QTest::Click, AWidget, C == u' ' ? Qt::Key_Space : Qt::Key_unknown,
                          QString(C), Qt::NoModifier);
    }
  }
}

// Runs a command as a user would: from its menu with the mouse, by its shortcut, from its tool
// button, or as a click on the menu entry (QAction::trigger).
void TRandomDrive::Invoke(QAction* ACommand) {
  const QString Caption = ACommand->text().remove(u'&');
  QToolButton* Button = nullptr;
  for (QToolButton* Candidate : FForm->findChildren<QToolButton*>()) {
    if (Candidate->defaultAction() == ACommand && Visible(Candidate)) {
      Button = Candidate;
    }
  }
  QMenu* Menu = nullptr;
  for (QMenu* Candidate : {FForm->File1, FForm->Edit1, FForm->View1, FForm->Help1}) {
    if (Candidate->actions().contains(ACommand)) {
      Menu = Candidate;
    }
  }
  // Way 0 triggers the action directly. A way that is not available, such as a shortcut the
  // command lacks or a tool button not shown, falls through to the trigger at the end, so the
  // command is run in any case.
  const std::size_t Way = FRandom.Below(4);
  if (Way == 1 && !ACommand->shortcut().isEmpty()) {
    Note("by the keys " + ACommand->shortcut().toString() + ": " + Caption);
    // Qt gives a shortcut only to the active window, and the Help or Summary window may have taken
    // that place.
    ActivateWindow();
    QTest::keySequence(FForm.get(), ACommand->shortcut());
    return;
  }
  if (Way == 2 && Button != nullptr) {
    Note("tool button " + Caption);
    QTest::mouseClick(Button, Qt::LeftButton);
    return;
  }
  if (Way == 3 && Menu != nullptr) {
    const QRect Title = FForm->MainMenu1->actionGeometry(Menu->menuAction());
    QTest::mouseClick(FForm->MainMenu1, Qt::LeftButton, {}, Title.center());
    // The entry's rectangle is of use only once the menu is open. Should the click on the title
    // not open it, the command is triggered directly and the log says so.
    if (Menu->isVisible()) {
      const QRect Entry = Menu->actionGeometry(ACommand);
      Note("menu " + Menu->title().remove(u'&') + ", " + Caption);
      QTest::mouseClick(Menu, Qt::LeftButton, {}, Entry.center());
      return;
    }
    Note("the menu did not open");
  }
  Note("menu entry " + Caption);
  ACommand->trigger();
}

// --- The actions

void TRandomDrive::ClickControl() {
  TSDIAppForm& F = *FForm;
  std::vector<std::pair<const char*, QWidget*>> Controls{
      {"Run", F.Run},
      {"CheckBox1", F.CheckBox1},
      {"CheckBox2", F.CheckBox2},
      {"CheckBox3", F.CheckBox3},
      {"RadioButtonEqual", F.RadioButtonEqual},
      {"RadioButtonNatural", F.RadioButtonNatural},
      {"Button00 (+)", F.Button00},
      {"Button00M (+)", F.Button00M},
      {"ToolButton9 (New)", F.ToolButton9},
      {"ToolButton1 (Open)", F.ToolButton1},
      {"ToolButton2 (Save)", F.ToolButton2},
      {"legend box", F.PaintBox2},
      {"walk label", F.LabelSeq1},
  };
  for (QToolButton* Button : F.ToolBarView->findChildren<QToolButton*>()) {
    Controls.emplace_back("View tool button", Button);
  }
  // Controls of the pages not shown and disabled commands drop out here. What remains depends on
  // the state of the window, which is why the control hit is written to the log by name.
  std::erase_if(Controls,
                [this](const auto& AControl) { return Visible(AControl.second) == nullptr; });
  // The Run button is pressed most: it reads the settings and the Source page again.
  const auto& [Name, Control] = FRandom.Chance(25) ? Controls.front() : FRandom.Pick(Controls);
  QString What = QString::fromUtf8(Name);
  // The View buttons share one name in the list, so the log adds the caption of the command behind
  // the button.
  if (auto* Tool = qobject_cast<QToolButton*>(Control); Tool && Tool->defaultAction()) {
    What += QStringLiteral(": ") + Tool->defaultAction()->text().remove(u'&');
  }
  Note("click " + What);
  if (FRandom.Chance(10)) {
    QTest::mouseDClick(Control, Qt::LeftButton);
  } else {
    QTest::mouseClick(Control, Qt::LeftButton);
  }
}

void TRandomDrive::ChangeTab() {
  ClickTab(static_cast<int>(FRandom.Below(3)));
}

void TRandomDrive::SpinnerArrow() {
  TSDIAppForm& F = *FForm;
  struct TSpinner {
    const char* Name;
    TPairedSpinner* Spinner;
    TTextField* Field;
  };
  const std::vector<TSpinner> Spinners{{"Scale", F.UpDownScale, F.EditScale},
                                       {"Position", F.UpDownPosition, F.EditPosition},
                                       {"Step", F.UpDownStep, F.EditStep},
                                       {"Length", F.UpDownLength, F.EditLength}};
  const TSpinner& Chosen = FRandom.Pick(Spinners);
  const std::string Name = Chosen.Name;
  const bool Up = FRandom.Chance(55);
  // Of fifty draws 40 click the arrow, 8 use the key and 2 hold the arrow down; holding is rare
  // because it costs up to 0.6 s of real time.
  const std::size_t Way = FRandom.Below(50);
  QToolButton* Arrow = Up ? Chosen.Spinner->UpButton() : Chosen.Spinner->DownButton();
  if (Way < 40) {
    Note(std::string("click ") + (Up ? "up" : "down") + " arrow of " + Name);
    QTest::mouseClick(Arrow, Qt::LeftButton);
  } else if (Way < 48) {
    Note(std::string("key ") + (Up ? "Up" : "Down") + " in the field of " + Name);
    // The click gives the field the focus first, as a user would have to do before pressing a key.
    QTest::mouseClick(Chosen.Field, Qt::LeftButton);
    QTest::keyClick(Chosen.Field, Up ? Qt::Key_Up : Qt::Key_Down);
  } else {
    // Held down: the arrow repeats.
    const int Hold = FRandom.Between(250, 600);
    Note(std::string("hold ") + (Up ? "up" : "down") + " arrow of " + Name + " for " +
         std::to_string(Hold) + " ms");
    QTest::mousePress(Arrow, Qt::LeftButton);
    // Waits with the event loop running, since the arrow repeats by a timer that a plain sleep
    // would hold up.
    QTest::qWait(Hold);
    QTest::mouseRelease(Arrow, Qt::LeftButton);
  }
}

void TRandomDrive::TypeInField() {
  TSDIAppForm& F = *FForm;
  const std::vector<std::pair<const char*, TTextField*>> Fields{{"Scale", F.EditScale},
                                                                {"Position", F.EditPosition},
                                                                {"Step", F.EditStep},
                                                                {"Length", F.EditLength}};
  const auto& [Name, Field] = FRandom.Pick(Fields);
  QTest::mouseClick(Field, Qt::LeftButton, {},
                    QPoint(FRandom.Between(1, Field->width() - 2), Field->height() / 2));
  // Drawn before the way is chosen, so the two ways that do not use it still consume the same
  // random numbers.
  const QString Text = FieldText(FRandom);
  switch (FRandom.Below(5)) {
  case 0:
    Note(std::string("append to ") + Name + ": \"" + Text.toStdString() + "\"");
    QTest::keyClick(Field, Qt::Key_End);
    TypeText(Field, Text);
    break;
  case 1: {
    const int Count = FRandom.Between(1, 6);
    Note(std::string("backspace ") + std::to_string(Count) + " times in " + Name);
    for (int I = 0; I < Count; ++I) {
      QTest::keyClick(Field, Qt::Key_Backspace);
    }
    break;
  }
  case 2:
    Note(std::string("empty ") + Name);
    QTest::keyClick(Field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Field, Qt::Key_Delete);
    break;
  default:
    Note(std::string("replace ") + Name + " by \"" + Text.toStdString() + "\"");
    QTest::keyClick(Field, Qt::Key_A, Qt::ControlModifier);
    TypeText(Field, Text);
    break;
  }
  // In the other cases the text is left as typed, and the next action finds the field changed but
  // not confirmed by Return.
  if (FRandom.Chance(30)) {
    Note("Return");
    QTest::keyClick(Field, Qt::Key_Return);
  }
}

void TRandomDrive::MoveScrollBar() {
  TSDIAppForm& F = *FForm;
  std::vector<std::pair<const char*, QScrollBar*>> Bars;
  if (TChartView* View = ShownView()) {
    const bool Whole = View == F.PanelImageM;
    Bars = {{Whole ? "ScrollBarHM" : "ScrollBarH", View->ScrollBarH},
            {Whole ? "ScrollBarVM" : "ScrollBarV", View->ScrollBarV}};
  } else {
    Bars = {{"the Source page's vertical bar", F.MemoSource->verticalScrollBar()},
            {"the Source page's horizontal bar", F.MemoSource->horizontalScrollBar()}};
  }
  const auto& [Name, Bar] = FRandom.Pick(Bars);
  const std::size_t Way = FRandom.Below(10);
  if (Way < 4) {
    static const std::vector<std::pair<const char*, QAbstractSlider::SliderAction>> Moves{
        {"one step on", QAbstractSlider::SliderSingleStepAdd},
        {"one step back", QAbstractSlider::SliderSingleStepSub},
        {"one page on", QAbstractSlider::SliderPageStepAdd},
        {"one page back", QAbstractSlider::SliderPageStepSub},
        {"to the start", QAbstractSlider::SliderToMinimum},
        {"to the end", QAbstractSlider::SliderToMaximum}};
    const auto& [What, Move] = FRandom.Pick(Moves);
    // The range is logged because it depends on the sequence and the zoom; a value alone would not
    // tell how far the bar was moved.
    Note(std::string(Name) + ": " + What + " (range " + std::to_string(Bar->minimum()) + " to " +
         std::to_string(Bar->maximum()) + ")");
    Bar->triggerAction(Move);
  } else if (Way < 7) {
    // Worked out in 64 bits, as the difference of two int values can be too large for an int: from
    // -2,000,000,000 to 2,000,000,000 it is 4,000,000,000.
    const std::int64_t Span = std::int64_t{Bar->maximum()} - Bar->minimum();
    const int Value =
        FRandom.Chance(20)
            ? (FRandom.Chance(50) ? Bar->minimum() : Bar->maximum())
            : static_cast<int>(Bar->minimum() + static_cast<std::int64_t>(FRandom.Below(
                                                    static_cast<std::size_t>(Span) + 1)));
    Note(std::string(Name) + ": drag the slider to " + std::to_string(Value) + " (range " +
         std::to_string(Bar->minimum()) + " to " + std::to_string(Bar->maximum()) + ")");
    Bar->setSliderDown(true);
    // Moves in three parts, each measured from where the bar stands by then. From 0 to 90 it goes
    // to 30, then 70, then 90; the last part covers the whole rest, so the slider ends on Value.
    for (int Step = 1; Step <= 3; ++Step) {
      Bar->setSliderPosition(
          static_cast<int>(Bar->value() + (std::int64_t{Value} - Bar->value()) * Step / 3));
    }
    Bar->setSliderDown(false);
  } else if (Way < 9) {
    const QPoint At(FRandom.Between(0, Bar->width() - 1), FRandom.Between(0, Bar->height() - 1));
    Note(std::string(Name) + ": click at " + std::to_string(At.x()) + ", " +
         std::to_string(At.y()));
    QTest::mouseClick(Bar, Qt::LeftButton, {}, At);
  } else {
    // Qt counts a wheel in eighths of a degree, and 120 is one notch of a common mouse, so these
    // are one or three notches either way.
    const int Delta = FRandom.Pick<int>({120, -120, 360, -360});
    Note(std::string(Name) + ": wheel " + std::to_string(Delta));
    QWheelEvent Event(QPointF(Bar->width() / 2.0, Bar->height() / 2.0),
                      Bar->mapToGlobal(QPointF(Bar->width() / 2.0, Bar->height() / 2.0)), QPoint(),
                      QPoint(0, Delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Bar, &Event);
  }
}

void TRandomDrive::ViewCommand() {
  TSDIAppForm& F = *FForm;
  // Zooming in, zooming out and Whole Walk are listed twice and so come up twice as often as the
  // others.
  const std::vector<TCommand*> Commands{
      F.ViewZoomIn1,    F.ViewZoomIn1,    F.ViewZoomOut1,  F.ViewZoomOut1, F.ViewActualSize1,
      F.ViewWholeWalk1, F.ViewWholeWalk1, F.ViewExtremes1, F.ViewSummary1, F.ViewFrameColours1};
  Invoke(FRandom.Pick(Commands));
}

void TRandomDrive::WheelOnChart() {
  TChartView* View = ShownView();
  // The turn is not wasted on a page without a chart: it opens one of the charts' tabs, which
  // makes a later wheel action more likely to find one.
  if (View == nullptr) {
    ClickTab(FRandom.Chance(50) ? 1 : 2);
    return;
  }
  TPaintBox* Box = View->PaintBox;
  static const std::vector<std::pair<const char*, Qt::KeyboardModifiers>> Keys{
      {"", Qt::NoModifier},
      {"Ctrl+", Qt::ControlModifier},
      {"Ctrl+", Qt::ControlModifier},
      {"Shift+", Qt::ShiftModifier},
      {"Ctrl+Shift+", Qt::ControlModifier | Qt::ShiftModifier},
      {"Alt+", Qt::AltModifier}};
  const auto& [KeyName, Modifiers] = FRandom.Pick(Keys);
  const int Notches = FRandom.Between(1, FRandom.Chance(10) ? 40 : 4);
  // Besides whole notches there are the small steps of a fine-grained wheel or touchpad, 15 being
  // an eighth of a notch, and jumps of ten notches in one event.
  const int Delta = FRandom.Pick<int>({120, -120, 15, -15, 1200, -1200});
  const bool Sideways = FRandom.Chance(15);
  const QPointF At(FRandom.Between(0, Box->width() - 1), FRandom.Between(0, Box->height() - 1));
  Note(KeyName + std::string("wheel ") + std::to_string(Notches) + " x " + std::to_string(Delta) +
       (Sideways ? " sideways" : "") + " at " + std::to_string(static_cast<int>(At.x())) + ", " +
       std::to_string(static_cast<int>(At.y())));
  for (int I = 0; I < Notches; ++I) {
    QWheelEvent Event(At, Box->mapToGlobal(At), QPoint(),
                      Sideways ? QPoint(Delta, 0) : QPoint(0, Delta), Qt::NoButton, Modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(Box, &Event);
  }
}

void TRandomDrive::DragOnChart() {
  TChartView* View = ShownView();
  if (View == nullptr) {
    ClickTab(FRandom.Chance(50) ? 1 : 2);
    return;
  }
  TPaintBox* Box = View->PaintBox;
  const auto RandomPoint = [&] {
    // Some points lie far outside the box, as when the pointer is dragged across several screens;
    // the others stay within 50 pixels of its edges.
    if (FRandom.Chance(15)) {
      return QPointF(FRandom.Between(-100000, 100000), FRandom.Between(-100000, 100000));
    }
    return QPointF(FRandom.Between(-50, Box->width() + 50),
                   FRandom.Between(-50, Box->height() + 50));
  };
  const Qt::MouseButton Button = FRandom.Chance(85) ? Qt::LeftButton : Qt::RightButton;
  const auto Send = [&](QEvent::Type AType, QPointF AAt, Qt::MouseButton AButton,
                        Qt::MouseButtons AButtons) {
    QMouseEvent Event(AType, AAt, Box->mapToGlobal(AAt), AButton, AButtons, Qt::NoModifier);
    QApplication::sendEvent(Box, &Event);
  };
  QPointF At(FRandom.Between(0, Box->width() - 1), FRandom.Between(0, Box->height() - 1));
  std::string Path =
      std::to_string(static_cast<int>(At.x())) + "," + std::to_string(static_cast<int>(At.y()));
  if (FRandom.Chance(10)) {
    Note("double-click at " + Path);
    // The order in which Qt delivers a double-click: the second press comes as a double-click
    // event in place of an ordinary one, and each press has its release.
    Send(QEvent::MouseButtonPress, At, Button, Button);
    Send(QEvent::MouseButtonRelease, At, Button, Qt::NoButton);
    Send(QEvent::MouseButtonDblClick, At, Button, Button);
    Send(QEvent::MouseButtonRelease, At, Button, Qt::NoButton);
    return;
  }
  Send(QEvent::MouseButtonPress, At, Button, Button);
  // With no moves the gesture is a plain click, which takes another path through the chart than a
  // drag.
  const int Moves = FRandom.Between(0, 6);
  for (int I = 0; I < Moves; ++I) {
    At = RandomPoint();
    Path += " -> " + std::to_string(static_cast<int>(At.x())) + "," +
            std::to_string(static_cast<int>(At.y()));
    Send(QEvent::MouseMove, At, Qt::NoButton, Button);
  }
  const bool Released = !FRandom.Chance(5); // the button let go outside the window: no release
  Note(std::string(Button == Qt::LeftButton ? "drag " : "right-drag ") + Path +
       (Released ? "" : " (no release)"));
  // Without the release the box is left in whatever state the press put it in, and the following
  // actions have to cope with that.
  if (Released) {
    Send(QEvent::MouseButtonRelease, At, Button, Qt::NoButton);
  }
}

void TRandomDrive::PointerOver() {
  TSDIAppForm& F = *FForm;
  if (TChartView* View = ShownView(); View != nullptr && FRandom.Chance(60)) {
    TPaintBox* Box = View->PaintBox;
    const int Moves = FRandom.Between(1, 8);
    Note("pointer moves over the chart " + std::to_string(Moves) + " times, then leaves");
    for (int I = 0; I < Moves; ++I) {
      const QPointF At(FRandom.Between(0, Box->width() - 1), FRandom.Between(0, Box->height() - 1));
      // Neither a button nor any buttons held: this is a hover, not a part of a drag.
      QMouseEvent Event(QEvent::MouseMove, At, Box->mapToGlobal(At), Qt::NoButton, Qt::NoButton,
                        Qt::NoModifier);
      QApplication::sendEvent(Box, &Event);
    }
    // When no Leave is sent, whatever the hover brought up stays in place for the next action.
    if (FRandom.Chance(50)) {
      QEvent Leave(QEvent::Leave);
      QApplication::sendEvent(Box, &Leave);
    }
    return;
  }
  std::vector<QWidget*> Targets{F.ToolButton9, F.ToolButton1, F.ToolButton2, F.Run,
                                F.Button00,    F.Button00M,   F.EditScale,   F.EditPosition,
                                F.CheckBox1,   F.PaintBox,    F.PaintBoxM,   F.MemoSource};
  // Done before the pick, so that the draw is made among the widgets the pointer can really reach
  // on this page.
  std::erase_if(Targets, [this](QWidget* AWidget) { return Visible(AWidget) == nullptr; });
  QWidget* Target = FRandom.Pick(Targets);
  Note(std::string("pointer over ") + Target->metaObject()->className() + " " +
       Target->objectName().toStdString());
  QTest::mouseMove(Target);
}

void TRandomDrive::FileOpen() {
  // Which file is opened, and whether it may fail, is decided in AnswerOpen once the command asks
  // for a name.
  Invoke(FForm->FileOpen1);
}

void TRandomDrive::OpenRecent() {
  std::vector<QAction*> Recent;
  const QList<QAction*> Entries = FForm->File1->actions();
  for (QAction* Entry : Entries) {
    // The recent files are told from the fixed entries by type: they are plain actions, while the
    // window's own commands are TCommand objects.
    if (!Entry->isSeparator() && dynamic_cast<TCommand*>(Entry) == nullptr) {
      Recent.push_back(Entry);
    }
  }
  if (Recent.empty()) {
    Note("no recent files yet: File, Open instead");
    Invoke(FForm->FileOpen1);
    return;
  }
  QAction* Entry = FRandom.Pick(Recent);
  // The status tip holds the full path, which both the lookup among the fuzzed files and the
  // expected error message need.
  const QString Path = Entry->statusTip();
  const bool Fuzzed =
      std::find(FFuzzedFiles.begin(), FFuzzedFiles.end(), Path) != FFuzzedFiles.end();
  // Said before the click, because the file is opened, and an error reported, before the click
  // returns. A path that is no longer a regular file may fail as well.
  ExpectOpening(Path, Fuzzed || !QFileInfo(Path).isFile());
  if (FRandom.Chance(50)) {
    Note("menu File, " + Entry->text().remove(u'&') + " (" + Path + ")");
    QTest::mouseClick(FForm->MainMenu1, Qt::LeftButton, {},
                      FForm->MainMenu1->actionGeometry(FForm->File1->menuAction()).center());
    if (FForm->File1->isVisible()) {
      QTest::mouseClick(FForm->File1, Qt::LeftButton, {},
                        FForm->File1->actionGeometry(Entry).center());
      return;
    }
  }
  Note("recent entry " + Entry->text().remove(u'&') + " (" + Path + ")");
  Entry->trigger();
}

void TRandomDrive::DropFile() {
  bool Cancelled = false;
  const auto [Path, MayFail] = ChooseFile(false, Cancelled);
  Note("drop " + Path);
  ExpectOpening(Path, MayFail);
  QMimeData Data;
  Data.setUrls({QUrl::fromLocalFile(Path)});
  // Both choices send the events to the main window; they differ in the position, the middle of
  // the window or the middle of the pages.
  QWidget* Onto = FRandom.Chance(50) ? static_cast<QWidget*>(FForm.get()) : FForm->PageControl;
  const QPoint At = Onto->mapTo(FForm.get(), QPoint(Onto->width() / 2, Onto->height() / 2));
  QDragEnterEvent Enter(At, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(FForm.get(), &Enter);
  // Qt delivers a drop only where the drag was accepted, so a refused one ends here.
  if (Enter.isAccepted()) {
    QDropEvent Drop(At, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(FForm.get(), &Drop);
  }
}

void TRandomDrive::EditSource() {
  TSDIAppForm& F = *FForm;
  if (F.PageControl->ActivePage() != F.TabSheetSource) {
    ClickTab(0);
  }
  QPlainTextEdit* Memo = F.MemoSource;
  // Texts pile up over a long run, and both the page and Run get slower with them. Emptying the
  // page keeps the actions well below the hang limit.
  if (Memo->document()->characterCount() > 400000) {
    Note("the Source page holds much: select all, Delete");
    QTest::keyClick(Memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Memo, Qt::Key_Delete);
    return;
  }
  // The upper bound is kept at 1 or more, since the window may be very small: at a width of 15 it
  // would otherwise be -5, below the lower bound.
  const QPoint At(FRandom.Between(1, std::max(1, Memo->width() - 20)),
                  FRandom.Between(1, std::max(1, Memo->height() - 20)));
  // The mouse goes to the viewport, the child that receives it in a scrolling text widget, while
  // the keys below go to the text widget itself.
  QTest::mouseClick(Memo->viewport(), Qt::LeftButton, {}, At);
  switch (FRandom.Below(8)) {
  case 0:
  case 1: {
    QString Text;
    const int Count = FRandom.Between(1, 40);
    for (int I = 0; I < Count; ++I) {
      Text += QChar::fromLatin1(FRandom.PickChar("ACGTacgtNU\n\n> 1/"));
    }
    Note("type \"" + Text.toStdString() + "\" at " + std::to_string(At.x()) + "," +
         std::to_string(At.y()));
    TypeText(Memo, Text);
    break;
  }
  case 2:
  case 3: {
    const QString Piece = SourcePiece(FRandom);
    Note("insert " + std::to_string(Piece.size()) + " characters at the cursor");
    // Put in at once and not typed, as a piece may be thousands of characters long and would take
    // a key event for each.
    Memo->textCursor().insertText(Piece);
    break;
  }
  case 4:
    Note("select all, Delete");
    QTest::keyClick(Memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Memo, Qt::Key_Delete);
    break;
  case 5: {
    const int Count = FRandom.Between(1, 30);
    Note("Backspace " + std::to_string(Count) + " times");
    for (int I = 0; I < Count; ++I) {
      QTest::keyClick(Memo, Qt::Key_Backspace);
    }
    break;
  }
  case 6:
    Note("undo");
    QTest::keyClick(Memo, Qt::Key_Z, Qt::ControlModifier);
    break;
  default:
    Note("redo");
    QTest::keyClick(Memo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    break;
  }
  // Without Run an edit stays on the page only. The other times the page and the charts are left
  // out of step, which is a state a user can leave them in too.
  if (FRandom.Chance(40)) {
    Note("click Run");
    QTest::mouseClick(F.Run, Qt::LeftButton);
  }
}

void TRandomDrive::EditCommand() {
  TSDIAppForm& F = *FForm;
  std::vector<QWidget*> Targets{F.EditScale, F.EditPosition, F.EditStep, F.EditLength};
  // The text page takes part only while it is shown; the four fields are taken as reachable on
  // every page.
  if (Visible(F.MemoSource)) {
    Targets.push_back(F.MemoSource);
  }
  QWidget* Target = FRandom.Pick(Targets);
  QTest::mouseClick(Target == F.MemoSource ? F.MemoSource->viewport() : Target, Qt::LeftButton);
  // Cut and Copy are tried with everything selected, with 1 to 4 characters from the start of the
  // line, and with whatever the click left, usually nothing.
  const std::size_t Selection = FRandom.Below(3);
  if (Selection == 0) {
    QTest::keyClick(Target, Qt::Key_A, Qt::ControlModifier);
  } else if (Selection == 1) {
    QTest::keyClick(Target, Qt::Key_Home);
    for (int I = 0, Count = FRandom.Between(1, 4); I < Count; ++I) {
      QTest::keyClick(Target, Qt::Key_Right, Qt::ShiftModifier);
    }
  }
  // Otherwise the clipboard keeps what an earlier Cut, Copy or action put there, so texts travel
  // between the page and the fields.
  if (FRandom.Chance(30)) {
    const QString Text = FRandom.Chance(50) ? FieldText(FRandom) : SourcePiece(FRandom).left(2000);
    Note("the clipboard gets \"" + Text.left(40).toStdString() + "\"");
    QGuiApplication::clipboard()->setText(Text);
  }
  Note(std::string("in ") + (Target == F.MemoSource ? "the Source page" : "a field") +
       (Selection == 0   ? ", all selected"
        : Selection == 1 ? ", some selected"
                         : ""));
  // Paste is listed twice and makes up half of the draws, as it brings in the most varied input.
  Invoke(FRandom.Pick<TCommand*>({F.EditCut1, F.EditCopy1, F.EditPaste1, F.EditPaste1}));
}

void TRandomDrive::SaveOrExport() {
  TSDIAppForm& F = *FForm;
  // The questions these commands ask are answered by AnswerSave and AnswerImage, which may also
  // cancel.
  Invoke(FRandom.Pick<TCommand*>(
      {F.FileSave1, F.FileSaveAs1, F.FileExportImage1, F.FileExportFigure1, F.FileExportData1}));
}

void TRandomDrive::FileNew() {
  Invoke(FForm->FileNew1);
}

void TRandomDrive::SummaryWindow() {
  QPlainTextEdit* Summary = FForm->SummaryView();
  // The view may not exist yet, hence the null check. An open summary is left open half of the
  // time, so that the command also meets a window already shown.
  if (Summary != nullptr && Summary->window()->isVisible() && FRandom.Chance(50)) {
    Note("close the Walk Summary window");
    Summary->window()->close();
    return;
  }
  Invoke(FForm->ViewSummary1);
}

void TRandomDrive::ResizeWindow() {
  // The smaller sizes may lie below what the window allows; Qt then stops at the window's minimum
  // size.
  const QSize Size(FRandom.Between(150, 1400), FRandom.Between(120, 1000));
  Note("resize to " + std::to_string(Size.width()) + " x " + std::to_string(Size.height()));
  FForm->resize(Size);
}

void TRandomDrive::HelpCommand() {
  Invoke(FRandom.Chance(50) ? FForm->HelpAbout1 : FForm->HelpGuide1);
}

void TRandomDrive::MenuByKeyboard() {
  struct TMenuKey {
    Qt::Key Key;
    QMenu* Menu;
  };
  TSDIAppForm& F = *FForm;
  const std::vector<TMenuKey> Menus{
      {Qt::Key_F, F.File1}, {Qt::Key_E, F.Edit1}, {Qt::Key_V, F.View1}, {Qt::Key_H, F.Help1}};
  const TMenuKey& Chosen = FRandom.Pick(Menus);
  ActivateWindow();
  QTest::keyClick(FForm.get(), Chosen.Key, Qt::AltModifier);
  QWidget* Popup = QApplication::activePopupWidget();
  // A menu must be open before any Down or Return is sent; otherwise the keys would go to whatever
  // else has the focus, or to no widget at all.
  if (Popup != Chosen.Menu) {
    Note("Alt+" + QKeySequence(Chosen.Key).toString() + ": no menu opened");
    return;
  }
  // Down a few entries and Return, or Escape.
  const int Downs = FRandom.Between(0, 7);
  const bool Escape = FRandom.Chance(15);
  std::string Keys;
  for (int I = 0; I < Downs; ++I) {
    Keys += " Down";
  }
  // What Return will run, for the expectations: the active entry after the moves.
  for (int I = 0; I < Downs; ++I) {
    QTest::keyClick(Popup, Qt::Key_Down);
  }
  // Looked up before Return, which closes the menu and runs the entry; afterwards it would be too
  // late to name it or to allow for its error.
  QAction* Active = Chosen.Menu->activeAction();
  const QString Entry = Active ? Active->text().remove(u'&') : QStringLiteral("(none)");
  Note("Alt+" + QKeySequence(Chosen.Key).toString() + QString::fromStdString(Keys) +
       (Escape ? QStringLiteral(" Escape") : QStringLiteral(" Return")) + ": " + Entry);
  // The same test as in OpenRecent: an entry that is neither a command nor a separator is a recent
  // file, with its path in the status tip.
  if (Active != nullptr && dynamic_cast<TCommand*>(Active) == nullptr && !Active->isSeparator()) {
    const bool Fuzzed = std::find(FFuzzedFiles.begin(), FFuzzedFiles.end(), Active->statusTip()) !=
                        FFuzzedFiles.end();
    ExpectOpening(Active->statusTip(), Fuzzed || !QFileInfo(Active->statusTip()).isFile());
  }
  QTest::keyClick(Popup, Escape ? Qt::Key_Escape : Qt::Key_Return);
}

// A read from a pipe that gives some letters and then waits: the Cancel button (or Escape)
// stops it once it shows.
void TRandomDrive::SlowOpenCancelled() {
  const QString Pipe = FFolder.filePath(QStringLiteral("slow pipe.fa"));
  QFile::remove(Pipe);
  if (mkfifo(QFile::encodeName(Pipe).constData(), 0600) != 0) {
    Note("no pipe could be made");
    return;
  }
  // Shared with the writer thread and the timer by reference. It is safe to keep it on the stack
  // because the thread is joined before this method returns.
  std::atomic<bool> Release{false};
  std::string Block = ">slow\n";
  // Makes 244,006 bytes, more than a pipe holds by default on Linux, so the writer cannot finish
  // until the program has really read a good part.
  for (int Line = 0; Line < 4000; ++Line) {
    Block += std::string(60, 'A') + "\n";
  }
  std::thread Writer([&] {
    // The reader may never come (the open failed early): give up after a while.
    int Fd = -1;
    for (int Try = 0; Try < 300 && Fd < 0 && !Release; ++Try) {
      // Opening a pipe for writing would block until a reader comes. In non-blocking mode it fails
      // at once instead and is tried again, for about 3 seconds or until Release is set.
      Fd = open(QFile::encodeName(Pipe).constData(), O_WRONLY | O_NONBLOCK);
      if (Fd < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    if (Fd < 0) {
      return;
    }
    // Back to blocking mode, so that the write waits for the reader instead of stopping as soon as
    // the pipe is full.
    fcntl(Fd, F_SETFL, 0);
    [[maybe_unused]] const auto Written = write(Fd, Block.data(), Block.size());
    // Keeps the pipe open with nothing more to read, which is what leaves the reader waiting.
    // Closing it is the end of the file for the reader, so even a cancel that fails lets the read
    // end after about 3 seconds.
    for (int Wait = 0; Wait < 300 && !Release; ++Wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    close(Fd);
  });
  // Escape, the Cancel button, or the window's close box while the read goes on.
  const std::size_t How = FRandom.Below(5);
  static const char* const Hows[] = {"Escape", "Escape", "click Cancel", "click Cancel",
                                     "close the window"};
  Note(std::string("open the pipe, then ") + Hows[How] + " once the Cancel button shows");
  QTimer Canceller;
  Canceller.setInterval(50);
  // The timer fires while the open below is still going on, since the window runs its events
  // during the read; this is the only place from which the driver can act meanwhile.
  QObject::connect(&Canceller, &QTimer::timeout, [&] {
    if (FForm->StatusCancel->isVisible()) {
      // Stopped first, because the actions below handle events themselves and another tick in the
      // middle would cancel a second time.
      Canceller.stop();
      if (How < 2) {
        ActivateWindow();
        QTest::keyClick(FForm.get(), Qt::Key_Escape);
      } else if (How < 4) {
        QTest::mouseClick(FForm->StatusCancel, Qt::LeftButton);
      } else {
        FForm->close();
        Release = true; // the read then ends, and the open with it
      }
    }
  });
  Canceller.start();
  FNextOpen = Pipe;
  Invoke(FForm->FileOpen1);
  // Cleared at once, as the next open dialog should get a random answer again.
  FNextOpen.reset();
  Canceller.stop();
  // Set before the join, so that a writer still waiting gives up within some 10 ms instead of
  // using up its 3 seconds.
  Release = true;
  Writer.join();
  QFile::remove(Pipe);
}

void TRandomDrive::ExitAndStartAgain() {
  // The new window is not made here: Settle finds the old one hidden after the action and starts
  // another.
  Invoke(FForm->FileExit1);
  if (FForm->isVisible()) {
    Note("still open after Exit");
  }
}

} // namespace

// Returns 0 for a run without failure, 1 for a failure found by the driver and 2 for wrong
// arguments. A crash or a hang does not come back here and ends the process by itself.
int main(int argc, char** argv) {
  double Seconds = 15;
  std::optional<std::uint64_t> Seed;
  std::uint64_t MaxActions = UINT64_MAX;
  double HangSeconds = 5;
  QString DataFolder = QStringLiteral(RALVANE_DATA_DIR);
  bool Verbose = false;
  GProgram = argc > 0 ? argv[0] : GProgram;
  for (int I = 1; I < argc; ++I) {
    const std::string Argument = argv[I];
    // An option that needs a value but stands last matches none of the branches and so leads to
    // the usage text.
    const bool HasValue = I + 1 < argc;
    if (Argument == "--seconds" && HasValue) {
      Seconds = std::strtod(argv[++I], nullptr);
    } else if (Argument == "--seed" && HasValue) {
      Seed = std::strtoull(argv[++I], nullptr, 10);
    } else if (Argument == "--actions" && HasValue) {
      MaxActions = std::strtoull(argv[++I], nullptr, 10);
    } else if (Argument == "--hang-seconds" && HasValue) {
      HangSeconds = std::strtod(argv[++I], nullptr);
    } else if (Argument == "--data" && HasValue) {
      DataFolder = QString::fromLocal8Bit(argv[++I]);
    } else if (Argument == "--verbose") {
      Verbose = true;
    } else {
      std::fprintf(stderr,
                   "Usage: %s [--seconds N] [--seed S] [--actions N] [--hang-seconds N] "
                   "[--data DIR] [--verbose]\n",
                   argv[0]);
      return 2;
    }
  }
  // The remainder keeps a seed taken from the clock at ten digits or fewer, easy to copy from a
  // log. A seed given by the user is taken as it is.
  GSeed = Seed ? *Seed
               : static_cast<std::uint64_t>(
                     std::chrono::system_clock::now().time_since_epoch().count()) %
                     1000000007ULL;
  std::printf("RandomDrive: seed %llu%s, %.0f s (repeat with --seed %llu)\n",
              static_cast<unsigned long long>(GSeed), Seed ? "" : " (from the time)", Seconds,
              static_cast<unsigned long long>(GSeed));
  // The seed must be out before anything can go wrong, even if the process is killed without a
  // report.
  std::fflush(stdout);
  GLog.SetVerbose(Verbose);
  GStackOfWarnings = Verbose;
  // Comes after the seed and the program's name are set, because the reports print both, and
  // before Qt starts, so that a crash during its start is reported too.
  InstallCrashReports();

  // A reader that stops early (a cancelled open) must not end the program as the pipe's writer.
  std::signal(SIGPIPE, SIG_IGN);
  // The 0 keeps a platform already chosen in the environment, so a run can be watched on a real
  // screen. It has to be set before QApplication is made, which reads it.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TvSVGVectorialWriter::Register();
  // Fixed, so that numbers are written and read with the same separators on every machine and a
  // seed leads to the same texts.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  // Installed ahead of QApplication, so that warnings from its constructor are counted as well.
  qInstallMessageHandler(CollectQtMessage);
  QApplication Application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Ralvane"));

  const TClock::time_point Start = TClock::now();
  std::optional<std::string> Failure;
  {
    // The order in this block matters: the driver goes first, with its window, then the watchdog's
    // thread is joined, and the event filter is destroyed last. All of them are gone before the
    // application object.
    TEventHeartbeat Heartbeat;
    Application.installEventFilter(&Heartbeat);
    // Captures the main thread, the one that runs the event loop and gets the abort. A single
    // action may take 60 seconds as long as events keep arriving.
    TWatchdog Watchdog(HangSeconds, 60, pthread_self());
    TRandomDrive Drive(GSeed, DataFolder);
    Failure = Drive.Run(Seconds, MaxActions);
    Drive.PrintSummary(std::chrono::duration<double>(TClock::now() - Start).count());
  }
  {
    // The handler is still installed and may add to the map while it is being read.
    const std::lock_guard Lock(GWarningsMutex);
    for (const auto& [Text, Warning] : GWarnings) {
      std::printf("  Qt warning (%d times, first in action #%llu): %s\n", Warning.Count,
                  static_cast<unsigned long long>(Warning.FirstAction), Text.c_str());
    }
    if (GPlatformNotes > 0) {
      std::printf("  and %d notes of the offscreen platform (fonts, keyboard grabs, raise)\n",
                  GPlatformNotes);
    }
  }
  if (Failure) {
    // Prints the seed and the actions as for a crash, unless a report has already been printed.
    PrintFailure(Failure->c_str());
    return 1;
  }
  std::printf("RandomDrive: passed (seed %llu)\n", static_cast<unsigned long long>(GSeed));
  return 0;
}
