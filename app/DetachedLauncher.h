#pragma once

#include "app/WindowServices.h"

// Starts a program with fork and exec, twice forked so that the new process is not our child
// and needs no reaping. The program path and the arguments are passed to exec as they are, so
// blanks need no quoting.
class TDetachedLauncher : public TProcessLauncher {
public:
  int StartDetached(const std::string& AProgram,
                    const std::vector<std::string>& AArguments = {}) override;
};
