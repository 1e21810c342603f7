/*
 * Checks the About box and the program icon on real Qt widgets: the version line, the fixed
 * layout, the icon's pixels, and the box opened from the form's Help command. The box gets its
 * version from a function, which lets a test supply the text or count the calls. The widgets need
 * the QApplication that main creates before the tests run.
 */
#include "app/About.h"
#include "Fakes.h"
#include "app/Command.h"
#include "app/SDIApp.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(AboutBox, ShowsTheBuildVersionOrSaysThereIsNone) {
  const TAboutBox Built;
  // The macro must expand to a string literal, as it is joined to the one before it. A version
  // change has to reach both the macro and the literal in the next check.
  EXPECT_EQ(Built.Version->text(), "Version = " RALVANE_EXPECTED_VERSION);
  EXPECT_EQ(Built.Version->text(), "Version = 0.7.0.21");
  EXPECT_GE(Built.Version->width(), Built.Version->sizeHint().width()) << "the label grows";
  EXPECT_EQ(Built.ProductName->text(), "Product Name: Ralvane");
  EXPECT_EQ(Built.windowTitle(), "About");
  EXPECT_EQ(Built.size(), QSize(298, 218));
  EXPECT_EQ(Built.OKButton->geometry(), QRect(120, 178, 65, 33));
  EXPECT_TRUE(Built.OKButton->isDefault());
  // The box is never shown here, so isVisible would be false for every child; isVisibleTo tells
  // whether the memo would appear once Panel1 does.
  EXPECT_FALSE(Built.memAbout->isVisibleTo(Built.Panel1));
  EXPECT_EQ(Built.memAbout->focusPolicy(), Qt::NoFocus);

  const TAboutBox Unversioned(nullptr, [] { return FileVersionText(""); });
  EXPECT_EQ(Unversioned.Version->text(), "Version = No build information available");
}

TEST(ProgramIcon, IsTheThreeFrameWalkDrawingAtEverySize) {
  const QIcon Icon = RalvaneIcon();
  ASSERT_FALSE(Icon.isNull()) << "the icon is in the program's resources and draws";
  for (const int Side : {16, 24, 32, 48, 64, 128, 256}) {
    EXPECT_TRUE(Icon.availableSizes().contains(QSize(Side, Side))) << Side;
  }
  const QImage Image =
      Icon.pixmap(QSize(128, 128)).toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(Image.size(), QSize(128, 128));
  EXPECT_EQ(Image.pixelColor(1, 1).alpha(), 0) << "the rounded corners are transparent";
  EXPECT_EQ(Image.pixelColor(64, 64).alpha(), 255);
  // The three walks in the frame colours, each drawn with a pen wider than the last.
  struct TFrameInk {
    QColor Colour;
    int Pixels = 0;
  };
  std::array<TFrameInk, 3> Frames{TFrameInk{QColor(0x00, 0x72, 0xB2)},
                                  TFrameInk{QColor(0xD5, 0x5E, 0x00)},
                                  TFrameInk{QColor(0xE6, 0x9F, 0x00)}};
  for (int Y = 0; Y < Image.height(); ++Y) {
    for (int X = 0; X < Image.width(); ++X) {
      const QColor Pixel = Image.pixelColor(X, Y);
      for (TFrameInk& Frame : Frames) {
        // Adds up the channel differences: (10, 120, 180) is 10 + 6 + 2 = 18 from the first colour
        // and counts. The two closest colours, (213, 94, 0) and (230, 159, 0), are 17 + 65 + 0 =
        // 82 apart, more than twice the limit, so no pixel counts for two frames.
        if (std::abs(Pixel.red() - Frame.Colour.red()) +
                std::abs(Pixel.green() - Frame.Colour.green()) +
                std::abs(Pixel.blue() - Frame.Colour.blue()) <
            24) {
          ++Frame.Pixels;
        }
      }
    }
  }
  EXPECT_GT(Frames[0].Pixels, 200);
  EXPECT_GT(Frames[1].Pixels, Frames[0].Pixels);
  EXPECT_GT(Frames[2].Pixels, Frames[1].Pixels);
}

TEST(AboutBox, ShowsTheProgramIcon) {
  const TAboutBox About;
  ASSERT_FALSE(About.ProgramIcon->pixmap().isNull());
  EXPECT_EQ(About.ProgramIcon->pixmap().size(), QSize(64, 64));
  EXPECT_EQ(About.ProgramIcon->pixmap().toImage(), RalvaneIcon().pixmap(QSize(64, 64)).toImage());
  EXPECT_EQ(About.ProgramIcon->geometry(), QRect(6, 6, 65, 65));
}

TEST(AboutBox, HelpAboutShowsTheSameBoxModallyEachTime) {
  auto Services = TWindowServices{std::make_unique<TFakeDialogs>(),
                                  std::make_unique<TFakeLauncher>(), nullptr, nullptr};
  TSDIAppForm Form(std::move(Services));
  int Asked = 0;
  TAboutBox About(nullptr, [&] {
    ++Asked;
    return std::string("1.2.3.4");
  });
  Form.SetAboutBox(&About);
  Form.show();
  for (int Round = 0; Round < 2; ++Round) {
    bool SeenModal = false;
    // Queued before the trigger below, which blocks in the box's own event loop: the timer fires
    // inside that loop, and the key press ends it. Without it the trigger would not return.
    QTimer::singleShot(0, [&] {
      // Recorded before the key press, which closes the box and so ends the modal state.
      SeenModal =
          QApplication::activeModalWidget() == &About && About.focusWidget() == About.OKButton;
      QTest::keyClick(About.OKButton, Qt::Key_Return);
    });
    Form.HelpAbout1->trigger();
    EXPECT_TRUE(SeenModal);
    EXPECT_FALSE(About.isVisible());
    EXPECT_EQ(About.result(), QDialog::Accepted);
  }
  EXPECT_EQ(Asked, 1) << "the version is read once";
  EXPECT_EQ(About.Version->text(), "Version = 1.2.3.4");
}

} // namespace
