#include "vector/SVGVectorialWriter.h"

#include <gtest/gtest.h>

// The exporter registers the SVG writer once at start-up; the tests do the same.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  TvSVGVectorialWriter::Register();
  return RUN_ALL_TESTS();
}
