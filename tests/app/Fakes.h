#pragma once

#include "app/WindowServices.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

// The message box answered by the test: OK unless Answer is false.
struct TFakeMessageBox : TMessageBox {
  bool Answer = true;
  std::vector<QString> Texts;
  bool ErrorOkCancel(const QString& Title, const QString& Text) override {
    EXPECT_EQ(Title, "Ralvane");
    Texts.push_back(Text);
    return Answer;
  }
};

// The file dialogs answered by the test: Chosen, or a cancel when it is empty.
struct TFakeDialogs : TFileDialogs {
  std::optional<QString> Chosen;
  std::vector<QString> Filters;
  std::optional<QString> OpenFileName(const QString& Filter) override {
    Filters.push_back(Filter);
    return Chosen;
  }
  std::optional<QString> SaveFileName(const QString& Filter) override {
    Filters.push_back(Filter);
    return Chosen;
  }
};

// Records the programs it was asked to start and answers with Result.
struct TFakeLauncher : TProcessLauncher {
  int Result = 0;
  std::vector<std::string> Started;
  int StartDetached(const std::string& Program) override {
    Started.push_back(Program);
    return Result;
  }
};

inline const QString ErrorReportTail = "\r\n\r\nPress OK to ignore and risk data corruption.\r\n"
                                       "Press Cancel to kill the program.";
