#include "WindowFixture.h"
#include "app/ScreenPlacement.h"

#include <QDataStream>
#include <QMenu>
#include <QScreen>

#include <climits>
#include <set>

namespace {

// Bytes in the form QWidget::saveGeometry writes, with the given frame and inside rectangles
// (left, top, right, bottom as stored) and maximised flag.
QByteArray StoredGeometry(QRect AFrame, QRect ANormal, bool AMaximised) {
  QByteArray Bytes;
  QDataStream Stream(&Bytes, QIODevice::WriteOnly);
  Stream.setVersion(QDataStream::Qt_4_0);
  Stream << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << AFrame << ANormal << qint32(0)
         << quint8(AMaximised ? 1 : 0) << quint8(0) << qint32(800) << ANormal;
  return Bytes;
}

QRect Edges(int ALeft, int ATop, int ARight, int ABottom) {
  return QRect(QPoint(ALeft, ATop), QPoint(ARight, ABottom));
}

struct TGeometryCase {
  const char* Name;
  QByteArray Saved;
};

void PrintTo(const TGeometryCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class SavedGeometryTest : public testing::TestWithParam<TGeometryCase> {};

// Whatever was remembered, the window is shown, at a usable size, wholly on the screen: a
// geometry that would not do that is passed over for the start-up place and size.
TEST_P(SavedGeometryTest, TheWindowAlwaysShowsWhollyOnTheScreen) {
  auto Memory = std::make_unique<TFakeMemory>();
  Memory->Saved = GetParam().Saved;
  TSDIAppForm Form(TWindowServices{std::make_unique<TFakeDialogs>(),
                                   std::make_unique<TFakeLauncher>(), nullptr, std::move(Memory)});
  const QSize StartSize = Form.size();
  Form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
  const QRect Available = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(QTest::qWaitFor([&] { return Available.contains(Form.frameGeometry()); }))
      << Form.frameGeometry().x() << "," << Form.frameGeometry().y();
  EXPECT_EQ(Form.size(), StartSize);
  EXPECT_FALSE(Form.isMaximized());
}

const QRect Whole = Edges(INT_MIN, INT_MIN, INT_MAX, INT_MAX);

INSTANTIATE_TEST_SUITE_P(
    Window, SavedGeometryTest,
    testing::Values(
        TGeometryCase{"inverted",
                      StoredGeometry(Edges(800, 600, 10, 10), Edges(800, 600, 10, 10), false)},
        TGeometryCase{"extreme_maximised", StoredGeometry(Whole, Whole, true)},
        TGeometryCase{"far_left_and_up", StoredGeometry(Edges(-9000, -9000, -8400, -8400),
                                                        Edges(-9000, -9000, -8400, -8400), false)},
        TGeometryCase{"far_off", StoredGeometry(Edges(5000, 3000, 5500, 3500),
                                                Edges(5000, 3000, 5500, 3500), false)},
        TGeometryCase{"damaged", QByteArray("\x01\xd9\xd0\xcb\x00\x03", 6)},
        TGeometryCase{"tiny", StoredGeometry(Edges(10, 10, 12, 12), Edges(10, 10, 12, 12), false)}),
    [](const testing::TestParamInfo<TGeometryCase>& AInfo) { return AInfo.param.Name; });

TEST(SavedGeometry, ASaneOneIsTakenAgain) {
  const QList<QRect> Screens{QRect(0, 0, 1600, 1000)};
  EXPECT_TRUE(
      SavedGeometryFits(StoredGeometry(Edges(100, 80, 699, 599), Edges(102, 100, 697, 597), false),
                        Screens, QSize(160, 120)));
  // Maximised on that screen, with a sane size to go back to.
  EXPECT_TRUE(
      SavedGeometryFits(StoredGeometry(Edges(0, 0, 1599, 999), Edges(102, 100, 697, 597), true),
                        Screens, QSize(160, 120)));
  // On a second screen to the right.
  EXPECT_TRUE(SavedGeometryFits(
      StoredGeometry(Edges(1700, 80, 2299, 599), Edges(1702, 100, 2297, 597), false),
      {QRect(0, 0, 1600, 1000), QRect(1600, 0, 1920, 1080)}, QSize(160, 120)));
  // Two pixels past the screen's edge: taken, and then moved onto the screen.
  EXPECT_TRUE(SavedGeometryFits(
      StoredGeometry(Edges(1018, 80, 1601, 599), Edges(1020, 100, 1599, 597), false), Screens,
      QSize(160, 120)));
  // Larger than the screen.
  EXPECT_FALSE(
      SavedGeometryFits(StoredGeometry(Edges(0, 0, 1999, 999), Edges(0, 0, 1999, 999), false),
                        Screens, QSize(160, 120)));
}

// Copies started quickly one after another from one window each open a step further on,
// wrapping so that each lies wholly on the screen.
TEST(Cascade, EachCopyMovesOnAndStaysOnTheScreen) {
  const QRect Screen(0, 0, 1600, 1000);
  const QSize Frame(588, 552);
  std::set<std::pair<int, int>> Places;
  for (int Copy = 1; Copy <= 10; ++Copy) {
    const QPoint Place = CascadePlace(QPoint(1000, 100), Copy, QPoint(32, 32), Frame, Screen);
    EXPECT_TRUE(Screen.contains(QRect(Place, Frame))) << Copy;
    Places.insert({Place.x(), Place.y()});
  }
  EXPECT_EQ(Places.size(), 10u);
  EXPECT_EQ(CascadePlace(QPoint(100, 100), 1, QPoint(32, 32), Frame, Screen), QPoint(132, 132));
}

class WindowRobustnessTest : public TWindowFixture {};

TEST_F(WindowRobustnessTest, NewCopiesCascade) {
  for (int Press = 0; Press < 10; ++Press) {
    QTest::keyClick(Form.get(), Qt::Key_N, Qt::ControlModifier);
  }
  ASSERT_EQ(Launcher->Arguments.size(), 10u);
  const QRect Available = Form->screen()->availableGeometry();
  for (std::size_t I = 0; I < Launcher->Arguments.size(); ++I) {
    const std::string& Place = Launcher->Arguments[I].at(0);
    int X = 0;
    int Y = 0;
    ASSERT_EQ(std::sscanf(Place.c_str(), "--place=%d,%d", &X, &Y), 2) << Place;
    EXPECT_TRUE(Available.contains(QRect(QPoint(X, Y), Form->frameGeometry().size()))) << Place;
    if (I > 0) {
      EXPECT_NE(Place, Launcher->Arguments[I - 1].at(0)) << "copy " << I + 1;
    }
  }
}

// A recent file that has gone is a plain warning offering to take it off the list, not the
// error report that offers to end the program; other failures of the commands added to the
// window are plain warnings naming the file and the system's reason.
TEST_F(WindowRobustnessTest, AFailingRecentFileOrExportIsAPlainWarning) {
  const QString Kept = Folder.filePath("kept.fa");
  const QString Gone = Folder.filePath("gone.fa");
  for (const QString& Path : {Gone, Kept}) {
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(">r\nACGTACGT\n");
  }
  Open(Gone);
  Open(Kept);
  ASSERT_TRUE(QFile::remove(Gone));
  const auto Entry = [this](const QString& AName) -> QAction* {
    for (QAction* Action : Form->File1->actions()) {
      if (Action->text().endsWith(AName)) {
        return Action;
      }
    }
    return nullptr;
  };
  ASSERT_NE(Entry("gone.fa"), nullptr);

  Entry("gone.fa")->trigger(); // answered No: the entry stays
  ASSERT_EQ(Dialogs->ForgetOffers.size(), 1u);
  EXPECT_EQ(Dialogs->ForgetOffers[0],
            "Unable to open file \"" + Gone + "\": No such file or directory");
  EXPECT_NE(Entry("gone.fa"), nullptr);
  Dialogs->Forget = true;
  Entry("gone.fa")->trigger();
  EXPECT_EQ(Entry("gone.fa"), nullptr);
  EXPECT_EQ(Memory->Files, std::vector<QString>{QFileInfo(Kept).absoluteFilePath()});
  EXPECT_TRUE(Box.Texts.empty());
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("kept.fa \u2014 Ralvane"));

  Dialogs->Chosen = Folder.filePath("no such folder/walk.tsv");
  Form->FileExportData1->trigger();
  ASSERT_EQ(Dialogs->Warnings.size(), 1u);
  EXPECT_EQ(Dialogs->Warnings[0],
            "Unable to open file \"" + *Dialogs->Chosen + "\": No such file or directory");
  EXPECT_TRUE(Box.Texts.empty());
  Dialogs->Warnings.clear();
}

TEST_F(WindowRobustnessTest, LongAndOddRecentNamesAndTitles) {
  const QString Odd = Folder.filePath(QStringLiteral("two\nlines.fa"));
  const QString Long = Folder.filePath(QString(200, u'x') + QStringLiteral("-end.fa"));
  for (const QString& Path : {Odd, Long}) {
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(">r\nACGT\n");
  }
  Open(Odd);
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("two\u240alines.fa \u2014 Ralvane"));
  Open(Long);
  const QAction* Newest = nullptr;
  for (const QAction* Action : Form->File1->actions()) {
    if (Action->text().startsWith(QStringLiteral("&1 "))) {
      Newest = Action;
    }
  }
  ASSERT_NE(Newest, nullptr);
  EXPECT_LT(Newest->text().size(), 100);
  EXPECT_TRUE(Newest->text().endsWith(QStringLiteral("-end.fa")));
  EXPECT_EQ(Newest->statusTip(), QFileInfo(Long).absoluteFilePath());
  EXPECT_LT(Form->File1->sizeHint().width(), Form->screen()->availableGeometry().width() * 3 / 4);
}

} // namespace
