// The figures' text: names and titles made valid for XML, the font's metrics, and the title
// fitted to the page's width.

#include "charts/ChartAssembly.h"
#include "charts/Figure.h"
#include "charts/FontMetrics.h"
#include "charts/XmlText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct TValidCase {
  const char* Name;
  std::string In;
  std::string Out;
};

// Each byte outside a valid UTF-8 sequence reads as U+FFFD; characters XML 1.0 refuses become
// U+FFFD, controls spaces; valid text stays.
TEST(XmlText, MakesAnyBytesValid) {
  const std::string R = "\xEF\xBF\xBD"; // U+FFFD
  const TValidCase Cases[] = {
      {"Latin1FileName", "M\xFCtze.gb", "M" + R + "tze.gb"},
      {"ByteOrderMarkBytes", "\xFF\xFE", R + R},
      {"Surrogate", "a\xED\xA0\x80z", "a" + R + R + R + "z"},
      {"NonCharacters", "x\xEF\xBF\xBEy\xEF\xBF\xBF", "x" + R + "y" + R},
      {"Overlong", "\xC0\xAF", R + R},
      {"CutAtTheEnd", "ab\xE6\x97", "ab" + R + R},
      {"PastU10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
      {"Controls", "a\tb\nc\x01", "a b c "},
      {"Valid", "& \"q\" \xC3\xA9\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x99\x82",
       "& \"q\" \xC3\xA9\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x99\x82"},
  };
  for (const TValidCase& C : Cases) {
    EXPECT_EQ(ValidXmlText(C.In), C.Out) << C.Name;
  }
  EXPECT_EQ(DecodeUtf8("\xC3\xA9\xF0\x9F\x99\x82"), U"\u00E9\U0001F642");
}

// The metrics of the system's DejaVu Sans: proportional advances, capitals 0.73 em high, and
// the approximate advances for a character it lacks; without a font, the approximate metrics.
TEST(FontMetrics, ReadsTheFiguresFont) {
  const TFontMetrics Approximate = TFontMetrics::Approximate();
  EXPECT_TRUE(Approximate.File().empty());
  EXPECT_DOUBLE_EQ(Approximate.TextWidth("ab\xE6\x97\xA5", 10), 10 * (0.6 + 0.6 + 1.0));
  EXPECT_DOUBLE_EQ(TFontMetrics::OfFile("/nonexistent.ttf").TextWidth("ab", 1), 1.2);
  const TFontMetrics Font = TFontMetrics::FigureFont();
  if (!Font.File().ends_with("/DejaVuSans.ttf")) {
    GTEST_SKIP() << "no DejaVu Sans (fonts-dejavu-core) found, the figures measure with "
                 << (Font.File().empty() ? "the approximate metrics" : Font.File());
  }
  EXPECT_NEAR(Font.CapHeight(), 0.729, 0.01);
  EXPECT_LT(Font.Advance('i'), Font.Advance('W'));
  EXPECT_NEAR(Font.Advance(' '), 0.318, 0.01);
  EXPECT_DOUBLE_EQ(Font.TextWidth("iW", 10), 10 * (Font.Advance('i') + Font.Advance('W')));
  EXPECT_EQ(Font.Advance(U'\u65E5'), 1.0); // 日: not in DejaVu Sans
}

struct TTitleCase {
  const char* Name;
  std::string Title;
  std::size_t MostLines;
};

// The title's lines, each measured: whatever its length, the title is all there, at most three
// lines, and every line lies within the page.
TEST(FigureTitle, FitsThePageUncut) {
  std::string Words;
  for (int I = 0; I < 40; ++I) {
    Words += "word" + std::to_string(I) + " ";
  }
  Words.pop_back();
  const TTitleCase Cases[] = {
      {"Short", "pBAD30.gb (pBAD30)", 1},
      {"EColi", "Escherichia coli str. K-12 substr. MG1655, complete genome (NC_000913.3) - frames",
       2},
      {"Words", Words, 3},
      {"NoSpaces", std::string(300, 'W'), 1},
  };
  TChartSettings Settings;
  const TWalkChart Chart = DrawMetaRalvane({"AAT", "CCG", "GTA"}, Settings, 1, 1, TPicRect{});
  for (const auto& [Width, Height] : {std::pair{297.0, 210.0}, {2400.0, 1700.0}, {100.0, 300.0}}) {
    const TFigureStyle Style = FigureStyleOf(Width, Height);
    for (const TTitleCase& C : Cases) {
      const TFigure Figure = WalkFigure(Chart, 1, Style, C.Title);
      std::string Joined;
      std::size_t Lines = 0;
      for (const TFigureText& Text : Figure.Texts) {
        if (Text.Y > FigureTitleBand(Style)) {
          continue;
        }
        ++Lines;
        Joined += (Joined.empty() ? "" : " ") + Text.Text;
        const double Length = Style.Font->TextWidth(Text.Text, Text.Size);
        EXPECT_EQ(Text.Anchor, taMiddle);
        EXPECT_GE(Text.X - Length / 2, 0) << C.Name << " " << Width;
        EXPECT_LE(Text.X + Length / 2, Width) << C.Name << " " << Width;
        EXPECT_GT(Text.Y - Text.Size * Style.Font->CapHeight(), 0) << C.Name << " " << Width;
      }
      EXPECT_EQ(Joined, C.Title) << C.Name << " " << Width;
      EXPECT_GE(Lines, 1U);
      EXPECT_LE(Lines, C.MostLines) << C.Name << " " << Width;
    }
  }
}

// The labels of the extremes each stand by their own ring: nearer it than any other ring, or tied
// to it by a leader line; no ring is cut by the frame. Two extremes a ring apart at the top of a
// tall walk, as E. coli's highest and leftmost points are, and a third at the bottom.
TEST(FigureMarks, EachLabelStandsByItsOwnRing) {
  const std::string Letters = std::string(40, 'A') + std::string(140, 'C') + std::string(5, 'T') +
                              std::string(8, 'C') + std::string(900, 'G') + std::string(60, 'T');
  TChartSettings Settings;
  Settings.Magnitude = mgEqual;
  const TWalkChart Chart = DrawMetaSelvane(Letters, Settings, 1, 1, TPicRect{});
  constexpr TvColor Red{0xFFFF, 0, 0, 0xFFFF};
  const std::vector<TOverlayMark> Marks{{TPagePoint{-40, 140}, "leftmost 40", osRing, Red},
                                        {TPagePoint{-35, 148}, "highest 193", osRing, Red},
                                        {TPagePoint{25, -752}, "lowest 1153", osRing, Red}};
  for (const auto& [Width, Height] : {std::pair{297.0, 210.0}, {2400.0, 1700.0}, {210.0, 297.0}}) {
    const TFigureStyle Style = FigureStyleOf(Width, Height);
    const TFigure Figure = WalkFigure(Chart, 1, Style, "marks", Marks);
    const double Radius = FigureRingRadius(Style);
    // The frame: the largest black rectangle drawn.
    double FrameArea = 0;
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    for (const TFigureShape& Shape : Figure.Shapes) {
      if (Shape.Points.size() == 5 && Shape.Colour == colBlack) {
        const double Area =
            (Shape.Points[2].X - Shape.Points[0].X) * (Shape.Points[2].Y - Shape.Points[0].Y);
        if (Area > FrameArea) {
          FrameArea = Area;
          Left = Shape.Points[0].X, Top = Shape.Points[0].Y;
          Right = Shape.Points[2].X, Bottom = Shape.Points[2].Y;
        }
      }
    }
    ASSERT_GT(FrameArea, 0);
    std::vector<TStrokePoint> Rings;
    for (const TOverlayMark& Mark : Marks) {
      const TStrokePoint At{Figure.OriginX + Figure.Scale * Mark.At.X,
                            Figure.OriginY - Figure.Scale * Mark.At.Y};
      EXPECT_GT(At.X - Radius, Left) << Mark.Label << " " << Width;
      EXPECT_LT(At.X + Radius, Right) << Mark.Label << " " << Width;
      EXPECT_GT(At.Y - Radius, Top) << Mark.Label << " " << Width;
      EXPECT_LT(At.Y + Radius, Bottom) << Mark.Label << " " << Width;
      Rings.push_back(At);
    }
    const auto Distance = [](double ALeft, double ATop, double ARight, double ABottom,
                             const TStrokePoint& AAt) {
      return std::hypot(std::max({ALeft - AAt.X, 0.0, AAt.X - ARight}),
                        std::max({ATop - AAt.Y, 0.0, AAt.Y - ABottom}));
    };
    for (std::size_t Own = 0; Own < Marks.size(); ++Own) {
      const auto Label =
          std::find_if(Figure.Texts.begin(), Figure.Texts.end(),
                       [&](const TFigureText& AText) { return AText.Text == Marks[Own].Label; });
      ASSERT_NE(Label, Figure.Texts.end()) << Marks[Own].Label;
      const double LabelRight = Label->X + Style.Font->TextWidth(Label->Text, Label->Size);
      const double LabelTop = Label->Y - Label->Size * Style.Font->CapHeight();
      const double ToOwn = Distance(Label->X, LabelTop, LabelRight, Label->Y, Rings[Own]);
      const bool Led = std::any_of(Figure.Shapes.begin(), Figure.Shapes.end(), [&](const auto& A) {
        return A.Colour == Red && A.Points.size() == 2 &&
               std::hypot(A.Points[0].X - Rings[Own].X, A.Points[0].Y - Rings[Own].Y) <=
                   Radius * 1.01;
      });
      for (std::size_t Other = 0; Other < Marks.size(); ++Other) {
        if (Other != Own && !Led) {
          EXPECT_LE(ToOwn, Distance(Label->X, LabelTop, LabelRight, Label->Y, Rings[Other]))
              << Marks[Own].Label << " nearer " << Marks[Other].Label << " " << Width;
        }
      }
    }
  }
}

} // namespace
