#include "charts/StrokeFont.h"

#include <array>
#include <string>
#include <utility>

namespace {

// Units from one glyph's start to the next, and from the baseline to the top of a capital.
constexpr double Advance = 6;
constexpr double CapitalUnits = 6;

// Each glyph as strokes separated by spaces; a stroke is a run of points, each two digits: x (0
// to 4) and y + 2 (0 to 8: 0 the descenders' foot, 2 the baseline, 6 the top of lower case, 8
// of capitals and digits). The stems of i and j stop a unit short of the lower case's top, so
// that their dots stand two units clear, apart under a pen as wide as a unit.
constexpr std::array<std::pair<char, std::string_view>, 74> Glyphs{{
    {'0', "0848420208"},
    {'1', "172822 1232"},
    {'2', "084845050242"},
    {'3', "08484202 0545"},
    {'4', "080444 3832"},
    {'5', "480805454202"},
    {'6', "480802424505"},
    {'7', "084822"},
    {'8', "0848420208 0545"},
    {'9', "450508484202"},
    {'.', "2223"},
    {',', "2321"},
    {'-', "1535"},
    {'+', "0545 2723"},
    {'(', "38161432"},
    {')', "18363412"},
    {':', "2223 2526"},
    {'/', "0248"},
    {'_', "0141"},
    {'a', "064642020444"},
    {'b', "0802424606"},
    {'c', "46060242"},
    {'d', "4842020646"},
    {'e', "044446060242"},
    {'f', "482822 1636"},
    {'g', "46060343 464000"},
    {'h', "0802 064642"},
    {'i', "2522 2728"},
    {'j', "252000 2728"},
    {'k', "0802 460442"},
    {'l', "2822"},
    {'m', "02064642 2622"},
    {'n', "02064642"},
    {'o', "0646420206"},
    {'p', "0006464202"},
    {'q', "4046060242"},
    {'r', "0206 042646"},
    {'s', "460604444202"},
    {'t', "282242 0646"},
    {'u', "06024246"},
    {'v', "062246"},
    {'w', "0612243246"},
    {'x', "0642 4602"},
    {'y', "0623 4610"},
    {'z', "06460242"},
    {'A', "022842 1535"},
    {'B', "02083847463505 3544433202"},
    {'C', "48080242"},
    {'D', "02083847433202"},
    {'E', "48080242 0535"},
    {'F', "480802 0535"},
    {'G', "480802424525"},
    {'H', "0802 4842 0545"},
    {'I', "0848 2822 0242"},
    {'J', "48420203"},
    {'K', "0802 480542"},
    {'L', "080242"},
    {'M', "0208254842"},
    {'N', "02084248"},
    {'O', "0848420208"},
    {'P', "0208484505"},
    {'Q', "0848420208 3341"},
    {'R', "0208484505 2542"},
    {'S', "480805454202"},
    {'T', "0848 2822"},
    {'U', "08024248"},
    {'V', "082248"},
    {'W', "0812253248"},
    {'X', "0842 4802"},
    {'Y', "082548 2522"},
    {'Z', "08480242"},
    {'<', "460442"},
    {'>', "064402"},
    {'=', "0444 0646"},
}};

std::string_view GlyphOf(char ALetter) noexcept {
  for (const auto& [letter, strokes] : Glyphs) {
    if (letter == ALetter) {
      return strokes;
    }
  }
  return {};
}

} // namespace

double StrokeTextLength(std::string_view AText, double AHeight) noexcept {
  if (AText.empty()) {
    return 0;
  }
  return (Advance * static_cast<double>(AText.size()) - 2) * AHeight / CapitalUnits;
}

std::vector<TStroke> TextStrokes(std::string_view AText, double AX, double AY, double AHeight,
                                 TTextDirection ADirection) {
  const double Unit = AHeight / CapitalUnits;
  std::vector<TStroke> Strokes;
  for (std::size_t Index = 0; Index < AText.size(); ++Index) {
    const std::string_view Glyph = GlyphOf(AText[Index]);
    const double Along = Advance * static_cast<double>(Index);
    for (std::size_t At = 0; At + 1 < Glyph.size();) {
      TStroke Stroke;
      for (; At + 1 < Glyph.size() && Glyph[At] != ' '; At += 2) {
        // The glyph's own x runs along the text and its y across it.
        const double GlyphX = (Along + (Glyph[At] - '0')) * Unit;
        const double GlyphY = (Glyph[At + 1] - '0' - 2) * Unit;
        Stroke.push_back(ADirection == tdRight ? TStrokePoint{AX + GlyphX, AY + GlyphY}
                                               : TStrokePoint{AX - GlyphY, AY + GlyphX});
      }
      Strokes.push_back(std::move(Stroke));
      At += At < Glyph.size() && Glyph[At] == ' ' ? 1 : 0;
    }
  }
  return Strokes;
}
