#include "app/About.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <array>

namespace {

QLabel* MakeLabel(QWidget* AParent, const QString& AText, int ALeft, int ATop) {
  auto* Label = new QLabel(AText, AParent);
  Label->move(ALeft, ATop);
  Label->adjustSize();
  return Label;
}

} // namespace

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
  memAbout->setParent(Panel1);
  memAbout->setGeometry(8, 120, 278, 48);
  memAbout->setFocusPolicy(Qt::NoFocus);
  memAbout->hide();

  ProgramIcon = new QLabel(Panel1);
  ProgramIcon->setGeometry(6, 6, 65, 65);
  ProgramIcon->setPixmap(Emblem());
  ProductName = MakeLabel(Panel1, QStringLiteral("Product Name: Ralvane"), 86, 14);
  Version = MakeLabel(Panel1, QStringLiteral("Version"), 86, 38);
  Copyright = MakeLabel(Panel1, QStringLiteral("Copyright \u00A9 2025 the Ralvane authors"), 6, 78);
  Comments =
      new QLabel(QStringLiteral("For everyone who reads a genome one letter at a time."), Panel1);
  Comments->setWordWrap(true);
  Comments->move(6, 102);
  Comments->setFixedWidth(227);
  Comments->adjustSize();

  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setGeometry(120, 178, 65, 33);
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

  FormCreate(this);
}

void TAboutBox::FormCreate(QObject*) {
  Version->setText(QStringLiteral("Version = ") + QString::fromStdString(FGetVersion()));
  Version->adjustSize();
}

void TAboutBox::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  if (const QScreen* Screen = QGuiApplication::primaryScreen()) {
    QRect Frame = frameGeometry();
    Frame.moveCenter(Screen->availableGeometry().center());
    move(Frame.topLeft());
  }
  OKButton->setFocus();
}

QPixmap TAboutBox::Emblem() {
  QPixmap Picture(65, 65);
  Picture.fill(Qt::white);
  QPainter Painter(&Picture);
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.setPen(QPen(QColor(200, 200, 200), 1));
  Painter.drawLine(8, 56, 60, 56);
  Painter.drawLine(8, 4, 8, 56);

  // A made-up stretch of sequence walked with the natural step lengths: A left 1, T right 2,
  // C up 4, G down 3, dealt into three frames and drawn at two pixels per unit.
  const char* Sequence = "ATGCTTCGATCCTGACTTGCACTTCTAGCCTTAGTCCATTGCTCATTCG";
  const std::array<QColor, 3> Colours{QColor(200, 40, 40), QColor(40, 140, 40),
                                      QColor(40, 70, 200)};
  std::array<QPointF, 3> Pen{QPointF(10, 54), QPointF(10, 54), QPointF(10, 54)};
  for (int I = 0; Sequence[I] != '\0'; ++I) {
    const std::size_t Frame = static_cast<std::size_t>(I % 3);
    QPointF Next = Pen[Frame];
    switch (Sequence[I]) {
    case 'A':
      Next.rx() -= 2;
      break;
    case 'T':
      Next.rx() += 4;
      break;
    case 'C':
      Next.ry() -= 8;
      break;
    default:
      Next.ry() += 6;
      break;
    }
    Painter.setPen(QPen(Colours[Frame], 1.0 + static_cast<double>(Frame) * 0.5));
    Painter.drawLine(Pen[Frame], Next);
    Pen[Frame] = Next;
  }
  return Picture;
}
