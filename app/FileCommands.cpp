#include "app/FileCommands.h"

#include "app/Command.h"
#include "app/CommandFailure.h"
#include "app/EventBoundary.h"
#include "app/PageControl.h"
#include "app/PageMarks.h"
#include "app/PaintBox.h"
#include "app/PairedSpinner.h"
#include "app/ProgressWait.h"
#include "app/ScreenPlacement.h"
#include "app/SourceTextState.h"
#include "app/ViewCommands.h"
#include "app/WindowPages.h"
#include "app/WindowServices.h"
#include "app/surface/ChartPicture.h"
#include "app/surface/FigurePainter.h"
#include "charts/Figure.h"
#include "charts/FigureSvg.h"
#include "intake/Extraction.h"
#include "intake/SourceFilePatterns.h"
#include "intake/SourceOpener.h"
#include "intake/SourceRecord.h"
#include "intake/SourceText.h"
#include "vector/AtomicFile.h"
#include "vector/VectorialDocument.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>

#include <tuple>
#include <utility>

QString VisibleText(QString AText) {
  for (QChar& Character : AText) {
    const char16_t Code = Character.unicode();
    if (Code < 0x20) {
      Character = QChar(static_cast<char16_t>(0x2400 + Code)); // the control pictures
    } else if (Code == 0x7f) {
      Character = QChar(u'\u2421');
    }
  }
  return AText;
}

QString ChosenRecordName(const TSourceOpener& ASource) {
  const std::optional<std::size_t> Chosen = ASource.ChosenRecord();
  if (!Chosen || !ASource.OffersChoice() || *Chosen >= ASource.Records().size()) {
    return QString();
  }
  const std::string& Name = ASource.Records()[*Chosen].Name;
  return VisibleText(Name.empty() ? QStringLiteral("%1").arg(*Chosen + 1)
                                  : QString::fromStdString(Name));
}

// The name of the one record ASource shows: the one chosen, or the file's only one; empty when
// its records are joined or it names none.
std::string ShownRecordName(const TSourceOpener& ASource) {
  const std::vector<TSourceRecord>& Records = ASource.Records();
  const std::optional<std::size_t> Chosen = ASource.ChosenRecord();
  if (ASource.Joined()) {
    return {};
  }
  if (Chosen && *Chosen < Records.size()) {
    return Records[*Chosen].Name;
  }
  return Records.size() == 1 ? Records.front().Name : std::string();
}

QString ShownFileName(const QString& APath) {
  return VisibleText(QFileInfo(APath).fileName());
}

QString QtFileFilter(const QString& AFilter) {
  const QStringList Parts = AFilter.split(u'|');
  QStringList Entries;
  for (qsizetype I = 0; I + 1 < Parts.size(); I += 2) {
    QString Patterns = Parts[I + 1];
    Patterns.replace(u';', u' ');
    Patterns = Patterns.simplified();
    // "*.*" means every file, but to Qt on Linux it means names with a dot.
    if (Patterns == QStringLiteral("*.*")) {
      Patterns = QStringLiteral("*");
    }
    const QString Description = Parts[I];
    // Qt takes the patterns from the last parenthesised group of each entry.
    const QString Suffix = u'(' + Patterns + u')';
    Entries << (Description.endsWith(Suffix) ? Description : Description + u' ' + Suffix);
  }
  return Entries.join(QStringLiteral(";;"));
}

void TFileCommands::New() {
  const std::string Program =
      QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
  // Each copy started from this window opens a step further below and to the right than the
  // one before, so that copies started quickly do not stack up; wrapping to stay on the screen.
  constexpr QPoint Step(32, 32);
  const QWidget& Window = FParts.Window.Window();
  const QScreen* Screen = Window.screen();
  ++FCopiesStarted;
  const QPoint Place =
      Screen ? CascadePlace(Window.pos(), FCopiesStarted, Step, Window.frameGeometry().size(),
                            Screen->availableGeometry())
             : Window.pos() + Step * FCopiesStarted;
  const std::vector<std::string> Arguments{"--place=" + std::to_string(Place.x()) + "," +
                                           std::to_string(Place.y())};
  if (const int Error = FParts.Services.Launcher->StartDetached(Program, Arguments); Error != 0) {
    throw TLaunchError(Program, Error);
  }
}

void TFileCommands::Open() {
  const std::optional<QString> Chosen = FParts.Services.Dialogs->OpenFileName(
      QtFileFilter(QString::fromUtf8(SourceOpenDialogFilter)));
  if (Chosen) {
    OpenFile(*Chosen);
  }
}

void TFileCommands::OpenFile(const QString& APath) {
  const std::string Name = QFile::encodeName(APath).toStdString();
  const QString Shown = ShownFileName(APath);
  // Reading and extracting run on a worker, the window painted meanwhile; either can be
  // cancelled, which leaves everything as it was. Nothing changes before both are done.
  std::shared_ptr<TSourceOpener> Source = ReadSource(Name, Shown);
  if (!Source) {
    return;
  }
  std::optional<TExtracted> Extracted = ExtractOnWorker(Shown, Source);
  if (!Extracted) {
    return;
  }
  const std::shared_ptr<const TSequenceStrings>& Made = Extracted->Strings;

  // The bytes become the memo's text in one step; the extraction keeps the bytes themselves,
  // so every ASCII byte reaches the working lines unchanged whatever the decoding shows.
  // Should taking the bytes into the memo fail, the next redraw extracts the taken text again.
  const std::optional<std::string> NoLetters =
      Made->WholeSequence.empty() ? Source->WhyNoLetters() : std::nullopt;
  FParts.Marks.SetJoined(TJoinedRecords{Source->JoinStarts(), Source->JoinedNames()});
  FParts.Marks.SetRecordName(ShownRecordName(*Source));
  const QString Record = ChosenRecordName(*Source);
  FParts.Marks.TakeFeatures(std::move(Extracted->Features));
  FParts.Source.TakeOpened(std::move(*Source).TakeShownText(), Made,
                           FParts.Tabs.ActivePage() == &FParts.SourceSheet);
  // The bounds belong to the file: the new one is drawn as in a window that never showed
  // another, and the bars start from their start-up ranges before its walks widen them.
  FParts.Session.ZeroPicRect();
  for (const std::unique_ptr<TWindowPage>& Page : FParts.Pages.All()) {
    Page->StartNewFile();
  }
  FParts.Window.Window().setWindowTitle(
      Shown + (Record.isEmpty() ? QString() : QStringLiteral(": ") + Record) +
      QStringLiteral(" \u2014 Ralvane"));
  RememberRecentFile(APath);
  FOpenPath = QFileInfo(APath).absoluteFilePath();
  FFigureTitle = Shown + (Record.isEmpty() ? QString() : QStringLiteral(" (") + Record + u')');
  FParts.Window.ExtractSequences();
  const QString FeaturesNote = FParts.Marks.Features().Note();
  FParts.Window.ShowNote(
      NoLetters ? QStringLiteral("No letters: ") + QString::fromStdString(*NoLetters)
      : Record.isEmpty()
          ? FeaturesNote
          : QStringLiteral("Record ") + Record +
                (FeaturesNote.isEmpty() ? QString() : QStringLiteral(". ") + FeaturesNote));
  FParts.Window.DrawBothCharts();
  if (FParts.FitNewFiles.isChecked()) {
    FParts.View.FitEveryPage();
  }
}

std::shared_ptr<TSourceOpener> TFileCommands::ReadSource(const std::string& AName,
                                                         const QString& AShown) {
  std::shared_ptr<TSourceOpener> Source;
  try {
    Source = FParts.Wait.Run(
        QStringLiteral("Reading %1").arg(AShown), [AName](TWorkProgress& AProgress) {
          TReadOptions Options;
          Options.Progress = [&AProgress](std::uint64_t ADone, std::uint64_t ATotal) {
            AProgress.Done = ADone;
            AProgress.Total = ATotal;
            return !AProgress.Cancelled;
          };
          return std::make_shared<TSourceOpener>(TSourceOpener::Read(AName, Options));
        });
  } catch (const TWaitCancelled&) {
    return nullptr;
  } catch (const TReadCancelled&) {
    return nullptr;
  }
  // A file of several records: the usual reading takes all of a FASTA file's records joined
  // and the first of a GenBank file's; the user may choose another.
  if (Source->OffersChoice()) {
    const std::optional<int> Choice = FParts.Services.Dialogs->ChooseRecord(
        AShown, Source->Records(), Source->Joinable(), Source->UsualChoice());
    if (!Choice) {
      return nullptr;
    }
    Source->Choose(*Choice);
  }
  return Source;
}

std::optional<TFileCommands::TExtracted>
TFileCommands::ExtractOnWorker(const QString& AShown,
                               const std::shared_ptr<const TSourceOpener>& ASource) {
  try {
    return FParts.Wait.Run(
        QStringLiteral("Extracting the letters of %1").arg(AShown),
        [ASource, Types = FParts.Marks.Features().Types()](TWorkProgress&) {
          auto Strings = std::make_shared<const TSequenceStrings>(ASource->SequenceStrings());
          // A table of a million features takes seconds to read.
          return TExtracted{std::move(Strings),
                            TShownFeatures(ReadFeatureTable(ASource->ShownText()), Types)};
        });
  } catch (const TWaitCancelled&) {
    return std::nullopt;
  }
}

void TFileCommands::Save() {
  // The chart is built (with every effect of a build) before the dialog opens, from the
  // strings of the latest extraction. The dialog runs an event loop, in which a redraw may
  // build the chart again; the command holds on to the chart it built, which stays as it is
  // until written.
  const TDrawnChart Chart = FParts.Window.BuildSavedChart();

  // The platform dialog asks before it lets an existing file be chosen; the name is used as
  // chosen, no extension added. It opens in the folder of the file shown, where its figures and
  // tables are written too.
  const std::optional<QString> Chosen = FParts.Services.Dialogs->SaveFileName(
      QtFileFilter(QString::fromUtf8(SaveDialogFilter)),
      FOpenPath.isEmpty() ? QString() : QFileInfo(FOpenPath).absolutePath());
  if (!Chosen) {
    return;
  }
  Chart.Chart->Document().WriteToFile(QFile::encodeName(*Chosen).toStdString(), vfSVG);
}

void TFileCommands::ExportImage() {
  TWindowPage* Page = FParts.Pages.Shown();
  if (Page == nullptr || !Page->HasPicture()) {
    return;
  }
  TFileDialogs& Dialogs = *FParts.Services.Dialogs;
  const std::optional<TImageExportChoice> Choice = Dialogs.ImageExportChoice(Page->BoxSize());
  if (!Choice || Choice->Size.isEmpty()) {
    return;
  }
  const std::optional<QString> Chosen = Dialogs.ExportFileName(
      QtFileFilter(QStringLiteral("PNG image (*.png)|*.png|All Files (*.*)|*.*")),
      SuggestedName(QStringLiteral("png")));
  if (!Chosen) {
    return;
  }
  const QSize Size = Choice->Size;
  const QImage Image = Page->Image(*Choice);
  if (Image.isNull()) {
    throw std::runtime_error("Unable to make a PNG image of " + std::to_string(Size.width()) +
                             " x " + std::to_string(Size.height()) + " pixels");
  }
  WriteImagePng(Image, QFile::encodeName(*Chosen).toStdString());
}

void TFileCommands::ExportFigure() {
  TWindowPage* Page = FParts.Pages.Shown();
  if (Page == nullptr || !Page->HasFigure()) {
    return;
  }
  const std::optional<QString> Chosen = FParts.Services.Dialogs->ExportFileName(
      QtFileFilter(QStringLiteral("SVG figure (*.svg)|*.svg|PDF figure (*.pdf)|*.pdf|"
                                  "PNG figure (*.png)|*.png|All Files (*.*)|*.*")),
      SuggestedName(QStringLiteral("svg")));
  if (!Chosen) {
    return;
  }
  const std::string Name = QFile::encodeName(*Chosen).toStdString();
  const bool Png = Chosen->endsWith(QStringLiteral(".png"), Qt::CaseInsensitive);
  const bool Pdf = Chosen->endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
  TFigureStyle Style = Png ? FigureStyleOf(FigureImageWidth, FigureImageHeight)
                           : FigureStyleOf(FigurePageWidthMm, FigurePageHeightMm);
  Style.FitWalk = true;
  const std::string Title =
      (FFigureTitle.isEmpty() ? QStringLiteral("Ralvane") : FFigureTitle).toStdString();
  // A whole genome's walks take a moment to thin: the window stays painted meanwhile, with
  // Cancel in the status bar.
  const std::function<TFigure()> Make = Page->FigureMaker(Style, Title);
  TFigure Figure;
  try {
    Figure = FParts.Wait.Run(QStringLiteral("Drawing the figure"),
                             [Make](TWorkProgress&) { return Make(); });
  } catch (const TWaitCancelled&) {
    return;
  }
  if (Png) {
    const QImage Image = FigureImage(Figure);
    if (Image.isNull()) {
      const QSize Size = FigureImageSize(Figure);
      throw std::runtime_error("Not enough memory for a figure of " + std::to_string(Size.width()) +
                               " x " + std::to_string(Size.height()) + " pixels");
    }
    WriteImagePng(Image, Name);
  } else if (Pdf) {
    WriteFileBytes(FigurePdfBytes(Figure), Name);
  } else {
    TAtomicFile File(Name);
    WriteFigureSvg(File.Stream(), Figure, "mm");
    File.Commit();
  }
}

void TFileCommands::ExportData() {
  TWindowPage* Page = FParts.Pages.Shown();
  if (Page == nullptr || !Page->HasPicture()) {
    return;
  }
  const std::optional<QString> Chosen = FParts.Services.Dialogs->ExportFileName(
      QtFileFilter(QStringLiteral("Tab-separated values (*.tsv)|*.tsv|All Files (*.*)|*.*")),
      SuggestedName(QStringLiteral("tsv")));
  if (Chosen) {
    Page->WriteData(QFile::encodeName(*Chosen).toStdString(), *FParts.Services.Dialogs);
  }
}

void TFileCommands::OpenRecent(const QString& APath) {
  TFileDialogs& Dialogs = *FParts.Services.Dialogs;
  RunWarningOfFailure(Dialogs, [&] {
    try {
      OpenFile(APath);
    } catch (const TOpenFileError& Error) {
      if (QFileInfo::exists(APath)) {
        throw;
      }
      if (Dialogs.OfferToForget(FailureText(Error))) {
        Forget(APath);
      }
    }
  });
}

void TFileCommands::Forget(const QString& APath) {
  std::erase(FRecentFiles, APath);
  StoreAndShowRecentFiles();
}

QString TFileCommands::SuggestedName(const QString& AEnding) const {
  QString Base = QFileInfo(FOpenPath).fileName();
  if (Base.endsWith(QStringLiteral(".gz"), Qt::CaseInsensitive)) {
    Base.chop(3);
  }
  Base = Base.isEmpty() ? QStringLiteral("walk") : QFileInfo(Base).completeBaseName();
  const TWindowPage* Page = FParts.Pages.Shown();
  const QString Name = Base + (Page ? Page->FileSuffix() : QString()) + u'.' + AEnding;
  return FOpenPath.isEmpty() ? Name : QFileInfo(FOpenPath).dir().filePath(Name);
}

void TFileCommands::SetRecentFiles(std::vector<QString> AFiles) {
  FRecentFiles = std::move(AFiles);
  if (FRecentFiles.size() > RecentFileCount) {
    FRecentFiles.resize(RecentFileCount);
  }
  ShowRecentFiles();
}

void TFileCommands::RememberRecentFile(const QString& APath) {
  const QString Path = QFileInfo(APath).absoluteFilePath();
  std::erase(FRecentFiles, Path);
  FRecentFiles.insert(FRecentFiles.begin(), Path);
  if (FRecentFiles.size() > RecentFileCount) {
    FRecentFiles.resize(RecentFileCount);
  }
  StoreAndShowRecentFiles();
}

void TFileCommands::StoreAndShowRecentFiles() {
  if (FParts.Services.Memory) {
    FParts.Services.Memory->SetRecentFiles(FRecentFiles);
  }
  ShowRecentFiles();
}

void TFileCommands::ShowRecentFiles() {
  QMenu& Menu = FParts.FileMenu;
  for (QAction* Entry : FRecentEntries) {
    Menu.removeAction(Entry);
    delete Entry;
  }
  FRecentEntries.clear();
  if (FRecentFiles.empty()) {
    return;
  }
  // Before the separator that precedes Exit.
  QAction* Before = Menu.actions().at(Menu.actions().indexOf(&FParts.Exit) - 1);
  // A long name keeps its start and its ending; the status tip has the whole path.
  const QFontMetrics Metrics(Menu.font());
  const int LongestName = Metrics.averageCharWidth() * RecentNameCharacters;
  for (std::size_t I = 0; I < FRecentFiles.size(); ++I) {
    const QString Path = FRecentFiles[I];
    QString Name = Metrics.elidedText(ShownFileName(Path), Qt::ElideMiddle, LongestName);
    Name.replace(u'&', QStringLiteral("&&"));
    auto* Entry = new QAction(QStringLiteral("&%1 %2").arg(I + 1).arg(Name), &Menu);
    Entry->setStatusTip(VisibleText(Path));
    QObject::connect(Entry, &QAction::triggered, &Menu,
                     [this, Path] { TEventBoundary::Run([this, Path] { OpenRecent(Path); }); });
    Menu.insertAction(Before, Entry);
    FRecentEntries.push_back(Entry);
  }
  FRecentEntries.push_back(Menu.insertSeparator(FRecentEntries.front()));
}
