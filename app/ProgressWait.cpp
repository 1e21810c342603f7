#include "app/ProgressWait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>

#include <chrono>
#include <vector>

namespace {

// How long work runs before its progress shows, and how often the window looks at it.
constexpr qint64 ShowAfterMs = 500;
constexpr auto Poll = std::chrono::milliseconds(15);

// Takes the window's input away for the life of the scope: its inside, its menu bar and the
// shortcuts of its commands. The Cancel button, outside both, stays usable.
class TInputBlock {
public:
  explicit TInputBlock(QMainWindow& AWindow) : FWindow(AWindow) {
    FWindow.centralWidget()->setEnabled(false);
    FWindow.menuBar()->setEnabled(false);
    for (QAction* Action : FWindow.actions()) {
      if (Action->isEnabled()) {
        Action->setEnabled(false);
        FActions.push_back(Action);
      }
    }
  }
  ~TInputBlock() {
    for (QAction* Action : FActions) {
      Action->setEnabled(true);
    }
    FWindow.menuBar()->setEnabled(true);
    FWindow.centralWidget()->setEnabled(true);
  }
  TInputBlock(const TInputBlock&) = delete;
  TInputBlock& operator=(const TInputBlock&) = delete;

private:
  QMainWindow& FWindow;
  std::vector<QAction*> FActions;
};

} // namespace

TProgressWait::TProgressWait(QMainWindow& AWindow, QLabel& AText, QProgressBar& ABar,
                             QPushButton& ACancel)
    : FWindow(AWindow), FText(AText), FBar(ABar), FCancel(ACancel) {
  QObject::connect(&FCancel, &QPushButton::clicked, &FWindow, [this] { Cancel(); });
}

void TProgressWait::Cancel() {
  if (FProgress) {
    FProgress->Cancelled = true;
  }
}

bool TProgressWait::Wait(const QString& AWhat, const std::shared_ptr<TWorkProgress>& AProgress,
                         const std::function<bool()>& ADone) {
  FRunning = true;
  FProgress = AProgress;
  const TInputBlock Block(FWindow);
  QElapsedTimer Clock;
  Clock.start();
  bool Shown = false;
  while (!ADone() && !AProgress->Cancelled) {
    if (!Shown && Clock.elapsed() >= ShowAfterMs) {
      Shown = true;
      QApplication::setOverrideCursor(Qt::BusyCursor);
      FText.setText(AWhat + QStringLiteral("..."));
      FText.show();
      FBar.show();
      FCancel.show();
    }
    if (Shown) {
      const std::uint64_t Total = AProgress->Total;
      // Without a known total the bar shows that work goes on, not how far.
      FBar.setRange(0, Total == 0 ? 0 : 1000);
      if (Total != 0) {
        FBar.setValue(static_cast<int>(AProgress->Done * 1000 / Total));
      }
    }
    QApplication::processEvents(QEventLoop::AllEvents, static_cast<int>(Poll.count()));
    if (!ADone()) {
      std::this_thread::sleep_for(Poll);
    }
  }
  const bool Cancelled = !ADone() || AProgress->Cancelled;
  if (Shown) {
    QApplication::restoreOverrideCursor();
    FText.clear();
    FText.hide();
    FBar.hide();
    FCancel.hide();
  }
  FProgress.reset();
  FRunning = false;
  return Cancelled;
}
