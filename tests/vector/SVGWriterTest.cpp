/*
 * Checks the SVG writer from single numbers up to whole files on disk. Drawings are put on one
 * page, then read back as a line list, as stream text or as a written file, and compared with
 * exact expected text. Page coordinates are millimetres with y upwards; the written ones are user
 * units of 0.2822 mm with y downwards, so a page value of 1 appears as 3.54358610914245. The
 * fixtures build on each other: one cuts the written lines into head, size and entities, and the
 * file fixture adds a temporary folder for each test. Tests share the fixture's document and page,
 * so cases that loop clear the page first.
 */
#include "OnePageTest.h"
#include "vector/SVGVectorialWriter.h"
#include "vector/VectorialDocument.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <locale>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// The lines before and after the size lines (width, height, viewBox) of every file.
const std::vector<std::string> HeadBeforeSize = {
    R"(<?xml version="1.0" encoding="UTF-8" standalone="no"?>)",
    "<!-- Created with Ralvane -->",
    "",
    "<svg",
    R"(  xmlns:dc="http://purl.org/dc/elements/1.1/")",
    R"(  xmlns:cc="http://creativecommons.org/ns#")",
    R"(  xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#")",
    R"(  xmlns:svg="http://www.w3.org/2000/svg")",
    R"(  xmlns="http://www.w3.org/2000/svg")",
    R"(  xmlns:sodipodi="http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd")"};
// The last of these opens the layer group, so the entities follow directly after this block and "
// </g>" closes it.
const std::vector<std::string> HeadAfterSize = {R"(  id="svg2")", R"(  version="1.1")",
                                                R"(  sodipodi:docname="New document 1">)",
                                                R"(  <g id="layer1">)"};
// Equals the number of lines in HeadBeforeSize, as an index from 0.
constexpr std::size_t SizeLine = 10; // width; height and viewBox follow
// 10 lines before the size, 3 size lines and 4 after them. The first entity line therefore has
// index 17, and any line added to the head must be counted here too.
constexpr std::size_t HeadLines = 17;

// The whole head of a file with these size lines.
std::vector<std::string> Head(const std::string& AWidth, const std::string& AHeight,
                              const std::string& AViewBox) {
  // Works on a copy, so the shared constant stays as it is. The three size lines land at indexes
  // 10 to 12, where SizeLine expects them.
  std::vector<std::string> Lines = HeadBeforeSize;
  Lines.push_back("  width=\"" + AWidth + "\"");
  Lines.push_back("  height=\"" + AHeight + "\"");
  Lines.push_back("  viewBox=\"" + AViewBox + "\"");
  Lines.insert(Lines.end(), HeadAfterSize.begin(), HeadAfterSize.end());
  return Lines;
}

// The style of a black solid pen of width 1 with no fill. The four leading spaces and the closing
// quote belong to the line as written.
const std::string SolidStyle1 = "    style=\"fill:none;stroke:#000000;stroke-width:1px;"
                                "stroke-linecap:butt;stroke-linejoin:miter;stroke-opacity:1;\"";

// Turns a line list into file text. The last line gets its CR LF as well, so an expected text
// without a final line break would not match.
std::string Joined(const std::vector<std::string>& ALines) {
  std::string Text;
  for (const std::string& Line : ALines) {
    Text += Line + "\r\n";
  }
  return Text;
}

// Binary mode keeps each CR LF as it is on any platform, so the result can be compared byte for
// byte. A file that cannot be opened gives an empty string, which then fails the comparison.
std::string ReadFile(const fs::path& APath) {
  std::ifstream In(APath, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), {}};
}

class SVGWriterTest : public TOnePageTest {
protected:
  // Takes the route through the document and its format lookup, while Lines() calls the writer
  // directly. Comparing the two shows that both routes give the same output.
  std::string Text() const {
    std::ostringstream Out;
    Document.WriteToStream(Out, vfSVG);
    return Out.str();
  }

  // Each call writes the document again, so the result shows the page as it is now, including
  // changes made since the last call.
  TvStringList Lines() const {
    TvStringList Written;
    TvSVGVectorialWriter().WriteToStrings(Written, Document);
    return Written;
  }

  // The size lines: width, height and viewBox.
  std::vector<std::string> SizeLines() const {
    const TvStringList Written = Lines();
    // Copies exactly three strings out of the local list before it goes away.
    return {Written.begin() + SizeLine, Written.begin() + SizeLine + 3};
  }

  // The entity lines of the written file, between the frame's head and its two last lines.
  std::vector<std::string> EntityLines() const {
    // Besides cutting out the entities, every call checks the frame around them, so a test that
    // only looks at one path still notices a damaged head or ending.
    const TvStringList Written = Lines();
    // Inside this method the name hides the function Head; here it is an iterator to the first
    // line.
    const auto Head = Written.begin();
    EXPECT_EQ(std::vector<std::string>(Head, Head + SizeLine), HeadBeforeSize);
    EXPECT_EQ(std::vector<std::string>(Head + SizeLine + 3, Head + HeadLines), HeadAfterSize);
    EXPECT_EQ(Written[Written.size() - 2], "  </g>");
    EXPECT_EQ(Written.back(), "</svg>");
    // An empty page has 17 + 2 lines, so both ends of this range meet and the result is empty.
    return {Head + HeadLines, Written.end() - 2};
  }

  // Gives the data of the first path in the file. APath is only tested for null and not searched
  // for, so callers keep a single path on the page.
  std::string PathData(TPath* APath) const {
    for (const std::string& Line : EntityLines()) {
      if (Line.rfind("    d=\"", 0) == 0 && APath != nullptr) {
        // The prefix of four spaces and d=" is 7 characters long; leaving out 8 in all also drops
        // the closing quote. The blank after the last command stays in the result.
        return Line.substr(7, Line.size() - 8);
      }
    }
    return {};
  }

  // Clears the page first, so paths added earlier are gone afterwards. One point is enough,
  // because a path with a single move is still written with its style line, at index 1 after "
  // <path".
  std::string StyleOf(const TvPen& APen) {
    Page->Clear();
    TPath* Path = AddPath({{0, 0}});
    Path->Pen = APen;
    return EntityLines().at(1);
  }
};

TEST(SVGNumber, FormatsFifteenSignificantDigits) {
  const std::pair<double, const char*> Cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {3.5435861091424523, "3.54358610914245"},
      {-7.087172218284905, "-7.0871722182849"},
      {0.00001, "0.00001"},
      {0.0000015, "1.5E-6"},
      {4.440892098500626e-16, "4.44089209850063E-16"},
      {-4.440892098500626e-16, "-4.44089209850063E-16"},
      {123456789012345, "123456789012345"},
      {1e15, "1E15"},
      {1.5e20, "1.5E20"},
      {99999999999999.99, "99999999999999.99"[0] == '9' ? "100000000000000" : ""},
      {0.1, "0.1"},
      {2, "2"},
      {-12.5, "-12.5"},
      {1234.5678, "1234.5678"},
  };
  for (const auto& [value, text] : Cases) {
    EXPECT_EQ(SVGNumber(value), text) << value;
  }
}

// Every number reads back finite, and as close as 15 digits allow: the largest numbers, whose
// rounding would pass the largest double, and the infinities become the largest number written;
// NaN becomes 0; the smallest denormal numbers read back exactly, none as 0.
TEST(SVGNumber, ReadsBackFinite) {
  constexpr double Max = std::numeric_limits<double>::max();
  constexpr double Largest = 1.79769313486231e308; // the largest 15-digit number below Max
  const double Denormal = std::numeric_limits<double>::denorm_min();
  const double Infinity = std::numeric_limits<double>::infinity();
  struct TCase {
    double Value;
    double ReadBack; // what strtod must give for the text written
    // Relative to the expected value; 0 asks for exact equality.
    double Tolerance;
  };
  const TCase Cases[] = {
      {Max, Largest, 0},
      {std::nextafter(Max, 0.0), Largest, 0},
      // The smallest number that 15 digits round up to 1.79769313486232E308.
      {1.797693134862315e308, Largest, 0},
      {Largest, Largest, 0},
      {std::nextafter(Largest, 0.0), Largest, 0},
      {1.7976931348623e308, 1.7976931348623e308, 0},
      {1e308, 1e308, 0},
      {Infinity, Largest, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0, 0},
      {Denormal, Denormal, 0},
      {3 * Denormal, 3 * Denormal, 0},
      // The largest denormal and the smallest normal number need more than 15 digits.
      {std::nextafter(std::numeric_limits<double>::min(), 0.0),
       std::nextafter(std::numeric_limits<double>::min(), 0.0), 1e-14},
      {std::numeric_limits<double>::min(), std::numeric_limits<double>::min(), 1e-14},
      {1.2345678901234567e-300, 1.23456789012346e-300, 0},
  };
  for (const TCase& C : Cases) {
    // Each case runs with both signs, so the limits are checked at the negative end as well
    // without listing them twice.
    for (const double Sign : {1.0, -1.0}) {
      const double Value = Sign * C.Value;
      const std::string Text = SVGNumber(Value);
      errno = 0;
      char* End = nullptr;
      const double ReadBack = std::strtod(Text.c_str(), &End);
      // strtod stops at the first character it cannot use, so reaching the end proves that the
      // whole text is one number.
      EXPECT_EQ(End, Text.c_str() + Text.size()) << Text;
      EXPECT_TRUE(std::isfinite(ReadBack)) << Value << " -> " << Text;
      // A NaN stays NaN when multiplied by the sign, so it is recognised from the case's own value
      // and expected as plain 0.
      const double Expected = std::isnan(C.Value) ? 0.0 : Sign * C.ReadBack;
      if (C.Tolerance == 0) {
        EXPECT_EQ(ReadBack, Expected) << Value << " -> " << Text;
      } else {
        // Rounding to 15 significant digits moves a value by at most 5 parts in 1E15, so a
        // relative tolerance of 1E-14 leaves room for the rounding but for nothing coarser.
        EXPECT_NEAR(ReadBack, Expected, C.Tolerance * std::fabs(Expected)) << Text;
      }
    }
  }
  // The exact texts pin the form as well as the value: capital E, no plus sign, and the minus sign
  // kept for negative infinity.
  EXPECT_EQ(SVGNumber(-Max), "-1.79769313486231E308");
  EXPECT_EQ(SVGNumber(-Infinity), "-1.79769313486231E308");
  EXPECT_EQ(SVGNumber(std::numeric_limits<double>::quiet_NaN()), "0");
  EXPECT_EQ(SVGNumber(Denormal), "4.94065645841247E-324");
}

// A decimal comma in the C or C++ locale must not reach the file.
class TCommaDecimal : public std::numpunct<char> {
protected:
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The one byte of value 3 asks for groups of three digits. With this facet a plain stream would
  // write 4374.5 as 4.374,5, so both separators would show up in the output if the writer used the
  // locale.
  std::string do_grouping() const override { return "\3"; }
};

TEST(SVGNumber, IgnoresTheProcessLocale) {
  // The new locale takes over the facet and deletes it with its last user, so there is no delete
  // here. The call returns the previous global locale, needed for the restore below.
  const std::locale SavedLocale =
      std::locale::global(std::locale(std::locale(), new TCommaDecimal));
  // Copied into a string at once, because the next setlocale call may overwrite the text the
  // returned pointer leads to.
  const std::string SavedCLocale = std::setlocale(LC_ALL, nullptr);
  // Tries a second locale when the first is not installed. With neither, the test still covers the
  // C++ locale, and the failure message tells which case ran.
  const bool HaveCommaLocale = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr ||
                               std::setlocale(LC_ALL, "fr_FR.UTF-8") != nullptr;
  TvVectorialDocument Document;
  TvVectorialPage* Page = Document.AddPage();
  Page->StartPath(1234.5, 0.25);
  Page->EndPath();
  std::ostringstream Out;
  Out.imbue(std::locale());
  Document.WriteToStream(Out, vfSVG);
  // Restored before the check, so later tests do not inherit the comma. Setting a named C++ locale
  // also sets the C locale, so the C locale has to be restored last.
  std::locale::global(SavedLocale);
  std::setlocale(LC_ALL, SavedCLocale.c_str());
  EXPECT_THAT(Out.str(), HasSubstr("d=\"m 4374.55705173636,-0.885896527285613 \""))
      << (HaveCommaLocale ? "with" : "without") << " a C locale using a decimal comma";
}

// Each 16-bit channel is cut to its high byte, not rounded: 0x1234 gives 12 and 0x00FF gives 00.
// The fourth channel does not appear, whether it is 0 or 0xFFFF.
TEST(ColorText, HighBytesInUppercaseHex) {
  EXPECT_EQ(ColorToRGBHexString(colBlack), "000000");
  EXPECT_EQ(ColorToRGBHexString({0xFFFF, 0x8000, 0x00FF, 0}), "FF8000");
  EXPECT_EQ(ColorToRGBHexString({0x1234, 0xABCD, 0x0F00, 0xFFFF}), "12AB0F");
}

// With nothing drawn and no document size there is no box to widen, so the size is plain zero
// without any pen margin.
TEST_F(SVGWriterTest, EmptyPageGivesTheFrameAlone) {
  EXPECT_TRUE(EntityLines().empty());
  std::vector<std::string> All = Head("0mm", "0mm", "0 0 0 0");
  All.push_back("  </g>");
  All.push_back("</svg>");
  EXPECT_EQ(Text(), Joined(All));
}

TEST_F(SVGWriterTest, TwoPathsAreWrittenLineForLine) {
  // The steps are 1 / 0.2822 = 3.54358610914245 units long. Going up on the page gives a negative
  // y in the file, hence "l 0,-3.54358610914245" for the second line.
  AddPath({{0, 0}, {1, 0}, {1, 1}, {2, 1}}, 1);
  AddPath({{0, 0}, {0, 2}}, 2);
  // User x 0 to 2 / 0.2822, y -2 / 0.2822 to 0, and 2 (the wider pen) around.
  std::vector<std::string> Expected =
      Head("3.1288mm", "3.1288mm", "-2 -9.08717221828491 11.0871722182849 11.0871722182849");
  const std::vector<std::string> Entities = {
      "  <path",
      SolidStyle1,
      "    d=\"m 0,0 l 3.54358610914245,0 l 0,-3.54358610914245 l 3.54358610914245,0 \"",
      "  id=\"path0\" />",
      "  <path",
      "    style=\"fill:none;stroke:#000000;stroke-width:2px;stroke-linecap:butt;"
      "stroke-linejoin:miter;stroke-opacity:1;\"",
      "    d=\"m 0,0 l 0,-7.0871722182849 \"",
      "  id=\"path1\" />",
      "  </g>",
      "</svg>"};
  Expected.insert(Expected.end(), Entities.begin(), Entities.end());
  EXPECT_EQ(Text(), Joined(Expected));
}

// The first point, (3, -2), is written as 3 / 0.2822 and 2 / 0.2822; each later point is the
// distance from the one before. After clearing the page, a new path starts with an absolute move
// again.
TEST_F(SVGWriterTest, FirstMoveIsAbsoluteAndTheRestRelative) {
  TPath* Path = AddPath({{3, -2}, {4, -2}, {4, -1}});
  EXPECT_EQ(PathData(Path),
            "m 10.6307583274274,7.0871722182849 l 3.54358610914245,0 l 0,-3.54358610914245 ");
  Page->Clear();
  Path = AddPath({{1, 2}});
  EXPECT_EQ(PathData(Path), "m 3.54358610914245,-7.0871722182849 ");
}

// The written y is (height - y) / 0.2822. With height 10 the point at y 10 lands on 0, and the
// step down to y 0 becomes +35.4358610914245.
TEST_F(SVGWriterTest, PageHeightFlipsY) {
  Page->Height = 10;
  TPath* Path = AddPath({{0, 10}, {0, 0}});
  EXPECT_EQ(PathData(Path), "m 0,0 l 0,35.4358610914245 ");
}

TEST_F(SVGWriterTest, ResidualsOfTheRunningSumAreNotSnappedToZero) {
  // Relative moves are differences of rounded absolute positions, so the running sum drifts
  // by a unit in the last place; the drift is written as it is.
  TPath* Path = AddPath({{0, 0}, {0, -3}, {0, 1}, {2, 1}, {2, -2}});
  EXPECT_EQ(PathData(Path), "m 0,0 l 0,10.6307583274274 l 0,-14.1743444365698 "
                            "l 7.0871722182849,4.44089209850063E-16 l 0,10.6307583274274 ");
}

TEST_F(SVGWriterTest, StreamingGivesTheSameBytesAsTheLineList) {
  // Long enough for the path data to reach the stream in many pieces.
  Page->StartPath(0, 0);
  for (int I = 1; I <= 20000; ++I) {
    // The remainders 13 and 11 keep the points moving in a small area while the steps vary, so the
    // data does not consist of one repeated piece.
    Page->AddLineToPath(I % 13, -(I % 11));
  }
  Page->EndPath();
  TvStringList Lines;
  TvSVGVectorialWriter().WriteToStrings(Lines, Document);
  // Index 19 is the data line of the first path: 17 head lines, then "  <path" and the style line.
  // The length check makes sure the test really has a long line to stream.
  EXPECT_GT(Lines.at(19).size(), 200000u);
  EXPECT_EQ(Text(), Joined(Lines));
}

// Widths below 1, zero and negative ones included, are written as 1px. Only the four dash and dot
// styles add a dash array, placed after the stroke opacity and just before the closing quote. A
// clear pen turns the stroke to "none" whatever its colour, yet keeps its width.
TEST_F(SVGWriterTest, PenWidthStrokeAndDashTexts) {
  struct TCase {
    TvPen Pen;
    std::string Stroke;
    std::string Width;
    std::string Dash;
  };
  const TvColor Orange{0xFFFF, 0x8000, 0x00FF, 0xFFFF};
  const TCase Cases[] = {
      {{colBlack, psSolid, 0}, "#000000", "1px", ""},
      {{colBlack, psSolid, -4}, "#000000", "1px", ""},
      {{colBlack, psSolid, 3}, "#000000", "3px", ""},
      {{Orange, psDash, 1}, "#FF8000", "1px", "stroke-dasharray: 9, 5;"},
      {{colBlack, psDot, 1}, "#000000", "1px", "stroke-dasharray: 3, 5;"},
      {{colBlack, psDashDot, 1}, "#000000", "1px", "stroke-dasharray: 9, 5, 3, 5;"},
      {{colBlack, psDashDotDot, 1}, "#000000", "1px", "stroke-dasharray: 9, 5, 3, 5, 3, 5;"},
      {{colBlack, psinsideFrame, 1}, "#000000", "1px", ""},
      {{colBlack, psPattern, 1}, "#000000", "1px", ""},
      {{Orange, psClear, 2}, "none", "2px", ""},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(StyleOf(C.Pen),
              "    style=\"fill:none;stroke:" + C.Stroke + ";stroke-width:" + C.Width +
                  ";stroke-linecap:butt;stroke-linejoin:miter;stroke-opacity:1;" + C.Dash + "\"")
        << "pen style " << C.Pen.Style << " width " << C.Pen.Width;
  }
}

TEST_F(SVGWriterTest, SolidBrushIsWrittenAsFill) {
  TPath* Path = AddPath({{0, 0}});
  // Only the style is changed, so the blue in the expected fill is the colour the path's brush
  // already had.
  Path->Brush.Style = bsSolid;
  EXPECT_THAT(EntityLines().at(1), HasSubstr("style=\"fill:#0000FF;stroke:#000000;"));
}

// The data ends at the first segment the writer has no text for. The plain line to x 5 behind it
// is dropped too: a relative step from a point that was never written would land in the wrong
// place.
TEST_F(SVGWriterTest, UnwritableSegmentCutsTheDataShort) {
  TPath* Path = AddPath({{0, 0}, {1, 0}});
  Path->AppendSegment(Path->NewSegment<T3DSegment>());
  auto* After = Path->NewSegment<T2DSegment>();
  After->X = 5;
  Path->AppendSegment(After);
  EXPECT_EQ(PathData(Path), "m 0,0 l 3.54358610914245,0 ");

  Page->Clear();
  Path = AddPath({{0, 0}});
  // An elliptical arc ends the data in the same way, leaving just the opening move.
  Path->AppendSegment(Path->NewSegment<T2DEllipticalArcSegment>());
  EXPECT_EQ(PathData(Path), "m 0,0 ");
}

// Both control points and the end point are given relative to the start of the curve, not to each
// other. From (1, 0) the points (1, 1), (2, 1) and (2, 0) become 0,-3.54, then 3.54,-3.54, then
// 3.54,0.
TEST_F(SVGWriterTest, BezierIsWrittenWithRelativeControlPoints) {
  TPath* Path = AddPath({{1, 0}});
  auto* Bezier = Path->NewSegment<T2DBezierSegment>();
  Bezier->X2 = 1;
  Bezier->Y2 = 1;
  Bezier->X3 = 2;
  Bezier->Y3 = 1;
  Bezier->X = 2;
  Bezier->Y = 0;
  Path->AppendSegment(Bezier);
  EXPECT_EQ(PathData(Path), "m 3.54358610914245,0 c 0,-3.54358610914245 3.54358610914245,"
                            "-3.54358610914245 3.54358610914245,0 ");
}

// The number in an id is the entity's position on the page, not a count of written paths. The
// plain entity takes number 1 without a line of its own, so the ids jump from path0 to path2.
TEST_F(SVGWriterTest, IdentifiersCountEveryEntity) {
  AddPath({{0, 0}});
  Page->AddEntity(std::make_unique<TvEntity>()); // not written, but counted
  AddPath({{0, 0}});
  const std::vector<std::string> Lines = EntityLines();
  // Two paths of four lines each. Stops the test here if the count differs, since the indexes
  // below would reach outside the list.
  ASSERT_EQ(Lines.size(), 8u);
  EXPECT_EQ(Lines[3], "  id=\"path0\" />");
  EXPECT_EQ(Lines[7], "  id=\"path2\" />");
}

TEST_F(SVGWriterTest, TextAndCircle) {
  // Text is placed with fixed offsets: x is 1 / 0.2822 + 5 and y is -2 / 0.2822 - 60. Its lines
  // are escaped, each followed by CR LF, and form one list entry together with the closing tags. A
  // circle is a single line, and its pen width of 0 is written as 0, where a path would get 1px.
  auto Text = std::make_unique<TvText>(Page);
  Text->X = 1;
  Text->Y = 2;
  Text->Font.Size = 10;
  Text->Font.Color = {0xFFFF, 0, 0, 0xFFFF};
  Text->Value = {"a<b", "c&d"};
  Page->AddEntity(std::move(Text));
  auto Circle = std::make_unique<TvCircle>(Page);
  Circle->X = 1;
  Circle->Radius = 2;
  Circle->Pen.Width = 0;
  Circle->Brush.Style = bsSolid;
  Page->AddEntity(std::move(Circle));
  const std::vector<std::string> Expected = {
      "  <text ",
      "    x=\"8.54358610914245\"",
      "    y=\"-67.0871722182849\"",
      "    font-family=\"Arial, sans-serif\">",
      "    <tspan ",
      "      style=\"font-size:36\" ",
      "      fill=\"#FF0000\" ",
      "    >",
      "a&lt;b\r\nc&amp;d\r\n</tspan></text>",
      "<circle cx=\"3.54358610914245\" cy=\"0\" r=\"7.0871722182849\" stroke=\"#000000\" "
      "stroke-width=\"0\" fill=\"#0000FF\"/>"};
  EXPECT_EQ(EntityLines(), Expected);
}

TEST_F(SVGWriterTest, OnlyTheFirstPageIsWritten) {
  AddPath({{0, 0}});
  // Added after the first page has its path; its point at (5, 5) must show up neither as a second
  // path nor in the data of the first.
  TvVectorialPage* Second = Document.AddPage();
  Second->StartPath(5, 5);
  Second->EndPath();
  const std::vector<std::string> Lines = EntityLines();
  ASSERT_EQ(Lines.size(), 4u);
  EXPECT_EQ(Lines[2], "    d=\"m 0,0 \"");
}

// A size set on the document is written in millimetres as given, while the viewBox holds the same
// size in user units from the origin: 210 / 0.2822 = 744.153082919915.
TEST_F(SVGWriterTest, DocumentSizeIsWrittenInMillimetres) {
  Document.Width = 210;
  Document.Height = 297.5;
  TvStringList Lines;
  TvSVGVectorialWriter().WriteToStrings(Lines, Document);
  EXPECT_EQ(Lines[10], "  width=\"210mm\"");
  EXPECT_EQ(Lines[11], "  height=\"297.5mm\"");
  EXPECT_EQ(Lines[12], "  viewBox=\"0 0 744.153082919915 1054.21686746988\"");
  // Set, the size is kept whatever the page draws.
  AddPath({{-500, 0}, {900, 900}}, 7);
  EXPECT_EQ(SizeLines()[0], "  width=\"210mm\"");
}

// A document of size 0 x 0 is as large as its drawing, widened by its widest pen. Page
// coordinates are chosen as multiples of 0.2822 (one user unit) where a round user box helps.
TEST_F(SVGWriterTest, UnsizedDocumentTakesTheSizeOfItsDrawing) {
  struct TCase {
    const char* Name;
    // Called only when the case's turn comes, after the page is cleared, so each case draws on an
    // empty page.
    std::function<void()> Draw;
    std::vector<std::string> Size; // width, height, viewBox lines
  };
  const auto Size = [](const std::string& AWidth, const std::string& AHeight,
                       const std::string& AViewBox) {
    return std::vector<std::string>{"  width=\"" + AWidth + "\"", "  height=\"" + AHeight + "\"",
                                    "  viewBox=\"" + AViewBox + "\""};
  };
  const TCase Cases[] = {
      {"widest pen around the box of all paths",
       [this] {
         AddPath({{0, 0}, {2.822, -5.644}}, 1);
         // The box reaches from x -1 to 10 and y 0 to 20 units. The widest pen, 4, is added on
         // each side even though the thinner path makes most of the box: -5 -4, then 11 + 8 = 19
         // and 20 + 8 = 28.
         AddPath({{0, 0}, {-0.2822, 0}}, 4);
       },
       Size("5.3618mm", "7.9016mm", "-5 -4 19 28")},
      {"a pen thinner than 1 is written 1 wide",
       [this] {
         AddPath({{0, 0}, {2.822, 0}}, 0);
       },
       Size("3.3864mm", "0.5644mm", "-1 -1 12 2")},
      {"compact points at whole coordinates",
       [this] {
         // The check keeps this case on points that are held compactly; otherwise it would pass
         // without testing how their box is found.
         EXPECT_TRUE(AddPath({{0, 0}, {3, -1}, {-2, 4}}, 2)->IsCompact());
       },
       Size("6.1288mm", "6.1288mm",
            "-9.08717221828491 -16.1743444365698 21.7179305457123 21.7179305457123")},
      {"y flipped about the page height",
       [this] {
         // Ten units high, so y 0 and 2.822 swap places at 10 and 0, and the box starts at -1
         // instead of -11.
         Page->Height = 2.822;
         AddPath({{0, 0}, {0, 2.822}});
       },
       Size("0.5644mm", "3.3864mm", "-1 -1 2 12")},
      {"control points of a curve",
       [this] {
         TPath* Path = AddPath({{0, 0}});
         auto* Bezier = Path->NewSegment<T2DBezierSegment>();
         Bezier->X2 = 2.822;
         Bezier->Y2 = 5.644;
         // The end point stays at (0, 0), so the box comes from the control points alone: x -10 to
         // 10 and y -20 to 0, each side widened by 1. The curve itself stays inside that box.
         Bezier->X3 = -2.822;
         Path->AppendSegment(Bezier);
       },
       Size("6.2084mm", "6.2084mm", "-11 -21 22 22")},
      {"segments after one that is not written",
       [this] {
         TPath* Path = AddPath({{0, 0}, {2.822, 0}});
         Path->AppendSegment(Path->NewSegment<T3DSegment>());
         auto* After = Path->NewSegment<T2DSegment>();
         // At 100 mm this point would make the drawing far wider if the box counted segments that
         // the path data leaves out.
         After->X = 100;
         Path->AppendSegment(After);
       },
       Size("3.3864mm", "0.5644mm", "-1 -1 12 2")},
      {"a circle and its pen",
       [this] {
         auto Circle = std::make_unique<TvCircle>(Page);
         Circle->X = 2.822;
         Circle->Radius = 1.411;
         // Centre 10 and radius 5 give x 5 to 15 and y -5 to 5; the pen of 2 on each side makes 3
         // -7 14 14.
         Circle->Pen.Width = 2;
         Page->AddEntity(std::move(Circle));
       },
       Size("3.9508mm", "3.9508mm", "3 -7 14 14")},
      {"a path without segments draws nothing",
       [this] { Page->AddEntity(std::make_unique<TPath>(Page)); }, Size("0mm", "0mm", "0 0 0 0")},
  };
  for (const TCase& C : Cases) {
    Page->Clear();
    // One case sets a page height, so it is reset here or the following cases would be flipped
    // about it.
    Page->Height = 0;
    C.Draw();
    EXPECT_EQ(SizeLines(), C.Size) << C.Name;
  }
}

TEST(WriterRegistry, HoldsOneSVGWriterAndRefusesASecond) {
  // The test registers nothing beforehand, so the writer must already be in the global list. Stops
  // here on another count, because the next lines read entry 0.
  ASSERT_EQ(GvVectorialFormats.size(), 1u);
  EXPECT_EQ(GvVectorialFormats[0].Format, vfSVG);
  EXPECT_TRUE(GvVectorialFormats[0].WriterRegistered);
  EXPECT_FALSE(GvVectorialFormats[0].ReaderRegistered);
  try {
    TvSVGVectorialWriter::Register();
    FAIL() << "a second registration was accepted";
  } catch (const EvVectorialError& Error) {
    EXPECT_STREQ(Error.what(),
                 "RegisterVectorialWriter: Writer class for format  already registered.");
  }
  // The refused registration must leave no second entry behind, and the first writer must still be
  // usable.
  EXPECT_EQ(GvVectorialFormats.size(), 1u);
  EXPECT_NE(TvVectorialDocument::CreateVectorialWriter(vfSVG), nullptr);
}

// Writing files: a failure never harms a file the user already has.
class SVGFileTest : public SVGWriterTest {
protected:
  fs::path Folder;

  void SetUp() override {
    // The process id and the test name keep runs at the same time apart. Removing the folder first
    // clears what a crashed earlier process with the same id may have left.
    Folder =
        fs::temp_directory_path() / ("ralvane-svg-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }
  void TearDown() override {
    // Gives the owner full rights on the folder back before removing it, since entries cannot be
    // deleted from a folder without write permission.
    fs::permissions(Folder, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(Folder);
  }

  fs::path Existing(const std::string& AName, const std::string& AContent = "keep me") {
    const fs::path Path = Folder / AName;
    // The stream is a temporary that closes at the end of the statement, so the content is on disk
    // before the path is returned.
    std::ofstream(Path, std::ios::binary) << AContent;
    return Path;
  }

  // Counts the direct entries of the folder, so a temporary file left behind by the writer shows
  // up as one too many.
  size_t FilesInFolder() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(Folder), {}));
  }

  void ExpectError(const fs::path& APath, TvVectorialFormat AFormat, const std::string& AMessage,
                   const TvVectorialDocument& ADocument) {
    try {
      ADocument.WriteToFile(APath.string(), AFormat);
      // Leaves this helper only; the calling test goes on with its next check.
      FAIL() << "writing " << APath << " succeeded";
    } catch (const EvVectorialError& Error) {
      // Compares the text, not the pointer, because one side is a std::string.
      EXPECT_EQ(Error.what(), AMessage);
    }
  }
};

TEST_F(SVGFileTest, WritesTheSameBytesAsTheStreamAndReplacesAnOldFile) {
  AddPath({{0, 0}, {1, 2}});
  const fs::path Target = Existing("chart.svg");
  // Group read without any right for others is a mode that new files do not usually get, so
  // finding it afterwards shows that it was carried over from the old file.
  fs::permissions(Target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  Document.WriteToFile(Target.string(), vfSVG);
  EXPECT_EQ(ReadFile(Target), Text());
  EXPECT_EQ(FilesInFolder(), 1u);
  EXPECT_EQ(fs::status(Target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(SVGFileTest, WritesThroughASymbolicLink) {
  const fs::path Real = Existing("real.svg");
  const fs::path Link = Folder / "link.svg";
  fs::create_symlink(Real, Link);
  Document.WriteToFile(Link.string(), vfSVG);
  // Replacing the name itself would turn the link into a regular file and leave real.svg with its
  // old content.
  EXPECT_TRUE(fs::is_symlink(Link));
  EXPECT_EQ(ReadFile(Real), Text());
}

// A link whose file does not exist yet, directly or through a relative link to a link: the
// write makes the file the chain ends at and every link stays a link.
TEST_F(SVGFileTest, WritesThroughADanglingLinkAndMakesItsTarget) {
  AddPath({{0, 0}, {1, 2}});
  fs::create_directory(Folder / "sub");
  const fs::path Missing = Folder / "sub" / "made.svg";
  fs::create_symlink(Missing, Folder / "direct.svg");
  // A relative link is resolved from the folder that holds it, not from the working directory of
  // the process. The chain runs from first.svg over second.svg to sub/made-too.svg.
  fs::create_symlink("sub/made-too.svg", Folder / "second.svg");
  fs::create_symlink("second.svg", Folder / "first.svg");
  for (const char* Link : {"direct.svg", "first.svg"}) {
    Document.WriteToFile((Folder / Link).string(), vfSVG);
    EXPECT_TRUE(fs::is_symlink(Folder / Link)) << Link;
  }
  EXPECT_TRUE(fs::is_symlink(Folder / "second.svg"));
  EXPECT_EQ(ReadFile(Missing), Text());
  EXPECT_EQ(ReadFile(Folder / "sub" / "made-too.svg"), Text());
}

TEST_F(SVGFileTest, UnsupportedFormatLeavesTheFileSystemAlone) {
  const fs::path Target = Existing("chart.svg");
  // One target exists and the other does not: the format has to be refused before the old file is
  // touched and before a new one is made.
  ExpectError(Target, vfPDF, "Unsupported vector graphics format.", Document);
  ExpectError(Folder / "new.svg", vfSVGZ, "Unsupported vector graphics format.", Document);
  EXPECT_EQ(ReadFile(Target), "keep me");
  EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(SVGFileTest, TargetsThatCannotBeWritten) {
  const std::string MissingFolder = (Folder / "no-such-folder" / "chart.svg").string();
  // The message must repeat the path exactly as given, for a missing folder, for a folder as the
  // target and for an empty name.
  ExpectError(MissingFolder, vfSVG, "Unable to open file \"" + MissingFolder + "\"", Document);
  ExpectError(Folder, vfSVG, "Unable to open file \"" + Folder.string() + "\"", Document);
  ExpectError("", vfSVG, "Unable to open file \"\"", Document);

  if (::geteuid() != 0) { // root writes anywhere
    const fs::path ReadOnly = Existing("read-only.svg");
    fs::permissions(ReadOnly, fs::perms::owner_read);
    // Replacing a file by renaming needs rights on the folder only, so the refusal has to come
    // from the file's own mode.
    ExpectError(ReadOnly, vfSVG, "Unable to open file \"" + ReadOnly.string() + "\"", Document);
    EXPECT_EQ(ReadFile(ReadOnly), "keep me");
  }
}

TEST_F(SVGFileTest, FailureWhileProducingTheTextKeepsTheOldFile) {
  const fs::path Target = Existing("chart.svg");
  TvVectorialDocument WithoutPages;
  // A document without pages fails while its text is made, not when the file is opened. The old
  // content must survive and no partial file may remain beside it.
  EXPECT_THROW(WithoutPages.WriteToFile(Target.string(), vfSVG), EvVectorialError);
  EXPECT_EQ(ReadFile(Target), "keep me");
  EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(SVGFileTest, WriteErrorsAreReported) {
  if (!fs::exists("/dev/full")) {
    GTEST_SKIP() << "no /dev/full";
  }
  // Writing to /dev/full fails with "no space"; the device itself must stay as it is.
  AddPath({{0, 0}, {1, 1}});
  try {
    Document.WriteToFile("/dev/full", vfSVG);
    FAIL() << "no error";
  } catch (const EvVectorialError& Error) {
    // Only the start is compared, so the error may be noticed at any step of the write.
    EXPECT_THAT(Error.what(), testing::StartsWith("Unable to"));
  }
  // A writer that replaces its target by renaming would leave a regular file in place of the
  // device.
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(SVGFileTest, RealSVGConsumersAcceptTheOutput) {
  // The shell returns 0 only when both tools are found; otherwise the test is skipped rather than
  // failed.
  if (std::system("command -v xmllint >/dev/null && command -v rsvg-convert >/dev/null") != 0) {
    GTEST_SKIP() << "xmllint or rsvg-convert is not installed";
  }
  // Both a document sized by its drawing and one of a size of its own are read and drawn.
  AddPath({{0, 0}, {10, 0}, {10, 20}, {-5, 20}}, 2);
  const fs::path Unsized = Folder / "unsized.svg";
  Document.WriteToFile(Unsized.string(), vfSVG);
  const auto Check = [](const fs::path& ASvg) {
    const std::string Quoted = "'" + ASvg.string() + "'";
    // xmllint checks that the file is well-formed XML, and rsvg-convert that it can be drawn. The
    // picture gets the same name with .png, so the two checks do not overwrite each other's
    // result.
    EXPECT_EQ(std::system(("xmllint --noout " + Quoted).c_str()), 0) << ASvg;
    const fs::path Png = fs::path(ASvg).replace_extension(".png");
    EXPECT_EQ(std::system(("rsvg-convert -o '" + Png.string() + "' " + Quoted).c_str()), 0) << ASvg;
    EXPECT_GT(fs::file_size(Png), 0u) << ASvg;
  };
  Check(Unsized);
  Document.Width = 40;
  Document.Height = 40;
  // Adds a dashed path with negative coordinates to the same page, so the second file covers a
  // dash array and points outside the fixed size.
  AddPath({{0, 0}, {-30, -30}}, 1)->Pen.Style = psDash;
  const fs::path Target = Folder / "chart.svg";
  Document.WriteToFile(Target.string(), vfSVG);
  Check(Target);
}

} // namespace
