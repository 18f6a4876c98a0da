// Times the well-formedness check of a generated 10 MB XHTML document against
// `xmllint --noout` on the same file, and the location of error marks in a text that size.

#include "besttime.h"
#include "check/errormarks.h"
#include "check/xmlcheck.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace brevlin;

constexpr std::size_t kTargetSize = 10 * 1024 * 1024;
constexpr int kRuns = 5;

// A book-like XHTML document of about kTargetSize bytes: paragraphs with inline markup,
// entities, non-ASCII text and divisions.
std::string makeDocument()
{
    static const char *const kWords[] = {
        "the",   "quick", "brown",       "fox",
        "jumps", "over",  "a",           "lazy",
        "dog",   "while", "caf\xC3\xA9", "&amp;",
        "rain",  "falls", "on",          "\xE2\x80\x9Cit\xE2\x80\x9D"};
    std::string doc = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                      "<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n"
                      "<head><title>Benchmark</title></head>\r\n<body>\r\n";
    unsigned seed = 12345;
    const auto word = [&] {
        seed = seed * 1103515245u + 12345u;
        return kWords[(seed >> 16) % (sizeof kWords / sizeof *kWords)];
    };
    int i = 0;
    for (; doc.size() < kTargetSize || i % 50 != 0; ++i) {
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

} // namespace

int main()
{
    const std::string doc = makeDocument();
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("brevlin-check-bench-" + std::to_string(::getpid()) + ".xhtml");
    std::ofstream(path, std::ios::binary) << doc;

    bool wellFormed = false;
    const double check =
        bestOf([&] { wellFormed = CheckXmlWellFormed(path).isWellFormed(); }, kRuns);
    std::printf("document: %.1f MB, well-formed: %s\n", double(doc.size()) / (1024 * 1024),
                wellFormed ? "yes" : "NO");
    std::printf("CheckXmlWellFormed:  %8.1f ms (best of %d)\n", check, kRuns);

    const std::string lint = "xmllint --noout '" + path.string() + "' 2>/dev/null";
    int lintStatus = 0;
    const double xmllint = bestOf([&] { lintStatus = std::system(lint.c_str()); }, kRuns);
    if (lintStatus == 0) {
        std::printf("xmllint --noout:     %8.1f ms (best of %d)\n", xmllint, kRuns);
        std::printf("ratio check/xmllint: %8.2f (goal: at most 1.2)\n", check / xmllint);
    } else {
        std::printf("xmllint --noout failed (status %d); no ratio\n", lintStatus);
    }

    // The worst walk: the open start tag is the first of 4000 divisions, every other one closed.
    const std::string text = "<body><div>\r\n" + doc.substr(doc.find("<div")) + "</body>";
    const double marks = bestOf(
        [&] {
            LocateErrorMarks(std::string_view("End tag 'body' does not match the start tag 'div'."),
                             "</body>", text);
        },
        kRuns);
    std::printf("LocateErrorMarks:    %8.1f ms over %.1f MB (best of %d)\n", marks,
                double(text.size()) / (1024 * 1024), kRuns);

    std::filesystem::remove(path);
    return wellFormed ? 0 : 1;
}
