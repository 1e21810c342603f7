// The window's intake and drawing: the source text shown, the sequence strings made from it,
// and the two charts built, traced and shown with their legends and walk labels.
#include "app/SDIApp.h"

#include "app/CheckBox.h"
#include "app/Command.h"
#include "app/FindCommands.h"
#include "app/PaintBox.h"
#include "app/PairedSpinner.h"
#include "app/RadioButton.h"
#include "app/ScrollBarControl.h"
#include "app/SourceTextState.h"
#include "app/WalkLabel.h"
#include "vector/VectorialDocument.h"

void TSDIAppForm::ExtractSequences() {
  // Reading 12 MB back out of the memo is too slow for every scroll step: the text is read
  // only after an edit; the store makes the strings again only from a new text.
  TSequenceStore& Store = FSession.Store();
  if (FSource->ReadBackEdits()) {
    // The features are those of the text shown, as edited.
    FMarks.TakeFeatures(
        TShownFeatures(ReadFeatureTable(Store.SourceText()), FMarks.Features().Types()));
  }
  Store.MakeSequences();
  // Whatever path brought a new sequence, Find lists nothing found in the one before.
  if (FFindCommands) {
    FFindCommands->SequenceMayHaveChanged();
  }
  StatusSize->setText(QString::fromStdString(Store.Sequences()->SizeReport));
  if (!Store.Sequences()->WholeSequence.empty()) {
    ShowInSection(*StatusNote, QString());
  }
}

void TSDIAppForm::DrawBothCharts() {
  // Settings are read in this order; each read may rewrite its field and nest a handler.
  DrawRalvaneAtBars(true);
  const int XShiftM = ScrollBarHM->Position();
  const int YShiftM = ScrollBarVM->Position();
  const int ScaleM = UpDownScale->Position();
  DrawSelvane(XShiftM, YShiftM, ScaleM, ScaleM);
  // Another page shown follows the new sequence too.
  if (TWindowPage* Shown = FPages->Shown();
      Shown != nullptr && Shown != FFramesPage && Shown != FWholePage) {
    Shown->Repaint();
  }
}

void TSDIAppForm::ShowNote(const QString& ANote) {
  ShowInSection(*StatusNote, ANote);
}

TDrawnChart TSDIAppForm::BuildSavedChart() {
  const int Scale = UpDownScale->Position();
  return BuildRalvane(Scale, Scale, false);
}

void TSDIAppForm::DrawRalvaneAtBars(bool ATraceSelvaneAhead) {
  const int XShift = ScrollBarH->Position();
  const int YShift = ScrollBarV->Position();
  const int Scale = UpDownScale->Position();
  DrawRalvane(XShift, YShift, Scale, Scale, ATraceSelvaneAhead);
}

void TSDIAppForm::DrawRalvane(int XShift, int YShift, int XScale, int YScale,
                              bool ATraceSelvaneAhead) {
  const TTraceScope Trace(FServices.Trace.get(), "DrawRalvane", XScale);
  PanelImage->Clear();
  const TDrawnChart Chart = BuildRalvane(XScale, YScale, ATraceSelvaneAhead);
  PanelImage->Paint(FFramesPage->Picture(Chart.Chart), XShift, YShift);
}

void TSDIAppForm::DrawSelvane(int XShift, int YShift, int XScale, int YScale) {
  const TTraceScope Trace(FServices.Trace.get(), "DrawSelvane", XScale);
  PanelImageM->Clear();
  const TDrawnChart Chart = BuildSelvane(XScale, YScale);
  // Reading the zoom may rewrite its field, which redraws only the three-frame chart.
  FWholePage->SetPageScale(UpDownZoom->Position());
  PanelImageM->Paint(FWholePage->Picture(Chart.Chart), XShift, YShift);
}

TChartSettings TSDIAppForm::ReadWalkSettings(bool AThreeFrames) const {
  TChartSettings Settings;
  bool Walks = true;
  if (AThreeFrames) {
    Settings.FramesShown = {CheckBox1->isChecked(), CheckBox2->isChecked(), CheckBox3->isChecked()};
    Walks = std::ranges::find(Settings.FramesShown, true) != Settings.FramesShown.end();
  }
  if (Walks) {
    Settings.Position = UpDownPosition->Position();
    Settings.Length = UpDownLength->Position();
  }
  Settings.Magnitude = RadioButtonNatural->isChecked() ? mgNatural : mgEqual;
  return Settings;
}

TDrawnChart TSDIAppForm::BuildRalvane(int AXScale, int AYScale, bool ATraceSelvaneAhead) {
  const TChartSettings Settings = ReadWalkSettings(true);
  ShowLegend(Settings.FramesShown);
  // The whole-sequence chart that follows walks with the settings just read (unless a frame
  // is walked, Position and Length were not read): it is traced on the second core meanwhile.
  if (ATraceSelvaneAhead && Settings.FramesShown != std::array{false, false, false}) {
    FSession.TraceSelvaneAhead(AXScale, AYScale, Settings);
  }
  const TDrawnChart Chart = FSession.RalvaneChart(AXScale, AYScale, Settings);
  const TSequences& Strings = *FSession.Store().Sequences();
  ShowWalks(Chart, {Strings.Frames[0], Strings.Frames[1], Strings.Frames[2]},
            {LabelSeq1, LabelSeq2, LabelSeq3}, *PanelImage);
  FFramesPage->TakeChart(Chart.Chart, AXScale);
  return Chart;
}

TDrawnChart TSDIAppForm::BuildSelvane(int AXScale, int AYScale) {
  const TChartSettings Settings = ReadWalkSettings(false);
  const TDrawnChart Chart = FSession.SelvaneChart(AXScale, AYScale, Settings);
  // The whole-sequence walk widens the bars of its own chart.
  ShowWalks(Chart, {FSession.Store().Sequences()->WholeSequence, {}, {}},
            {LabelSeqMono, nullptr, nullptr}, *PanelImageM);
  FWholePage->TakeChart(Chart.Chart, AXScale);
  return Chart;
}

void TSDIAppForm::ShowWalks(const TDrawnChart& AChart,
                            const std::array<std::string_view, 3>& AStrings,
                            const std::array<TWalkLabel*, 3>& ALabels, TChartView& AView) {
  // The strings and labels are those of frames 1 to 3, or of the whole sequence in element 0.
  const std::vector<TChartWalk>& Walks = AChart.Chart->Walks();
  for (std::size_t Walk = 0; Walk < Walks.size(); ++Walk) {
    const int Frame = Walks[Walk].Identity.Frame;
    const std::size_t Slot = Frame == 0 ? 0 : static_cast<std::size_t>(Frame - 1);
    ALabels[Slot]->ShowWalked(AStrings[Slot], FSession.Store().Revision(),
                              Walks[Walk].Traced.Walked);
    AView.WidenScrollRanges(AChart.BoundsAfterWalk(Walk));
  }
}

void TSDIAppForm::ShowLegend(const std::array<bool, 3>& AShown) {
  const std::array<TPaintBox*, 3> Legends{PaintBox1, PaintBox2, PaintBox3};
  for (std::size_t Frame = 0; Frame < Legends.size(); ++Frame) {
    if (AShown[Frame]) {
      LegendALine(*Legends[Frame], static_cast<int>(Frame) + 1,
                  FMarks.FrameColours() ? FrameColours[Frame] : colBlack);
    }
  }
}

const TvVectorialDocument* TSDIAppForm::VecRalvane() const {
  const std::shared_ptr<const TWalkChart> Chart = FFramesPage->Chart();
  return Chart ? &Chart->Document() : nullptr;
}

const TvVectorialDocument* TSDIAppForm::VecSelvane() const {
  const std::shared_ptr<const TWalkChart> Chart = FWholePage->Chart();
  return Chart ? &Chart->Document() : nullptr;
}

void TSDIAppForm::ShowLegendOfFrames() {
  ShowLegend({CheckBox1->isChecked(), CheckBox2->isChecked(), CheckBox3->isChecked()});
}
