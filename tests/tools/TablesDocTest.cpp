// docs/tables.md lists every table's columns; users' scripts rely on it. These tests hold its
// header lines against the rows of the action table and against what the actions write.

#include "tools/BatchExport.h"
#include "tools/ChartExport.h"
#include "tools/ExportActions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The columns each section of docs/tables.md lists, by the option in its heading ("## `--skew`:
// ..."): the names of its table's rows ("| 3 | `g` | ..."), checked to be numbered 1, 2, ...
std::map<std::string, std::vector<std::string>> DocumentedColumns() {
  std::ifstream Doc(RALVANE_DOCS_DIR "/tables.md");
  EXPECT_TRUE(Doc) << RALVANE_DOCS_DIR "/tables.md";
  std::map<std::string, std::vector<std::string>> Sections;
  std::vector<std::string>* Columns = nullptr;
  for (std::string Line; std::getline(Doc, Line);) {
    if (Line.starts_with("## `")) {
      const std::string Key = Line.substr(4, Line.find('`', 4) - 4);
      Columns = &Sections[Key];
      continue;
    }
    const std::size_t NameAt = Line.find(" | `");
    if (Columns == nullptr || !Line.starts_with("| ") || NameAt == std::string::npos) {
      continue;
    }
    EXPECT_EQ(Line.substr(2, NameAt - 2), std::to_string(Columns->size() + 1)) << Line;
    Columns->push_back(Line.substr(NameAt + 4, Line.find('`', NameAt + 4) - NameAt - 4));
  }
  return Sections;
}

std::string HeaderOf(const std::vector<std::string>& AColumns) {
  std::string Header;
  for (const std::string& Column : AColumns) {
    Header += (Header.empty() ? "" : "\t") + Column;
  }
  return Header + '\n';
}

// The section of a row: its option, or the chart's walk data.
std::string SectionOf(const TExportActionRow& ARow) {
  return ARow.Option.empty() ? "--format tsv" : std::string(ARow.Option);
}

// AOptions for AAction's table of INPUT to standard output.
TExportOptions TableOptions(const TExportActionRow& ARow, std::vector<std::string> AInputs) {
  TExportOptions Options;
  Options.Action = ARow.Action;
  Options.Format = efTSV;
  Options.Motif = ARow.Value != nullptr ? "ACG" : "";
  Options.Inputs = std::move(AInputs);
  Options.Input = Options.Inputs.front();
  Options.Output = "-";
  return Options;
}

const std::string Input = RALVANE_REAL_DATA_DIR "/NC_005816.gb";

} // namespace

// Every table an action writes has its section, with the header the action writes, and every
// section is a table that is written.
TEST(TablesDoc, ListsTheHeaderEveryActionWrites) {
  std::map<std::string, std::vector<std::string>> Sections = DocumentedColumns();
  for (const TExportActionRow& Row : ExportActionTable()) {
    if (Row.Header.empty()) {
      continue;
    }
    const auto Section = Sections.find(SectionOf(Row));
    ASSERT_NE(Section, Sections.end())
        << "docs/tables.md has no section ## `" << SectionOf(Row) << "`";
    EXPECT_EQ(HeaderOf(Section->second), Row.Header) << SectionOf(Row);
    std::ostringstream Out;
    std::ostringstream Err;
    ASSERT_EQ(ExportInput(TableOptions(Row, {Input}), Out, Err, {}), 0) << Err.str();
    EXPECT_TRUE(Out.str().starts_with(Row.Header)) << SectionOf(Row) << "\n" << Out.str();
    Sections.erase(Section);
  }
  ASSERT_EQ(Sections.size(), 1U);
  EXPECT_EQ(Sections.begin()->first, "--output");
}

// The one table of several inputs puts the column "file" in front of the first input's header.
TEST(TablesDoc, ListsTheFileColumnOfSeveralInputs) {
  const std::vector<std::string> File = DocumentedColumns()["--output"];
  const TExportActionRow& Row = ActionRow(eaExtremes);
  std::ostringstream Out;
  std::ostringstream Err;
  ASSERT_EQ(ExportInputs(TableOptions(Row, {Input, Input}), Out, Err, {}), 0) << Err.str();
  EXPECT_EQ(File, std::vector<std::string>{"file"});
  EXPECT_TRUE(Out.str().starts_with("file\t" + std::string(Row.Header))) << Out.str();
}
