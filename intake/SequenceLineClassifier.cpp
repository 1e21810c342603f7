/*
 * Tells a format by prefix tests whose order is free, as no line starts with both markers.
 */
#include "intake/SequenceLineClassifier.h"

TSourceFormat FormatOfFirstLine(std::string_view AFirstLine) {
  if (AFirstLine.starts_with(GenBankMarker)) {
    return sfGenBank;
  }
  if (AFirstLine.starts_with(FastaMarker)) {
    return sfFasta;
  }
  return sfText;
}
