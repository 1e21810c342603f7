#pragma once

#include <string>
#include <string_view>

// Text from outside the program (file names, titles, records' names) made fit for an XML file and
// for a font. It is read as UTF-8, each byte that is not part of a valid UTF-8 sequence (a stray
// byte, a cut sequence, an overlong form, a surrogate, a code point past U+10FFFF) read as U+FFFD,
// as the desktop shows such a file name.

// The code points of AText read as above. Throws only std::bad_alloc.
std::u32string DecodeUtf8(std::string_view AText);

// Appends ACodePoint to AText as UTF-8.
void AppendUtf8(std::string& AText, char32_t ACodePoint);

// AText read as above and written back as UTF-8 holding only characters that XML 1.0 allows:
// controls below U+0020 (line ends and tabs too, as a label is one line) become spaces, U+FFFE
// and U+FFFF become U+FFFD. Valid text comes back unchanged but for its controls. Throws only
// std::bad_alloc.
std::string ValidXmlText(std::string_view AText);
