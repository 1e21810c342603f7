// --replichores: the two replichores of a circular chromosome and the CDS that start in each.

#include "tools/actions/ActionSupport.h"

#include "charts/Replichores.h"

void ExportReplichores(const TExportOptions& AOptions, std::ostream& AStdout,
                       std::ostream& AStderr) {
  ExportFeatureTable(
      AOptions, AStdout, AStderr, [&](TSourceOpener&& ASource, const TFeatureTable& AFeatures) {
        const TSourceLetters Letters = TakeLetters(std::move(ASource), AOptions, AStderr);
        const std::optional<TReplicationEnds> Ends =
            FindReplicationEnds(Letters.Whole, Letters.Positions);
        if (!Ends) {
          return ReplichoreTable({});
        }
        // A linear molecule, or a walk that never turns, has no two halves to write: said, and
        // no rows, rather than halves that would wrap past a linear end or repeat each other.
        if (const std::optional<std::string> Why =
                WhyNoReplichores(*Ends, AFeatures.Locus.Topology)) {
          AStderr << "Note: no replichores in " << ShownInputRecord(AOptions) << ". " << *Why
                  << '\n';
          return ReplichoreTable({});
        }
        return ReplichoreTable(SplitReplichores(*Ends, AFeatures.Features));
      });
}

TExportActionRow ReplichoresAction() {
  // Its synopsis and paragraph are in --features' row.
  return {.Action = eaReplichores,
          .Option = "--replichores",
          .Stem = ".replichores",
          .Run = [](const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr,
                    const TExportDrawers&) { ExportReplichores(AOptions, AStdout, AStderr); },
          .Header = "replichore\tfirst\tlast\tleading_strand\tcds\tcds_on_leading\n",
          .OptionHelp =
              "  --replichores              write the replichores and their CDS instead\n",
          .HelpEnding = ".replichores.tsv",
          .EndingRank = 3};
}
