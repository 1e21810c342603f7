#include "app/WalkSummary.h"

#include "charts/ChartOverlay.h"
#include "charts/Replichores.h"

#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

void TWalkSummary::Show(const QString& ATitle, const QString& AText) {
  if (FDialog == nullptr) {
    Make();
  }
  FView->setPlainText(AText);
  FView->selectAll(); // ready to copy
  FDialog->setWindowTitle(ATitle);
  FitToText(AText);
  FDialog->show();
  FDialog->raise();
}

void TWalkSummary::Make() {
  FDialog = new QDialog(&FParent);
  FDialog->setWindowTitle(QStringLiteral("Walk Summary"));
  FView = new QPlainTextEdit(FDialog);
  FView->setReadOnly(true);
  FView->setLineWrapMode(QPlainTextEdit::NoWrap);
  FView->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  QFont Font(QStringLiteral("Monospace"));
  Font.setStyleHint(QFont::TypeWriter);
  FView->setFont(Font);
  auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Close, FDialog);
  FCopy = Buttons->addButton(QStringLiteral("&Copy"), QDialogButtonBox::ActionRole);
  QObject::connect(FCopy, &QPushButton::clicked, FDialog,
                   [this] { QGuiApplication::clipboard()->setText(FView->toPlainText()); });
  QObject::connect(Buttons, &QDialogButtonBox::rejected, FDialog, &QDialog::close);
  auto* Layout = new QVBoxLayout(FDialog);
  Layout->addWidget(FView);
  Layout->addWidget(Buttons);
}

void TWalkSummary::FitToText(const QString& AText) {
  // The whole table when the screen has room for it; the view scrolls for the rest.
  const QFontMetrics Metrics(FView->font());
  int Widest = 0;
  const QStringList Lines = AText.split(u'\n');
  for (const QString& Line : Lines) {
    Widest = std::max(Widest, Metrics.horizontalAdvance(Line));
  }
  const int Frame =
      2 * FView->frameWidth() + 2 * static_cast<int>(FView->document()->documentMargin());
  const int Scroll = FView->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const QSize Text(Widest + Frame + Scroll + 4,
                   static_cast<int>(Lines.size() + 1) * Metrics.lineSpacing() + Frame + Scroll);
  FView->setMinimumSize(Text.boundedTo(QSize(320, 120)));
  const QMargins Around = FDialog->layout()->contentsMargins();
  QSize Wanted = Text + QSize(Around.left() + Around.right(), Around.top() + Around.bottom() +
                                                                  FDialog->layout()->spacing() +
                                                                  FCopy->sizeHint().height());
  if (const QScreen* Screen = FParent.screen()) {
    Wanted = Wanted.boundedTo(Screen->availableGeometry().size() * 9 / 10);
  }
  FDialog->resize(Wanted.expandedTo(QSize(320, 160)));
}

QString ReplichoreRows(const TSequenceStrings& ASequences, const std::vector<TFeature>& AFeatures,
                       TTopology ATopology) {
  const bool HasCds = std::ranges::any_of(
      AFeatures, [](const TFeature& AFeature) { return AFeature.Type == "CDS"; });
  const std::optional<TReplicationEnds> Ends =
      HasCds ? FindReplicationEnds(ASequences.WholeSequence, ASequences.Positions) : std::nullopt;
  if (!Ends) {
    return {};
  }
  if (const std::optional<std::string> Why = WhyNoReplichores(*Ends, ATopology)) {
    return QStringLiteral("\nNo replichores. ") + QString::fromStdString(*Why) + u'\n';
  }
  const std::array<TReplichore, 2> Rows = SplitReplichores(*Ends, AFeatures);
  const std::uint64_t Cds = Rows[0].Cds + Rows[1].Cds;
  const std::uint64_t Leading = Rows[0].CdsOnLeading + Rows[1].CdsOnLeading;
  const auto Number = [](std::uint64_t AValue) {
    return QString::fromStdString(GroupedNumber(static_cast<std::int64_t>(AValue)));
  };
  return QStringLiteral("\n") + QString::fromStdString(ReplichoreTable(Rows)) +
         QStringLiteral("CDS on the leading strand: %1 of %2 (%3%)\n")
             .arg(Number(Leading), Number(Cds),
                  QString::number(Cds == 0 ? 0.0
                                           : 100.0 * static_cast<double>(Leading) /
                                                 static_cast<double>(Cds),
                                  'f', 1));
}

std::string SkewTurnsRows(const std::optional<TSkewTurns>& ATurns, TSkewWindows AWindows) {
  if (!ATurns) {
    return {};
  }
  std::string Rows = "\nskew_turn\tposition\twindow\tstep\tcumulative_gc_skew\n";
  for (const auto& [name, turn] :
       {std::pair{"origin", ATurns->Origin}, {"terminus", ATurns->Terminus}}) {
    Rows += std::string(name) + '\t' + std::to_string(turn.Position) + '\t' +
            std::to_string(AWindows.Window) + '\t' + std::to_string(AWindows.Step) + '\t' +
            SkewText(turn.CumulativeGcSkew) + '\n';
  }
  return Rows;
}
