#pragma once

#include "app/WindowServices.h"

// AName as typed in a save dialog with the filter ASelectedFilter chosen ("PNG image (*.png)"):
// with that filter's ending added when the name has none and the filter names one; as typed
// otherwise ("All Files (*)", a name with an ending of its own, a name ending in a dot).
QString NameWithEnding(const QString& AName, const QString& ASelectedFilter);

// The file dialogs of the platform, modal over the active window.
class TQtFileDialogs : public TFileDialogs {
public:
  std::optional<QString> OpenFileName(const QString& AFilter) override;
  std::optional<QString> SaveFileName(const QString& AFilter, const QString& AFolder) override;
  std::optional<QString> ExportFileName(const QString& AFilter, const QString& ASuggested) override;
  // A small list of the records (name and letters), the preselected one chosen.
  std::optional<int> ChooseRecord(const QString& AFileName,
                                  const std::vector<TSourceRecord>& ARecords, bool AJoinable,
                                  int APreselected) override;
  // The view or the whole walk; the window's size or one typed in.
  std::optional<TImageExportChoice> ImageExportChoice(QSize AWindowSize) override;
  // QMessageBox with the warning icon: OK alone; Yes and No (No the default) for the offer.
  // QInputDialog for a whole number from 1.
  std::optional<std::uint64_t> WalkDataEvery() override;
  void Warn(const QString& AText) override;
  bool OfferToForget(const QString& AText) override;
};

// QMessageBox with the critical icon and the buttons OK and Cancel, OK the default.
class TQtMessageBox : public TMessageBox {
public:
  bool ErrorOkCancel(const QString& ATitle, const QString& AText) override;
};

// What the window remembers, kept with QSettings (the application's organisation and name).
class TQtWindowMemory : public TWindowMemory {
public:
  std::vector<QString> RecentFiles() const override;
  void SetRecentFiles(const std::vector<QString>& AFiles) override;
  QByteArray Geometry() const override;
  void SetGeometry(const QByteArray& AGeometry) override;
};
