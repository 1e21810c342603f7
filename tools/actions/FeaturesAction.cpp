// --features: the GenBank feature table of the record read.

#include "tools/actions/ActionSupport.h"

// Writes the features of the record read as a tab-separated table. ExportFeatureTable drives the
// work and calls back with the source and the parsed feature table; the callback returns the table
// as text and leaves the output to its caller. The row below ties this to the --features option
// and also carries the synopsis and help paragraph shared with --replichores.
void ExportFeatures(const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr) {
  ExportFeatureTable(AOptions, AStdout, AStderr,
                     [&](TSourceOpener&&, const TFeatureTable& AFeatures) {
                       // The note goes to AStderr, so a table sent to standard output holds
                       // nothing but its own lines.
                       NoteOfProtein(AFeatures.Locus.Protein, AOptions, AStderr);
                       // The opener handed to the callback is left unnamed because the features
                       // alone make this table; no sequence letters are taken.
                       return FeatureListTable(AFeatures.Features);
                     });
}

TExportActionRow FeaturesAction() {
  return {
      .Action = eaFeatures,
      .Option = "--features",
      .Stem = ".features",
      .Run = [](const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr,
                const TExportDrawers&) { ExportFeatures(AOptions, AStdout, AStderr); },
      .Header = "type\tstart\tend\tstrand\tparts\tgene\tlocus_tag\tproduct\tnote\n",
      .Synopsis = "ralvane-export --features|--replichores [--record N|NAME] INPUT [OUTPUT]\n",
      // The paragraph tells of --replichores too, whose row has none.
      .Paragraph =
          "With --features it writes the feature table of a GenBank INPUT (the record read), one\n"
          "tab-separated line per feature but source after the header line type, start, end,\n"
          "strand, parts, gene, locus_tag, product, note. With --replichores it writes the two\n"
          "replichores between the highest (origin) and lowest (terminus) points of the whole\n"
          "walk with equal magnitudes, with the CDS that start in each and those of them on its\n"
          "leading strand.\n"
          "Without OUTPUT, or with -, these tables go to standard output.\n",
      .ParagraphRank = 5,
      .OptionHelp = "  --features                 write the GenBank feature table instead\n",
      .HelpEnding = ".features.tsv",
      .EndingRank = 2};
}
