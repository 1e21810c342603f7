#pragma once

#include "Fakes.h"
#include "app/Button.h"
#include "app/Command.h"
#include "app/ErrorReport.h"
#include "app/EventBoundary.h"
#include "app/PageControl.h"
#include "app/SDIApp.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The window the window tests drive: a TSDIAppForm whose dialogs, launcher and memory are the
// fakes of Fakes.h, its errors shown in a fake message box (Box; OK or Cancel as Box.Answer
// says, the exit codes of Cancel in Exits), shown before each test begins, with a temporary
// folder (Folder) for the files a test writes. The fixture of each test file derives from it and
// tells in its constructor what its window has beyond that (Choice).
class TWindowFixture : public testing::Test {
protected:
  // What a test file's window has beyond the fakes every window has.
  struct TWindowChoice {
    // A handler trace (Trace) logging the entries this gives (TRecordingTrace::Name); set, as
    // TraceLeave, before the window is built. No trace without it.
    std::function<std::optional<std::string>(std::string_view AName, int AScale)> TraceName;
    std::function<void(std::string_view AName)> TraceLeave;
    // The test begins once the window is the active one, not as soon as it is exposed.
    bool Active = false;
  };

  // Builds the window and shows it; the trace then starts empty.
  void SetUp() override {
    auto DialogsOwned = std::make_unique<TFakeDialogs>();
    auto LauncherOwned = std::make_unique<TFakeLauncher>();
    auto MemoryOwned = std::make_unique<TFakeMemory>();
    Dialogs = DialogsOwned.get();
    Launcher = LauncherOwned.get();
    Memory = MemoryOwned.get();
    TEventBoundary::SetReport([this](const std::exception& AE) { Report.Show(AE); });
    std::unique_ptr<TRecordingTrace> TraceOwned;
    if (Choice.TraceName) {
      TraceOwned = std::make_unique<TRecordingTrace>();
      TraceOwned->Name = Choice.TraceName;
      TraceOwned->OnLeave = Choice.TraceLeave;
      Trace = TraceOwned.get();
    }
    Form = std::make_unique<TSDIAppForm>(
        TWindowServices{std::move(DialogsOwned), std::move(LauncherOwned), std::move(TraceOwned),
                        std::move(MemoryOwned)});
    Form->show();
    if (Choice.Active) {
      Form->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    } else {
      ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }
    ASSERT_TRUE(Folder.isValid());
    if (Trace != nullptr) {
      Trace->Clear();
    }
  }
  // A test that expects warnings takes them out of Dialogs->Warnings; any left are failures
  // that would otherwise pass unseen.
  void TearDown() override {
    TEventBoundary::SetReport(nullptr);
    for (const QString& Warning : Dialogs->Warnings) {
      ADD_FAILURE() << "warning: " << Warning.toStdString();
    }
  }

  // File, Open of APath, the dialog answering with it.
  void Open(const QString& APath) {
    Dialogs->Chosen = APath;
    Form->FileOpen1->trigger();
  }
  // Writes ABytes to the file AName in Folder; its path.
  QString Write(const QString& AName, const QByteArray& ABytes) {
    QFile File(Folder.filePath(AName));
    EXPECT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(ABytes);
    return File.fileName();
  }
  // Types ASequence as a FASTA record on the Source page and presses Run.
  void Run(const std::string& ASequence) {
    Form->MemoSource->setPlainText(QString::fromStdString(">test\n" + ASequence));
    QTest::mouseClick(Form->Run, Qt::LeftButton);
  }
  void ShowPage(TTabSheet* APage) {
    Form->PageControl->setCurrentWidget(APage);
    QApplication::processEvents();
  }
  const TSequences& Strings() const { return *Form->Session().Store().Sequences(); }

  // The pixels of AImage in the red of the extreme marks, and in the grey of the join marks.
  static int RedPixels(const QImage& AImage) {
    return CountPixels(AImage, [](const QColor& AColour) {
      return AColour.red() > 150 && AColour.green() < 90 && AColour.blue() < 90;
    });
  }
  static int JoinCrossPixels(const QImage& AImage) {
    return CountPixels(AImage,
                       [](const QColor& AColour) { return AColour == QColor(0x44, 0x44, 0x44); });
  }
  static int CountPixels(const QImage& AImage, const std::function<bool(const QColor&)>& AOf) {
    int Count = 0;
    for (int Y = 0; Y < AImage.height(); ++Y) {
      for (int X = 0; X < AImage.width(); ++X) {
        Count += AOf(AImage.pixelColor(X, Y));
      }
    }
    return Count;
  }

  TFakeDialogs* Dialogs = nullptr;
  TFakeLauncher* Launcher = nullptr;
  TFakeMemory* Memory = nullptr;
  TFakeMessageBox Box;
  std::vector<int> Exits;
  TErrorReport Report{Box, [this](int ACode) { Exits.push_back(ACode); }};
  // The handler trace, or null when the window has none.
  TRecordingTrace* Trace = nullptr;
  std::unique_ptr<TSDIAppForm> Form;
  QTemporaryDir Folder;
  // Read as the window is built.
  TWindowChoice Choice;
};
