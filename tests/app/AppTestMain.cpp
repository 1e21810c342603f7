#include "vector/SVGVectorialWriter.h"

#include <QApplication>
#include <QLocale>

#include <cstdlib>
#include <gtest/gtest.h>

// The window tests need a QApplication; without a display they run on the offscreen platform.
// gtest_discover_tests runs this binary at build time too, so the platform is set here.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TvSVGVectorialWriter::Register();
  // A locale with "," as group separator makes the spinner's display form deterministic.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  QApplication Application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Ralvane"));
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
