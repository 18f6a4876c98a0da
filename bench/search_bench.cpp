// Times the editor's search on 1 MB of text: an ordinary search for a word that is not there,
// and the pathological one, "aaa...ab" over a text of "a", which a candidate-by-candidate
// search pays for with the text's length times the search text's length.

#include "besttime.h"
#include "text/editorsearch.h"

#include <cstdio>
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
    return 0;
}
