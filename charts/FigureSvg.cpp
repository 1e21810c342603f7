#include "charts/FigureSvg.h"

#include "charts/XmlText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

namespace {

// The shortest text of AValue that reads back as the same number, without an exponent for the
// page's coordinates (SVG takes exponents, but plain numbers read more easily).
void AppendNumber(std::string& AText, double AValue) {
  if (!std::isfinite(AValue)) {
    AValue = 0;
  }
  std::array<char, 64> Buffer{};
  const double Rounded = std::abs(AValue) < 1e-12 ? 0.0 : AValue;
  auto Result = std::to_chars(Buffer.data(), Buffer.data() + Buffer.size(), Rounded);
  AText.append(Buffer.data(), Result.ptr);
}

// A page coordinate, to a thousandth of a unit.
void AppendCoordinate(std::string& AText, double AValue) {
  AppendNumber(AText, std::round(AValue * 1000) / 1000);
}

std::string Colour(const TvColor& AColour) {
  std::array<char, 8> Text{};
  std::snprintf(Text.data(), Text.size(), "#%02x%02x%02x", AColour.Red >> 8, AColour.Green >> 8,
                AColour.Blue >> 8);
  return Text.data();
}

// AText made valid (ValidXmlText) with XML's special characters escaped.
std::string Escaped(std::string_view AText) {
  std::string Result;
  for (const char C : ValidXmlText(AText)) {
    switch (C) {
    case '<':
      Result += "&lt;";
      break;
    case '>':
      Result += "&gt;";
      break;
    case '&':
      Result += "&amp;";
      break;
    case '"':
      Result += "&quot;";
      break;
    default:
      Result += C;
    }
  }
  return Result;
}

// One line by (ADX, ADY) steps, relative: h or v along an axis, l otherwise.
void AppendLine(std::string& AText, double ADX, double ADY) {
  if (ADY == 0) {
    AText += 'h';
    AppendNumber(AText, ADX);
  } else if (ADX == 0) {
    AText += 'v';
    AppendNumber(AText, ADY);
  } else {
    AText += 'l';
    AppendNumber(AText, ADX);
    AText += ' ';
    AppendNumber(AText, ADY);
  }
}

// One walk: its points as paths of at most FigureLinesPerPath lines, in steps.
void WriteWalk(std::ostream& AOut, const TFigure& AFigure, const TFigureWalk& AWalk) {
  if (AWalk.Points.size() < 2) {
    return;
  }
  const double Unit = AFigure.ChartUnitsPerStep;
  const double StepScale = AFigure.Scale * Unit;
  std::string Text = "<g transform=\"matrix(";
  AppendNumber(Text, StepScale);
  Text += " 0 0 ";
  AppendNumber(Text, -StepScale);
  Text += ' ';
  AppendCoordinate(Text, AFigure.OriginX);
  Text += ' ';
  AppendCoordinate(Text, AFigure.OriginY);
  Text += ")\" stroke=\"" + Colour(AWalk.Colour) + "\" stroke-width=\"";
  AppendNumber(Text, AWalk.Width / StepScale);
  Text += "\">\n";
  std::size_t Lines = 0; // the lines of the element being written; none open at 0
  for (std::size_t I = 1; I < AWalk.Points.size(); ++I) {
    if (IsFigureBreak(AWalk.Points[I]) || IsFigureBreak(AWalk.Points[I - 1])) {
      continue; // the line after a break starts afresh from its first point
    }
    const double X = AWalk.Points[I - 1].X / Unit;
    const double Y = AWalk.Points[I - 1].Y / Unit;
    const bool AfterBreak = I >= 2 && IsFigureBreak(AWalk.Points[I - 2]);
    if (Lines == 0 || AfterBreak) {
      // Each element starts where the one before ends, so the walk runs on without a gap.
      Text += Lines == 0 ? "<path d=\"M" : "M";
      AppendNumber(Text, X);
      Text += ' ';
      AppendNumber(Text, Y);
    }
    AppendLine(Text, AWalk.Points[I].X / Unit - X, AWalk.Points[I].Y / Unit - Y);
    if (++Lines == FigureLinesPerPath) {
      Text += "\"/>\n";
      AOut << Text;
      Text.clear();
      Lines = 0;
    }
  }
  Text += Lines > 0 ? "\"/>\n</g>\n" : "</g>\n";
  AOut << Text;
}

// Whether two shapes are drawn alike, so that one path can hold both.
bool DrawnAlike(const TFigureShape& AOne, const TFigureShape& AOther) {
  return AOne.Colour == AOther.Colour && AOne.Width == AOther.Width &&
         AOne.Dashed == AOther.Dashed && AOne.Filled == AOther.Filled;
}

void WriteShapes(std::ostream& AOut, const TFigure& AFigure) {
  const std::vector<TFigureShape>& Shapes = AFigure.Shapes;
  for (std::size_t First = 0; First < Shapes.size();) {
    const TFigureShape& Style = Shapes[First];
    std::string Text = "<path d=\"";
    std::size_t Next = First;
    for (; Next < Shapes.size() && DrawnAlike(Style, Shapes[Next]); ++Next) {
      char Command = 'M';
      for (const TStrokePoint& Point : Shapes[Next].Points) {
        Text += Command;
        AppendCoordinate(Text, Point.X);
        Text += ' ';
        AppendCoordinate(Text, Point.Y);
        Command = 'L';
      }
      if (Style.Filled) {
        Text += 'Z';
      }
    }
    const std::string Ink = Colour(Style.Colour);
    Text += Style.Filled ? "\" fill=\"" + Ink + "\" stroke=\"none\"" : "\" stroke=\"" + Ink + '"';
    if (!Style.Filled) {
      Text += " stroke-width=\"";
      AppendCoordinate(Text, Style.Width);
      Text += '"';
    }
    if (Style.Dashed) {
      Text += " stroke-dasharray=\"";
      AppendCoordinate(Text, Style.Width * 4);
      Text += ' ';
      AppendCoordinate(Text, Style.Width * 3);
      Text += "\" stroke-linecap=\"butt\"";
    }
    Text += "/>\n";
    AOut << Text;
    First = Next;
  }
}

// The texts in a group naming the font, each at its anchor, upwards ones turned about it.
void WriteTexts(std::ostream& AOut, const TFigure& AFigure) {
  if (AFigure.Texts.empty()) {
    return;
  }
  std::string Text = "<g font-family=\"";
  Text += FigureFontFamily;
  Text += ", ";
  Text += FigureFontFallback;
  Text += "\" stroke=\"none\">\n";
  for (const TFigureText& Line : AFigure.Texts) {
    std::string Place;
    AppendCoordinate(Place, Line.X);
    Place += ' ';
    AppendCoordinate(Place, Line.Y);
    Text += "<text x=\"";
    AppendCoordinate(Text, Line.X);
    Text += "\" y=\"";
    AppendCoordinate(Text, Line.Y);
    Text += "\" font-size=\"";
    AppendCoordinate(Text, Line.Size);
    Text += '"';
    if (Line.Anchor != taStart) {
      Text += Line.Anchor == taMiddle ? " text-anchor=\"middle\"" : " text-anchor=\"end\"";
    }
    if (Line.Direction == tdUp) {
      Text += " transform=\"rotate(-90 " + Place + ")\"";
    }
    Text += " fill=\"" + Colour(Line.Colour) + "\">" + Escaped(Line.Text) + "</text>\n";
  }
  Text += "</g>\n";
  AOut << Text;
}

} // namespace

void WriteFigureSvg(std::ostream& AOut, const TFigure& AFigure, std::string_view AUnit) {
  std::string Head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"";
  AppendCoordinate(Head, AFigure.Width);
  Head += AUnit;
  Head += "\" height=\"";
  AppendCoordinate(Head, AFigure.Height);
  Head += AUnit;
  Head += "\" viewBox=\"0 0 ";
  AppendCoordinate(Head, AFigure.Width);
  Head += ' ';
  AppendCoordinate(Head, AFigure.Height);
  Head += "\">\n<title>" + Escaped(AFigure.Title) + "</title>\n";
  Head += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  Head += "<g fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
  AOut << Head;
  for (const TFigureWalk& Walk : AFigure.Walks) {
    WriteWalk(AOut, AFigure, Walk);
  }
  WriteShapes(AOut, AFigure);
  AOut << "</g>\n";
  WriteTexts(AOut, AFigure);
  AOut << "</svg>\n";
}
