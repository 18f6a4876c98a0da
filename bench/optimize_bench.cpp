// Times OptimizeDocument on generated HTML documents of 1 MB and 10 MB, with and without a
// report of what it removes, and the whole "brevlin-cli optimize" (and with --report) on the
// same files, against tidy on them in the same run; prints throughput, the ratios to tidy, how
// time grows with size and the peak memory. With --corpus DIR it also times OptimizeForReader
// on every document under DIR.
//
// usage: optimize_bench [--tidy PATH] [--cli PATH] [--corpus DIR]

#include "optimize/documentpass.h"
#include "optimize/optimizeforreader.h"
#include "runprocess.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace brevlin;
namespace fs = std::filesystem;

constexpr double kMiB = 1024.0 * 1024.0;

// An old-style HTML book in Windows-1252 of at least `size` bytes: CR LF lines, a tag every
// 30 to 40 characters (presentational tags with attributes among them, properly nested),
// named references and bytes above 127.
std::string makeDocument(std::size_t size)
{
    static const char *const kWords[] = {
        "the",  "quick",   "brown",          "fox",    "jumps",   "over",          "a",
        "lazy", "dog",     "caf\xE9",        "&amp;",  "rain",    "&eacute;t\xE9", "on",
        "and",  "it\x92s", "\x93quoted\x94", "&nbsp;", "&mdash;", "Fran\xE7oise",  "&hellip;",
    };
    static const char *const kInline[][2] = {
        {"<b>", "</b>"},
        {"<I>", "</I>"},
        {"<u>", "</u>"},
        {"<em>", "</em>"},
        {"<FONT FACE=\"Times New Roman\" SIZE=3 COLOR=\"#333333\">", "</FONT>"},
        {"<span class=\"note\">", "</span>"},
        {"<A HREF=\"ch02.htm#p12\">", "</A>"},
    };
    static const char *const kSingle[] = {
        "<BR>",
        "<IMG SRC=\"plate.jpg\" ALT=\"Plate\" WIDTH=100 HEIGHT=80 BORDER=0>",
        "<A NAME=\"p12\"></A>",
    };
    static const char *const kParagraphs[][2] = {
        {"<P CLASS=Body ALIGN=justify>", "</P>"},
        {"<DIV ALIGN=center><P>", "</P></DIV>"},
        {"<CENTER><P STYLE=\"margin:0\">", "</P></CENTER>"},
        {"<TABLE BORDER=0><TBODY><TR><TD NOWRAP>", "</TD></TR></TBODY></TABLE>"},
    };
    std::mt19937 random(20240501);
    const auto pick = [&](auto &list) -> auto &
    {
        return list[random() % (sizeof list / sizeof *list)];
    };
    std::string doc = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
                      "<HTML>\r\n<HEAD>\r\n<META http-equiv=\"Content-Type\" "
                      "content=\"text/html; charset=windows-1252\">\r\n<TITLE>Benchmark</TITLE>\r\n"
                      "<SCRIPT type=\"text/javascript\">\r\nfunction go() { return 1 < 2; }\r\n"
                      "</SCRIPT>\r\n</HEAD>\r\n<BODY BGCOLOR=white>\r\n";
    doc.reserve(size + 1024);
    const char *const *paragraph = pick(kParagraphs);
    const char *const *open = nullptr; // the inline element open now
    doc += paragraph[0];
    std::size_t lineStart = doc.size();
    while (doc.size() < size) {
        const std::size_t gap = 30 + random() % 11;
        for (const std::size_t textStart = doc.size(); doc.size() - textStart < gap;) {
            doc += pick(kWords);
            doc += ' ';
        }
        if (doc.size() - lineStart > 70) {
            doc += "\r\n";
            lineStart = doc.size();
        }
        const unsigned choice = random() % 10;
        if (open) {
            doc += open[1];
            open = nullptr;
        } else if (choice < 6) {
            open = pick(kInline);
            doc += open[0];
        } else if (choice < 8) {
            doc += pick(kSingle);
        } else {
            doc += paragraph[1];
            doc += "\r\n";
            paragraph = pick(kParagraphs);
            doc += paragraph[0];
        }
    }
    if (open)
        doc += open[1];
    return doc + paragraph[1] + "\r\n</BODY>\r\n</HTML>\r\n";
}

double cpuSeconds()
{
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The best of `runs` processor times of `work`, in seconds (the machine may be shared).
double bestOf(int runs, const std::function<void()> &work)
{
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        const double start = cpuSeconds();
        work();
        best = std::min(best, cpuSeconds() - start);
    }
    return best;
}

// A "VmRSS:"-like field of /proc/self/status, in bytes.
std::size_t statusBytes(const std::string &field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field))
            return std::stoul(line.substr(field.size())) * 1024;
    }
    return 0;
}

// Runs a program with its output thrown away and returns its processor time in seconds; a
// negative value when it could not be run or exited with a status above `worstStatus`.
double runProgram(std::vector<std::string> args, int worstStatus)
{
    const ProcessTime time = runProcess(std::move(args));
    return time.status >= 0 && time.status <= worstStatus ? time.processor / 1e3 : -1;
}

double runTidy(const std::string &tidy, const fs::path &input)
{
    // Exit status 1 and 2: tidy found warnings or errors.
    return runProgram({tidy, "-q", "-asxhtml", "--clean", "yes", "--numeric-entities", "yes", "-o",
                       "/dev/null", input.string()},
                      2);
}

// The best of three runs of "brevlin-cli optimize" on `input`, writing to standard output.
double runCli(const std::string &cli, const fs::path &input, bool report)
{
    std::vector<std::string> args = {cli, "optimize", input.string()};
    if (report)
        args.emplace_back("--report");
    double best = -1;
    for (int run = 0; run < 3; ++run) {
        const double seconds = runProgram(args, 0);
        if (seconds >= 0 && (best < 0 || seconds < best))
            best = seconds;
    }
    return best;
}

struct Figures
{
    std::size_t bytes;
    double seconds;
    double reportSeconds; // with a report
    double outputRatio;
    double peakFactor; // peak resident memory of a call plus the caller's document, in documents
};

Figures timeOptimizeDocument(const std::string &doc)
{
    std::size_t outputSize = 0;
    const double seconds =
        bestOf(5, [&] { outputSize = OptimizeDocument(doc, Encoding{}).size(); });
    const double reportSeconds = bestOf(5, [&] {
        OptimizeReport report;
        OptimizeDocument(doc, Encoding{}, nullptr, &report);
    });
    std::ofstream("/proc/self/clear_refs") << "5"; // resets the resident high-water mark
    const std::size_t before = statusBytes("VmRSS:");
    OptimizeDocument(doc, Encoding{});
    const std::size_t peak = statusBytes("VmHWM:");
    return {doc.size(), seconds, reportSeconds, double(outputSize) / double(doc.size()),
            double(peak - std::min(peak, before) + doc.size()) / double(doc.size())};
}

void timeCorpus(const fs::path &folder)
{
    std::printf("\nOptimizeForReader on %s\n", folder.c_str());
    std::vector<fs::path> files;
    for (const auto &entry : fs::recursive_directory_iterator(folder)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".htm" || ext == ".html" || ext == ".xhtml"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::size_t totalBytes = 0;
    double totalSeconds = 0;
    for (const fs::path &file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        const std::string bytes = content.str();
        const Encoding encoding = DetectEncoding(bytes);
        std::size_t out = 0;
        const double seconds = bestOf(
            3, [&] { out = OptimizeForReader(file.filename().string(), bytes, encoding).size(); });
        totalBytes += bytes.size();
        totalSeconds += seconds;
        std::printf("  %-50s %-7s %9zu -> %9zu bytes %8.2f ms %7.1f MB/s\n",
                    file.filename().c_str(), encoding.isUtf8() ? "UTF-8" : "cp1252", bytes.size(),
                    out, seconds * 1e3, double(bytes.size()) / kMiB / seconds);
    }
    std::printf("  %zu documents, %.1f MB in %.1f ms: %.1f MB/s\n", files.size(),
                double(totalBytes) / kMiB, totalSeconds * 1e3,
                double(totalBytes) / kMiB / totalSeconds);
}

} // namespace

int main(int argc, char **argv)
{
    // Large blocks straight from and back to the system, so the resident size shows each call.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    std::string tidy = "tidy";
    std::string cli;
    std::string corpus;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--tidy") {
            tidy = argv[i + 1];
        } else if (option == "--cli") {
            cli = argv[i + 1];
        } else if (option == "--corpus") {
            corpus = argv[i + 1];
        } else {
            std::fprintf(stderr,
                         "usage: optimize_bench [--tidy PATH] [--cli PATH] [--corpus DIR]\n");
            return 2;
        }
    }

    std::vector<Figures> figures;
    double tidySeconds[2];
    double cliSeconds[2];
    double cliReportSeconds[2];
    const std::size_t sizes[2] = {std::size_t(kMiB), std::size_t(10 * kMiB)};
    for (int k = 0; k < 2; ++k) {
        const std::string doc = makeDocument(sizes[k]);
        figures.push_back(timeOptimizeDocument(doc));
        const fs::path path = fs::temp_directory_path() /
                              ("brevlin-optimize-bench-" + std::to_string(::getpid()) + ".htm");
        std::ofstream(path, std::ios::binary) << doc;
        cliSeconds[k] = cli.empty() ? -1 : runCli(cli, path, false);
        cliReportSeconds[k] = cli.empty() ? -1 : runCli(cli, path, true);
        tidySeconds[k] = runTidy(tidy, path); // once: it takes minutes
        fs::remove(path);
    }

    std::printf("Generated Windows-1252 HTML; processor time; OptimizeDocument best of 5, "
                "brevlin-cli optimize (whole process) best of 3, tidy once:\n");
    for (int k = 0; k < 2; ++k) {
        const Figures &f = figures[std::size_t(k)];
        const double mb = double(f.bytes) / kMiB;
        std::printf("  %4.1f MB: OptimizeDocument %8.1f ms %7.1f MB/s  output %.2f x input  peak "
                    "memory %.2f x document\n",
                    mb, f.seconds * 1e3, mb / f.seconds, f.outputRatio, f.peakFactor);
        std::printf("           with a report    %8.1f ms %7.1f MB/s\n", f.reportSeconds * 1e3,
                    mb / f.reportSeconds);
        if (cliSeconds[k] >= 0)
            std::printf("           brevlin-cli      %8.1f ms %7.1f MB/s\n", cliSeconds[k] * 1e3,
                        mb / cliSeconds[k]);
        if (cliReportSeconds[k] >= 0)
            std::printf("           with --report    %8.1f ms %7.1f MB/s\n",
                        cliReportSeconds[k] * 1e3, mb / cliReportSeconds[k]);
        if (tidySeconds[k] < 0) {
            std::printf("           tidy (%s) could not be run: no ratio\n", tidy.c_str());
            continue;
        }
        std::printf("           tidy             %8.1f ms %7.2f MB/s  ratio: OptimizeDocument "
                    "%.0f x",
                    tidySeconds[k] * 1e3, mb / tidySeconds[k], tidySeconds[k] / f.seconds);
        if (cliSeconds[k] >= 0)
            std::printf(", brevlin-cli %.0f x", tidySeconds[k] / cliSeconds[k]);
        std::printf("\n");
    }
    std::printf("  time 10 MB / time 1 MB: OptimizeDocument %.2f",
                figures[1].seconds / figures[0].seconds);
    if (cliSeconds[0] > 0 && cliSeconds[1] > 0)
        std::printf(", brevlin-cli %.2f", cliSeconds[1] / cliSeconds[0]);
    std::printf(" (linear: about 10)\n");
    std::printf("  goals on 10 MB: OptimizeDocument at least 150 MB/s and 30 x tidy, brevlin-cli "
                "at least 50 x tidy; time ratio at most 11; peak at most 3 x document\n");

    if (!corpus.empty())
        timeCorpus(corpus);
    return 0;
}
