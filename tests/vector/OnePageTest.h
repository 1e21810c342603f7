#pragma once

#include "vector/VectorialDocument.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

// A document of one page, and paths of straight lines put on it point by point: the fixture of
// the tests of what a page's paths become.
class TOnePageTest : public testing::Test {
protected:
  TvVectorialDocument Document;
  TvVectorialPage* Page = Document.AddPage();

  // A path from the first of APoints through the others, drawn with pen width AWidth.
  TPath* AddPath(std::initializer_list<std::pair<double, double>> APoints, int AWidth = 1) {
    bool First = true;
    for (const auto& [x, y] : APoints) {
      if (First) {
        Page->StartPath(x, y);
        Page->SetPenWidth(AWidth);
        First = false;
      } else {
        Page->AddLineToPath(x, y);
      }
    }
    return Page->EndPath();
  }
};
