// View, Features: the open file's CDS, rRNA and tRNA drawn along the walks by strand, the
// read-out naming the features under the pointer, and a damaged table noted, never refused.

#include "WindowFixture.h"
#include "app/ChartView.h"
#include "app/FindCommands.h"
#include "app/PaintBox.h"
#include "charts/FeatureOverlay.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using FeaturesWindowTest = TWindowFixture;

// A plasmid with CDS on both strands.
const QString Plasmid = QStringLiteral(RALVANE_REAL_DATA_DIR "/NC_005816.gb");

// The chart colours have 16 bits a channel and Qt's here 8, so the high byte is kept: 65535 >> 8
// is 255, and 255 >> 8 is 0.
QColor QtOf(const TvColor& AColour) {
  return QColor(AColour.Red >> 8, AColour.Green >> 8, AColour.Blue >> 8);
}

// Counts exact matches only: a pixel blended with its neighbours at a line's edge is not counted,
// so the tests ask for a minimum and not for an exact number. QColor::rgb() gives an opaque value,
// so a pixel must be opaque to match.
int PixelsOf(const QImage& AImage, const TvColor& AColour) {
  const QRgb Wanted = QtOf(AColour).rgb();
  int Count = 0;
  for (int Y = 0; Y < AImage.height(); ++Y) {
    for (int X = 0; X < AImage.width(); ++X) {
      Count += AImage.pixel(X, Y) == Wanted;
    }
  }
  return Count;
}

TEST_F(FeaturesWindowTest, FeaturesDrawBothStrandsOnBothPagesOnlyWhenChosen) {
  Open(Plasmid);
  ASSERT_TRUE(Box.Texts.empty());
  EXPECT_FALSE(Form->ViewFeatures1->isChecked()) << "off at start";
  EXPECT_TRUE(Form->StatusNote->text().isEmpty());
  // Each page starts and ends with the features switched off, so the zero counts before the first
  // trigger hold for the second page as well.
  for (TTabSheet* Page : {Form->TabSheetRalvane, Form->TabSheetSelvane}) {
    ShowPage(Page);
    Form->ViewWholeWalk1->trigger();
    // The two pages paint on separate boxes; the counts must come from the one on the page shown.
    TPaintBox& Paint = Page == Form->TabSheetRalvane ? *Form->PaintBox : *Form->PaintBoxM;
    EXPECT_EQ(PixelsOf(Paint.Canvas(), FeaturePlusColour), 0);
    EXPECT_EQ(PixelsOf(Paint.Canvas(), FeatureMinusColour), 0);
    Form->ViewFeatures1->trigger();
    EXPECT_GT(PixelsOf(Paint.Canvas(), FeaturePlusColour), 50);
    EXPECT_GT(PixelsOf(Paint.Canvas(), FeatureMinusColour), 20);
    Form->ViewFeatures1->trigger();
    EXPECT_EQ(PixelsOf(Paint.Canvas(), FeaturePlusColour), 0);
  }
  // A file without a table draws none.
  Form->ViewFeatures1->trigger();
  // The switch is on again here, so a zero count can only come from the file having no features.
  // The loop left TabSheetSelvane shown, hence PaintBoxM below.
  Open(Write(QStringLiteral("plain.fa"), ">p\n" + QByteArray(3000, 'A') + "\n"));
  Form->ViewWholeWalk1->trigger();
  EXPECT_EQ(PixelsOf(Form->PaintBoxM->Canvas(), FeaturePlusColour), 0);
}

// Over a letter of rop (2925..3119) the read-out and its tooltip name it and its product; over a
// letter between CDS (1889..2924), nothing is added. The pointer sweeps the whole walk.
TEST_F(FeaturesWindowTest, TheReadOutNamesTheFeatureUnderThePointer) {
  Open(Plasmid);
  ShowPage(Form->TabSheetSelvane);
  // View, Features is never triggered in this test: the read-out has to name features whether or
  // not they are drawn.
  Form->ViewWholeWalk1->trigger();
  TChartView& View = *Form->PanelImageM;
  const QString Rop = QStringLiteral(" in rop (CDS, putative replication regulatory protein)");
  // Captures the letter's position with its grouping commas, which are removed before the
  // conversion: "2,925" becomes 2925.
  const QRegularExpression Leading(QStringLiteral("^Whole: ([0-9,]+) "));
  int InRop = 0;
  int Between = 0;
  std::optional<QPointF> OverRop;
  // Every second pixel each way is tried, a quarter of the points, which still has to meet both
  // ranges more than ten times.
  for (int Y = 0; Y < View.PaintBox->height(); Y += 2) {
    for (int X = 0; X < View.PaintBox->width(); X += 2) {
      const QString Readout = Form->PointerReadout(View, QPointF(X, Y));
      const QRegularExpressionMatch Match = Leading.match(Readout);
      // Points whose read-out does not begin with a whole-walk position are passed over.
      if (!Match.hasMatch()) {
        continue;
      }
      const long long Position = Match.captured(1).remove(u',').toLongLong();
      if (Position >= 2925 && Position <= 3119) {
        EXPECT_TRUE(Readout.endsWith(Rop)) << Readout.toStdString();
        ++InRop;
        OverRop = QPointF(X, Y);
      } else if (Position >= 1889 && Position <= 2924) {
        // The spaces around "in" keep a word that merely contains those letters from counting as a
        // feature's name.
        EXPECT_FALSE(Readout.contains(QStringLiteral(" in "))) << Readout.toStdString();
        ++Between;
      }
    }
  }
  // The checks inside the sweep run only where a point falls in a range, so without these counts
  // the test could pass having compared nothing.
  EXPECT_GT(InRop, 10) << Between;
  EXPECT_GT(Between, 10);
  // Must stop the test when no point was found, since the next line dereferences the optional.
  ASSERT_TRUE(OverRop);
  View.OnPointerMove(*OverRop);
  EXPECT_TRUE(Form->StatusPointer->toolTip().endsWith(Rop))
      << Form->StatusPointer->toolTip().toStdString();
}

// In the first file 2..x5 is not a valid location while complement(1..6) is, so exactly one is
// counted as left out and the sequence still loads whole.
TEST_F(FeaturesWindowTest, AMalformedLocationIsNotedAndTheFileOpens) {
  Open(Write(QStringLiteral("tiny.gb"), "LOCUS       tiny  12 bp    DNA     linear\n"
                                        "FEATURES             Location/Qualifiers\n"
                                        "     CDS             2..x5\n"
                                        "                     /gene=\"bad\"\n"
                                        "     CDS             complement(1..6)\n"
                                        "                     /gene=\"good\"\n"
                                        "ORIGIN\n"
                                        "        1 acgtacgtac gt\n"
                                        "//\n"));
  ASSERT_TRUE(Box.Texts.empty());
  EXPECT_EQ(Strings().WholeSequence, "acgtacgtacgt");
  EXPECT_EQ(Form->StatusNote->text(), "Features: 1 malformed location left out");
  // A linear molecule has CDS but no replichores: Walk Summary says why.
  ShowPage(Form->TabSheetSelvane);
  EXPECT_TRUE(Form->SummaryText().contains(
      QStringLiteral("\nNo replichores. Its LOCUS line calls the molecule linear")))
      << Form->SummaryText().toStdString();
  // Opening a file with nothing to report must clear the note the previous file left.
  Open(Plasmid);
  EXPECT_TRUE(Form->StatusNote->text().isEmpty());

  // What was left out, mended or skipped of a table is said, and a protein is named so; the
  // features after a line in column 1 are still read.
  Open(Write(QStringLiteral("edges.gb"), "LOCUS       edges  12 bp    DNA   circular\n"
                                         "FEATURES             Location/Qualifiers\n"
                                         "     CDS             20..30\n"
                                         "stray line\n"
                                         "     CDS             10..2\n"
                                         "                     /gene=\"across\"\n"
                                         "ORIGIN\n"
                                         "        1 acgtacgtac gt\n"
                                         "//\n"));
  ASSERT_TRUE(Box.Texts.empty());
  // The record has 12 letters, so 20..30 lies past its end; 10..2 runs backwards, which on a
  // circular molecule is read as crossing the origin, 10..12 then 1..2; "stray line" is the one
  // skipped. The note gives the three in this order, separated by commas.
  EXPECT_EQ(Form->StatusNote->text().toStdString(),
            "Features: 1 location past the record's end left out, 1 range across the origin read "
            "as a join, 1 line starting in column 1 skipped");
  Form->EditFind1->trigger();
  Form->FindCommands().Dialog()->Field()->setText(QStringLiteral("across"));
  // The feature named "across" stands after the stray line and has the mended range, so finding it
  // shows that reading went on past the one and kept the other.
  EXPECT_EQ(Form->FindCommands().Results(), 1u);
  Open(Write(QStringLiteral("protein.gb"), "LOCUS       p  8 aa    linear\n"
                                           "ORIGIN\n"
                                           "        1 mkvlatgc\n"
                                           "//\n"));
  // The unit in the LOCUS line, aa instead of bp, is what the note gives as its reason.
  EXPECT_EQ(Form->StatusNote->text().toStdString(),
            "Protein sequence (its LOCUS line says aa): its letters are walked as any text's");
}

} // namespace
