#pragma once

#include "tools/ExportOptions.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <sys/types.h>

// What a run of ralvane-export will write, known before it writes anything, and the checks that
// keep its outputs off its inputs and off links that others may have planted.

// One output of a run and the input it is made of.
struct TPlannedOutput {
  std::string Input;
  std::string Output; // a file name as the run opens it; "-" is standard output
};

// A file as the system tells files apart: every name and link of it shares these.
struct TFileIdentity {
  dev_t Device = 0;
  ino_t Inode = 0;
  friend bool operator==(const TFileIdentity&, const TFileIdentity&) = default;
};

// Tells the file a name leads to, or nothing when it leads to none.
using TIdentify = std::function<std::optional<TFileIdentity>(const std::string& AName)>;

// The regular file AName leads to through its symbolic links (stat); nothing for "-", a name
// that leads nowhere, or one that is no regular file (a device, a pipe, a folder).
std::optional<TFileIdentity> IdentityOnDisk(const std::string& AName);
// The regular file the open descriptor ADescriptor is on (standard input or output); nothing
// for a terminal, a pipe or a device.
std::optional<TFileIdentity> IdentityOfOpen(int ADescriptor);

// The runs that make one input's outputs: one per table when AOptions asks for several (each
// its own Action, the motif kept for --find alone), else AOptions itself.
std::vector<TExportOptions> TableRuns(const TExportOptions& AOptions);

// The outputs of a run of AOptions, for each input in the order of AOptions.Inputs one per
// TableRuns: with --output-dir DIR, DIR/NAME followed by BatchEnding (BatchOutputName); else
// OUTPUT, "-" for standard output (always for an action that writes to standard output only).
std::vector<TPlannedOutput> PlannedOutputs(const TExportOptions& AOptions);

// The output of AInput in --output-dir: AOptions.OutputDir, a "/" unless it ends with one,
// BatchName(AInput) and BatchEnding(AOptions).
std::string BatchOutputName(const TExportOptions& AOptions, const std::string& AInput);

// Refuses a run one of whose planned outputs is another of its inputs, AIdentify telling the
// files apart: throws std::runtime_error with OUTPUT "O" of INPUT "I" is the same file as INPUT
// "J": writing it would destroy the sequence. An output that is its own input (or an input given
// twice) is left to RefuseOutputOverInput, which refuses that input alone.
void RefuseOutputsOverOtherInputs(std::span<const TPlannedOutput> APlan,
                                  std::span<const std::string> AInputs, const TIdentify& AIdentify);

// Refuses a run one of whose planned outputs is a symbolic link not to be followed
// (RefuseUntrustedLinks: EvUntrustedLinkError naming the link), before anything is written.
void RefuseUntrustedOutputLinks(std::span<const TPlannedOutput> APlan);
