#pragma once

#include "app/WindowServices.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

// The message box answered by the test: OK unless Answer is false.
struct TFakeMessageBox : TMessageBox {
  bool Answer = true;
  std::vector<QString> Texts;
  bool ErrorOkCancel(const QString& ATitle, const QString& AText) override {
    EXPECT_EQ(ATitle, "Ralvane");
    Texts.push_back(AText);
    return Answer;
  }
};

// The file dialogs answered by the test: Chosen, or a cancel when it is empty.
struct TFakeDialogs : TFileDialogs {
  std::optional<QString> Chosen;
  std::vector<QString> Filters;
  std::optional<QString> OpenFileName(const QString& AFilter) override {
    Filters.push_back(AFilter);
    return Chosen;
  }
  // The folders the save dialogs opened in.
  std::vector<QString> Folders;
  std::optional<QString> SaveFileName(const QString& AFilter, const QString& AFolder) override {
    Filters.push_back(AFilter);
    Folders.push_back(AFolder);
    return Chosen;
  }
  // The names offered by the exports' save dialog.
  std::vector<QString> Suggested;
  std::optional<QString> ExportFileName(const QString& AFilter,
                                        const QString& ASuggested) override {
    Suggested.push_back(ASuggested);
    const qsizetype Slash = ASuggested.lastIndexOf(u'/');
    return SaveFileName(AFilter, Slash < 0 ? QString() : ASuggested.left(Slash));
  }
  // The record chosen when a file has several: the preselected one while unset; a cancel when
  // it holds an empty optional.
  std::optional<std::optional<int>> Record;
  struct TOffer {
    QString FileName;
    std::size_t Records;
    bool Joinable;
    int Preselected;
  };
  std::vector<TOffer> Offers;
  // The answer of the image export dialog: the view at the window's size while unset.
  std::optional<std::optional<TImageExportChoice>> Image;
  std::optional<TImageExportChoice> ImageExportChoice(QSize AWindowSize) override {
    return Image ? *Image : TFileDialogs::ImageExportChoice(AWindowSize);
  }
  std::optional<int> ChooseRecord(const QString& AFileName,
                                  const std::vector<TSourceRecord>& ARecords, bool AJoinable,
                                  int APreselected) override {
    Offers.push_back(TOffer{AFileName, ARecords.size(), AJoinable, APreselected});
    return Record ? *Record : std::optional<int>(APreselected);
  }
  // The walk data's sparseness: every letter unless set; a cancel when it holds an empty optional.
  std::optional<std::optional<std::uint64_t>> Every;
  std::optional<std::uint64_t> WalkDataEvery() override {
    return Every ? *Every : std::optional<std::uint64_t>(1);
  }
  // The plain warnings shown, and the offers to forget a recent file (answered with Forget).
  std::vector<QString> Warnings;
  std::vector<QString> ForgetOffers;
  bool Forget = false;
  void Warn(const QString& AText) override { Warnings.push_back(AText); }
  bool OfferToForget(const QString& AText) override {
    ForgetOffers.push_back(AText);
    return Forget;
  }
};

// Records the programs it was asked to start, and their arguments, and answers with Result.
struct TFakeLauncher : TProcessLauncher {
  int Result = 0;
  std::vector<std::string> Started;
  std::vector<std::vector<std::string>> Arguments;
  int StartDetached(const std::string& AProgram,
                    const std::vector<std::string>& AArguments = {}) override {
    Started.push_back(AProgram);
    Arguments.push_back(AArguments);
    return Result;
  }
};

// A memory kept in the test: what the window would remember between runs.
struct TFakeMemory : TWindowMemory {
  std::vector<QString> Files;
  QByteArray Saved;
  std::vector<QString> RecentFiles() const override { return Files; }
  void SetRecentFiles(const std::vector<QString>& AFiles) override { Files = AFiles; }
  QByteArray Geometry() const override { return Saved; }
  void SetGeometry(const QByteArray& AGeometry) override { Saved = AGeometry; }
};

// Records the window's handlers and chart drawings as they start, and how deep full redraws
// nest. Name tells how an entry is logged (AScale is the scale of a chart drawing), or that it
// is not; OnLeave, when set, runs as each one ends.
struct TRecordingTrace : THandlerTrace {
  std::function<std::optional<std::string>(std::string_view AName, int AScale)> Name;
  std::function<void(std::string_view AName)> OnLeave;
  std::vector<std::string> Log;
  int Depth = 0;
  int MaxDepth = 0;

  void Enter(std::string_view AName, int AScale) override {
    if (AName == "StandartDrawRalvane") {
      MaxDepth = std::max(MaxDepth, ++Depth);
    }
    if (std::optional<std::string> Entry = Name(AName, AScale)) {
      Log.push_back(std::move(*Entry));
    }
  }
  void Leave(std::string_view AName) override {
    if (AName == "StandartDrawRalvane") {
      --Depth;
    }
    if (OnLeave) {
      OnLeave(AName);
    }
  }
  void Clear() {
    Log.clear();
    MaxDepth = 0;
  }
  long Count(const std::string& AEntry) const { return std::ranges::count(Log, AEntry); }
};

inline const QString ErrorReportTail = "\r\n\r\nPress OK to ignore and risk data corruption.\r\n"
                                       "Press Cancel to kill the program.";
