#include "app/HelpGuide.h"

#include <QApplication>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// The guide as a reader sees it: the HTML laid out as QTextBrowser lays it out.
QString GuideText() {
  QTextDocument Document;
  Document.setHtml(HelpGuideHtml());
  return Document.toPlainText();
}

TEST(HelpGuide, ExplainsTheChartAndTheCommandsByTheirNames) {
  ASSERT_FALSE(HelpGuideHtml().isEmpty()) << "the guide is in the program's resources";
  const QString Text = GuideText();
  // What a reader must find, as the window and the exporter name it. The arrows and the degree
  // sign come from character entities, so they also show that the page was read as HTML.
  const char* const Terms[] = {
      "A \u2190 left", "right \u2192 T, U", "\u2191 up", "down \u2193",
      // magnitudes
      "Natural", "A 1, T and U 2, C 4, G 3 units", "Equal", "every step is one unit",
      // frames and settings
      "the 1st letter to frame 1, the 2nd to frame 2, the 3rd to frame 3", "Scale", "Position",
      "Step", "Length", "0 walks to the end", "45\u00b0 diagonal",
      // pages and view
      "Source", "Ralvane", "Selvane", "pen widths 1, 2 and 3", "Zoom In", "Actual Size",
      "Whole Walk", "Extremes", "Walk Summary", "Frame Colours", "Frame 2: 1,234 C (12, -40)",
      // origin and terminus
      "highest point", "lowest", "3,923,620",
      // files and the exporter
      "gzip", "several records", "eight files opened last", "SVG", "TSV", "--extremes", "--record",
      "--list-records",
      // the Skew page, Find, the features, figures and the exporter's tables
      "Skew", "Window step", "Edit, Find", "Find Motif", "Mismatches", "5\u2032 end", "oriC",
      "View, Features", "View, Feature Types", "Export Figure", "--skew", "--find", "--figure",
      "--output-dir"};
  for (const char* Term : Terms) {
    EXPECT_TRUE(Text.contains(QString::fromUtf8(Term))) << "the guide does not say: " << Term;
  }
}

TEST(HelpGuide, EveryLinkLeadsWithinThePageAndNothingIsFetched) {
  const QString Html = HelpGuideHtml();
  QSet<QString> Anchors;
  const QRegularExpression Anchor(QStringLiteral("<a name=\"([^\"]+)\""));
  for (auto Match = Anchor.globalMatch(Html); Match.hasNext();) {
    Anchors.insert(Match.next().captured(1));
  }
  int Links = 0;
  const QRegularExpression Link(QStringLiteral("href=\"([^\"]*)\""));
  for (auto Match = Link.globalMatch(Html); Match.hasNext();) {
    const QString Target = Match.next().captured(1);
    ++Links;
    ASSERT_TRUE(Target.startsWith(u'#')) << Target.toStdString() << " leaves the page";
    EXPECT_TRUE(Anchors.contains(Target.mid(1))) << Target.toStdString() << " has no anchor";
  }
  EXPECT_GE(Links, 10) << "the contents line links every section";
  EXPECT_FALSE(Html.contains(QStringLiteral("src="))) << "no picture or script is loaded";
}

TEST(HelpGuide, OneNonModalWindowShowsTheGuideAndKeepsItsPlace) {
  QWidget Owner;
  Owner.resize(400, 300);
  Owner.show();
  ShowHelpGuide(&Owner);
  THelpGuide* const Guide = HelpGuideWindow();
  ASSERT_NE(Guide, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Guide));
  EXPECT_TRUE(Guide->isWindow()) << "a window of its own, not a part of its owner";
  EXPECT_FALSE(Guide->isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the main window stays usable";
  EXPECT_EQ(Guide->windowTitle(), "Ralvane Help");
  EXPECT_EQ(Guide->Browser->documentTitle(), "Ralvane Help");
  EXPECT_EQ(Guide->Browser->toPlainText(), GuideText());
  EXPECT_FALSE(Guide->Browser->openExternalLinks());

  // A click on the contents' link scrolls the page down to its section.
  QScrollBar* const Bar = Guide->Browser->verticalScrollBar();
  ASSERT_GT(Bar->maximum(), 0) << "the guide is longer than its window";
  EXPECT_EQ(Bar->value(), 0);
  const QTextCursor Contents = Guide->Browser->document()->find(
      QStringLiteral("Origin and terminus"), 0, QTextDocument::FindCaseSensitively);
  ASSERT_FALSE(Contents.isNull());
  const QPoint At = Guide->Browser->cursorRect(Contents).center();
  QTest::mouseClick(Guide->Browser->viewport(), Qt::LeftButton, {}, At);
  const int Scrolled = Bar->value();
  EXPECT_GT(Scrolled, 0);
  EXPECT_EQ(Guide->Browser->toPlainText(), GuideText()) << "the page stays as it was";

  // Esc hides it; showing it again gives the same window at the same place in the text.
  QTest::keyClick(Guide, Qt::Key_Escape);
  EXPECT_FALSE(Guide->isVisible());
  ShowHelpGuide(&Owner);
  EXPECT_EQ(HelpGuideWindow(), Guide);
  EXPECT_TRUE(Guide->isVisible());
  EXPECT_EQ(Bar->value(), Scrolled);
  ShowHelpGuide(nullptr);
  EXPECT_EQ(HelpGuideWindow(), Guide) << "one window, whoever asks";
  EXPECT_EQ(Guide->parentWidget(), &Owner);
}

TEST(HelpGuide, GoesWithItsOwnerOrWhenClosedWithoutOne) {
  {
    QWidget Owner;
    ShowHelpGuide(&Owner);
    ASSERT_NE(HelpGuideWindow(), nullptr);
  }
  EXPECT_EQ(HelpGuideWindow(), nullptr) << "destroyed with its owner";

  ShowHelpGuide(nullptr);
  THelpGuide* const Guide = HelpGuideWindow();
  ASSERT_NE(Guide, nullptr);
  EXPECT_TRUE(Guide->isVisible());
  Guide->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(HelpGuideWindow(), nullptr) << "a window without owner is freed when closed";
}

} // namespace
