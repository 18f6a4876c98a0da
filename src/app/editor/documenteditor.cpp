#include "editor/documenteditor.h"

#include "colourconversion.h"
#include "settings/settingsfile.h"
#include "stringview.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace brevlin {

namespace {

// How many documents from before whole-text replacements undo can go back to.
constexpr std::size_t kDocumentsKept = 4;

// Destroys `documents` and hands the memory they held back to the system. The allocator keeps
// freed memory for reuse, in one arena for each thread that allocated it, and documents are
// built on worker threads: without this, every whole-text step dropped from the history
// stayed resident.
void release(std::vector<std::unique_ptr<EditorDocument>> &documents)
{
    if (documents.empty())
        return;
    documents.clear();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace

DocumentEditor::DocumentEditor(QWidget *parent)
    : QPlainTextEdit(parent), m_defaultColour(bgrFromColour(palette().color(QPalette::Text))),
      m_textColour(m_defaultColour), m_tagColour(EditorSettings{}.TagColor)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always shown: a scroll bar that comes and goes changes the width and relays out every line.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The selection stays visible when the editor loses the focus.
    QPalette pal = palette();
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        pal.setBrush(QPalette::Inactive, role, pal.brush(QPalette::Active, role));
    setPalette(pal);

    setText(QString());
}

DocumentEditor::~DocumentEditor()
{
    // The documents go with the history; the editor must not hold on to one of them, and
    // letting go of it is nothing to tell anyone at this point.
    disconnect(m_state->document(), nullptr, this, nullptr);
    blockSignals(true);
    QPlainTextEdit::setDocument(nullptr);
}

std::u16string_view DocumentEditor::textView() const
{
    return viewOf(m_state->text);
}

EditorDocument::Settings DocumentEditor::documentSettings() const
{
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere); // the usual, as at the start
    return {document()->defaultFont(), option, m_textColour, m_tagColour};
}

void DocumentEditor::setText(const QString &text)
{
    adopt(EditorDocument::build(text, documentSettings()), NewHistory);
}

void DocumentEditor::replaceText(const QString &text)
{
    adopt(EditorDocument::build(text, documentSettings()), AsUndoStep);
}

void DocumentEditor::adopt(std::unique_ptr<EditorDocument> state, History history)
{
    const QString old = m_state ? m_state->text : QString();
    std::vector<std::unique_ptr<EditorDocument>> gone;
    if (history == NewHistory || !m_state) {
        gone.swap(m_history);
    } else {
        // What was undone before this step can no longer be redone.
        m_state->document()->clearUndoRedoStacks(QTextDocument::RedoStack);
        std::move(m_history.begin() + std::ptrdiff_t(m_current) + 1, m_history.end(),
                  std::back_inserter(gone));
        m_history.resize(m_current + 1);
        // Each document kept for undo holds a whole text with its layout (about six bytes a
        // character): the one this step replaces always stays, older ones only while they are
        // few and within the budget together.
        std::size_t kept = 1;
        qsizetype characters = 0;
        while (kept < m_history.size() && kept < kDocumentsKept) {
            characters += m_history[m_history.size() - 1 - kept]->text.size();
            if (characters > m_undoCharacterBudget)
                break;
            ++kept;
        }
        if (m_history.size() > kept) {
            const auto dropped = std::ptrdiff_t(m_history.size() - kept);
            std::move(m_history.begin(), m_history.begin() + dropped, std::back_inserter(gone));
            m_history.erase(m_history.begin(), m_history.begin() + dropped);
            m_current -= std::size_t(dropped);
        }
    }
    m_history.push_back(std::move(state));
    showState(m_history.size() - 1, 0);
    release(gone);
    if (m_state->text == old)
        return;
    emit textModified();
    if (history == AsUndoStep)
        emit textEdited();
}

void DocumentEditor::textChangedByEdit()
{
    emit textModified();
    emit textEdited();
}

void DocumentEditor::showState(std::size_t index, int cursorPosition)
{
    if (m_state) {
        m_state->cursorPosition = textCursor().position();
        disconnect(m_state->document(), nullptr, this, nullptr);
    }
    m_current = index;
    m_state = m_history[index].get();
    if (m_state->textColour != m_textColour || m_state->tagColour != m_tagColour)
        recolour();
    m_state->takeLayout();
    coloursChanged();
    QTextDocument *doc = m_state->document();
    // The editor imposes its wrap mode on the document it takes; a document that wraps
    // anywhere (EditorDocument::build) keeps doing so, and the next one gets the usual back.
    const QTextOption::WrapMode wrap = doc->defaultTextOption().wrapMode();
    QPlainTextEdit::setDocument(doc);
    if (wordWrapMode() != wrap)
        setWordWrapMode(wrap);
    connect(doc, &QTextDocument::contentsChange, this, &DocumentEditor::documentEdited);
    connect(doc, &QTextDocument::undoAvailable, this, &DocumentEditor::undoAvailabilityChanged);
    // A new edit after an undo ends the redo of the documents that followed.
    connect(doc, &QTextDocument::undoCommandAdded, this, [this] {
        std::vector<std::unique_ptr<EditorDocument>> gone;
        std::move(m_history.begin() + std::ptrdiff_t(m_current) + 1, m_history.end(),
                  std::back_inserter(gone));
        m_history.resize(m_current + 1);
        release(gone);
        announceRedo();
    });
    connect(doc, &QTextDocument::redoAvailable, this, &DocumentEditor::announceRedo);
    QTextCursor cursor = textCursor();
    cursor.setPosition(std::clamp(cursorPosition, 0, int(m_state->text.size())));
    setTextCursor(cursor);
    viewport()->update();
    announceRedo();
    emit undoAvailabilityChanged();
}

bool DocumentEditor::isUndoAvailable() const
{
    return m_state->document()->isUndoAvailable() || m_current > 0;
}

void DocumentEditor::undo()
{
    if (m_state->document()->isUndoAvailable()) {
        QPlainTextEdit::undo();
    } else if (m_current > 0) {
        showState(m_current - 1, m_history[m_current - 1]->cursorPosition);
        textChangedByEdit();
    }
}

void DocumentEditor::redo()
{
    if (m_state->document()->isRedoAvailable()) {
        QPlainTextEdit::redo();
    } else if (m_current + 1 < m_history.size()) {
        showState(m_current + 1, m_history[m_current + 1]->cursorPosition);
        textChangedByEdit();
    }
}

bool DocumentEditor::isRedoAvailable() const
{
    return m_state->document()->isRedoAvailable() || m_current + 1 < m_history.size();
}

void DocumentEditor::announceRedo()
{
    if (isRedoAvailable() == m_redoAvailable)
        return;
    m_redoAvailable = !m_redoAvailable;
    emit redoAvailableChanged(m_redoAvailable);
}

bool DocumentEditor::truncateToMaxLength()
{
    if (m_state->text.size() <= m_maxLength)
        return false;
    QTextCursor cursor(document());
    cursor.setPosition(m_maxLength);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    return true;
}

void DocumentEditor::setTagColours(int textColour, int tagColour)
{
    if (textColour == m_textColour && tagColour == m_tagColour)
        return;
    m_textColour = textColour;
    m_tagColour = tagColour;
    recolour();
    viewport()->update();
}

void DocumentEditor::recolour()
{
    m_state->brackets.recolour(textView(), m_state->colours, m_textColour, m_tagColour);
    m_state->textColour = m_textColour;
    m_state->tagColour = m_tagColour;
    m_state->marked = false;
    coloursChanged();
}

void DocumentEditor::recolourWholeText()
{
    if (!m_state->marked)
        return;
    recolour();
    if (!isUpdating())
        viewport()->update();
}

void DocumentEditor::setColour(int start, int length, int colour)
{
    m_state->marked = true;
    if (length <= 0)
        m_state->colours.setInsertColour(start, colour);
    else
        m_state->colours.setColour(start, length, colour);
    coloursChanged();
    if (!isUpdating())
        viewport()->update();
}

void DocumentEditor::beginUpdate()
{
    if (m_updateDepth++ == 0)
        viewport()->setUpdatesEnabled(false);
}

void DocumentEditor::endUpdate()
{
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth == 0)
        viewport()->setUpdatesEnabled(true); // schedules the one repaint
}

QString DocumentEditor::documentText(int from, int count) const
{
    QTextCursor cursor(document());
    cursor.setPosition(from);
    cursor.setPosition(from + count, QTextCursor::KeepAnchor);
    QString text = cursor.selectedText(); // raw: no-break spaces stay
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

namespace {

// A block's characters as the editor's text holds them, its separator a "\n" (the last block
// has none in the text; callers stop before it).
QString blockText(const QTextBlock &block)
{
    return block.text() + QLatin1Char('\n');
}

// How many of the `count` characters from `a` and from `b` on are the same before the first
// that differs; with Direction -1, counted back from just before `a` and `b`.
template <int Direction> int sameCharacters(const QChar *a, const QChar *b, int count)
{
    const auto bytes = std::size_t(count) * sizeof(QChar);
    if (Direction > 0 ? std::memcmp(a, b, bytes) == 0
                      : std::memcmp(a - count, b - count, bytes) == 0)
        return count; // the usual case, in a fraction of the time of the loop below
    if constexpr (Direction > 0) {
        return int(std::mismatch(a, a + count, b).first - a);
    } else {
        const auto from = std::make_reverse_iterator(a);
        return int(std::mismatch(from, from + count, std::make_reverse_iterator(b)).first - from);
    }
}

} // namespace

int DocumentEditor::commonPrefix(int from, int limit) const
{
    const QString &text = m_state->text;
    int count = 0;
    for (QTextBlock block = document()->findBlock(from); block.isValid() && count < limit;
         block = block.next()) {
        const QString chars = blockText(block);
        const int offset = from + count - block.position();
        const int n = std::min(int(chars.size()) - offset, limit - count);
        const int same =
            sameCharacters<1>(chars.constData() + offset, text.constData() + from + count, n);
        count += same;
        if (same < n)
            break;
    }
    return count;
}

int DocumentEditor::commonSuffix(int documentEnd, int textEnd, int limit) const
{
    const QString &text = m_state->text;
    int count = 0;
    for (QTextBlock block = document()->findBlock(documentEnd - 1);
         block.isValid() && count < limit; block = block.previous()) {
        const QString chars = blockText(block);
        const int end = documentEnd - count - block.position(); // in the block
        const int n = std::min(end, limit - count);
        const int same =
            sameCharacters<-1>(chars.constData() + end, text.constData() + textEnd - count, n);
        count += same;
        if (same < n)
            break;
    }
    return count;
}

void DocumentEditor::resynchronise()
{
    m_state->text = document()->toRawText();
    m_state->text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    m_state->brackets.reset(textView(), m_state->colours, m_textColour, m_tagColour);
    coloursChanged();
}

void DocumentEditor::documentEdited(int from, int reportedRemoved, int reportedAdded)
{
    int removed = reportedRemoved;
    int added = reportedAdded;
    QString &text = m_state->text;
    const int oldLength = int(text.size());
    const int newLength = document()->characterCount() - 1;
    // The counts may include the document's final block separator, which the text lacks.
    if (from < 0 || from > oldLength) {
        resynchronise();
        textChangedByEdit();
        return;
    }
    removed = std::min(removed, oldLength - from);
    added = newLength - oldLength + removed;
    if (removed < 0 || added < 0 || from + added > newLength) {
        resynchronise();
        textChangedByEdit();
        return;
    }
    // A report can also cover text that did not change: the document adds to it every block
    // given its colours since the last edit, all it painted after a scroll. The edit itself
    // keeps that text's colours, and is found a block at a time, copying only what it added.
    const int common = std::min(removed, added);
    const int prefix = commonPrefix(from, common);
    const int suffix = commonSuffix(from + added, from + removed, common - prefix);
    const int at = from + prefix;
    const int gone = removed - prefix - suffix;
    const int come = added - prefix - suffix;
    if (gone == 0 && come == 0)
        return; // a change of formats alone, which the layout is told as it is
    m_state->layout()->trimNextChange(from, reportedRemoved, reportedAdded, at, gone, come);

    // Text typed over a selection first takes the colour of the selection's first character;
    // the recolouring then gives it the colour it must have.
    ColourRuns &colours = m_state->colours;
    const int colour = gone > 0 ? colours.colourAt(at) : colours.insertColour(at);
    text.replace(at, gone, documentText(at, come));
    colours.remove(at, gone);
    colours.insert(at, come, colour);
    m_state->brackets.edit(textView(), at, gone, come, colours, m_textColour, m_tagColour);
    coloursChanged();
    textChangedByEdit();
}

const QTextCharFormat &DocumentEditor::charFormat(int colour)
{
    auto it = m_charFormats.find(colour);
    if (it == m_charFormats.end()) {
        QTextCharFormat format;
        format.setForeground(colourFromBgr(colour));
        it = m_charFormats.insert(colour, format);
    }
    return *it;
}

void DocumentEditor::syncFormats(QTextBlock &block)
{
    // A block whose colours have not changed since it was last given them is left alone: a
    // line of megabytes has hundreds of thousands of runs, too many to go through at every
    // blink of the caret.
    if (block.userState() == m_coloursVersion)
        return;
    block.setUserState(m_coloursVersion);
    QList<QTextLayout::FormatRange> ranges;
    const int start = block.position();
    m_state->colours.forEachRun(start, start + block.length() - 1,
                                [&](int from, int count, int colour) {
                                    ranges.append({from - start, count, charFormat(colour)});
                                });
    QTextLayout *layout = block.layout();
    if (layout->formats() != ranges)
        layout->setFormats(ranges); // drops the lines; the paint below lays the block out again
}

void DocumentEditor::coloursChanged()
{
    // Blocks start without a state (-1), so the first paint of every block gives it its colours.
    m_coloursVersion =
        m_coloursVersion == std::numeric_limits<int>::max() ? 0 : m_coloursVersion + 1;
}

void DocumentEditor::paintEvent(QPaintEvent *event)
{
    // Hand the colours to the blocks about to be painted, the way a syntax highlighter does,
    // but only for the blocks on screen.
    QTextBlock block = firstVisibleBlock();
    QPointF offset = contentOffset();
    const qreal bottom = viewport()->rect().bottom();
    while (block.isValid() && offset.y() <= bottom) {
        if (block.isVisible())
            syncFormats(block);
        offset.ry() += blockBoundingRect(block).height();
        block = block.next();
    }
    QPlainTextEdit::paintEvent(event);
}

bool DocumentEditor::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(key->keyCombination());
        // Delete stays the editor's own: it also deletes the character after the caret.
        if (key->key() != Qt::Key_Delete && m_windowShortcuts.contains(pressed)) {
            event->ignore();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void DocumentEditor::keyPressEvent(QKeyEvent *event)
{
    // The editor's own undo and redo would only step through the shown document's history.
    if (event->matches(QKeySequence::Undo)) {
        undo();
    } else if (event->matches(QKeySequence::Redo)) {
        redo();
    } else if ((event->modifiers() & Qt::AltModifier) &&
               !(event->modifiers() & Qt::ControlModifier) && !event->text().isEmpty()) {
        // An Alt combination that is no shortcut types nothing; it goes on to the window.
        // Ctrl+Alt is left alone, as some layouts type characters with it.
        event->ignore();
        return;
    } else {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    event->accept();
}

bool DocumentEditor::canInsertFromMimeData(const QMimeData *source) const
{
    return !source->hasUrls() && QPlainTextEdit::canInsertFromMimeData(source);
}

void DocumentEditor::keyReleaseEvent(QKeyEvent *event)
{
    QPlainTextEdit::keyReleaseEvent(event);
    // A held key repeats its press and release; only the final release counts.
    if (!event->isAutoRepeat())
        emit keyReleased();
}

void DocumentEditor::setContextMenu(QMenu *menu)
{
    m_contextMenu = menu;
}

void DocumentEditor::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_contextMenu)
        m_contextMenu->exec(event->globalPos());
    else
        QPlainTextEdit::contextMenuEvent(event);
}

} // namespace brevlin
