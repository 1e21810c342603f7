#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

class QLabel;
class QMainWindow;
class QProgressBar;
class QPushButton;

// Thrown by TProgressWait::Run when the user cancelled the wait. what() is "Cancelled".
class TWaitCancelled : public std::runtime_error {
public:
  TWaitCancelled() : std::runtime_error("Cancelled") {}
};

// How far a piece of work running on a worker thread has got, and whether the user asked it to
// stop. Written by the worker, read by the window.
struct TWorkProgress {
  std::atomic<std::uint64_t> Done{0};
  std::atomic<std::uint64_t> Total{0}; // 0: unknown
  std::atomic<bool> Cancelled{false};
};

// Runs work on a worker thread while the window stays painted. The window takes no input
// meanwhile, but for the Cancel button, which with a progress bar, a text and a busy pointer
// shows in the status bar once the work has taken half a second. Cancel returns at once,
// whether or not the work notices: work blocked in the system (a pipe nobody writes to) is left
// to end by itself, and what it gives then is thrown away.
class TProgressWait {
public:
  TProgressWait(QMainWindow& AWindow, QLabel& AText, QProgressBar& ABar, QPushButton& ACancel);

  // Runs AWork(progress) on a worker thread and returns what it returns, or throws what it
  // throws; throws TWaitCancelled when the user cancelled. AWhat names the work in the status
  // bar ("Reading genome.gb").
  template <typename TWork>
  auto Run(const QString& AWhat, TWork AWork) -> decltype(AWork(std::declval<TWorkProgress&>()));

  // Asks the wait that is running, if any, to stop, as the Cancel button does.
  void Cancel();
  bool Running() const noexcept { return FRunning; }

private:
  // Keeps the window painted until ADone says the worker has finished or the user cancelled;
  // true when cancelled.
  bool Wait(const QString& AWhat, const std::shared_ptr<TWorkProgress>& AProgress,
            const std::function<bool()>& ADone);

  QMainWindow& FWindow;
  QLabel& FText;
  QProgressBar& FBar;
  QPushButton& FCancel;
  bool FRunning = false;
  std::shared_ptr<TWorkProgress> FProgress;
};

template <typename TWork>
auto TProgressWait::Run(const QString& AWhat, TWork AWork)
    -> decltype(AWork(std::declval<TWorkProgress&>())) {
  using TResult = decltype(AWork(std::declval<TWorkProgress&>()));
  // Shared with the worker, which may outlive this call when the wait is cancelled.
  struct TShared {
    TWorkProgress Progress;
    std::optional<TResult> Result;
    std::exception_ptr Error;
    std::atomic<bool> Done{false};
  };
  auto Shared = std::make_shared<TShared>();
  std::thread([Shared, Work = std::move(AWork)]() mutable {
    try {
      Shared->Result.emplace(Work(Shared->Progress));
    } catch (...) {
      Shared->Error = std::current_exception();
    }
    Shared->Done.store(true, std::memory_order_release);
  }).detach();
  const std::shared_ptr<TWorkProgress> Progress(Shared, &Shared->Progress);
  if (Wait(AWhat, Progress, [&] { return Shared->Done.load(std::memory_order_acquire); })) {
    throw TWaitCancelled();
  }
  if (Shared->Error) {
    std::rethrow_exception(Shared->Error);
  }
  return std::move(*Shared->Result);
}
