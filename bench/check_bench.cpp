// The Syntax Check's figures, each beside its peer from the same run:
// - a generated 10 MB XHTML document: the check in process, and `brevlin-cli check` against
//   `xmllint --noout` as whole processes (processor time);
// - `brevlin-cli check` over 16 documents on every core against the same run pinned to one
//   core (`taskset -c 0`, elapsed time), and two processes that share nothing, as the
//   machine's own figure for a second core;
// - documents that once took quadratic time to mark: the check and the marks over the file's
//   bytes, as the command line does, and the marks over the editor's UTF-16 text;
// - the longest walk of the marks over a 10 MB text.
// usage: check_bench [BREVLIN_CLI]

#include "besttime.h"
#include "check/errormarks.h"
#include "check/xmlcheck.h"
#include "runprocess.h"
#include "text/codec.h"
#include "text/trim.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace brevlin;
namespace fs = std::filesystem;

constexpr std::size_t kTargetSize = 10 * 1024 * 1024;
constexpr int kRuns = 5;
// Documents for the run on every core: enough that a worker's start-up counts little.
constexpr unsigned kBooks = 16;

// A book-like XHTML document of about `size` bytes: paragraphs with inline markup, entities,
// non-ASCII text and divisions.
std::string makeDocument(std::size_t size, unsigned seed)
{
    static const char *const kWords[] = {
        "the",   "quick", "brown",       "fox",
        "jumps", "over",  "a",           "lazy",
        "dog",   "while", "caf\xC3\xA9", "&amp;",
        "rain",  "falls", "on",          "\xE2\x80\x9Cit\xE2\x80\x9D"};
    std::string doc = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                      "<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n"
                      "<head><title>Benchmark</title></head>\r\n<body>\r\n";
    const auto word = [&] {
        seed = seed * 1103515245u + 12345u;
        return kWords[(seed >> 16) % (sizeof kWords / sizeof *kWords)];
    };
    int i = 0;
    for (; doc.size() < size || i % 50 != 0; ++i) {
        if (i % 50 == 0)
            doc += "<div class=\"chapter\">\r\n";
        doc += "<p class=\"c" + std::to_string(i % 7) + "\" id=\"p" + std::to_string(i) + "\">";
        for (int k = 0; k < 12; ++k)
            doc += std::string(word()) + ' ';
        doc +=
            "<i>" + std::string(word()) + "</i> <b>" + word() + "</b><br/>" + word() + "</p>\r\n";
        if (i % 50 == 49)
            doc += "</div>\r\n";
    }
    return doc + "</body>\r\n</html>\r\n";
}

// The best of kRuns runs of each command, taken in turns so that both meet the same load.
std::vector<ProcessTime> bestInTurns(const std::vector<std::vector<std::string>> &commands)
{
    std::vector<ProcessTime> best(commands.size(), ProcessTime{1e300, 1e300, 0});
    for (int run = 0; run < kRuns; ++run) {
        for (std::size_t c = 0; c < commands.size(); ++c) {
            const ProcessTime time = runProcess(commands[c]);
            best[c].elapsed = std::min(best[c].elapsed, time.elapsed);
            best[c].processor = std::min(best[c].processor, time.processor);
            best[c].status = time.status;
        }
    }
    return best;
}

void checkAgainstXmllint(const std::string &cli, const fs::path &path)
{
    const std::vector<ProcessTime> times =
        bestInTurns({{cli, "check", path.string()}, {"xmllint", "--noout", path.string()}});
    if (times[0].status != 0 || times[1].status != 0) {
        std::printf("brevlin-cli check or xmllint --noout failed (status %d, %d); no ratio\n",
                    times[0].status, times[1].status);
        return;
    }
    std::printf("brevlin-cli check:   %8.1f ms processor time, whole process (best of %d)\n",
                times[0].processor, kRuns);
    std::printf("xmllint --noout:     %8.1f ms processor time, whole process (best of %d)\n",
                times[1].processor, kRuns);
    std::printf("ratio check/xmllint: %8.2f (goal: at most 1.0)\n",
                times[0].processor / times[1].processor);
}

void allCoresAgainstOne(const std::string &cli, const fs::path &folder)
{
    std::vector<std::string> check = {cli, "check"};
    std::string halves[2]; // the documents in two halves, for the machine's own figure
    std::size_t bytes = 0;
    for (unsigned i = 0; i < kBooks; ++i) {
        const std::string doc = makeDocument(kTargetSize / 4, 100 + i);
        const fs::path path = folder / ("book" + std::to_string(i) + ".xhtml");
        std::ofstream(path, std::ios::binary) << doc;
        check.push_back(path.string());
        halves[i % 2] += " '" + path.string() + "'";
        bytes += doc.size();
    }
    const auto pinned = [](std::vector<std::string> command) {
        command.insert(command.begin(), {"taskset", "-c", "0"});
        return command;
    };
    // Two processes that share nothing: what the machine itself gives a second core now.
    const std::vector<std::string> pair = {"sh", "-c",
                                           "cksum" + halves[0] + " & cksum" + halves[1] + "; wait"};
    const std::vector<ProcessTime> times = bestInTurns({check, pinned(check), pair, pinned(pair)});
    std::printf("\nbrevlin-cli check over %u documents, %.1f MB (best of %d):\n", kBooks,
                double(bytes) / (1024 * 1024), kRuns);
    std::printf("  every core %7.1f ms elapsed (%7.1f ms processor), one core (taskset -c 0) "
                "%7.1f ms (%7.1f ms): %.2f times faster (goal: at least 1.6 on 2 cores)\n",
                times[0].elapsed, times[0].processor, times[1].elapsed, times[1].processor,
                times[1].elapsed / times[0].elapsed);
    std::printf("  the machine: two cksum processes over the same files %.2f times faster than "
                "on one core\n",
                times[3].elapsed / times[2].elapsed);
}

// Documents whose error marks took quadratic time in the length of a line.
void pathological()
{
    const std::string as(200'000, 'a');
    std::string brs;
    for (int i = 0; i < 100'000; ++i)
        brs += "<br/>";
    std::string shared; // tags without a ">" of their own, all before one self-closed tag's
    for (int i = 0; i < 1'000'000; ++i)
        shared += "<br";
    const std::pair<const char *, std::string> docs[] = {
        {"200,000 x a, then the same line with an error", "<r>" + as + "\n" + as + "&\n</r>"},
        {"500 KB of <br/>, then the same line with an error", "<r>" + brs + "\n" + brs + "&\n</r>"},
        {"1,000,000 x <br sharing the > of a self-closed tag",
         "<r><p><br>\n<!--" + shared + "/>-->\nx</p></r>\n"},
    };
    std::printf("\nDocuments that once took quadratic time (best of %d):\n", kRuns);
    for (const auto &[what, doc] : docs) {
        XmlCheckResult result;
        const double bytes = bestOf(
            [&] {
                result = CheckXmlBytes(doc);
                LocateErrorMarks(result.reason, TrimBlanks(result.sourceLine), doc);
            },
            kRuns);
        const std::u16string text = utf8ToUtf16(doc);
        const std::u16string reason = utf8ToUtf16(result.reason);
        const std::u16string source = utf8ToUtf16(TrimBlanks(result.sourceLine));
        const double wide = bestOf([&] { LocateErrorMarks(reason, source, text); }, kRuns);
        std::printf("  %-52s %4zu KB: check and marks %7.1f ms, marks over UTF-16 %7.1f ms\n", what,
                    doc.size() / 1024, bytes, wide);
    }
}

} // namespace

int main(int argc, char **argv)
{
    const std::string cli = argc > 1 ? argv[1] : BREVLIN_CLI;
    const fs::path folder =
        fs::temp_directory_path() / ("brevlin-check-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string doc = makeDocument(kTargetSize, 12345);
    const fs::path path = folder / "book.xhtml";
    std::ofstream(path, std::ios::binary) << doc;

    bool wellFormed = false;
    const double check =
        bestOf([&] { wellFormed = CheckXmlWellFormed(path).isWellFormed(); }, kRuns);
    std::printf("document: %.1f MB, well-formed: %s\n", double(doc.size()) / (1024 * 1024),
                wellFormed ? "yes" : "NO");
    std::printf("CheckXmlWellFormed:  %8.1f ms elapsed (best of %d)\n", check, kRuns);
    checkAgainstXmllint(cli, path);

    // The worst walk: the open start tag is the first of 4000 divisions, every other closed.
    const std::string text = "<body><div>\r\n" + doc.substr(doc.find("<div")) + "</body>";
    const double marks = bestOf(
        [&] {
            LocateErrorMarks(std::string_view("End tag 'body' does not match the start tag 'div'."),
                             "</body>", text);
        },
        kRuns);
    std::printf("LocateErrorMarks:    %8.1f ms over %.1f MB (best of %d)\n", marks,
                double(text.size()) / (1024 * 1024), kRuns);

    pathological();
    allCoresAgainstOne(cli, folder);
    fs::remove_all(folder);
    return wellFormed ? 0 : 1;
}
