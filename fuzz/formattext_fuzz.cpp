// libFuzzer target over the tag colouring: FormatText on an editor that keeps a colour per
// character must leave every visible character in the colour that a plain run of the two
// rules gives on the saved text, where each line break is the two characters CR LF; it must
// show the same progress figures and put the selection back.

#include "colour/formattext.h"
#include "fakecoloureditor.h"
#include "require.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace brevlin;

namespace {

constexpr int kColours[] = {kText, kTag, kError};
constexpr std::u16string_view kAlphabet = u"<>a \n";

// The runs as the rules state them, over T with 1-based positions (t[0] unused) and a colour
// per position; `s` is the caret as an offset into T.
struct PlainRun
{
    std::u16string t;
    std::vector<int> colour;
    std::vector<std::string> progress;

    long n() const { return long(t.size()) - 1; }

    void whole()
    {
        std::fill(colour.begin(), colour.end(), kText);
        const long s = n() / 100 + 1;
        long p = 0, c = 0;
        for (long k = 0; k <= n(); ++k) {
            if (k >= 1 && t[k] == u'<')
                p = k;
            if (k >= 1 && t[k] == u'>' && p > 0)
                c = k - 1;
            if (p > 0 && c > 0) {
                for (long i = p + 1; i <= c; ++i) // selection start p, length c - p
                    colour[i] = kTag;
                p = c = 0;
            }
            if ((n() - k) % s == 0)
                progress.push_back("formatting... " + std::to_string(100 - (n() - k) / s) + "%");
        }
    }

    void local(long s)
    {
        // The last ">" at or before max(s - 1, 1), the start kept within [1, n - 1].
        long from = std::min(std::max(s - 1, 1L), n() - 1), p1 = 0;
        for (long i = from; i >= 1 && p1 == 0; --i)
            p1 = t[i] == u'>' ? i : 0;
        p1 = std::max(p1, 1L);
        // The first "<" at or after min(s + 1, n).
        long p2 = n();
        for (long i = std::max(std::min(s + 1, n()), 1L); i <= n(); ++i) {
            if (t[i] == u'<') {
                p2 = i - 1;
                break;
            }
        }
        int c = kText;
        for (long i = p1; i <= p2; ++i) {
            if (t[i] == u'<')
                c = kTag;
            else if (t[i] == u'>')
                c = kText;
            const bool pair = t[i] == u'>' && i > p1;
            const long first = pair ? i : i + 1; // 1-based first character of the target
            // Judged by the first character alone; the target at the very end is empty.
            if (first <= n() && colour[first] != c) {
                colour[first] = c;
                if (pair && first + 1 <= n())
                    colour[first + 1] = c;
            }
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const FormatRun run = input.ConsumeBool() ? WholeTextRun : LocalRun;
    const auto startDraw = input.ConsumeIntegral<std::uint16_t>();
    const auto lengthDraw = input.ConsumeIntegral<std::uint16_t>();
    std::u16string text;
    std::vector<int> colours;
    while (input.remaining_bytes() > 0 && text.size() < 4096) {
        const auto b = input.ConsumeIntegral<std::uint8_t>();
        text += kAlphabet[b % kAlphabet.size()];
        colours.push_back(kColours[(b / 8) % 3]);
    }
    const auto n = std::ptrdiff_t(text.size());
    const std::ptrdiff_t start = startDraw % (n + 1);
    const std::ptrdiff_t length = lengthDraw % (n - start + 1);

    // T: each "\n" becomes CR LF; at[i] is where the editor's character i begins in T.
    PlainRun plain{std::u16string(1, u'\0'), {kText}, {}};
    std::vector<long> at;
    for (std::size_t i = 0; i < text.size(); ++i) {
        at.push_back(long(plain.t.size()));
        plain.t +=
            text[i] == u'\n' ? std::u16string_view(u"\r\n") : std::u16string_view(&text[i], 1);
        plain.colour.resize(plain.t.size(), colours[i]);
    }
    const long caret = start < n ? at[std::size_t(start)] - 1 : plain.n();

    FakeEditor editor(text, colours);
    editor.select(start, length);
    FormatText(editor, run, kText, kTag);
    if (text.empty()) {
        require(editor.statusUpdates == 0 && !editor.repaintedInUpdate && editor.progress.empty());
        return 0;
    }
    if (run == WholeTextRun)
        plain.whole();
    else
        plain.local(caret);

    for (std::size_t i = 0; i < text.size(); ++i)
        require(text[i] == u'\n' || editor.colourAt(i) == plain.colour[std::size_t(at[i])]);
    require(editor.progress == plain.progress);
    require(editor.selectionStart() == start && editor.selectionLength() == length);
    require(editor.depth == 0 && editor.repaintedInUpdate && editor.statusUpdates == 1);
    return 0;
}
