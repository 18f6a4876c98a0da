#include "editor/editordocument.h"

#include "document/documentfile.h"
#include "memory/hugepages.h"
#include "stringview.h"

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
    const auto isBreak = [](QChar c) {
        return c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) ||
               c == QChar(0xFDD1);
    };
    if (std::none_of(text.begin(), text.end(), isBreak))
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

// Characters put into a document at a time while its progress is followed.
constexpr qsizetype kBuildPiece = 1 << 20;

// Lines longer than this make the document wrap anywhere.
constexpr qsizetype kLongLine = 16384;

qsizetype longestLine(const QString &text)
{
    qsizetype longest = 0;
    qsizetype start = 0;
    for (qsizetype end; (end = text.indexOf(QLatin1Char('\n'), start)) >= 0; start = end + 1)
        longest = std::max(longest, end - start);
    return std::max(longest, text.size() - start);
}

} // namespace

QString editorText(std::string_view bytes, Encoding encoding)
{
    QString text(qsizetype(bytes.size()) + 1 + kTypingRoom, Qt::Uninitialized);
    AdviseHugePages(text.constData(), std::size_t(text.size()) * sizeof(QChar));
    text.truncate(
        qsizetype(EditorTextInto(bytes, encoding, reinterpret_cast<char16_t *>(text.data()))));
    return text;
}

EditorDocument::EditorDocument() : m_document(std::make_unique<QTextDocument>()) {}

EditorDocument::~EditorDocument() = default;

std::unique_ptr<EditorDocument> EditorDocument::build(const QString &text, const Settings &settings,
                                                      ProgressSink *progress, std::stop_token stop)
{
    std::unique_ptr<EditorDocument> state(new EditorDocument);
    QTextDocument *document = state->document();
    document->setDefaultFont(settings.font);
    state->text = withNewlines(text);
    if (state->text.capacity() - state->text.size() < kTypingRoom)
        state->text.reserve(state->text.size() + kTypingRoom);
    // Qt breaks a line with no blank in it in time that grows with the square of its length
    // (a megabyte of an inlined picture takes a minute); such a text wraps anywhere.
    QTextOption option = settings.option;
    if (option.wrapMode() != QTextOption::NoWrap && longestLine(state->text) > kLongLine)
        option.setWrapMode(QTextOption::WrapAnywhere);
    document->setDefaultTextOption(option);
    // The colours need the text alone: they are found on another thread meanwhile.
    state->colours = ColourRuns(settings.textColour);
    std::future<void> coloured = std::async(std::launch::async, [&] {
        state->brackets.reset(viewOf(state->text), state->colours, settings.textColour,
                              settings.tagColour);
    });
    document->setUndoRedoEnabled(false);
    if (progress) {
        // In pieces, to tell how far it has come; a piece ends at a line break.
        const qsizetype total = state->text.size();
        progress->begin(total);
        QTextCursor end(document);
        end.beginEditBlock(); // as setPlainText does: the document's bookkeeping runs once
        for (qsizetype from = 0; from < total;) {
            if (stop.stop_requested())
                return nullptr;
            qsizetype to = std::min(total, from + kBuildPiece);
            const qsizetype lineEnd = state->text.indexOf(QLatin1Char('\n'), to);
            to = lineEnd < 0 ? total : lineEnd + 1;
            // A view of the piece, not a copy: copies of a 50 MB text cost a fifth of the
            // insertion.
            end.insertText(QString::fromRawData(state->text.constData() + from, to - from));
            from = to;
            progress->step(from);
        }
        end.endEditBlock();
        progress->end();
    } else {
        document->setPlainText(state->text);
    }
    document->setUndoRedoEnabled(true);
    coloured.get();
    if (state->text.size() != document->characterCount() - 1) {
        // Characters the document does not keep as they are: take its own text.
        state->text = document->toRawText();
        state->text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        state->brackets.reset(viewOf(state->text), state->colours, settings.textColour,
                              settings.tagColour);
    }
    // The editor lays out every line when it takes a document; made here, off its thread, the
    // lines' layouts cost it nothing then.
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
        block.layout();
        block.setLineCount(1);
    }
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
