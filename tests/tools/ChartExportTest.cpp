#include "tools/ChartExport.h"

#include "tests/support/EColiGenome.h"

#include "charts/ChartAssembly.h"
#include "intake/Extraction.h"
#include "intake/SourceText.h"
#include "tests/charts/TracedPath.h"
#include "vector/VectorialDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

const TvVectorialPage& Page(const TvVectorialDocument& ADocument) {
  return *ADocument.GetPageAsVectorial(0);
}

struct TBoundsCase {
  const char* Name;
  TChartKind Chart;
  std::array<bool, 3> Shown;
  std::int64_t YMax;
  std::int64_t YMin;
};

void PrintTo(const TBoundsCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class ExportBoundsTest : public testing::TestWithParam<TBoundsCase> {};

// The whole sequence GCCGCCGCC deals into the frames GGG, CCC, CCC. Walking two letters of each
// (Position 1, Length 1), the whole sequence spans Y -3 to 1, frame 1 reaches -6 and frames 2
// and 3 reach 8. The axes of either chart span the shown frames and the whole sequence.
TEST_P(ExportBoundsTest, AxesSpanBothChartsOfTheOpen) {
  const TBoundsCase& c = GetParam();
  TExportOptions options;
  options.Chart = c.Chart;
  options.Scale = 1;
  options.Settings.Length = 1;
  options.Settings.FramesShown = c.Shown;
  const auto document = BuildExportDocument(">x\nGCCGCCGCC\n", options);
  const std::vector<TTracedPath> paths = ReadPaths(Page(*document));
  const std::size_t walks =
      c.Chart == ckSelvane
          ? 1
          : static_cast<std::size_t>(std::count(c.Shown.begin(), c.Shown.end(), true));
  ASSERT_EQ(paths.size(), walks + 5);
  const auto segment = [](double AX, double AY) { return TTracedPath{{{0, 0}, {AX, AY}}, 1}; };
  EXPECT_EQ(
      std::vector<TTracedPath>(paths.begin() + static_cast<std::ptrdiff_t>(walks), paths.end()),
      (std::vector<TTracedPath>{segment(0, 0), segment(0, static_cast<double>(c.YMax)),
                                segment(0, 0), segment(0, static_cast<double>(c.YMin)),
                                segment(0, 0)}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportBoundsTest,
    testing::Values(TBoundsCase{"RalvaneAllFrames", ckRalvane, {true, true, true}, 8, -6},
                    TBoundsCase{"RalvaneFrameOne", ckRalvane, {true, false, false}, 1, -6},
                    TBoundsCase{"RalvaneNoFrames", ckRalvane, {false, false, false}, 1, -3},
                    TBoundsCase{"SelvaneAllFrames", ckSelvane, {true, true, true}, 8, -6},
                    TBoundsCase{"SelvaneFrameTwo", ckSelvane, {false, true, false}, 8, -3},
                    TBoundsCase{"SelvaneNoFrames", ckSelvane, {false, false, false}, 1, -3}),
    [](const testing::TestParamInfo<TBoundsCase>& AInfo) { return AInfo.param.Name; });

// The exporter folds in the bounds of the chart it does not write without building it. That
// must give the bytes of the window's own order: File, Open builds the three-frame chart and
// then the whole-sequence chart on a fresh PicRect, and Save builds the chart again.
TEST(ChartExportTest, SameBytesAsOpenThenSave) {
  struct TCase {
    const char* File;
    TChartKind Chart;
    TChartSettings Settings;
    std::int32_t Scale;
  };
  const TChartSettings fromOne;
  TChartSettings windowed;
  windowed.Position = 40;
  windowed.Length = 900;
  windowed.Magnitude = mgEqual;
  TChartSettings someFrames;
  someFrames.FramesShown = {false, true, true};
  const TCase cases[] = {{"NC_005816.gb", ckRalvane, fromOne, 4},
                         {"NC_005816.gb", ckSelvane, windowed, 7},
                         {"pBAD30.gb", ckRalvane, windowed, 1},
                         {"cor6_6.gb", ckSelvane, someFrames, 100},
                         {"rna1.seq", ckRalvane, someFrames, 4}};
  for (const TCase& c : cases) {
    const std::string source =
        ReadSourceFile(std::string(RALVANE_TEST_DATA_DIR "/tools/") + c.File);
    const TExtraction extraction = ExtractSequence(source);
    const std::array<std::string_view, 3> frames{extraction.Frames[0], extraction.Frames[1],
                                                 extraction.Frames[2]};
    TPicRect picRect;
    picRect = DrawMetaRalvane(frames, c.Settings, c.Scale, c.Scale, picRect).AxesSpan();
    picRect =
        DrawMetaSelvane(extraction.WholeSequence, c.Settings, c.Scale, c.Scale, picRect).AxesSpan();
    const auto saved =
        c.Chart == ckRalvane
            ? DrawMetaRalvane(frames, c.Settings, c.Scale, c.Scale, picRect).TakeDocument()
            : DrawMetaSelvane(extraction.WholeSequence, c.Settings, c.Scale, c.Scale, picRect)
                  .TakeDocument();

    TExportOptions options;
    options.Chart = c.Chart;
    options.Scale = c.Scale;
    options.Settings = c.Settings;
    const auto exported = BuildExportDocument(source, options);
    std::ostringstream savedText;
    std::ostringstream exportedText;
    saved->WriteToStream(savedText, vfSVG);
    exported->WriteToStream(exportedText, vfSVG);
    EXPECT_EQ(exportedText.str(), savedText.str()) << c.File << " chart " << c.Chart;
  }
}

// Whatever the bytes, the intake rules pick the letters and both charts are built: an empty
// source gives one-point walks and zero-length axes; every byte value, NUL and line breaks
// included, walks only its nucleotide letters.
TEST(ChartExportTest, AnyBytesBuildCharts) {
  std::string binary = "first line\n";
  for (int round = 0; round < 2; ++round) {
    for (int value = 0; value < 256; ++value) {
      binary.push_back(static_cast<char>(value));
    }
  }
  for (const TChartKind chart : {ckRalvane, ckSelvane}) {
    TExportOptions options;
    options.Chart = chart;
    const std::vector<TTracedPath> empty = ReadPaths(Page(*BuildExportDocument("", options)));
    ASSERT_EQ(empty.size(), chart == ckRalvane ? 8u : 6u);
    for (const TTracedPath& path : empty) {
      EXPECT_EQ(path.Points.back(), std::make_pair(0.0, 0.0));
    }
    const std::vector<TTracedPath> paths = ReadPaths(Page(*BuildExportDocument(binary, options)));
    ASSERT_EQ(paths.size(), chart == ckRalvane ? 8u : 6u);
    // Twenty letters (ACGTUacgtu twice): seven, seven and six per frame.
    EXPECT_EQ(paths[0].Points.size(), chart == ckRalvane ? 8u : 21u);
  }
}

// The running count of C minus G along the E. coli K-12 MG1655 chromosome peaks at letter
// 3,923,620, the published minimum of the cumulative GC skew next to oriC. With Equal
// magnitudes and scale 1 the whole-sequence walk's Y is that count.
TEST(ChartExportTest, EColiGCSkewPeak) {
  const std::string text = UnpackedEColiGenome();
  if (text.empty()) {
    GTEST_SKIP() << "E_coli_K12_MG1655.gbk.gz not found or not readable";
  }
  TExportOptions options;
  options.Chart = ckSelvane;
  options.Scale = 1;
  options.Settings.Magnitude = mgEqual;
  const auto document = BuildExportDocument(text, options);
  const TvVectorialPage& page = Page(*document);
  ASSERT_EQ(page.GetEntitiesCount(), 5);
  const auto& walk = dynamic_cast<const TPath&>(*page.GetEntity(0));
  ASSERT_EQ(walk.Len, 4'639'675 + 1);
  double highest = 0;
  std::int64_t highestLetter = 0;
  std::int64_t letter = 0;
  for (const TPathSegment* segment = walk.Points->Next; segment != nullptr;
       segment = segment->Next) {
    ++letter;
    const double y = static_cast<const T2DSegment*>(segment)->Y;
    if (y > highest) {
      highest = y;
      highestLetter = letter;
    }
  }
  EXPECT_EQ(highestLetter, 3'923'620);
  // The +Y axis reaches that height.
  const auto& axisUp = dynamic_cast<const TPath&>(*page.GetEntity(2));
  EXPECT_EQ(static_cast<const T2DSegment*>(axisUp.PointsEnd)->Y, highest);
}

} // namespace
