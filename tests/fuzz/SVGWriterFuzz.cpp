// Fuzz target of the SVG writer: the bytes are a program that builds a document (paths of lines,
// move-tos, curves and 3-D segments at small, large, fractional and extreme coordinates, circles,
// the page height, the document's size). The document is written to memory, and the text must
// parse as XML with one <path> element per path whose data read back to the points drawn, with
// numbers in the writer's own format (never "inf" or "nan"), inside the viewBox when the drawing
// gives the size.

#include "FuzzBytes.h"

#include "vector/Entity.h"
#include "vector/Path.h"
#include "vector/PathSegment.h"
#include "vector/SVGVectorialWriter.h"
#include "vector/VectorialDocument.h"
#include "vector/VectorialPage.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Coordinates of at most this magnitude give SVG numbers that a double holds: divided by
// 0.2822, and differences of two of them, stay far below the largest double. The geometry is
// checked for documents within it; the numbers' form for every document.
constexpr double FiniteLimit = 1e300;

// A coordinate: small and large whole numbers (the compact paths' range ends at 2^53), the
// 64-bit extremes, fractions, very large doubles up to the largest, -0, and any eight bytes as a
// double (NaN and the infinities among them).
double TakeCoordinate(TFuzzBytes& ABytes) {
  const std::uint8_t Kind = ABytes.Byte();
  switch (Kind % 8) {
  case 0:
  case 1:
  case 2:
    return static_cast<double>(static_cast<std::int8_t>(ABytes.Byte()));
  case 3:
    return std::ldexp(static_cast<double>(ABytes.Integer<std::int16_t>()), ABytes.Small(0, 48));
  case 4: {
    static constexpr std::array<double, 8> Limits{9007199254740992.0,
                                                  -9007199254740992.0,
                                                  9007199254740994.0,
                                                  -9007199254740994.0,
                                                  9223372036854775807.0,
                                                  -9223372036854775808.0,
                                                  -0.0,
                                                  0.5};
    return Limits[ABytes.Byte() % Limits.size()];
  }
  case 5:
    return static_cast<double>(ABytes.Integer<std::int16_t>()) / (1 << ABytes.Small(1, 20));
  case 6: {
    // Up to the largest double, either sign.
    const double Value = std::ldexp(1.0 + ABytes.Byte() / 256.0, ABytes.Small(0, 255) * 4 + 3);
    return (Kind & 8) != 0 ? -Value : Value;
  }
  default:
    if ((Kind & 8) != 0) {
      return ABytes.RawDouble();
    }
    return static_cast<double>(ABytes.Integer<std::int64_t>());
  }
}

std::int64_t TakeWhole(TFuzzBytes& ABytes) {
  if (ABytes.Byte() % 4 == 0) {
    return ABytes.Integer<std::int64_t>();
  }
  return static_cast<std::int8_t>(ABytes.Byte());
}

// What the writer is to write of one path: its points in order as (type, x, y), control points
// of curves before their end point; AWritten stops at the first segment it does not write.
struct TModelPath {
  struct TPiece {
    char Command;                                  // 'm', 'l' or 'c'
    std::vector<std::pair<double, double>> Points; // in page units; the end point last
  };
  std::vector<TPiece> Pieces;
  bool Stopped = false;    // a segment that is not written came: nothing after it is written
  std::int32_t Entity = 0; // its index on the page, which names it: id="path<index>"
};

// The numbers as SVGNumber writes them: an optional minus, digits, an optional point and digits,
// an optional E, minus and digits.
bool IsSVGNumber(std::string_view AText) {
  std::size_t At = 0;
  const auto Digits = [&]() {
    const std::size_t Begin = At;
    while (At < AText.size() && AText[At] >= '0' && AText[At] <= '9') {
      ++At;
    }
    return At > Begin;
  };
  if (At < AText.size() && AText[At] == '-') {
    ++At;
  }
  if (!Digits()) {
    return false;
  }
  if (At < AText.size() && AText[At] == '.') {
    ++At;
    if (!Digits()) {
      return false;
    }
  }
  if (At < AText.size() && AText[At] == 'E') {
    ++At;
    if (At < AText.size() && AText[At] == '-') {
      ++At;
    }
    if (!Digits()) {
      return false;
    }
  }
  return At == AText.size();
}

double Number(std::string_view AText) {
  FUZZ_CHECK(IsSVGNumber(AText), "not a number: " + Shown(AText));
  const double Value = std::strtod(std::string(AText).c_str(), nullptr);
  FUZZ_CHECK(std::isfinite(Value), Shown(AText));
  return Value;
}

std::vector<std::string_view> Words(std::string_view AText, char ASeparator) {
  std::vector<std::string_view> Result;
  std::size_t Begin = 0;
  while (Begin <= AText.size()) {
    const std::size_t End = std::min(AText.find(ASeparator, Begin), AText.size());
    if (End > Begin) {
      Result.push_back(AText.substr(Begin, End - Begin));
    }
    Begin = End + 1;
  }
  return Result;
}

std::string Attribute(xmlNode* ANode, const char* AName) {
  xmlChar* Value = xmlGetProp(ANode, reinterpret_cast<const xmlChar*>(AName));
  FUZZ_CHECK(Value != nullptr, std::string("no attribute ") + AName);
  std::string Text(reinterpret_cast<const char*>(Value));
  xmlFree(Value);
  return Text;
}

void CollectPaths(xmlNode* ANode, std::vector<xmlNode*>& APaths) {
  for (xmlNode* Node = ANode; Node != nullptr; Node = Node->next) {
    if (Node->type == XML_ELEMENT_NODE) {
      if (std::string_view(reinterpret_cast<const char*>(Node->name)) == "path") {
        APaths.push_back(Node);
      }
      CollectPaths(Node->children, APaths);
    }
  }
}

struct TViewBox {
  double Left = 0;
  double Top = 0;
  double Width = 0;
  double Height = 0;
};

// One path's data against the model: the commands in order, and the relative moves adding up to
// the points drawn (within what 15 significant digits a number allow).
void CheckPathData(const std::string& AData, const TModelPath& AModel, double APageHeight,
                   bool AFinite, const TViewBox* ABox) {
  const std::vector<std::string_view> Tokens = Words(AData, ' ');
  std::size_t At = 0;
  double CurrentX = 0;
  double CurrentY = 0;
  double Largest = 1;
  std::size_t Moves = 0;
  for (const TModelPath::TPiece& Piece : AModel.Pieces) {
    FUZZ_CHECK(At < Tokens.size() && Tokens[At] == std::string_view(&Piece.Command, 1),
               "command " + std::to_string(At) + " of " + Shown(AData));
    ++At;
    double EndX = CurrentX;
    double EndY = CurrentY;
    for (const auto& [X, Y] : Piece.Points) {
      FUZZ_CHECK(At < Tokens.size(), Shown(AData));
      const std::vector<std::string_view> Pair = Words(Tokens[At++], ',');
      FUZZ_CHECK(Pair.size() == 2, Shown(AData));
      const double Dx = Number(Pair[0]);
      const double Dy = Number(Pair[1]);
      if (!AFinite) {
        continue;
      }
      const double WantX = static_cast<double>(X / 0.2822L);
      const double WantY =
          static_cast<double>((APageHeight - static_cast<long double>(Y)) / 0.2822L);
      Largest = std::max(
          {Largest, std::abs(WantX), std::abs(WantY), std::abs(CurrentX), std::abs(CurrentY)});
      ++Moves;
      // Every number is relative to the point before the segment, control points included.
      EndX = CurrentX + Dx;
      EndY = CurrentY + Dy;
      const double Tolerance = Largest * 1e-13 * static_cast<double>(Moves + 1);
      FUZZ_CHECK(std::abs(EndX - WantX) <= Tolerance && std::abs(EndY - WantY) <= Tolerance,
                 "point (" + std::to_string(WantX) + ", " + std::to_string(WantY) + ") read as (" +
                     std::to_string(EndX) + ", " + std::to_string(EndY) + ")");
      if (ABox != nullptr) {
        const double Slack = std::max(std::abs(ABox->Left), std::abs(ABox->Top)) * 1e-12 +
                             std::max(ABox->Width, ABox->Height) * 1e-12;
        FUZZ_CHECK(WantX >= ABox->Left - Slack && WantX <= ABox->Left + ABox->Width + Slack &&
                       WantY >= ABox->Top - Slack && WantY <= ABox->Top + ABox->Height + Slack,
                   "(" + std::to_string(WantX) + ", " + std::to_string(WantY) +
                       ") outside the viewBox");
      }
    }
    CurrentX = EndX;
    CurrentY = EndY;
  }
  FUZZ_CHECK(At == Tokens.size(), "more data than segments: " + Shown(AData));
}

void CheckSVG(const std::string& AText, const std::vector<TModelPath>& APaths, double APageHeight,
              bool AOwnSize, bool AFinite) {
  xmlDoc* Document =
      xmlReadMemory(AText.data(), static_cast<int>(AText.size()), "fuzz.svg", nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
  FUZZ_CHECK(Document != nullptr, "not XML:\n" + Shown(AText));
  xmlNode* Root = xmlDocGetRootElement(Document);
  FUZZ_CHECK(Root != nullptr &&
                 std::string_view(reinterpret_cast<const char*>(Root->name)) == "svg",
             Shown(AText));
  std::vector<xmlNode*> Paths;
  CollectPaths(Root, Paths);
  FUZZ_CHECK(Paths.size() == APaths.size(), std::to_string(Paths.size()) + " <path> elements for " +
                                                std::to_string(APaths.size()) + " paths");

  TViewBox Box;
  const std::string ViewBox = Attribute(Root, "viewBox");
  const std::vector<std::string_view> Sides = Words(ViewBox, ' ');
  FUZZ_CHECK(Sides.size() == 4, ViewBox);
  const std::string Width = Attribute(Root, "width");
  const std::string Height = Attribute(Root, "height");
  FUZZ_CHECK(Width.ends_with("mm") && Height.ends_with("mm"), Width + " " + Height);
  Box = {Number(Sides[0]), Number(Sides[1]), Number(Sides[2]), Number(Sides[3])};
  Number(std::string_view(Width).substr(0, Width.size() - 2));
  Number(std::string_view(Height).substr(0, Height.size() - 2));
  FUZZ_CHECK(!AFinite || AOwnSize || (Box.Width >= 0 && Box.Height >= 0), ViewBox);
  for (std::size_t I = 0; I < Paths.size(); ++I) {
    FUZZ_CHECK(Attribute(Paths[I], "id") == "path" + std::to_string(APaths[I].Entity),
               Attribute(Paths[I], "id"));
    CheckPathData(Attribute(Paths[I], "d"), APaths[I], APageHeight, AFinite,
                  AFinite && !AOwnSize ? &Box : nullptr);
  }
  xmlFreeDoc(Document);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  TFuzzBytes Bytes(AData, ASize);
  TvVectorialDocument Document;
  TvVectorialPage& Page = *Document.AddPage();
  const std::uint8_t Flags = Bytes.Byte();
  if ((Flags & 1) != 0) {
    Document.Width = std::abs(TakeCoordinate(Bytes));
    Document.Height = std::abs(TakeCoordinate(Bytes));
  }
  // A document of size 0 x 0 takes the size of its drawing.
  const bool OwnSize = Document.Width != 0 || Document.Height != 0;
  Page.Height = (Flags & 2) != 0 ? TakeCoordinate(Bytes) : 0;
  bool Finite = std::abs(Page.Height) <= FiniteLimit && Document.Width <= FiniteLimit &&
                Document.Height <= FiniteLimit;
  const auto Track = [&Finite](double AValue) {
    Finite = Finite && std::abs(AValue) <= FiniteLimit;
    return AValue;
  };

  std::vector<TModelPath> Paths;
  TModelPath Open;
  bool Building = false;
  const auto Add = [&Open](char ACommand, std::vector<std::pair<double, double>> APoints) {
    if (!Open.Stopped) {
      Open.Pieces.push_back({ACommand, std::move(APoints)});
    }
  };
  const auto End = [&]() {
    if (Page.EndPath(false) != nullptr) {
      Open.Entity = Page.GetEntitiesCount() - 1;
      Paths.push_back(std::move(Open));
    }
    Open = TModelPath{};
    Building = false;
  };
  for (int Step = 0; Step < 64 && !Bytes.AtEnd(); ++Step) {
    switch (Bytes.Byte() % 8) {
    case 0: {
      const double X = Track(TakeCoordinate(Bytes));
      const double Y = Track(TakeCoordinate(Bytes));
      Page.StartPath(X, Y);
      Open = TModelPath{};
      Add('m', {{X, Y}});
      Building = true;
      Page.SetPenWidth(static_cast<std::int32_t>(Bytes.Integer<std::int16_t>()));
      break;
    }
    case 1: {
      const double X = Track(TakeCoordinate(Bytes));
      const double Y = Track(TakeCoordinate(Bytes));
      Page.AddLineToPath(X, Y);
      Add('l', {{X, Y}});
      Building = true;
      break;
    }
    case 2: {
      // A batch of whole points, as a walk hands them over.
      std::vector<TvWholePoint> Points(Bytes.Small(1, 40));
      const std::int64_t DX = TakeWhole(Bytes);
      const std::int64_t DY = TakeWhole(Bytes);
      std::int64_t X = static_cast<std::int8_t>(Bytes.Byte());
      std::int64_t Y = static_cast<std::int8_t>(Bytes.Byte());
      // A step forward, back or none on each axis, wrapping around at the 64-bit limits.
      const auto StepOf = [](std::int64_t ADelta, bool AMove, bool ABack) {
        const auto Delta = static_cast<std::uint64_t>(ADelta);
        return !AMove ? std::uint64_t{0} : ABack ? std::uint64_t{0} - Delta : Delta;
      };
      for (TvWholePoint& Point : Points) {
        const std::uint8_t Turn = Bytes.Byte();
        X = static_cast<std::int64_t>(static_cast<std::uint64_t>(X) +
                                      StepOf(DX, (Turn & 2) != 0, (Turn & 1) == 0));
        Y = static_cast<std::int64_t>(static_cast<std::uint64_t>(Y) +
                                      StepOf(DY, (Turn & 8) != 0, (Turn & 4) == 0));
        Point = {X, Y};
        Add('l', {{Track(static_cast<double>(X)), Track(static_cast<double>(Y))}});
      }
      Page.AddLinesToPath(Points);
      Building = true;
      break;
    }
    case 3: {
      auto* Curve = new T2DBezierSegment();
      Curve->X2 = Track(TakeCoordinate(Bytes));
      Curve->Y2 = Track(TakeCoordinate(Bytes));
      Curve->X3 = Track(TakeCoordinate(Bytes));
      Curve->Y3 = Track(TakeCoordinate(Bytes));
      Curve->X = Track(TakeCoordinate(Bytes));
      Curve->Y = Track(TakeCoordinate(Bytes));
      Page.AppendSegmentToTmpPath(Curve);
      Add('c', {{Curve->X2, Curve->Y2}, {Curve->X3, Curve->Y3}, {Curve->X, Curve->Y}});
      Building = true;
      break;
    }
    case 4: {
      auto* Move = new T2DSegment();
      Move->SegmentType = stMoveTo;
      Move->X = Track(TakeCoordinate(Bytes));
      Move->Y = Track(TakeCoordinate(Bytes));
      Page.AppendSegmentToTmpPath(Move);
      Add('m', {{Move->X, Move->Y}});
      Building = true;
      break;
    }
    case 5:
      End();
      break;
    case 6: {
      auto Circle = std::make_unique<TvCircle>(&Page);
      Circle->X = Track(TakeCoordinate(Bytes));
      Circle->Y = Track(TakeCoordinate(Bytes));
      Circle->Radius = Track(TakeCoordinate(Bytes));
      Page.AddEntity(std::move(Circle));
      break;
    }
    default: {
      // A 3-D line, which the writer does not write: the path's data stops before it.
      auto* Line = new T3DSegment();
      Line->X = TakeCoordinate(Bytes);
      Line->Y = TakeCoordinate(Bytes);
      Line->Z = TakeCoordinate(Bytes);
      Page.AppendSegmentToTmpPath(Line);
      Open.Stopped = true;
      Building = true;
      break;
    }
    }
  }
  if (Building) {
    End();
  }

  TvSVGVectorialWriter Writer;
  std::ostringstream Stream;
  Writer.WriteToStream(Stream, Document);
  const std::string Text = Stream.str();
  // The lines as strings are the same text, without the CR LF breaks.
  TvStringList Lines;
  Writer.WriteToStrings(Lines, Document);
  std::string Joined;
  for (const std::string& Line : Lines) {
    Joined += Line;
    Joined += "\r\n";
  }
  FUZZ_CHECK(Joined == Text, "WriteToStrings and WriteToStream differ");
  CheckSVG(Text, Paths, Page.Height, OwnSize, Finite);
  return 0;
}
