// File, Export Figure: the chart page shown as the figure ralvane-export --figure writes.

#include "WindowFixture.h"
#include "tools/ChartExport.h"

#include <QFile>
#include <QImage>

#include <sstream>

namespace {

class FigureWindowTest : public TWindowFixture {
protected:
  // The figure File, Export Figure writes to AName in Folder.
  QByteArray ExportFigure(const QString& AName) {
    Dialogs->Chosen = Folder.filePath(AName);
    Form->FileExportFigure1->trigger();
    QFile File(*Dialogs->Chosen);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
  }

  // What ralvane-export writes for AArgs to standard output.
  static QByteArray Exported(std::vector<std::string_view> AArgs) {
    std::ostringstream Out;
    std::ostringstream Err;
    EXPECT_EQ(RunChartExport(AArgs, Out, Err), 0) << Err.str();
    return QByteArray::fromStdString(Out.str());
  }
};

// The window and the exporter draw the same figure: the same SVG bytes for the three-frame
// chart, and for the whole-sequence chart with its extremes marked.
TEST_F(FigureWindowTest, WritesTheExportersFigure) {
  const std::string Input = std::string(RALVANE_REAL_DATA_DIR) + "/pBAD30.gb";
  Open(QString::fromStdString(Input));
  ShowPage(Form->TabSheetRalvane);
  EXPECT_EQ(ExportFigure(QStringLiteral("frames.svg")),
            Exported({"--figure", "--title", "pBAD30.gb", Input, "-"}));
  ShowPage(Form->TabSheetSelvane);
  Form->ViewExtremes1->trigger();
  ASSERT_TRUE(Form->ViewExtremes1->isChecked());
  EXPECT_EQ(ExportFigure(QStringLiteral("whole.svg")),
            Exported({"--figure", "--chart", "selvane", "--extremes-marks", "--title", "pBAD30.gb",
                      Input, "-"}));
  // The features the page draws along its walks, as --show-features draws them.
  Form->ViewFeatures1->trigger();
  ASSERT_TRUE(Form->ViewFeatures1->isChecked());
  EXPECT_EQ(ExportFigure(QStringLiteral("features.svg")),
            Exported({"--figure", "--chart", "selvane", "--extremes-marks", "--show-features",
                      "CDS,rRNA,tRNA", "--title", "pBAD30.gb", Input, "-"}));
}

// On the Skew page the figure is its plot at the page's Window and Step, as the exporter draws
// the skew figure.
TEST_F(FigureWindowTest, TheSkewPagesFigureIsTheExportersSkewFigure) {
  const std::string Input = std::string(RALVANE_REAL_DATA_DIR) + "/pBAD30.gb";
  Open(QString::fromStdString(Input));
  ShowPage(Form->TabSheetSkew);
  EXPECT_EQ(ExportFigure(QStringLiteral("skew.svg")),
            Exported({"--skew", "--figure", "--title", "pBAD30.gb", Input, "-"}));
}

// The chosen name's ending tells the format. The png's page takes the walks' shape within 2400 x
// 1700 pixels, upright for pBAD30's frames, as ralvane-export --figure frames.png draws it.
TEST_F(FigureWindowTest, PngAndPdfByTheEnding) {
  Open(QString::fromStdString(std::string(RALVANE_REAL_DATA_DIR) + "/pBAD30.gb"));
  ShowPage(Form->TabSheetRalvane);
  const QImage Image = QImage::fromData(ExportFigure(QStringLiteral("frames.png")), "PNG");
  EXPECT_EQ(Image.size(), QSize(1700, 1790));
  EXPECT_TRUE(ExportFigure(QStringLiteral("frames.pdf")).startsWith("%PDF-"));
  Dialogs->Chosen.reset();
  Form->FileExportFigure1->trigger(); // cancelled: nothing written, no warning
}

} // namespace
