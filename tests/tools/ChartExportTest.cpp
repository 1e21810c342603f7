#include "tools/ChartExport.h"

#include "tests/support/EColiGenome.h"

#include "charts/ChartAssembly.h"
#include "intake/Extraction.h"
#include "intake/SourceText.h"
#include "tests/charts/TracedPath.h"
#include "vector/VectorialDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <streambuf>
#include <string>
#include <unistd.h>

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
  const TBoundsCase& C = GetParam();
  TExportOptions Options;
  Options.Chart = C.Chart;
  Options.Scale = 1;
  Options.Settings.Length = 1;
  Options.Settings.FramesShown = C.Shown;
  const auto Document = BuildExportDocument(">x\nGCCGCCGCC\n", Options);
  const std::vector<TTracedPath> Paths = ReadPaths(Page(*Document));
  const std::size_t Walks =
      C.Chart == ckSelvane
          ? 1
          : static_cast<std::size_t>(std::count(C.Shown.begin(), C.Shown.end(), true));
  ASSERT_EQ(Paths.size(), Walks + 5);
  const auto Segment = [](double AX, double AY) { return TTracedPath{{{0, 0}, {AX, AY}}, 1}; };
  EXPECT_EQ(
      std::vector<TTracedPath>(Paths.begin() + static_cast<std::ptrdiff_t>(Walks), Paths.end()),
      (std::vector<TTracedPath>{Segment(0, 0), Segment(0, static_cast<double>(C.YMax)),
                                Segment(0, 0), Segment(0, static_cast<double>(C.YMin)),
                                Segment(0, 0)}));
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
  const TChartSettings FromOne;
  TChartSettings Windowed;
  Windowed.Position = 40;
  Windowed.Length = 900;
  Windowed.Magnitude = mgEqual;
  TChartSettings SomeFrames;
  SomeFrames.FramesShown = {false, true, true};
  const TCase Cases[] = {{"NC_005816.gb", ckRalvane, FromOne, 4},
                         {"NC_005816.gb", ckSelvane, Windowed, 7},
                         {"pBAD30.gb", ckRalvane, Windowed, 1},
                         {"cor6_6.gb", ckSelvane, SomeFrames, 100},
                         {"rna1.seq", ckRalvane, SomeFrames, 4}};
  for (const TCase& C : Cases) {
    const std::string Source = ReadSourceFile(std::string(RALVANE_REAL_DATA_DIR "/") + C.File);
    const TExtraction Extraction = ExtractSequence(Source);
    const std::array<std::string_view, 3> Frames{Extraction.Frames[0], Extraction.Frames[1],
                                                 Extraction.Frames[2]};
    TPicRect PicRect;
    PicRect = DrawMetaRalvane(Frames, C.Settings, C.Scale, C.Scale, PicRect).AxesSpan();
    PicRect =
        DrawMetaSelvane(Extraction.WholeSequence, C.Settings, C.Scale, C.Scale, PicRect).AxesSpan();
    const auto Saved =
        C.Chart == ckRalvane
            ? DrawMetaRalvane(Frames, C.Settings, C.Scale, C.Scale, PicRect).TakeDocument()
            : DrawMetaSelvane(Extraction.WholeSequence, C.Settings, C.Scale, C.Scale, PicRect)
                  .TakeDocument();

    TExportOptions Options;
    Options.Chart = C.Chart;
    Options.Scale = C.Scale;
    Options.Settings = C.Settings;
    const auto Exported = BuildExportDocument(Source, Options);
    std::ostringstream SavedText;
    std::ostringstream ExportedText;
    Saved->WriteToStream(SavedText, vfSVG);
    Exported->WriteToStream(ExportedText, vfSVG);
    EXPECT_EQ(ExportedText.str(), SavedText.str()) << C.File << " chart " << C.Chart;
  }
}

// Whatever the bytes, the intake rules pick the letters and both charts are built: an empty
// source gives one-point walks and zero-length axes; every byte value, NUL and line breaks
// included, walks only its nucleotide letters.
TEST(ChartExportTest, AnyBytesBuildCharts) {
  std::string Binary = "first line\n";
  for (int Round = 0; Round < 2; ++Round) {
    for (int Value = 0; Value < 256; ++Value) {
      Binary.push_back(static_cast<char>(Value));
    }
  }
  for (const TChartKind Chart : {ckRalvane, ckSelvane}) {
    TExportOptions Options;
    Options.Chart = Chart;
    const std::vector<TTracedPath> Empty = ReadPaths(Page(*BuildExportDocument("", Options)));
    ASSERT_EQ(Empty.size(), Chart == ckRalvane ? 8u : 6u);
    for (const TTracedPath& Path : Empty) {
      EXPECT_EQ(Path.Points.back(), std::make_pair(0.0, 0.0));
    }
    const std::vector<TTracedPath> Paths = ReadPaths(Page(*BuildExportDocument(Binary, Options)));
    ASSERT_EQ(Paths.size(), Chart == ckRalvane ? 8u : 6u);
    // Twenty letters (ACGTUacgtu twice): seven, seven and six per frame.
    EXPECT_EQ(Paths[0].Points.size(), Chart == ckRalvane ? 8u : 21u);
  }
}

// The running count of C minus G along the E. coli K-12 MG1655 chromosome peaks at letter
// 3,923,620, the published minimum of the cumulative GC skew next to oriC. With Equal
// magnitudes and scale 1 the whole-sequence walk's Y is that count.
TEST(ChartExportTest, EColiGCSkewPeak) {
  const std::string Text = UnpackedEColiGenome();
  if (Text.empty()) {
    GTEST_SKIP() << LargeDataAbsent(EColiGenomeFile);
  }
  TExportOptions Options;
  Options.Chart = ckSelvane;
  Options.Scale = 1;
  Options.Settings.Magnitude = mgEqual;
  const auto Document = BuildExportDocument(Text, Options);
  const TvVectorialPage& ChartPage = Page(*Document);
  ASSERT_EQ(ChartPage.GetEntitiesCount(), 5);
  const auto& Walk = dynamic_cast<const TPath&>(*ChartPage.GetEntity(0));
  ASSERT_EQ(Walk.Len, 4'639'675 + 1);
  double Highest = 0;
  std::int64_t HighestLetter = 0;
  std::int64_t Letter = 0;
  TPathReader Reader(Walk);
  Reader.Next();
  for (const TPathSegment* Segment = Reader.Next(); Segment != nullptr; Segment = Reader.Next()) {
    ++Letter;
    const double Y = static_cast<const T2DSegment*>(Segment)->Y;
    if (Y > Highest) {
      Highest = Y;
      HighestLetter = Letter;
    }
  }
  EXPECT_EQ(HighestLetter, 3'923'620);
  // The +Y axis reaches that height.
  const auto& AxisUp = dynamic_cast<const TPath&>(*ChartPage.GetEntity(2));
  TPathReader AxisReader(AxisUp);
  AxisReader.Next();
  EXPECT_EQ(static_cast<const T2DSegment*>(AxisReader.Next())->Y, Highest);
}

// The extremes table finds the same letter without the chart: the "whole" row's max_y_at, and
// the frames' rows walk every letter between them.
TEST(ChartExportTest, EColiExtremesTable) {
  const std::string Text = UnpackedEColiGenome();
  if (Text.empty()) {
    GTEST_SKIP() << LargeDataAbsent(EColiGenomeFile);
  }
  TExportOptions Options;
  Options.Chart = ckSelvane;
  Options.Settings.Magnitude = mgEqual;
  const std::string Whole = BuildExtremesTable(Text, Options);
  // The header line, then "whole", letters, end_x, end_y, then four value and letter pairs.
  std::istringstream Lines(Whole.substr(Whole.find('\n') + 1));
  std::string Walk;
  std::int64_t Fields[11] = {};
  Lines >> Walk;
  for (std::int64_t& Field : Fields) {
    Lines >> Field;
  }
  ASSERT_TRUE(Lines) << Whole;
  EXPECT_EQ(Walk, "whole");
  EXPECT_EQ(Fields[0], 4'639'675);
  EXPECT_EQ(Fields[10], 3'923'620) << Whole;

  Options.Chart = ckRalvane;
  const std::string Frames = BuildExtremesTable(Text, Options);
  EXPECT_EQ(std::count(Frames.begin(), Frames.end(), '\n'), 4);
  EXPECT_NE(Frames.find("\n1\t1546559\t"), std::string::npos) << Frames;
  EXPECT_NE(Frames.find("\n3\t1546558\t"), std::string::npos) << Frames;
}

// Human chromosome 20 holds 3.5 million N, which count as positions although no walk steps on
// them: its extremes are given at their chromosome positions, where a walk over the file's
// letters, counting every letter, first reaches each.
TEST(ChartExportTest, Chromosome20ExtremesAtChromosomePositions) {
  const std::string Path = LargeDataFile(Chromosome20File);
  if (!std::filesystem::exists(Path)) {
    GTEST_SKIP() << LargeDataAbsent(Chromosome20File);
  }
  const std::string Text = ReadSourceFile(Path);
  TExportOptions Options;
  Options.Chart = ckSelvane;
  Options.Settings.Magnitude = mgEqual;
  const std::string Table = BuildExtremesTable(Text, Options);

  std::int64_t Letters = 0, X = 0, Y = 0, MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
  std::int64_t Position = 0, MinXAt = 0, MaxXAt = 0, MinYAt = 0, MaxYAt = 0;
  for (const char Byte : std::string_view(Text).substr(Text.find('\n') + 1)) {
    if (std::isalpha(static_cast<unsigned char>(Byte)) == 0) {
      continue;
    }
    ++Position;
    switch (std::toupper(static_cast<unsigned char>(Byte))) {
    case 'A':
      --X;
      break;
    case 'T':
    case 'U':
      ++X;
      break;
    case 'C':
      ++Y;
      break;
    case 'G':
      --Y;
      break;
    default:
      continue;
    }
    ++Letters;
    const auto Reach = [Position](std::int64_t AValue, std::int64_t& AExtreme, std::int64_t& AAt,
                                  bool ALower) {
      if (ALower ? AValue < AExtreme : AValue > AExtreme) {
        AExtreme = AValue;
        AAt = Position;
      }
    };
    Reach(X, MinX, MinXAt, true);
    Reach(X, MaxX, MaxXAt, false);
    Reach(Y, MinY, MinYAt, true);
    Reach(Y, MaxY, MaxYAt, false);
  }
  ASSERT_EQ(Letters, 59'505'520);
  std::string Row = "whole";
  for (const std::int64_t Value :
       {Letters, X, Y, MinX, MinXAt, MaxX, MaxXAt, MinY, MinYAt, MaxY, MaxYAt}) {
    Row += '\t' + std::to_string(Value);
  }
  EXPECT_EQ(Table.substr(Table.find('\n') + 1), Row + '\n');
  // The N runs shift them: the lowest point lies 3.36 Mb beyond its walked letter's number.
  EXPECT_GT(MinYAt, 35'000'000) << Table;
}

// A stream that keeps only the count of lines and the last line written to it: a genome's walk
// data is a hundred megabytes.
class TLineCounter : public std::streambuf {
public:
  std::int64_t Lines = 0;
  std::string Last;

protected:
  std::streamsize xsputn(const char* AData, std::streamsize ACount) override {
    for (std::streamsize I = 0; I < ACount; ++I) {
      overflow(AData[I]);
    }
    return ACount;
  }
  int_type overflow(int_type ACh) override {
    if (ACh == '\n') {
      ++Lines;
      FLine.swap(Last);
      FLine.clear();
    } else {
      FLine.push_back(static_cast<char>(ACh));
    }
    return ACh;
  }

private:
  std::string FLine;
};

// Every point of the E. coli walks: a line for each letter and each walk's start after the
// header, the last ending where the extremes table says the walk ends.
TEST(ChartExportTest, EColiWalkData) {
  const std::string Text = UnpackedEColiGenome();
  if (Text.empty()) {
    GTEST_SKIP() << LargeDataAbsent(EColiGenomeFile);
  }
  struct TCase {
    TChartKind Chart;
    std::int64_t Walks;
    std::string LastWalk;
    std::string LastLetter; // frame 3's last is the sequence's last letter but one
  };
  for (const TCase& C :
       {TCase{ckRalvane, 3, "3", "4639674"}, TCase{ckSelvane, 1, "whole", "4639675"}}) {
    TExportOptions Options;
    Options.Chart = C.Chart;
    TLineCounter Counter;
    std::ostream Out(&Counter);
    WriteExportWalkData(Out, Text, Options);
    ASSERT_TRUE(Out.good());
    EXPECT_EQ(Counter.Lines, 4'639'675 + C.Walks + 1);
    // The last row of the extremes table: walk, letters, end_x, end_y, ...
    const std::string Table = BuildExtremesTable(Text, Options);
    std::istringstream LastRow(Table.substr(Table.rfind('\n', Table.size() - 2) + 1));
    std::string Walk;
    std::int64_t Letters = 0, EndX = 0, EndY = 0;
    LastRow >> Walk >> Letters >> EndX >> EndY;
    EXPECT_EQ(Walk, C.LastWalk);
    EXPECT_EQ(Counter.Last, C.LastWalk + "\t" + C.LastLetter + "\t" + std::to_string(EndX) + "\t" +
                                std::to_string(EndY))
        << "letters " << Letters;
  }
}

// Without a PNG writer (a build without Qt) a PNG is refused before INPUT is read, and no
// OUTPUT is made.
TEST(ChartExportTest, PngNeedsAWriter) {
  const std::string Output =
      (std::filesystem::temp_directory_path() / ("ralvane-no-png-" + std::to_string(::getpid())))
          .string() +
      ".png";
  for (const std::vector<std::string_view>& Args :
       {std::vector<std::string_view>{"absent.fa", Output},
        std::vector<std::string_view>{"--format", "png", "absent.fa", "-"}}) {
    std::ostringstream Out;
    std::ostringstream Err;
    EXPECT_EQ(RunChartExport(Args, Out, Err), 2);
    EXPECT_EQ(Out.str(), "");
    EXPECT_EQ(Err.str(), "This ralvane-export was built without Qt and writes no PNG images "
                         "(build it with RALVANE_WITH_QT=ON)\n");
    EXPECT_FALSE(std::filesystem::exists(Output));
  }
}

} // namespace
