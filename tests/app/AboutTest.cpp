#include "app/About.h"
#include "Fakes.h"
#include "app/Command.h"
#include "app/SDIApp.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(AboutBox, ShowsTheBuildVersionOrSaysThereIsNone) {
  const TAboutBox Built;
  EXPECT_EQ(Built.Version->text(), "Version = " RALVANE_EXPECTED_VERSION);
  EXPECT_EQ(Built.Version->text(), "Version = 0.7.0.21");
  EXPECT_GE(Built.Version->width(), Built.Version->sizeHint().width()) << "the label grows";
  EXPECT_EQ(Built.ProductName->text(), "Product Name: Ralvane");
  EXPECT_EQ(Built.windowTitle(), "About");
  EXPECT_EQ(Built.size(), QSize(298, 218));
  EXPECT_EQ(Built.OKButton->geometry(), QRect(120, 178, 65, 33));
  EXPECT_TRUE(Built.OKButton->isDefault());
  EXPECT_FALSE(Built.memAbout->isVisibleTo(Built.Panel1));
  EXPECT_EQ(Built.memAbout->focusPolicy(), Qt::NoFocus);

  const TAboutBox Unversioned(nullptr, [] { return FileVersionText(""); });
  EXPECT_EQ(Unversioned.Version->text(), "Version = No build information available");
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
    QTimer::singleShot(0, [&] {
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
