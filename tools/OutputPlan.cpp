/*
 * Expands a command line into the list of input and output pairs it will write, and checks that
 * list before any writing. TableRuns splits the options by table, PlannedOutputs crosses those
 * runs with the inputs, and the two Refuse functions walk the resulting plan and throw on the
 * first bad pair. Files are compared by device and inode, so two spellings of one path, or a hard
 * link, count as the same file.
 */
#include "tools/OutputPlan.h"

#include "tools/BatchExport.h"
#include "vector/AtomicFile.h"

#include <stdexcept>

#include <sys/stat.h>

namespace {

// The identity of a regular file whose status AStatResult and AStatus tell; nothing otherwise.
std::optional<TFileIdentity> RegularFile(int AStatResult, const struct stat& AStatus) {
  if (AStatResult != 0 || !S_ISREG(AStatus.st_mode)) {
    return std::nullopt;
  }
  return TFileIdentity{AStatus.st_dev, AStatus.st_ino};
}

} // namespace

std::optional<TFileIdentity> IdentityOnDisk(const std::string& AName) {
  struct stat Status {};
  // Status is bound by reference, so RegularFile reads it after stat has filled it, in whatever
  // order the arguments are evaluated.
  return AName == "-" ? std::nullopt : RegularFile(::stat(AName.c_str(), &Status), Status);
}

std::optional<TFileIdentity> IdentityOfOpen(int ADescriptor) {
  struct stat Status {};
  return RegularFile(::fstat(ADescriptor, &Status), Status);
}

std::string BatchOutputName(const TExportOptions& AOptions, const std::string& AInput) {
  const std::string& Folder = AOptions.OutputDir;
  // An empty OutputDir would give a name in the root folder, so PlannedOutputs calls this only
  // when the folder is set.
  return Folder + (Folder.ends_with('/') ? "" : "/") + BatchName(AInput) + BatchEnding(AOptions);
}

std::vector<TExportOptions> TableRuns(const TExportOptions& AOptions) {
  if (AOptions.Tables.size() <= 1) {
    return {AOptions};
  }
  std::vector<TExportOptions> Runs;
  for (const TExportAction Table : AOptions.Tables) {
    TExportOptions& Run = Runs.emplace_back(AOptions);
    Run.Action = Table;
    Run.Tables = {Table};
    if (Table != eaFind) {
      Run.Motif.clear();
      Run.Mismatches = 0;
    }
  }
  return Runs;
}

std::vector<TPlannedOutput> PlannedOutputs(const TExportOptions& AOptions) {
  const std::vector<TExportOptions> Runs = TableRuns(AOptions);
  std::vector<TPlannedOutput> Plan;
  for (const std::string& Input : AOptions.Inputs) {
    // Inputs are the outer loop: inputs A and B with three tables give six entries, A's three
    // first.
    for (const TExportOptions& Run : Runs) {
      const bool Standard = ActionRow(Run.Action).Output == ouStandard;
      Plan.push_back({Input, Run.OutputDir.empty() ? (Standard ? std::string("-") : Run.Output)
                                                   : BatchOutputName(Run, Input)});
    }
  }
  return Plan;
}

void RefuseOutputsOverOtherInputs(std::span<const TPlannedOutput> APlan,
                                  std::span<const std::string> AInputs,
                                  const TIdentify& AIdentify) {
  for (const TPlannedOutput& Planned : APlan) {
    const std::optional<TFileIdentity> Output = AIdentify(Planned.Output);
    // An output that does not exist yet has no identity, and there is nothing for it to overwrite.
    if (!Output) {
      continue;
    }
    const std::optional<TFileIdentity> Own = AIdentify(Planned.Input);
    for (const std::string& Input : AInputs) {
      // An input without an identity, such as "-", never equals Output, which holds a value here;
      // as Own, it exempts nothing.
      if (Output != Own && Output == AIdentify(Input)) {
        throw std::runtime_error("OUTPUT \"" + Planned.Output + "\" of INPUT \"" + Planned.Input +
                                 "\" is the same file as INPUT \"" + Input +
                                 "\": writing it would destroy the sequence");
      }
    }
  }
}

void RefuseUntrustedOutputLinks(std::span<const TPlannedOutput> APlan) {
  for (const TPlannedOutput& Planned : APlan) {
    if (Planned.Output != "-") {
      RefuseUntrustedLinks(Planned.Output);
    }
  }
}
