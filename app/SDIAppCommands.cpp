/*
 * Ties the commands of the menus and tool bars to the window's handlers. New, Open, Save, Save As,
 * Exit and About call theirs directly, so a failure passes to whoever ran the command; those given
 * to Warned run inside RunWarningOfFailure. Cut, Copy and Paste go to the TEditCommands object
 * made here.
 */
#include "app/SDIApp.h"

#include "app/Command.h"
#include "app/CommandFailure.h"
#include "app/EditCommands.h"
#include "app/PairedSpinner.h"
#include "app/TextField.h"

#include <QPlainTextEdit>

#include <vector>

void TSDIAppForm::ConnectCommands() {
  FileNew1->OnExecute = [this] { FileNew1Execute(FileNew1); };
  FileOpen1->OnExecute = [this] { FileOpen1Execute(FileOpen1); };
  FileSave1->OnExecute = [this] { FileSave1Execute(FileSave1); };
  FileSaveAs1->OnExecute = [this] { FileSave1Execute(FileSaveAs1); };
  FileExit1->OnExecute = [this] { FileExit1Execute(FileExit1); };
  HelpAbout1->OnExecute = [this] { HelpAbout1Execute(HelpAbout1); };
  // The commands beyond the window's first design tell of a failure in a plain warning.
  const auto Warned = [this](void (TSDIAppForm::*AHandler)(QObject*), TCommand* ACommand) {
    // The handler and command are copied, since the callback outlives this function; the command
    // is passed on as the sender.
    ACommand->OnExecute = [this, AHandler, ACommand] {
      RunWarningOfFailure(*FServices.Dialogs, [&] { (this->*AHandler)(ACommand); });
    };
  };
  Warned(&TSDIAppForm::HelpGuide1Execute, HelpGuide1);
  Warned(&TSDIAppForm::FileExportImage1Execute, FileExportImage1);
  Warned(&TSDIAppForm::FileExportFigure1Execute, FileExportFigure1);
  Warned(&TSDIAppForm::FileExportData1Execute, FileExportData1);
  Warned(&TSDIAppForm::ViewZoomIn1Execute, ViewZoomIn1);
  Warned(&TSDIAppForm::ViewZoomOut1Execute, ViewZoomOut1);
  Warned(&TSDIAppForm::ViewActualSize1Execute, ViewActualSize1);
  Warned(&TSDIAppForm::ViewWholeWalk1Execute, ViewWholeWalk1);
  Warned(&TSDIAppForm::ViewExtremes1Execute, ViewExtremes1);
  Warned(&TSDIAppForm::ViewSummary1Execute, ViewSummary1);
  Warned(&TSDIAppForm::ViewFrameColours1Execute, ViewFrameColours1);
  Warned(&TSDIAppForm::ViewFeatures1Execute, ViewFeatures1);
  Warned(&TSDIAppForm::ViewFeatureTypes1Execute, ViewFeatureTypes1);
  Warned(&TSDIAppForm::EditFind1Execute, EditFind1);
  Warned(&TSDIAppForm::EditFindNext1Execute, EditFindNext1);
  // ViewFitNewFiles1 gets no handler: MakeCommands hands the command itself to TFileCommands.
  Warned(&TSDIAppForm::EditFindPrevious1Execute, EditFindPrevious1);
  FEditCommands = std::make_unique<TEditCommands>(
      *EditCut1, *EditCopy1, *EditPaste1,
      std::vector<QWidget*>{MemoSource, EditScale, EditPosition, EditStep, EditLength}, *this);
  // These callbacks read FEditCommands when they run. SilenceEvents resets it, then clears the
  // callbacks before other controls die.
  EditCut1->OnExecute = [this] { FEditCommands->Cut(); };
  EditCopy1->OnExecute = [this] { FEditCommands->Copy(); };
  EditPaste1->OnExecute = [this] { FEditCommands->Paste(); };
}
