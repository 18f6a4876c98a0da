/*
 * Runs the command line program through a shell and compares its exit status, standard output and
 * standard error with what is expected. runShell does the work: it puts the program's path into
 * the command, sends both outputs to temporary files and reads them back into a CliRun. Documents
 * come either from the folder of check fixtures, named relative to it, or from a temporary folder
 * that the test writes to. Most tests are about check, but optimize runs too where the two share
 * encodings, output errors or memory limits.
 */
#include "check/xmlcheck.h"
#include "tempfolder.h"
#include "text/codec.h"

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
using namespace std::string_literals;

struct CliRun
{
    // Stays -1 when the shell did not exit normally, a value no exit status can have.
    int status = -1;
    std::string out;
    std::string err;
};

// Reads bytes unchanged, zero bytes included. A file that does not exist gives an empty string,
// which is what runShell returns as output when it was sent elsewhere.
std::string slurp(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Runs `shell` (a command line in which "CLI" stands for brevlin-cli) in the folder of the
// check fixtures; standard output goes to `stdoutPath` when one is given.
CliRun runShell(const std::string &shell, const std::string &stdoutPath = "")
{
    // The process number keeps test programs that run at the same time from writing to each
    // other's files.
    const std::string stem = "brevlin-cli-check-" + std::to_string(::getpid());
    const fs::path out = fs::temp_directory_path() / (stem + ".out");
    const fs::path err = fs::temp_directory_path() / (stem + ".err");
    std::string line = shell;
    for (std::size_t at = line.find("CLI"); at != std::string::npos; at = line.find("CLI", at))
        line.replace(at, 3, "'" BREVLIN_CLI "'");
    // The redirections bind to the last command of the line. A "ulimit ...; " in front of the
    // program therefore runs in the same shell, and its limit holds for the program as well.
    const std::string command = "cd '" BREVLIN_TEST_DATA "/check' && " + line + " >'" +
                                (stdoutPath.empty() ? out.string() : stdoutPath) + "' 2>'" +
                                err.string() + "'";
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, from which the exit status has to be extracted.
    CliRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
    fs::remove(out);
    fs::remove(err);
    return run;
}

CliRun runCli(const std::string &arguments)
{
    return runShell("CLI " + arguments);
}

using CheckCommand = TempFolderTest;

struct CliCase
{
    const char *arguments;
    int status;
    const char *out;
    const char *err;
};

TEST_F(CheckCommand, PrintsTheErrorLineSourceAndStartTagAndExitsWithTheOutcome)
{
    // The status is 0 when the documents are well-formed, 1 when one has an error, and 2 for a
    // file that cannot be read or a wrong command line. An unreadable file does not stop the
    // others from being checked. File names lead the lines once more than one file is given, and a
    // start tag line appears just for tags that do not match.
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
        // The quoted line stands on line 3 too; the error is on line 5.
        {"check repeated-line.htm", 1,
         "ERROR:  End tag 'div' does not match the start tag 'p'. (line 5, column 7)\n"
         "source: </div>\n"
         "start tag: line 4, column 1\n",
         ""},
        // A byte the declared encoding lacks is an error of the document; the source line is
        // printed in UTF-8 with its control character escaped.
        {"check encoding-error.htm", 1,
         "ERROR:  input conversion failed due to input error, bytes 0x9D 0x3C 0x2F 0x70 "
         "(line 3, column 9)\n"
         "source: <p>caf\xC3\xA9 \\x9D</p>\n",
         ""},
        // UTF-16 is read by its byte-order mark and printed in UTF-8, columns in its bytes.
        {"check utf16le.htm", 1,
         "ERROR:  End tag 'p' does not match the start tag 'br'. (line 3, column 9)\n"
         "source: line</p>\n"
         "start tag: line 2, column 9\n",
         ""},
        {"check wellformed.xhtml undefined-entity.htm", 1,
         "wellformed.xhtml: (no errors)\n"
         "undefined-entity.htm: ERROR:  Entity 'eacute' not defined (line 3, column 15)\n"
         "undefined-entity.htm: source: <p>caf&eacute;</p>\n",
         ""},
        {"check missing.htm wellformed.xhtml", 2, "wellformed.xhtml: (no errors)\n",
         "brevlin-cli: missing.htm: cannot read the file: No such file or directory\n"},
        {"check /dev/zero", 2, "",
         "brevlin-cli: /dev/zero: cannot read the file: not a regular file\n"},
        {"check -- -x.htm", 2, "",
         "brevlin-cli: -x.htm: cannot read the file: No such file or directory\n"},
        {"check", 2, "",
         "brevlin-cli: check needs a FILE\n"
         "usage: brevlin-cli optimize [-o DIR] [--report] FILE...\n"
         "       brevlin-cli check FILE...\n"
         "       brevlin-cli --help | --version\n"},
        {"check -x wellformed.xhtml", 2, "",
         "brevlin-cli: unknown option \"-x\"\n"
         "usage: brevlin-cli optimize [-o DIR] [--report] FILE...\n"
         "       brevlin-cli check FILE...\n"
         "       brevlin-cli --help | --version\n"},
    };
    for (const CliCase &c : cases) {
        SCOPED_TRACE(c.arguments);
        const CliRun run = runCli(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
}

TEST_F(CheckCommand, PrintsEachFilesLinesInTheOrderOfTheArguments)
{
    // The first file takes longest, so on several cores it finishes last.
    const std::string big = write("big.xml", "<r>" + std::string(20'000'000, 'a') + "</r>");
    std::string arguments = "check " + big;
    std::string expected = big + ": (no errors)\n";
    // Even turns add the file with the error and odd turns the well-formed one, so lines printed
    // out of order would show. The three errors make the status 1.
    for (int i = 0; i < 6; ++i) {
        const std::string file = i % 2 ? "wellformed.xhtml" : "undefined-entity.htm";
        arguments += " " + file;
        expected += i % 2 ? file + ": (no errors)\n"
                          : file + ": ERROR:  Entity 'eacute' not defined (line 3, column 15)\n" +
                                file + ": source: <p>caf&eacute;</p>\n";
    }
    const CliRun run = runCli(arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, expected);
}

TEST_F(CheckCommand, FindsTheOpenStartTagBeforeTheErrorOnItsOwnLine)
{
    const struct
    {
        const char *document;
        const char *startTag;
    } cases[] = {
        {"<r>\n<p>ab<b>x</p>\n</r>\n", "start tag: line 2, column 6\n"},
        {"<r><b>\n<i>x</i><b>y</b></p>\n</r>\n", "start tag: line 1, column 4\n"},
        // libxml2 counts characters, "\xC3\xA9" as one; the line printed counts bytes
        {"<r><b>\n<p>\xC3\xA9\xC3\xA9<b></p><b>y</b>\n</r>\n", "start tag: line 2, column 8\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.document);
        const CliRun run = runCli("check " + write("line.xml", c.document));
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.out.ends_with(c.startTag)) << run.out;
    }
}

TEST_F(CheckCommand, PrintsAShortReadableSourceLine)
{
    const std::string doc = "<r>\n<p>\x1B[2J" + std::string(1000, 'x') + "</q>\n</r>\n";
    const CliRun run = runCli("check " + write("long.xml", doc));
    EXPECT_EQ(run.status, 1);
    // The cut comes after 300 characters of the source line, with the control character counted as
    // one: 3 for "<p>", 1 for the escape, 3 for "[2J" and 293 times x. The bytes at the end are
    // the ellipsis in UTF-8.
    const std::string shown = "source: <p>\\x1B[2J" + std::string(293, 'x') + "\xE2\x80\xA6\n";
    EXPECT_NE(run.out.find("\n" + shown), std::string::npos) << run.out;
    // A raw escape character in the output could make the terminal obey the document.
    EXPECT_EQ(run.out.find('\x1B'), std::string::npos);
}

TEST_F(CheckCommand, UnicodeDocumentsAreCheckedAndOptimizedInTheirOwnEncodingAndCutOnesRefused)
{
    // The declaration says UTF-16 in the UTF-32 runs too; there the mark at the start has to
    // decide.
    const std::u16string document = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n"
                                    u"<html><body><b>caf\u00E9</b></body></html>\r\n";
    for (const brevlin::Encoding encoding : {brevlin::Encoding{brevlin::Encoding::Utf16LE, false},
                                             brevlin::Encoding{brevlin::Encoding::Utf16BE, false},
                                             brevlin::Encoding{brevlin::Encoding::Utf16BE, true},
                                             brevlin::Encoding{brevlin::Encoding::Utf32LE, true},
                                             brevlin::Encoding{brevlin::Encoding::Utf32BE, true}}) {
        const std::string path = write("page.htm", brevlin::Encode(document, encoding));
        // Printed in escaped form, since the bytes of these encodings include zeros.
        SCOPED_TRACE(testing::PrintToString(slurp(path)));
        const CliRun check = runCli("check " + path);
        EXPECT_EQ(check.status, 0);
        EXPECT_EQ(check.out, "(no errors)\n");

        const CliRun optimize = runCli("optimize " + path);
        EXPECT_EQ(optimize.status, 0);
        // The declaration is gone, so the result carries a mark to tell its encoding by.
        EXPECT_EQ(brevlin::DetectEncoding(optimize.out), (brevlin::Encoding{encoding.kind, true}));
        // The result is decoded before comparing, so one expected text serves the five encodings.
        // The é becomes &#233;, its code point in decimal.
        EXPECT_EQ(brevlin::Decode(optimize.out, brevlin::DetectEncoding(optimize.out)),
                  u"<html><body><span style=\"font-weight:bold;\">caf&#233;</span></body></html>"
                  u"\r\n");
        EXPECT_TRUE(brevlin::CheckXmlBytes(optimize.out).isWellFormed());
    }

    // The s suffix keeps the zero bytes that would otherwise end the string. There are nine bytes:
    // the mark, three whole characters and half of the x.
    const std::string cut = write("cut.htm", "\xFF\xFE<\0p\0>\0x"s);
    const std::string refusal = "brevlin-cli: " + cut +
                                ": its last character is cut short (UTF-16 with an odd number of "
                                "bytes)\n";
    const CliRun check = runCli("check " + cut);
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out, "");
    EXPECT_EQ(check.err, refusal);
    const CliRun optimize = runCli("optimize " + cut);
    EXPECT_EQ(optimize.status, 1);
    EXPECT_EQ(optimize.out, "");
    // Further text may follow the refusal here, so just the start is compared.
    EXPECT_TRUE(optimize.err.starts_with(refusal)) << optimize.err;
}

TEST_F(CheckCommand, ExitsWithTwoWhenStandardOutputFails)
{
    for (const char *command :
         {"CLI check wellformed.xhtml", "CLI --help", "CLI optimize undefined-entity.htm"}) {
        SCOPED_TRACE(command);
        // Writing to /dev/full fails as on a full disk. The usual output file is never created
        // then, so run.out is empty and the message has to be found in run.err.
        const CliRun run = runShell(command, "/dev/full");
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("brevlin-cli: standard output: No space left on device\n"),
                  std::string::npos)
            << run.err;
    }
    // A result that never reached standard output is not counted as optimized.
    const CliRun run = runShell("CLI optimize undefined-entity.htm", "/dev/full");
    EXPECT_NE(run.err.find("brevlin-cli: optimized 0 of 1 files, 0 bytes, "), std::string::npos)
        << run.err;
}

TEST_F(CheckCommand, ReportsAFileTooLargeForMemoryAndGoesOn)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer cannot run under a limit on address space";
#endif
    // A sparse file: large to read, nothing on disk.
    const std::string large = write("large.htm", "");
    // One GiB, which reading the whole file would need as memory.
    fs::resize_file(large, std::uintmax_t(1) << 30);
    // The shell counts in units of 1024 bytes, so this allows about 586 MiB: enough for the
    // program and a small file, too little for the large one.
    const std::string limit = "ulimit -v 600000; ";
    const CliRun check = runShell(limit + "CLI check " + large + " wellformed.xhtml");
    EXPECT_EQ(check.status, 1);
    // The second file is still checked after the first has failed.
    EXPECT_EQ(check.out, "wellformed.xhtml: (no errors)\n");
    EXPECT_EQ(check.err, "brevlin-cli: " + large + ": not enough memory\n");

    const CliRun optimize = runShell(limit + "CLI optimize -o " + m_dir.string() + "/out " + large +
                                     " unclosed-br.htm");
    EXPECT_EQ(optimize.status, 1);
    EXPECT_NE(optimize.err.find("brevlin-cli: " + large + ": not enough memory\n"),
              std::string::npos)
        << optimize.err;
    // Here too the file after the large one must be dealt with, and its result written to the
    // output folder.
    EXPECT_TRUE(fs::exists(m_dir / "out" / "unclosed-br.htm"));
}

} // namespace
