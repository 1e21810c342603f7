#pragma once

#include "app/ImageList.h"

class QLabel;
class TPaintBox;
struct TvColor;
class QObject;
class QString;
class QMainWindow;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QToolButton;
class TButton;
class TChartView;
class TCheckBox;
class TCommand;
class TPageControl;
class TPaintBox;
class TPairedSpinner;
class TPanel;
class TRadioButton;
class TScrollBarControl;
class TScrollColumn;
class TSourceView;
class TSkewPage;
class TTabSheet;
class TTextField;
class TToolBar;
class TWalkLabel;

// The main window's controls, by the names the program's documentation gives them, created
// with their start-up values and laid out in one place. No behaviour: the window connects the
// controls' events to its handlers. Every control is owned by the window it was created on
// (Qt parent ownership) and the pointers stay valid for that window's life.
struct TSDIAppControls {
  // Creates every control on AWindow, laid out as at start-up: the commands with their menu and
  // tool bar, the settings column, the pages "Source", "Ralvane" (current), "Selvane" and "Skew",
  // the status bar, and the hidden zoom setting. Sizes and places nothing of AWindow itself.
  void CreateControls(QMainWindow& AWindow);

  // --- Controls directly on the window.
  QStatusBar* StatusBar = nullptr;
  // The status bar's sections: the size report, the hint of what is under the pointer, the walk
  // point under the pointer, the zoom of the chart page shown. None hides another.
  QLabel* StatusSize = nullptr;
  QLabel* StatusHint = nullptr;
  QLabel* StatusPointer = nullptr;
  QLabel* StatusZoom = nullptr;
  // Why a source gave no letters, while that is so.
  QLabel* StatusNote = nullptr;
  // Work that takes a while (reading a file): what it is, how far, and a way to stop it. Hidden
  // until then.
  QLabel* StatusWork = nullptr;
  QProgressBar* StatusProgress = nullptr;
  QPushButton* StatusCancel = nullptr;
  // The settings column Panel2, scrolled when the window is too low to show it whole.
  TScrollColumn* SettingsColumn = nullptr;
  TPanel* Panel2 = nullptr;
  TPageControl* PageControl = nullptr;
  TTextField* EditZoom = nullptr;
  TPairedSpinner* UpDownZoom = nullptr;

  // --- The settings column (children of Panel2).
  TToolBar* ToolBar1 = nullptr;
  QToolButton* ToolButton9 = nullptr;
  QToolButton* ToolButton1 = nullptr;
  QToolButton* ToolButton2 = nullptr;
  TButton* Run = nullptr;
  QLabel* LabelScale = nullptr;
  TTextField* EditScale = nullptr;
  TPairedSpinner* UpDownScale = nullptr;
  QLabel* LabelPosition = nullptr;
  TTextField* EditPosition = nullptr;
  TPairedSpinner* UpDownPosition = nullptr;
  QLabel* LabelStep = nullptr;
  TTextField* EditStep = nullptr;
  TPairedSpinner* UpDownStep = nullptr;
  QLabel* LabelLength = nullptr;
  TTextField* EditLength = nullptr;
  TPairedSpinner* UpDownLength = nullptr;
  QLabel* Label4 = nullptr;
  TRadioButton* RadioButtonEqual = nullptr;
  TRadioButton* RadioButtonNatural = nullptr;
  QLabel* Label5 = nullptr;
  // The view commands' tool buttons, below the settings.
  TToolBar* ToolBarView = nullptr;
  TWalkLabel* LabelSeqMono = nullptr;

  // --- Page "Source".
  TTabSheet* TabSheetSource = nullptr;
  QPlainTextEdit* MemoSource = nullptr;
  // Shows a text of very many lines in place of MemoSource, read-only.
  TSourceView* SourceView = nullptr;

  // --- Page "Ralvane": the frame legend and walk labels below the chart view PanelImage.
  TTabSheet* TabSheetRalvane = nullptr;
  TPanel* Panel1 = nullptr;
  TPanel* Panel3 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  TCheckBox* CheckBox1 = nullptr;
  TCheckBox* CheckBox2 = nullptr;
  TCheckBox* CheckBox3 = nullptr;
  TPaintBox* PaintBox1 = nullptr;
  TPaintBox* PaintBox2 = nullptr;
  TPaintBox* PaintBox3 = nullptr;
  TPanel* Panel4 = nullptr;
  TWalkLabel* LabelSeq1 = nullptr;
  TWalkLabel* LabelSeq2 = nullptr;
  TWalkLabel* LabelSeq3 = nullptr;
  TChartView* PanelImage = nullptr;
  // The parts of PanelImage.
  TPaintBox* PaintBox = nullptr;
  TScrollBarControl* ScrollBarV = nullptr;
  TPanel* Panel5 = nullptr;
  TScrollBarControl* ScrollBarH = nullptr;
  TPanel* Panel6 = nullptr;
  TButton* Button00 = nullptr;

  // --- Page "Selvane": the chart view PanelImageM and its parts.
  TTabSheet* TabSheetSelvane = nullptr;
  TChartView* PanelImageM = nullptr;
  TPaintBox* PaintBoxM = nullptr;
  TScrollBarControl* ScrollBarVM = nullptr;
  TPanel* Panel7 = nullptr;
  TScrollBarControl* ScrollBarHM = nullptr;
  TPanel* Panel8 = nullptr;
  TButton* Button00M = nullptr;

  // --- Page "Skew": the GC and AT skew in windows, with its Window and Step.
  TTabSheet* TabSheetSkew = nullptr;
  TSkewPage* SkewPage = nullptr;

  // --- Menu bar and commands.
  QMenuBar* MainMenu1 = nullptr;
  QMenu* File1 = nullptr;
  QMenu* Edit1 = nullptr;
  QMenu* View1 = nullptr;
  QMenu* Help1 = nullptr;
  TImageList ImageList1;
  TCommand* FileNew1 = nullptr;
  TCommand* FileOpen1 = nullptr;
  TCommand* FileSave1 = nullptr;
  TCommand* FileSaveAs1 = nullptr;
  TCommand* FileExportImage1 = nullptr;
  TCommand* FileExportFigure1 = nullptr;
  TCommand* FileExportData1 = nullptr;
  TCommand* FileExit1 = nullptr;
  TCommand* EditCut1 = nullptr;
  TCommand* EditCopy1 = nullptr;
  TCommand* EditPaste1 = nullptr;
  TCommand* EditFind1 = nullptr;
  TCommand* EditFindNext1 = nullptr;
  TCommand* EditFindPrevious1 = nullptr;
  TCommand* ViewZoomIn1 = nullptr;
  TCommand* ViewZoomOut1 = nullptr;
  TCommand* ViewActualSize1 = nullptr;
  TCommand* ViewWholeWalk1 = nullptr;
  TCommand* ViewExtremes1 = nullptr; // checkable
  TCommand* ViewSummary1 = nullptr;
  TCommand* ViewFrameColours1 = nullptr; // checkable
  TCommand* ViewFeatures1 = nullptr;     // checkable
  TCommand* ViewFeatureTypes1 = nullptr;
  TCommand* ViewFitNewFiles1 = nullptr; // checkable: a file opened is fitted, not at 1:1
  TCommand* HelpGuide1 = nullptr;
  TCommand* HelpAbout1 = nullptr;

  // Takes every event handler off the controls that are children of AWindow: deleting the
  // pages and controls makes Qt emit signals of its own (a tab control changes its current page
  // as pages go), and none of them may run a handler of a half-gone window.
  void SilenceControls(QObject& AWindow);

private:
  void CreateCommands(QMainWindow& AWindow);
  void CreateMenu(QMainWindow& AWindow);
  void CreateStatusBar(QMainWindow& AWindow);
  void CreateSettingsColumn(QWidget* AClient);
  void CreateSourcePage();
  void CreateRalvanePage();
  void CreateSelvanePage();
  void CreateSkewPage();
};

// Shows AText in a section of the status bar that takes room only while it has text.
void ShowInSection(QLabel& ASection, const QString& AText);

// The legend swatch of a frame: a line of the frame's pen width straight across the legend box,
// 7 pixels from its top, black unless the frames have colours of their own. Nothing erases it;
// a swatch drawn again covers the one before.
void LegendALine(TPaintBox& ALegPicture, int APenWidth, const TvColor& AColour);
