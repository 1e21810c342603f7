#include "app/FindDialog.h"

#include "app/EventBoundary.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Runs AHandler, when set, as an event of its own.
template <typename... TArgs>
void Report(const std::function<void(TArgs...)>& AHandler, TArgs... AArgs) {
  if (AHandler) {
    TEventBoundary::Run([&] { AHandler(AArgs...); });
  }
}

} // namespace

TFindDialog::TFindDialog(QWidget* AParent)
    : QDialog(AParent), FField(new QLineEdit(this)), FMismatches(new QSpinBox(this)),
      FMotif(new QPushButton(QStringLiteral("Find &Motif"), this)), FList(new QTreeWidget(this)),
      FNote(new QLabel(this)) {
  setWindowTitle(QStringLiteral("Find"));
  setModal(false);
  // A tool window: it stays over the main window and has no minimise button, which on many
  // window managers would minimise the main window with it.
  setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool);
  FField->setPlaceholderText(QStringLiteral("Position, gene, locus tag, product word or motif"));
  FField->setClearButtonEnabled(true);
  FField->setToolTip(
      QStringLiteral("A position (3923620 or 3,923,620, or NAME:POSITION), a range (START-END or "
                     "NAME:START-END), a gene name, locus "
                     "tag or product word, or a motif in IUPAC letters (Find Motif)"));
  FMismatches->setRange(0, 8);
  FMismatches->setToolTip(QStringLiteral("Mismatches allowed in a motif's hits"));
  auto* MismatchesLabel = new QLabel(QStringLiteral("Mis&matches"), this);
  MismatchesLabel->setBuddy(FMismatches);
  FMotif->setAutoDefault(false);
  FMotif->setEnabled(false);
  FMotif->setToolTip(QStringLiteral("Seeks the text as a motif on both strands"));
  FList->setColumnCount(4);
  FList->setHeaderLabels({QStringLiteral("Found"), QStringLiteral("Where"),
                          QStringLiteral("Locus tag"), QStringLiteral("Product")});
  FList->setRootIsDecorated(false);
  FList->setUniformRowHeights(true);
  FList->setAllColumnsShowFocus(true);
  FList->setColumnWidth(0, 100);
  FList->setColumnWidth(1, 170);
  FList->setColumnWidth(2, 80);
  FNote->setWordWrap(true);
  // A note naming a long motif holds a word wider than any screen: the note wraps to the
  // dialog's width and never widens it.
  FNote->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  FNote->setMinimumWidth(1);

  auto* Layout = new QGridLayout(this);
  Layout->addWidget(FField, 0, 0, 1, 4);
  Layout->addWidget(MismatchesLabel, 1, 0);
  Layout->addWidget(FMismatches, 1, 1);
  Layout->addWidget(FMotif, 1, 3);
  Layout->setColumnStretch(2, 1);
  Layout->addWidget(FList, 2, 0, 1, 4);
  Layout->addWidget(FNote, 3, 0, 1, 4);
  resize(560, 360);

  connect(FField, &QLineEdit::textChanged, this, [this] { Report(OnTextChange); });
  connect(FField, &QLineEdit::returnPressed, this, [this] { Report(OnEnter); });
  connect(FMotif, &QPushButton::clicked, this, [this] { Report(OnSeekMotif); });
  connect(FList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* AItem) {
    if (!FSelecting && AItem != nullptr) {
      Report(OnChoose, FList->indexOfTopLevelItem(AItem));
    }
  });
  connect(FList, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* AItem) { Report(OnChoose, FList->indexOfTopLevelItem(AItem)); });
}

void TFindDialog::ShowRows(const std::vector<TRow>& ARows) {
  FSelecting = true;
  FList->setUpdatesEnabled(false);
  FList->clear();
  QList<QTreeWidgetItem*> Items;
  Items.reserve(static_cast<qsizetype>(ARows.size()));
  for (const TRow& Row : ARows) {
    Items.append(new QTreeWidgetItem(QStringList{Row[0], Row[1], Row[2], Row[3]}));
  }
  FList->addTopLevelItems(Items);
  FList->setUpdatesEnabled(true);
  FSelecting = false;
}

void TFindDialog::SelectRow(int ARow) {
  if (QTreeWidgetItem* Item = FList->topLevelItem(ARow)) {
    FSelecting = true;
    FList->setCurrentItem(Item);
    FList->scrollToItem(Item);
    FSelecting = false;
  }
}

void TFindDialog::ShowNote(const QString& ANote) {
  FNote->setText(ANote);
}

void TFindDialog::PlaceBeside(const QWidget& AWindow, QPoint AKeepClear) {
  adjustSize();
  const QRect Window = AWindow.frameGeometry();
  constexpr int Margin = 24;
  const int Right = Window.right() - width() - Margin;
  const int Top = Window.top() + 3 * Margin;
  for (const QPoint Place : {QPoint(Right, Top), QPoint(Window.left() + Margin, Top),
                             QPoint(Right, Window.bottom() - height() - Margin)}) {
    move(Place);
    KeepOnScreen();
    if (!frameGeometry().contains(AKeepClear)) {
      return;
    }
  }
}

void TFindDialog::KeepOnScreen() {
  const QScreen* Screen = screen();
  if (Screen == nullptr) {
    return;
  }
  const QRect Available = Screen->availableGeometry();
  setMaximumSize(Available.size());
  const QSize Size = size().boundedTo(Available.size());
  const QPoint Place(std::clamp(x(), Available.left(), Available.right() - Size.width() + 1),
                     std::clamp(y(), Available.top(), Available.bottom() - Size.height() + 1));
  resize(Size);
  move(Place);
}
