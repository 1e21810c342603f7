#pragma once

#include "app/WindowServices.h"

// Starts a program with fork and exec, twice forked so that the new process is not our child
// and needs no reaping. The program path is passed to exec as it is, so blanks need no quoting.
class TDetachedLauncher : public TProcessLauncher {
public:
  int StartDetached(const std::string& AProgram) override;
};
