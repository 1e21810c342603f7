/*
 * Draws the program's icon from an SVG resource, works out the version text and lays out the About
 * dialog around both. The constructor places the widgets at fixed pixel positions and then calls
 * FormCreate, which asks FGetVersion for the text and writes it into the Version label. When the
 * box is shown, showEvent centres it and gives OK the focus. The widgets are children of the
 * dialog or of Panel1, so Qt deletes them with it.
 */
#include "app/About.h"

#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSvgRenderer>

namespace {

QLabel* MakeLabel(QWidget* AParent, const QString& AText, int ALeft, int ATop) {
  auto* Label = new QLabel(AText, AParent);
  Label->move(ALeft, ATop);
  Label->adjustSize();
  return Label;
}

} // namespace

QIcon RalvaneIcon() {
  QSvgRenderer Drawing(QStringLiteral(":/icons/ralvane.svg"));
  QIcon Icon;
  // A missing or unreadable drawing gives a null icon rather than an error.
  if (!Drawing.isValid()) {
    return Icon;
  }
  for (const int Side : {16, 22, 24, 32, 48, 64, 128, 256}) {
    QImage Image(Side, Side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before the drawing is blended
    // onto it.
    Image.fill(Qt::transparent);
    QPainter Painter(&Image);
    Painter.setRenderHint(QPainter::Antialiasing);
    Drawing.render(&Painter);
    // Ended here so that no painter is active on the image when it is converted.
    Painter.end();
    Icon.addPixmap(QPixmap::fromImage(Image));
  }
  return Icon;
}

std::string FileVersionText(std::string_view ABuildVersion) {
  return ABuildVersion.empty() ? std::string("No build information available")
                               : std::string(ABuildVersion);
}

std::string GetFileVersion() {
#ifdef RALVANE_VERSION
  static const std::string Version = FileVersionText(RALVANE_VERSION);
#else
  static const std::string Version = FileVersionText({});
#endif
  return Version;
}

TAboutBox::TAboutBox(QWidget* AParent, const std::function<std::string()>& AGetVersion)
    : QDialog(AParent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      FGetVersion(AGetVersion) {
  setWindowTitle(QStringLiteral("About"));
  setFixedSize(298, 218);
  setModal(true);
  QFont Font(QStringLiteral("MS Sans Serif"));
  Font.setStyleHint(QFont::SansSerif);
  Font.setPixelSize(11);
  // Set before the labels are made: MakeLabel sizes each one to its text in the font it inherits
  // from the dialog.
  setFont(Font);
  QPalette Colours = palette();
  Colours.setColor(QPalette::WindowText, Qt::black);
  setPalette(Colours);
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);

  memAbout = new QPlainTextEdit(QStringLiteral("memAbout"), this);
  Panel1 = new QFrame(this);
  Panel1->setGeometry(8, 8, 281, 169);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // From here memAbout's geometry is relative to Panel1, which also becomes its owner.
  memAbout->setParent(Panel1);
  memAbout->setGeometry(8, 120, 278, 48);
  memAbout->setFocusPolicy(Qt::NoFocus);
  memAbout->hide();

  ProgramIcon = new QLabel(Panel1);
  ProgramIcon->setGeometry(6, 6, 65, 65);
  ProgramIcon->setAlignment(Qt::AlignCenter);
  ProgramIcon->setPixmap(Emblem());
  ProductName = MakeLabel(Panel1, QStringLiteral("Product Name: Ralvane"), 86, 14);
  Version = MakeLabel(Panel1, QStringLiteral("Version"), 86, 38);
  Copyright = MakeLabel(Panel1, QStringLiteral("Copyright \u00A9 2025 the Ralvane authors"), 6, 78);
  Comments =
      new QLabel(QStringLiteral("For everyone who reads a genome one letter at a time."), Panel1);
  Comments->setWordWrap(true);
  Comments->move(6, 102);
  // The width is fixed first, so adjustSize only settles the height the wrapped text needs.
  Comments->setFixedWidth(227);
  Comments->adjustSize();

  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setGeometry(120, 178, 65, 33);
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

  // Comes last because FormCreate writes into the Version label, which must exist by then.
  FormCreate(this);
}

void TAboutBox::FormCreate(QObject*) {
  Version->setText(QStringLiteral("Version = ") + QString::fromStdString(FGetVersion()));
  Version->adjustSize();
}

void TAboutBox::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  if (const QScreen* Screen = QGuiApplication::primaryScreen()) {
    // The frame rectangle includes the title bar and borders, and move() places that same outer
    // corner. Without a primary screen the box stays where it is.
    QRect Frame = frameGeometry();
    Frame.moveCenter(Screen->availableGeometry().center());
    move(Frame.topLeft());
  }
  OKButton->setFocus();
}

QPixmap TAboutBox::Emblem() {
  return RalvaneIcon().pixmap(QSize(64, 64));
}
