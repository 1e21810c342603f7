#pragma once

#include <QString>

#include <exception>
#include <functional>

class TFileDialogs;

// What a failed command tells the user: the error's message and, when a file could not be
// opened, the system's reason ("Unable to open file "x.gb": No such file or directory").
QString FailureText(const std::exception& AError);

// Runs ACommand, and shows whatever it throws in ADialogs' plain warning box (FailureText)
// rather than in the error report, which offers to end the program. For the commands the
// window gained beyond its first design: recent files, drop, the exports and those after them.
void RunWarningOfFailure(TFileDialogs& ADialogs, const std::function<void()>& ACommand);
