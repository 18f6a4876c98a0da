#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct CliRun
{
    int status = -1;
    std::string out;
    std::string err;
};

std::string slurp(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Runs brevlin-cli with `arguments` in the folder of the check fixtures.
CliRun runCli(const std::string &arguments)
{
    const std::string stem = "brevlin-cli-check-" + std::to_string(::getpid());
    const fs::path out = fs::temp_directory_path() / (stem + ".out");
    const fs::path err = fs::temp_directory_path() / (stem + ".err");
    const std::string command = "cd '" BREVLIN_TEST_DATA "/check' && '" BREVLIN_CLI "' " +
                                arguments + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    CliRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
    fs::remove(out);
    fs::remove(err);
    return run;
}

struct CliCase
{
    const char *arguments;
    int status;
    const char *out;
    const char *err;
};

TEST(CheckCommand, PrintsTheErrorLineSourceAndStartTagAndExitsWithTheOutcome)
{
    const CliCase cases[] = {
        {"check wellformed.xhtml", 0, "(no errors)\n", ""},
        // The start tag's column counts bytes: "é" before it is two.
        {"check unclosed-br.htm", 1,
         "ERROR:  End tag 'p' does not match the start tag 'br'. (line 4, column 16)\n"
         "source: second line</p>\n"
         "start tag: line 3, column 14\n",
         ""},
        {"check undefined-entity.htm", 1,
         "ERROR:  Entity 'eacute' not defined (line 3, column 15)\n"
         "source: <p>caf&eacute;</p>\n",
         ""},
        {"check wellformed.xhtml undefined-entity.htm", 1,
         "wellformed.xhtml: (no errors)\n"
         "undefined-entity.htm: ERROR:  Entity 'eacute' not defined (line 3, column 15)\n"
         "undefined-entity.htm: source: <p>caf&eacute;</p>\n",
         ""},
        {"check missing.htm wellformed.xhtml", 2, "wellformed.xhtml: (no errors)\n",
         "brevlin-cli: missing.htm: cannot read the file: No such file or directory\n"},
        {"check", 2, "", "usage: brevlin-cli check FILE...\n"},
    };
    for (const CliCase &c : cases) {
        SCOPED_TRACE(c.arguments);
        const CliRun run = runCli(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
}

} // namespace
