#include "editor/editordocument.h"

#include "document/documentfile.h"
#include "memory/heapreserve.h"
#include "memory/hugepages.h"
#include "stringview.h"
#include "text/asciistretch.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <future>
#include <utility>

namespace brevlin {

namespace {

// Room a document's text keeps for typing: a text without it is copied whole to grow at the
// first keystroke (a tenth of a second at 10 MB).
constexpr qsizetype kTypingRoom = 1 << 16;

// `text` with every "\r\n", "\r", paragraph separator and frame mark turned into "\n", as a
// text document stores it. Shares `text` when it has none of them.
QString withNewlines(const QString &text)
{
    const std::u16string_view units = viewOf(text);
    if (FirstOf(units, 0, u'\r', char16_t(QChar::ParagraphSeparator), char16_t(0xFDD0),
                char16_t(0xFDD1)) == units.size())
        return text; // shared, not copied
    QString result(text.size() + kTypingRoom, Qt::Uninitialized);
    QChar *out = result.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == 0xFDD0 ||
            c == 0xFDD1) {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            *out++ = u'\n';
        } else {
            *out++ = c;
        }
    }
    result.truncate(out - result.constData());
    return result;
}

// What a line's layout takes of the heap (Qt 6.4, 64 bits): the layout, its engine and the
// engine's font.
constexpr std::size_t kLayoutBytes = 336;

// Makes the layouts of the blocks from `first` up to `end` (or the last), their memory faulted
// in beforehand, all at once: one by one, the faults took more than half of the time the
// layouts took.
void makeLayouts(QTextBlock first, const QTextBlock &end, std::size_t lines)
{
    const HeapReserve room(lines * kLayoutBytes);
    for (QTextBlock block = first; block.isValid() && block != end; block = block.next())
        block.layout();
}

// Makes a layout for every block of `document`. Where the heap reserve pays, on two threads, a
// half each: a layout reads the document and writes its own block alone, and a thread's
// faults do not wait for the other's.
void makeLayouts(const QTextDocument &document)
{
    const auto lines = std::size_t(document.blockCount());
    if (lines / 2 * kLayoutBytes < HeapReserve::kLeast) {
        makeLayouts(document.firstBlock(), QTextBlock(), lines);
        return;
    }
    const int half = int(lines / 2);
    const QTextBlock middle = document.findBlockByNumber(half);
    std::future<void> second = std::async(
        std::launch::async, [&] { makeLayouts(middle, QTextBlock(), lines - std::size_t(half)); });
    makeLayouts(document.firstBlock(), middle, std::size_t(half));
    second.get();
}

// Characters put into a document at a time while its progress is followed.
constexpr qsizetype kBuildPiece = 1 << 20;

} // namespace

QString editorText(std::string_view bytes, Encoding encoding)
{
    QString text(qsizetype(bytes.size()) + 1 + kTypingRoom, Qt::Uninitialized);
    AdviseHugePages(text.constData(), std::size_t(text.size()) * sizeof(QChar));
    text.truncate(
        qsizetype(EditorTextInto(bytes, encoding, reinterpret_cast<char16_t *>(text.data()))));
    return text;
}

QString editorText(std::u16string_view text)
{
    QString result(qsizetype(text.size()) + kTypingRoom, Qt::Uninitialized);
    std::copy(text.begin(), text.end(), reinterpret_cast<char16_t *>(result.data()));
    result.truncate(qsizetype(text.size()));
    return result;
}

EditorDocument::EditorDocument() : m_document(std::make_unique<QTextDocument>()) {}

EditorDocument::~EditorDocument() = default;

std::vector<int> EditorDocument::pieceEnds(QStringView text)
{
    // A piece ends after the last ">" or blank of its second half when it has one, where the
    // eye expects a break, else anywhere but inside a surrogate pair.
    std::vector<int> ends;
    const qsizetype length = text.size();
    for (qsizetype start = 0; start < length;) {
        qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), start);
        if (lineEnd < 0)
            lineEnd = length;
        if (lineEnd - start > kLongLine) {
            const qsizetype piece = std::max<qsizetype>(kPiece, (lineEnd - start) / kMostPieces);
            for (qsizetype from = start; lineEnd - from > piece;) {
                qsizetype end = from + piece;
                while (end > from + piece / 2 && text[end - 1] != u'>' && text[end - 1] != u' ')
                    --end;
                if (end == from + piece / 2) {
                    end = from + piece;
                    if (text[end - 1].isHighSurrogate() && text[end].isLowSurrogate())
                        --end;
                }
                ends.push_back(int(end));
                from = end;
            }
        }
        start = lineEnd + 1;
    }
    return ends;
}

bool EditorDocument::continuesLine(const QTextBlock &block)
{
    return block.blockFormat().boolProperty(ContinuationProperty);
}

int EditorDocument::softBreaksBefore(int editorPosition) const
{
    return int(std::lower_bound(softBreaks.begin(), softBreaks.end(), editorPosition) -
               softBreaks.begin());
}

int EditorDocument::textPosition(int editorPosition) const
{
    return editorPosition - softBreaksBefore(editorPosition);
}

int EditorDocument::editorPosition(int textPosition) const
{
    // Break i stands at text position softBreaks[i] - i, which never decreases.
    int low = 0;
    int high = int(softBreaks.size());
    while (low < high) {
        const int middle = (low + high) / 2;
        if (softBreaks[std::size_t(middle)] - middle <= textPosition)
            low = middle + 1;
        else
            high = middle;
    }
    return textPosition + low;
}

bool EditorDocument::isSoftBreak(int editorPosition) const
{
    return std::binary_search(softBreaks.begin(), softBreaks.end(), editorPosition);
}

QString EditorDocument::editorText(int from, int count) const
{
    const int first = softBreaksBefore(from);
    const int last = softBreaksBefore(from + count);
    QString result;
    result.reserve(count);
    int at = from; // in editor positions
    for (int i = first; i < last; ++i) {
        const int softBreak = softBreaks[std::size_t(i)];
        result.append(QStringView(text).mid(at - i, softBreak - at));
        result.append(QLatin1Char('\n'));
        at = softBreak + 1;
    }
    result.append(QStringView(text).mid(at - last, from + count - at));
    return result;
}

void EditorDocument::readDocument()
{
    const QString raw = m_document->toRawText();
    softBreaks.clear();
    if (pieced) {
        for (QTextBlock block = m_document->firstBlock().next(); block.isValid();
             block = block.next()) {
            if (continuesLine(block))
                softBreaks.push_back(block.position() - 1);
        }
    }
    text = QString(raw.size() - qsizetype(softBreaks.size()), Qt::Uninitialized);
    QChar *out = text.data();
    auto soft = softBreaks.begin();
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (soft != softBreaks.end() && *soft == i) {
            ++soft;
            continue;
        }
        *out++ = raw[i] == QChar::ParagraphSeparator ? QChar(u'\n') : raw[i];
    }
}

std::unique_ptr<EditorDocument> EditorDocument::build(const QString &text, const Settings &settings,
                                                      ProgressSink *progress, std::stop_token stop)
{
    std::unique_ptr<EditorDocument> state(new EditorDocument);
    QTextDocument *document = state->document();
    document->setDefaultFont(settings.font);
    state->text = withNewlines(text);
    if (state->text.capacity() - state->text.size() < kTypingRoom)
        state->text.reserve(state->text.size() + kTypingRoom);
    const std::vector<int> ends = pieceEnds(state->text);
    state->pieced = !ends.empty();
    document->setDefaultTextOption(settings.option);
    // The colours need the text alone: they are found on another thread meanwhile.
    state->colours = ColourRuns(settings.textColour);
    std::future<void> coloured = std::async(std::launch::async, [&] {
        state->brackets.reset(viewOf(state->text), state->colours, settings.textColour,
                              settings.tagColour);
    });
    document->setUndoRedoEnabled(false);
    if (progress || state->pieced) {
        // In pieces, to tell how far it has come (a piece ends at a line break) and to put
        // the soft breaks in.
        const qsizetype total = state->text.size();
        if (progress)
            progress->begin(total);
        QTextBlockFormat continuation;
        continuation.setProperty(ContinuationProperty, true);
        QTextCursor end(document);
        end.beginEditBlock(); // as setPlainText does: the document's bookkeeping runs once
        auto cut = ends.begin();
        bool continues = false; // the last block put in follows a soft break
        for (qsizetype from = 0; from < total;) {
            if (stop.stop_requested())
                return nullptr;
            qsizetype to = std::min(total, from + kBuildPiece);
            const qsizetype lineEnd = state->text.indexOf(QLatin1Char('\n'), to);
            to = lineEnd < 0 ? total : lineEnd + 1;
            while (from < to) {
                // Up to the next soft break; after one, up to the line's end, whose block
                // must not take the continuation mark along.
                qsizetype until = cut != ends.end() && *cut < to ? *cut : to;
                if (continues) {
                    const qsizetype lineBreak =
                        QStringView(state->text).mid(from, until - from).indexOf(u'\n');
                    if (lineBreak >= 0)
                        until = from + lineBreak;
                }
                // A view of the text, not a copy: copies of a 50 MB text cost a fifth of the
                // insertion.
                end.insertText(QString::fromRawData(state->text.constData() + from, until - from));
                from = until;
                if (cut != ends.end() && *cut == from) {
                    end.insertBlock(continuation);
                    state->softBreaks.push_back(end.position() - 1);
                    ++cut;
                    continues = true;
                } else if (continues && from < total && state->text[from] == u'\n') {
                    end.insertBlock(QTextBlockFormat());
                    ++from;
                    continues = false;
                }
            }
            if (progress)
                progress->step(from);
        }
        end.endEditBlock();
        if (progress)
            progress->end();
    } else {
        document->setPlainText(state->text);
    }
    document->setUndoRedoEnabled(true);
    coloured.get();
    if (state->editorLength() != document->characterCount() - 1) {
        // Characters the document does not keep as they are: take its own text.
        state->readDocument();
        state->brackets.reset(viewOf(state->text), state->colours, settings.textColour,
                              settings.tagColour);
    }
    // The editor lays out every line when it takes a document; made here, off its thread, the
    // lines' layouts cost it nothing then. A block counts one line from the start, as the
    // editor's pass sets it: setting it here too was a walk up the document's tree a line.
    makeLayouts(*document);
    // A layout that the text of one block reaches shapes it, with fonts of this thread that
    // die with it; the editor then gives the document its layout on its own thread
    // (takeLayout). With several blocks the layout only counts lines, so it is made here.
    if (document->blockCount() > 1)
        state->takeLayout();
    state->textColour = settings.textColour;
    state->tagColour = settings.tagColour;
    return state;
}

void EditorDocument::takeLayout()
{
    if (!m_layout) {
        m_layout = new EditorLayout(m_document.get());
        m_document->setDocumentLayout(m_layout);
    }
}

void EditorLayout::trimNextChange(int from, int removed, int added, int editFrom, int editRemoved,
                                  int editAdded)
{
    m_reported = {from, removed, added};
    m_edit = {editFrom, editRemoved, editAdded};
}

void EditorLayout::documentChanged(int from, int removed, int added)
{
    // Blocks that only took colours were laid out again when they were painted.
    const Change reported = std::exchange(m_reported, Change{});
    if (reported.from == from && reported.removed == removed && reported.added == added)
        QPlainTextDocumentLayout::documentChanged(m_edit.from, m_edit.removed, m_edit.added);
    else
        QPlainTextDocumentLayout::documentChanged(from, removed, added);
}

void EditorDocument::moveToThread(QThread *thread)
{
    m_document->moveToThread(thread);
}

} // namespace brevlin
