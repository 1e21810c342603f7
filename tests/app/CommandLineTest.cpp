/*
 * Checks how a list of words becomes a TWindowArguments, which lists raise TWindowUsageError, and
 * what the usage and version texts say. The parsing cases go through Parse, so a braced list can
 * stand for a command line without the program's name. An accepted list is judged by its File,
 * Place and Action, a refused one by the exception.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TWindowArguments Parse(std::vector<std::string_view> AArguments) {
  return ParseWindowArguments(AArguments);
}

TEST(WindowCommandLine, TakesAFileAPlaceAndTheQuestions) {
  EXPECT_FALSE(Parse({}).File);
  EXPECT_EQ(Parse({"genome.gb"}).File, "genome.gb");
  EXPECT_EQ(Parse({"--", "-odd name.fa"}).File, "-odd name.fa");
  EXPECT_EQ(Parse({"-"}).File, "-") << "a lone dash is a name, not an option";
  const TWindowArguments Placed = Parse({"--place=-20,300", "x.fa"});
  EXPECT_EQ(Placed.Place, std::make_pair(-20, 300));
  EXPECT_EQ(Placed.File, "x.fa");
  EXPECT_EQ(Parse({"x.fa", "--help"}).Action, TWindowArguments::waHelp);
  // Alone, --bogus is refused in the next test; after --version it must not throw.
  EXPECT_EQ(Parse({"--version", "--bogus"}).Action, TWindowArguments::waVersion);
  // After "--" the word counts as a file name, so the action stays waRun.
  EXPECT_EQ(Parse({"--", "--help"}).Action, TWindowArguments::waRun);
}

TEST(WindowCommandLine, RefusesWhatItCannotTake) {
  const std::vector<std::vector<std::string_view>> Bad{
      {"--bogus"}, {"a.fa", "b.fa"}, {"--place=1"}, {"--place=a,b"}, {"--place=1,2,3"}};
  for (const auto& Arguments : Bad) {
    EXPECT_THROW(Parse(Arguments), TWindowUsageError) << Arguments.front();
  }
  // A long argument is not echoed whole.
  const std::string Long(100000, 'x');
  try {
    Parse({"--" + Long});
    ADD_FAILURE();
  } catch (const TWindowUsageError& Error) {
    // The bound leaves room for a message but not for the argument of 100,002 characters.
    EXPECT_LT(std::string(Error.what()).size(), 200u);
  }
}

TEST(WindowCommandLine, HelpAndVersionReadAsTheExportersDo) {
  EXPECT_TRUE(WindowUsage().starts_with("Usage: ralvane [--place=X,Y] [FILE]\n"));
  EXPECT_EQ(WindowVersion(), "ralvane " RALVANE_EXPECTED_VERSION "\n");
}

} // namespace
