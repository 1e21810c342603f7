// The window's skew page: its events, its drawing, the marked letter and the letter pointed at
// that link it to the walks.

#include "app/SDIApp.h"

#include "app/Command.h"
#include "app/FindCommands.h"
#include "app/PageControl.h"
#include "app/SkewPage.h"
#include "charts/AxisSpans.h"
#include "charts/FindOverlay.h"

#include <QKeyEvent>
#include <QLabel>

TSkewPage* TSDIAppForm::ShownSkewPage() const {
  return PageControl->ActivePage() == TabSheetSkew ? SkewPage : nullptr;
}

void TSDIAppForm::ConnectSkewPage() {
  SkewPage->OnResize = [this] {
    if (ShownSkewPage() != nullptr) {
      SkewPage->Repaint();
    }
  };
  SkewPage->OnViewChange = [this] { FViewCommands->ShowZoom(); };
  SkewPage->OnPointerMove = [this](QPointF AAt) {
    const QString Readout = SkewPage->Readout(AAt);
    ShowInSection(*StatusPointer, Readout);
    StatusPointer->setToolTip(Readout);
    PointAtLetter(SkewPage->PositionAt(AAt), true);
  };
  SkewPage->OnPointerLeave = [this] { ShowInSection(*StatusPointer, QString()); };
  SkewPage->OnClick = [this](QPointF AAt) {
    if (const auto Position = SkewPage->PositionAt(AAt)) {
      SetMarkedLetter(Position);
    }
  };
}

TSkewPage& TSDIAppForm::SkewPageOfStore() {
  const TSequenceStore& Store = FSession.Store();
  SkewPage->TakeSequence(*Store.Sequences(), Store.Revision());
  return *SkewPage;
}

void TSDIAppForm::DrawSkew() {
  SkewPageOfStore().SetMarks(FMarkedLetter, FPointedOnPlot ? std::nullopt : FPointedLetter);
  // The features drawn along the walks and the motif hits found, along the positions too.
  const TFoundOverlay* Found = FFindCommands->Overlay();
  SkewPage->SetAxisSpans(
      AxisSpans(ViewFeatures1->isChecked() ? FFeatures.Chosen() : std::vector<TFeature>{},
                Found ? Found->Hits : std::vector<TMotifHit>{}));
  SkewPage->Repaint();
  FViewCommands->ShowZoom();
}

void TSDIAppForm::SetMarkedLetter(std::optional<std::uint64_t> APosition) {
  FMarkedLetter = APosition;
  if (ShownSkewPage() != nullptr) {
    DrawSkew();
  } else if (TChartPage* Page = ShownPage(); Page != nullptr && Page->Chart()) {
    RepaintPage(*Page);
  }
}

void TSDIAppForm::ForgetMarksOfOldSequence() {
  if (FMarksRevision != FSession.Store().Revision()) {
    FMarksRevision = FSession.Store().Revision();
    FMarkedLetter.reset();
    FPointedLetter.reset();
  }
}

void TSDIAppForm::PointAtLetter(std::optional<std::uint64_t> APosition, bool AOnPlot) {
  // The pages that show it are not the one the pointer is on: they show it once shown.
  FPointedLetter = APosition;
  FPointedOnPlot = AOnPlot;
}

std::string TSDIAppForm::SkewSummaryRows() {
  const TSkewPage& Page = SkewPageOfStore();
  return SkewTurnsRows(Page.Turns(), Page.Windows());
}

void TSDIAppForm::keyPressEvent(QKeyEvent* AEvent) {
  if (AEvent->key() == Qt::Key_Escape && AEvent->modifiers() == Qt::NoModifier && FMarkedLetter) {
    SetMarkedLetter(std::nullopt);
    return;
  }
  QMainWindow::keyPressEvent(AEvent);
}
