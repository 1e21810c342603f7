// Edit, Find: positions centred and marked (grouped, in a joined record, beyond the Position
// spinner, out of range), features found as one types, motif hits listed, marked and stepped
// through; View, Feature Types; Walk Summary's replichores.

#include "WindowFixture.h"
#include "app/ChartView.h"
#include "app/FeatureTypesDialog.h"
#include "app/FindCommands.h"
#include "app/PaintBox.h"
#include "app/PairedSpinner.h"
#include "charts/FeatureOverlay.h"
#include "charts/MotifSearch.h"
#include "tests/support/LargeData.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

const QString Plasmid = QStringLiteral(RALVANE_REAL_DATA_DIR "/NC_005816.gb");

class FindWindowTest : public TWindowFixture {
protected:
  // Edit, Find, then AText typed into its field, as one edit.
  TFindDialog& Type(const QString& AText) {
    Form->EditFind1->trigger();
    TFindDialog& Dialog = *Form->FindCommands().Dialog();
    Dialog.Field()->setText(AText);
    return Dialog;
  }
  // AText typed, then Enter.
  TFindDialog& Enter(const QString& AText) {
    TFindDialog& Dialog = Type(AText);
    QTest::keyClick(Dialog.Field(), Qt::Key_Return);
    return Dialog;
  }
  std::uint64_t MarkedLetter() const {
    const TFoundOverlay* Found = Form->FindCommands().Overlay();
    return Found ? Found->Letter : 0;
  }
  // The pixels in AColour within ARadius pixels of the middle of ABox's canvas.
  static int NearMiddle(TPaintBox& ABox, const TvColor& AColour, int ARadius = 12) {
    const QImage& Canvas = ABox.Canvas();
    const QColor Wanted(AColour.Red >> 8, AColour.Green >> 8, AColour.Blue >> 8);
    int Count = 0;
    for (int Y = Canvas.height() / 2 - ARadius; Y <= Canvas.height() / 2 + ARadius; ++Y) {
      for (int X = Canvas.width() / 2 - ARadius; X <= Canvas.width() / 2 + ARadius; ++X) {
        Count += Canvas.valid(X, Y) && Canvas.pixelColor(X, Y) == Wanted;
      }
    }
    return Count;
  }
  static int PixelsOf(const QImage& AImage, const TvColor& AColour) {
    const QColor Wanted(AColour.Red >> 8, AColour.Green >> 8, AColour.Blue >> 8);
    return CountPixels(AImage, [&](const QColor& AAt) { return AAt == Wanted; });
  }
  int Rows() const { return Form->FindCommands().Dialog()->List()->topLevelItemCount(); }
  QString Row(int ARow, int AColumn = 0) const {
    return Form->FindCommands().Dialog()->List()->topLevelItem(ARow)->text(AColumn);
  }
  QString Note() const { return Form->FindCommands().Dialog()->Note()->text(); }
};

std::string RandomLetters(std::size_t ACount) {
  std::mt19937 Random(7);
  std::string Letters(ACount, 'A');
  for (char& Letter : Letters) {
    Letter = "ACGT"[Random() % 4];
  }
  return Letters;
}

} // namespace

TEST_F(FindWindowTest, APositionIsCentredAndMarkedWhereverTheSpinnersStand) {
  Run(RandomLetters(40000));
  ShowPage(Form->TabSheetSelvane);
  // Beyond the Position spinner's limit, grouped by commas.
  ASSERT_GT(35000, Form->UpDownPosition->Max());
  Enter(QStringLiteral("35,000"));
  EXPECT_EQ(MarkedLetter(), 35000u);
  EXPECT_GT(NearMiddle(*Form->PaintBoxM, FoundMarkColour), 10);
  // The dialog stands clear of the middle of the chart, where the letter is ringed, and is a tool
  // window, without a minimise button of its own.
  const TFindDialog& Dialog = *Form->FindCommands().Dialog();
  const QPoint Middle = Form->PaintBoxM->mapToGlobal(Form->PaintBoxM->rect().center());
  EXPECT_FALSE(Dialog.frameGeometry().contains(Middle))
      << Dialog.frameGeometry().x() << "," << Dialog.frameGeometry().y() << " " << Dialog.width()
      << "x" << Dialog.height() << "; middle " << Middle.x() << "," << Middle.y();
  EXPECT_EQ(Dialog.windowType(), Qt::Tool);

  // Out of range: said plainly in the dialog, nothing else changes.
  Enter(QStringLiteral("40001"));
  EXPECT_EQ(Note(), "Position 40,001 is out of range: the sequence has positions 1 to 40,000");
  EXPECT_EQ(MarkedLetter(), 35000u);
  EXPECT_TRUE(Box.Texts.empty());

  // From the Source page, the three frames are shown; walks that begin after the letter begin
  // at 1 again.
  ShowPage(Form->TabSheetSource);
  Form->EditPosition->setText(QStringLiteral("500"));
  QTest::mouseClick(Form->Run, Qt::LeftButton);
  Enter(QStringLiteral("1000"));
  EXPECT_EQ(Form->PageControl->ActivePage(), Form->TabSheetRalvane);
  EXPECT_EQ(Form->UpDownPosition->Position(), 1);
  EXPECT_EQ(MarkedLetter(), 1000u);
  EXPECT_GT(NearMiddle(*Form->PaintBox, FoundMarkColour), 10);
  EXPECT_TRUE(Box.Texts.empty());
}

// Joined records: NAME:POSITION counts in that record, N included; a position on N takes the
// next walked letter.
TEST_F(FindWindowTest, APositionInAJoinedRecord) {
  Open(Write(QStringLiteral("joined.fa"), ">a\nNNTG\n>b one\nNACAT\n"));
  ASSERT_EQ(Strings().WholeSequence, "TGACAT");
  Enter(QStringLiteral("b:4"));
  EXPECT_EQ(MarkedLetter(), 5u); // the A of CAT
  Enter(QStringLiteral("B:1"));
  EXPECT_EQ(MarkedLetter(), 3u); // the N before ACAT
  Enter(QStringLiteral("b:6"));
  EXPECT_EQ(Note(), "Position 6 is out of range: b has positions 1 to 5");
  Enter(QStringLiteral("c:1"));
  EXPECT_EQ(Note(), "No record shown is named \"c\"");
  EXPECT_TRUE(Box.Texts.empty());
}

// The one record of a chromosome's FASTA file answers to its name, with or without "chr"; a range
// is centred at its middle and marked along the walks as a motif hit is.
TEST_F(FindWindowTest, TheOneRecordsNameAndARange) {
  const std::string Text = ">20 a chromosome\n" + RandomLetters(40000) + "\n";
  Open(Write(QStringLiteral("chromosome.fa"), QByteArray::fromStdString(Text)));
  ShowPage(Form->TabSheetSelvane);
  Form->ViewWholeWalk1->trigger();
  for (const QString& Text : {QStringLiteral("20:31,000"), QStringLiteral("chr20:31000")}) {
    Enter(Text);
    EXPECT_EQ(MarkedLetter(), 31000u) << Text.toStdString();
  }
  EXPECT_EQ(PixelsOf(Form->PaintBoxM->Canvas(), MotifPlusColour), 0);
  Enter(QStringLiteral("chr20:10,001-30,000"));
  EXPECT_EQ(Row(0, 1), QStringLiteral("10,001..30,000"));
  EXPECT_EQ(MarkedLetter(), 20000u);
  EXPECT_GT(PixelsOf(Form->PaintBoxM->Canvas(), MotifPlusColour), 100);
  Enter(QStringLiteral("chr21:5"));
  EXPECT_EQ(Note(), "\"chr21\" names no record: the sequence is the record 20, give the "
                    "position alone");
  EXPECT_TRUE(Box.Texts.empty());
}

// Names, locus tags and product words list the features as one types; Enter and F3 centre the
// one chosen and mark it.
TEST_F(FindWindowTest, FeaturesAreListedAsOneTypesAndChosen) {
  Open(Plasmid);
  ShowPage(Form->TabSheetSelvane);
  TFindDialog& Dialog = Type(QStringLiteral("p"));
  const int Wide = Rows();
  EXPECT_GT(Wide, 10);
  Dialog.Field()->setText(QStringLiteral("pla"));
  ASSERT_GE(Rows(), 2);
  EXPECT_LT(Rows(), Wide);
  EXPECT_EQ(Row(0), "pla (gene)");
  EXPECT_EQ(Row(1), "pla (CDS)");
  EXPECT_FALSE(Row(1, 3).isEmpty()) << "its product";
  EXPECT_TRUE(Row(1, 1).endsWith(QStringLiteral("(+)"))) << Row(1, 1).toStdString();
  Dialog.Field()->setText(QStringLiteral("YP_pPCP02"));
  EXPECT_GE(Rows(), 1);
  EXPECT_EQ(Row(0, 2), "YP_pPCP02");
  Dialog.Field()->setText(QStringLiteral("pla"));
  QTest::keyClick(Dialog.Field(), Qt::Key_Return);
  ASSERT_EQ(Form->FindCommands().Current(), 0u);
  EXPECT_EQ(Form->FindCommands().Overlay()->Label, "pla");
  EXPECT_GT(NearMiddle(*Form->PaintBoxM, FoundMarkColour), 10);
  Form->EditFindNext1->trigger();
  EXPECT_EQ(Form->FindCommands().Current(), 1u);
  EXPECT_EQ(Dialog.List()->currentItem(), Dialog.List()->topLevelItem(1));
  // A gene on the minus strand is ringed where it begins, its 5' end: the highest position.
  Dialog.Field()->setText(QStringLiteral("pst"));
  QTest::keyClick(Dialog.Field(), Qt::Key_Return);
  EXPECT_EQ(MarkedLetter(), Form->Session().Store().Sequences()->Positions.LetterAt(5888));
  EXPECT_EQ(Note().toStdString(),
            "pst is on the minus strand: ringed at its 5\u2032 end, 5,888 (it "
            "spans 4,815..5,888 (-))");
  Dialog.Field()->setText(QStringLiteral("no such gene"));
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(Note(), "0 features");
}

// A word of IUPAC letters is a motif too: Find Motif (or Enter, when no feature has the word)
// lists its hits on both strands, marks them on the walks in two colours, and F3 and Shift+F3
// step through them round the list.
TEST_F(FindWindowTest, MotifHitsAreListedMarkedAndSteppedThrough) {
  Open(Plasmid);
  ShowPage(Form->TabSheetSelvane);
  Form->ViewWholeWalk1->trigger();
  EXPECT_EQ(PixelsOf(Form->PaintBoxM->Canvas(), MotifPlusColour), 0);
  TFindDialog& Dialog = Type(QStringLiteral("ttatcca"));
  EXPECT_TRUE(Dialog.MotifButton()->isEnabled());
  Dialog.Mismatches()->setValue(1);
  QTest::keyClick(Dialog.Field(), Qt::Key_Return);
  const std::vector<TMotifHit> Expected =
      FindMotif(ParseMotif("TTATCCA", 1), Form->Session().Store().SourceText());
  ASSERT_GT(Expected.size(), 10u);
  ASSERT_EQ(Form->FindCommands().Results(), Expected.size());
  ASSERT_EQ(static_cast<std::size_t>(Rows()), Expected.size());
  EXPECT_TRUE(Note().startsWith(
      QStringLiteral("%1 hits of TTATCCA (up to 1 mismatch): ").arg(Expected.size())))
      << Note().toStdString();
  EXPECT_EQ(Row(0, 1).toStdString(), GroupedNumber(static_cast<std::int64_t>(Expected[0].Start)) +
                                         ".." +
                                         GroupedNumber(static_cast<std::int64_t>(Expected[0].End)) +
                                         " (" + StrandSign(Expected[0].Strand) + ")");
  EXPECT_GT(PixelsOf(Form->PaintBoxM->Canvas(), MotifPlusColour), 20);
  EXPECT_GT(PixelsOf(Form->PaintBoxM->Canvas(), MotifMinusColour), 20);
  // The three-frame page marks them too.
  ShowPage(Form->TabSheetRalvane);
  Form->ViewWholeWalk1->trigger();
  EXPECT_GT(PixelsOf(Form->PaintBox->Canvas(), MotifPlusColour), 20);

  Form->EditFindNext1->trigger();
  EXPECT_EQ(Form->FindCommands().Current(), 0u);
  EXPECT_EQ(MarkedLetter(),
            Form->Session().Store().Sequences()->Positions.LetterAt(Expected[0].Start));
  // The keys work in the dialog as in the window.
  QTest::keyClick(Dialog.Field(), Qt::Key_F3);
  EXPECT_EQ(Form->FindCommands().Current(), 1u);
  QTest::keyClick(Form.get(), Qt::Key_F3, Qt::ShiftModifier);
  QTest::keyClick(Dialog.Field(), Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(Form->FindCommands().Current(), Expected.size() - 1);
  EXPECT_EQ(Dialog.List()->currentItem(),
            Dialog.List()->topLevelItem(static_cast<int>(Expected.size() - 1)));

  // A motif that cannot be sought says why.
  Dialog.Field()->setText(QStringLiteral("ACG"));
  Dialog.Mismatches()->setValue(5);
  QTest::mouseClick(Dialog.MotifButton(), Qt::LeftButton);
  EXPECT_EQ(Note().toStdString(), "Mismatches: 5 is out of range (0 to 3, the motif's length)");
  EXPECT_TRUE(Box.Texts.empty());
  ASSERT_NE(Form->FindCommands().Overlay(), nullptr);

  // The hits belong to the sequence they were found in: another one, by any path, marks and
  // lists none of them.
  QTest::mouseClick(Dialog.MotifButton(), Qt::LeftButton); // the hits found again
  Dialog.Mismatches()->setValue(0);
  QTest::keyClick(Dialog.Field(), Qt::Key_Return);
  ASSERT_GT(Rows(), 0);
  Run("TTATCCATTATCCA");
  EXPECT_EQ(Form->FindCommands().Overlay(), nullptr);
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(Note(), QString());
  Dialog.Field()->setText(QStringLiteral("rop"));
  EXPECT_EQ(Form->FindCommands().Overlay(), nullptr);
  Dialog.Field()->setText(QStringLiteral("ttatcca"));
  QTest::keyClick(Dialog.Field(), Qt::Key_Return);
  ASSERT_EQ(Rows(), 2);
  Open(Plasmid);
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(Note(), QString());
}

// A search runs beside the window: Cancel in the status bar stops it and marks nothing, the
// dialog answers again; closing the window during a search ends it at once.
TEST_F(FindWindowTest, AMotifSearchRunsBesideTheWindowAndStopsWhenAsked) {
  const std::string Letters = RandomLetters(6000000);
  QByteArray Fasta(">big\n");
  for (std::size_t At = 0; At < Letters.size(); At += 60) {
    Fasta += QByteArray::fromStdString(Letters.substr(At, 60) + '\n');
  }
  Open(Write(QStringLiteral("big.fa"), Fasta));
  ASSERT_TRUE(Box.Texts.empty());
  // Forty letters with eight mismatches: nearly every window is compared letter by letter, which
  // takes far longer than the moment before Cancel is pressed.
  TFindDialog& Dialog = Type(QStringLiteral("ACGTTGCAACGTTGCAACGTTGCAACGTTGCAACGTTGCA"));
  Dialog.Mismatches()->setValue(8);
  QTimer::singleShot(30, Form->StatusCancel, [this] { Form->StatusCancel->click(); });
  QTest::mouseClick(Dialog.MotifButton(), Qt::LeftButton);
  EXPECT_EQ(Form->FindCommands().Results(), 0u);
  EXPECT_EQ(Form->FindCommands().Overlay(), nullptr);
  EXPECT_EQ(Note(), "The search for ACGTTGCAACGTTGCAACGTTGCAACGTTGCAACGTTGCA was cancelled");
  EXPECT_TRUE(Dialog.isEnabled());
  EXPECT_TRUE(Form->centralWidget()->isEnabled());

  QTimer::singleShot(30, Form.get(), [this] { Form->close(); });
  QTest::mouseClick(Dialog.MotifButton(), Qt::LeftButton);
  EXPECT_FALSE(Form->isVisible());
  EXPECT_EQ(Form->FindCommands().Results(), 0u);
}

// A pasted motif of 10,000 letters: the field keeps it all and scrolls, the dialog stays on the
// screen, the notes name the motif short.
TEST_F(FindWindowTest, ALongMotifKeepsTheDialogOnTheScreen) {
  Run(RandomLetters(30000));
  const QString Motif = QString::fromStdString(RandomLetters(10000));
  TFindDialog& Dialog = Type(Motif);
  const QRect Screen = Dialog.screen()->availableGeometry();
  const auto OnScreen = [&] {
    QApplication::processEvents();
    return Screen.contains(Dialog.frameGeometry()) || Screen.contains(Dialog.geometry());
  };
  EXPECT_TRUE(OnScreen()) << Dialog.x() << " " << Dialog.width();
  EXPECT_EQ(Dialog.Field()->text(), Motif);
  EXPECT_LT(Note().size(), 200);
  QTest::mouseClick(Dialog.MotifButton(), Qt::LeftButton);
  EXPECT_TRUE(OnScreen()) << Dialog.x() << " " << Dialog.width();
  EXPECT_TRUE(Note().startsWith(QStringLiteral("1 hit of ") + Motif.left(24) +
                                QStringLiteral("... (10,000 letters) (exact)")))
      << Note().toStdString();
}

// The chooser lists the file's types; what it leaves checked is what View, Features draws.
TEST_F(FindWindowTest, TheFeatureTypeChooserChangesWhatIsDrawn) {
  Open(Plasmid);
  ShowPage(Form->TabSheetSelvane);
  Form->ViewWholeWalk1->trigger();
  Form->ViewFeatures1->trigger();
  const int WithCds = PixelsOf(Form->PaintBoxM->Canvas(), FeaturePlusColour);
  ASSERT_GT(WithCds, 50);
  const auto Choose = [this](const std::vector<std::pair<const char*, bool>>& AChecks) {
    QTimer::singleShot(0, [AChecks] {
      auto* Dialog = dynamic_cast<TFeatureTypesDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(Dialog, nullptr);
      for (const auto& [Type, Checked] : AChecks) {
        ASSERT_NE(Dialog->Box(Type), nullptr) << Type;
        Dialog->Box(Type)->setChecked(Checked);
      }
      EXPECT_EQ(Dialog->Box("source"), nullptr);
      Dialog->accept();
    });
    Form->ViewFeatureTypes1->trigger();
  };
  Choose({{"CDS", false}, {"rRNA", false}, {"tRNA", false}});
  EXPECT_EQ(PixelsOf(Form->PaintBoxM->Canvas(), FeaturePlusColour), 0);
  Choose({{"misc_feature", true}});
  const int Misc = PixelsOf(Form->PaintBoxM->Canvas(), FeaturePlusColour) +
                   PixelsOf(Form->PaintBoxM->Canvas(), FeatureMinusColour);
  EXPECT_GT(Misc, 0);
  Choose({{"CDS", true}, {"misc_feature", false}});
  EXPECT_EQ(PixelsOf(Form->PaintBoxM->Canvas(), FeaturePlusColour), WithCds);
}

// On E. coli, 2,357 of 4,254 CDS lie on the leading strand of their replichore.
TEST_F(FindWindowTest, WalkSummaryGivesTheReplichoresOfEColi) {
  const QString Genome = QString::fromStdString(LargeDataFile(EColiGenomeFile));
  if (!QFile::exists(Genome)) {
    GTEST_SKIP() << LargeDataAbsent(EColiGenomeFile);
  }
  Open(Genome);
  ASSERT_TRUE(Box.Texts.empty());
  ShowPage(Form->TabSheetSelvane);
  const QString Summary = Form->SummaryText();
  EXPECT_TRUE(Summary.contains(
      QStringLiteral("\nreplichore\tfirst\tlast\tleading_strand\tcds\tcds_on_leading\n1\t")))
      << Summary.toStdString();
  EXPECT_TRUE(Summary.contains(QStringLiteral("CDS on the leading strand: 2,357 of 4,254 (55.4%)")))
      << Summary.toStdString();
  // A FASTA file has no CDS: no rows.
  Run("ACGTACGT");
  EXPECT_FALSE(Form->SummaryText().contains(QStringLiteral("replichore")));
}
