// Times the editor's search on 1 MB of text: an ordinary search for a word that is not there,
// and the pathological one, "aaa...ab" over a text of "a", which a candidate-by-candidate
// search pays for with the text's length times the search text's length.

#include "besttime.h"
#include "regexsearch.h"
#include "runprocess.h"
#include "text/editorsearch.h"

#include <QString>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace brevlin;

constexpr std::size_t kTextSize = 1024 * 1024;
constexpr int kRuns = 3;

// Prose of about kTextSize characters, mixed case, with a line break now and then.
std::u16string makeProse()
{
    static const char16_t *const kWords[] = {u"The",   u"quick", u"brown",     u"fox",
                                             u"jumps", u"over",  u"a",         u"lazy",
                                             u"dog",   u"while", u"caf\u00E9", u"rain"};
    std::u16string text;
    unsigned seed = 12345;
    for (int i = 0; text.size() < kTextSize; ++i) {
        seed = seed * 1103515245u + 12345u;
        text += kWords[(seed >> 16) % (sizeof kWords / sizeof *kWords)];
        text += i % 16 == 15 ? u'\n' : u' ';
    }
    return text;
}

double timeFind(std::u16string_view text, std::u16string_view search, FindOptions options)
{
    std::ptrdiff_t found = 0;
    const double ms = bestOf([&] { found = FindText(text, search, 0, -1, options); }, kRuns);
    if (found >= 0)
        std::printf("unexpected match at %td\n", found);
    return ms;
}

constexpr std::size_t kRegexTextSize = 10 * 1024 * 1024;

// About kRegexTextSize of old-style HTML lines: bold and italic words among plain ones.
std::string makeTaggedLines()
{
    static const char *const kPieces[] = {"<b>bold</b> ", "some ", "plain ", "<i>it</i> ",
                                          "text, ",       "and ",  "more ",  "words "};
    std::string text;
    unsigned seed = 777;
    for (int i = 0; text.size() < kRegexTextSize; ++i) {
        seed = seed * 1103515245u + 12345u;
        text += kPieces[(seed >> 16) % (sizeof kPieces / sizeof *kPieces)];
        if (i % 12 == 11)
            text += "\n";
    }
    return text;
}

// Regex Find (a word found only at the end) and Replace All on 10 MB, beside perl -pe with the
// same substitution on the same text, whole process.
void regexFigures()
{
    const std::string bytes = makeTaggedLines() + "needle\n";
    const QString text = QString::fromStdString(bytes);
    const std::string path =
        (std::filesystem::temp_directory_path() / "search_bench_regex.txt").string();
    std::ofstream(path, std::ios::binary) << bytes;

    const RegexSearch find(QStringLiteral("ne+dle"), {true, false});
    int found = -1;
    const double findMs = bestOf([&] { found = find.find(text, 0).start; }, kRuns);
    std::printf("regex find 10 MB: %.0f ms (match at %d)\n", findMs, found);

    const QString pattern = QStringLiteral("<(b|i)>([^<\\n]*)</\\1>");
    const QString replacement = QStringLiteral("<span class=\"$1\">$2</span>");
    const RegexSearch replace(pattern, {true, false});
    int count = 0;
    const double ours =
        bestOf([&] { count = replace.replaceAll(text, replacement, 0).count; }, kRuns);
    double perl = 1e300;
    for (int run = 0; run < kRuns; ++run) {
        const ProcessTime t = runProcess(
            {"perl", "-pe", "s/<(b|i)>([^<\\n]*)<\\/\\1>/<span class=\"$1\">$2<\\/span>/g", path});
        if (t.status != 0) {
            std::printf("perl did not run\n");
            return;
        }
        perl = std::min(perl, t.elapsed);
    }
    std::remove(path.c_str());
    std::printf("regex replacements: %d\n", count);
    std::printf("regex replace-all 10 MB: %.0f ms, perl %.0f ms, ratio %.2f\n", ours, perl,
                ours / perl);
}

} // namespace

int main()
{
    const std::u16string prose = makeProse();
    const std::u16string as(kTextSize, u'a');
    const std::u16string pathological = std::u16string(999, u'a') + u'b';
    std::printf("text: 1 MB; search text of the pathological find: %zu characters (best of %d)\n",
                pathological.size(), kRuns);

    const struct
    {
        const char *name;
        FindOptions options;
    } modes[] = {{"case off", {false, false}},
                 {"case on", {true, false}},
                 {"case off, whole word", {false, true}}};
    for (const auto &mode : modes) {
        const double ordinary = timeFind(prose, u"jumping", mode.options);
        const double worst = timeFind(as, pathological, mode.options);
        std::printf("%-22s ordinary %8.2f ms, pathological %8.2f ms, ratio %6.2f\n", mode.name,
                    ordinary, worst, worst / ordinary);
    }

    // Whole word over a text where every place matches and none is a word.
    const double rejected = bestOf(
        [&] {
            ReplaceAllFrom(as, pathological.substr(0, 999), u"b", 0, {false, true});
        },
        kRuns);
    std::printf("ReplaceAllFrom, whole word, every candidate rejected: %8.2f ms\n", rejected);
    regexFigures();
    return 0;
}
