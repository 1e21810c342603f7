/*
 * Decodes bytes strictly as UTF-8 and encodes code points back, so that any input ends as text an
 * XML file can hold. SequenceAt judges one sequence at a time, DecodeUtf8 steps through the text
 * with it, and ValidXmlText filters the decoded points before AppendUtf8 writes them.
 */
#include "charts/XmlText.h"

#include <cstddef>

namespace {

constexpr char32_t Replacement = 0xFFFD;

// The length of the valid UTF-8 sequence at AAt of AText and its code point, or 0 when the byte
// there starts none.
std::size_t SequenceAt(std::string_view AText, std::size_t AAt, char32_t& ACodePoint) {
  const auto Byte = [&](std::size_t AIndex) {
    return static_cast<unsigned char>(AText[AAt + AIndex]);
  };
  const unsigned char Lead = Byte(0);
  if (Lead < 0x80) {
    ACodePoint = Lead;
    return 1;
  }
  // The second byte's range narrows after some leads: no overlong forms, surrogates or code
  // points past U+10FFFF.
  std::size_t Length = 0;
  unsigned char Low = 0x80;
  unsigned char High = 0xBF;
  if (Lead >= 0xC2 && Lead <= 0xDF) {
    Length = 2;
  } else if (Lead >= 0xE0 && Lead <= 0xEF) {
    Length = 3;
    Low = Lead == 0xE0 ? 0xA0 : 0x80;
    High = Lead == 0xED ? 0x9F : 0xBF;
  } else if (Lead >= 0xF0 && Lead <= 0xF4) {
    Length = 4;
    Low = Lead == 0xF0 ? 0x90 : 0x80;
    High = Lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  // The length is tested first, so no byte past the end of the text is read.
  if (AAt + Length > AText.size() || Byte(1) < Low || Byte(1) > High) {
    return 0;
  }
  // The shift leaves the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For C3 A9
  // the lead gives 3, and the loop makes it 0xE9.
  char32_t CodePoint = Lead & (0x7F >> Length);
  for (std::size_t I = 1; I < Length; ++I) {
    if ((Byte(I) & 0xC0) != 0x80) {
      return 0;
    }
    CodePoint = (CodePoint << 6) | (Byte(I) & 0x3F);
  }
  ACodePoint = CodePoint;
  return Length;
}

// Whether XML 1.0 allows ACodePoint in a document.
bool XmlAllows(char32_t ACodePoint) {
  return ACodePoint == 0x9 || ACodePoint == 0xA || ACodePoint == 0xD ||
         (ACodePoint >= 0x20 && ACodePoint <= 0xD7FF) ||
         (ACodePoint >= 0xE000 && ACodePoint <= 0xFFFD) ||
         (ACodePoint >= 0x10000 && ACodePoint <= 0x10FFFF);
}

} // namespace

std::u32string DecodeUtf8(std::string_view AText) {
  std::u32string CodePoints;
  CodePoints.reserve(AText.size());
  for (std::size_t At = 0; At < AText.size();) {
    char32_t CodePoint = Replacement;
    const std::size_t Length = SequenceAt(AText, At, CodePoint);
    CodePoints += Length == 0 ? Replacement : CodePoint;
    // A failure skips one byte only, so a valid character right after a broken lead survives: E2
    // 41 gives U+FFFD, then "A".
    At += Length == 0 ? 1 : Length;
  }
  return CodePoints;
}

// The value is not checked, so the caller must keep surrogates and values past U+10FFFF out.
// U+20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& AText, char32_t ACodePoint) {
  const auto Byte = [&](char32_t AValue) { AText += static_cast<char>(AValue); };
  if (ACodePoint < 0x80) {
    Byte(ACodePoint);
  } else if (ACodePoint < 0x800) {
    Byte(0xC0 | (ACodePoint >> 6));
    Byte(0x80 | (ACodePoint & 0x3F));
  } else if (ACodePoint < 0x10000) {
    Byte(0xE0 | (ACodePoint >> 12));
    Byte(0x80 | ((ACodePoint >> 6) & 0x3F));
    Byte(0x80 | (ACodePoint & 0x3F));
  } else {
    Byte(0xF0 | (ACodePoint >> 18));
    Byte(0x80 | ((ACodePoint >> 12) & 0x3F));
    Byte(0x80 | ((ACodePoint >> 6) & 0x3F));
    Byte(0x80 | (ACodePoint & 0x3F));
  }
}

std::string ValidXmlText(std::string_view AText) {
  std::string Valid;
  // This is only a first guess: a stray byte grows to the three bytes of U+FFFD.
  Valid.reserve(AText.size());
  for (const char32_t CodePoint : DecodeUtf8(AText)) {
    // Controls are tested first because XmlAllows would let tab, line feed and carriage return
    // through.
    AppendUtf8(Valid, CodePoint < 0x20 ? U' ' : XmlAllows(CodePoint) ? CodePoint : Replacement);
  }
  return Valid;
}
