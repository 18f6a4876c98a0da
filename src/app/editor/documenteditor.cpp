#include "editor/documenteditor.h"

#include "colourconversion.h"
#include "settings/settingsfile.h"
#include "stringview.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScopedValueRollback>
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

void DocumentEditor::release(std::vector<std::unique_ptr<EditorDocument>> &documents)
{
    if (documents.empty())
        return;
    // A document of 50 MB takes a quarter of a second to free, on a thread of its own here
    // while the window goes on; the documents then belong to no thread, so any may delete them.
    for (const auto &document : documents)
        document->moveToThread(nullptr);
    if (m_released.valid())
        m_released.wait();
    m_released = std::async(std::launch::async, [gone = std::move(documents)]() mutable {
        gone.clear();
        // The allocator keeps freed memory for reuse, in one arena for each thread that
        // allocated it, and documents are built on worker threads: without this, every
        // whole-text step dropped from the history stayed resident.
#ifdef __GLIBC__
        malloc_trim(0);
#endif
    });
    documents.clear();
}

std::u16string_view DocumentEditor::textView() const
{
    return viewOf(m_state->text);
}

EditorDocument::Settings DocumentEditor::documentSettings() const
{
    return {document()->defaultFont(), document()->defaultTextOption(), m_textColour, m_tagColour};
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
        m_state->cursorPosition = caretPosition();
        disconnect(m_state->document(), nullptr, this, nullptr);
    }
    m_current = index;
    m_state = m_history[index].get();
    if (m_state->textColour != m_textColour || m_state->tagColour != m_tagColour)
        recolour();
    m_state->takeLayout();
    coloursChanged();
    QTextDocument *doc = m_state->document();
    {
        const QScopedValueRollback swapping(m_swapping, true);
        emit aboutToShowDocument();
        QPlainTextEdit::setDocument(doc);
    }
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
    select(std::clamp(cursorPosition, 0, int(m_state->text.size())), 0);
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
        const QScopedValueRollback replaying(m_replaying, true);
        QPlainTextEdit::undo();
    } else if (m_current > 0) {
        showState(m_current - 1, m_history[m_current - 1]->cursorPosition);
        textChangedByEdit();
    }
}

void DocumentEditor::redo()
{
    if (m_state->document()->isRedoAvailable()) {
        const QScopedValueRollback replaying(m_replaying, true);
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
    cursor.setPosition(editorPosition(m_maxLength));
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

void DocumentEditor::clearColour(int colour)
{
    if (!m_state->marked)
        return;
    EditorDocument &state = *m_state;
    std::vector<std::pair<int, int>> stretches;
    state.colours.forEachRun(0, int(state.text.size()), [&](int from, int count, int runColour) {
        if (runColour == colour)
            stretches.emplace_back(from, count);
    });
    if (stretches.empty())
        return;
    for (const auto &[from, count] : stretches)
        state.brackets.recolour(textView(), from, count, state.colours, m_textColour, m_tagColour);
    coloursChanged();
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

const QChar *DocumentEditor::oldCharacters(int from, int count, QString &buffer) const
{
    const EditorDocument &state = *m_state;
    if (state.softBreaks.empty())
        return state.text.constData() + from;
    buffer = state.editorText(from, count);
    return buffer.constData();
}

bool DocumentEditor::sameSeparator(const QTextBlock &block, int oldPosition) const
{
    // Only undo and redo put a soft break where a line break was or the other way round.
    return !m_replaying || m_state->isSoftBreak(oldPosition) ==
                               EditorDocument::continuesLine(block.next());
}

int DocumentEditor::commonPrefix(int from, int limit) const
{
    int count = 0;
    QString buffer;
    for (QTextBlock block = document()->findBlock(from); block.isValid() && count < limit;
         block = block.next()) {
        const QString chars = blockText(block);
        const int offset = from + count - block.position();
        const int n = std::min(int(chars.size()) - offset, limit - count);
        int same = sameCharacters<1>(chars.constData() + offset,
                                     oldCharacters(from + count, n, buffer), n);
        if (same == n && offset + n == chars.size() && !sameSeparator(block, from + count + n - 1))
            --same;
        count += same;
        if (same < n)
            break;
    }
    return count;
}

int DocumentEditor::commonSuffix(int documentEnd, int oldEnd, int limit) const
{
    int count = 0;
    QString buffer;
    for (QTextBlock block = document()->findBlock(documentEnd - 1);
         block.isValid() && count < limit; block = block.previous()) {
        const QString chars = blockText(block);
        const int end = documentEnd - count - block.position(); // in the block
        const int n = std::min(end, limit - count);
        if (end == chars.size() && !sameSeparator(block, oldEnd - count - 1))
            break;
        const int same = sameCharacters<-1>(chars.constData() + end,
                                            oldCharacters(oldEnd - count - n, n, buffer) + n, n);
        count += same;
        if (same < n)
            break;
    }
    return count;
}

void DocumentEditor::resynchronise()
{
    m_state->readDocument();
    m_state->brackets.reset(textView(), m_state->colours, m_textColour, m_tagColour);
    coloursChanged();
}

void DocumentEditor::documentEdited(int from, int reportedRemoved, int reportedAdded)
{
    int removed = reportedRemoved;
    int added = reportedAdded;
    EditorDocument &state = *m_state;
    const int oldLength = state.editorLength();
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
    // keeps that text's colours, and is found a block at a time, copying only what it added;
    // where soft breaks are, the old text is read with them.
    const int common = std::min(removed, added);
    const int prefix = commonPrefix(from, common);
    const int suffix = commonSuffix(from + added, from + removed, common - prefix);
    const int at = from + prefix;
    const int gone = removed - prefix - suffix;
    const int come = added - prefix - suffix;
    if (gone == 0 && come == 0)
        return; // a change of formats alone, which the layout is told as it is
    m_state->layout()->trimNextChange(from, reportedRemoved, reportedAdded, at, gone, come);

    // The soft breaks: those removed go, those after the edit move with it. Separators that
    // come are line breaks, unless undo or redo brings soft breaks back with their marks.
    std::vector<int> &soft = state.softBreaks;
    const int first = state.softBreaksBefore(at);
    const int last = state.softBreaksBefore(at + gone);
    const int textAt = at - first;
    const int textGone = gone - (last - first);
    const QString inserted = documentText(at, come);
    QString textCome;
    std::vector<int> arrived;
    if (m_replaying && state.pieced) {
        for (int i = 0; i < come; ++i) {
            const QChar c = inserted[i];
            if (c == u'\n' && EditorDocument::continuesLine(document()->findBlock(at + i + 1)))
                arrived.push_back(at + i);
            else
                textCome.append(c);
        }
    } else {
        textCome = inserted;
    }
    soft.erase(soft.begin() + first, soft.begin() + last);
    for (auto it = soft.begin() + first; it != soft.end(); ++it)
        *it += come - gone;
    soft.insert(soft.begin() + first, arrived.begin(), arrived.end());
    if (!m_replaying) {
        if (state.pieced)
            markContinuations(at, at + come);
        splitLongBlocks(at, at + come);
    }
    if (textGone == 0 && textCome.isEmpty())
        return; // only soft breaks went

    // Text typed over a selection first takes the colour of the selection's first character;
    // the recolouring then gives it the colour it must have.
    ColourRuns &colours = state.colours;
    const int colour = textGone > 0 ? colours.colourAt(textAt) : colours.insertColour(textAt);
    state.text.replace(textAt, textGone, textCome);
    colours.remove(textAt, textGone);
    colours.insert(textAt, int(textCome.size()), colour);
    state.brackets.edit(textView(), textAt, textGone, int(textCome.size()), colours, m_textColour,
                        m_tagColour);
    coloursChanged();
    textChangedByEdit();
}

void DocumentEditor::splitLongBlocks(int from, int to)
{
    // Soft breaks put into the document in the same undo step as the edit that made a long
    // line, so its undo takes them out with it; `shifted` counts those put in so far.
    QTextCursor cursor(document());
    QTextBlockFormat continuation;
    continuation.setProperty(EditorDocument::ContinuationProperty, true);
    std::vector<int> oldPositions; // where each soft break went, in the document before
    int shifted = 0;
    for (QTextBlock block = document()->findBlock(from);
         block.isValid() && block.position() <= to + shifted; block = block.next()) {
        if (block.length() - 1 <= EditorDocument::kLongLine)
            continue;
        if (oldPositions.empty())
            cursor.joinPreviousEditBlock();
        const int start = block.position();
        const std::vector<int> ends = EditorDocument::pieceEnds(block.text());
        for (std::size_t i = 0; i < ends.size(); ++i) {
            cursor.setPosition(start + ends[i] + int(i));
            cursor.insertBlock(continuation);
            oldPositions.push_back(start - shifted + ends[i]);
        }
        shifted += int(ends.size());
        block = cursor.block();
    }
    if (oldPositions.empty())
        return;
    cursor.endEditBlock();
    // The breaks already there move by the new ones before them; the new ones go between.
    EditorDocument &state = *m_state;
    std::vector<int> merged;
    merged.reserve(state.softBreaks.size() + oldPositions.size());
    std::size_t next = 0;
    for (const int position : state.softBreaks) {
        for (; next < oldPositions.size() && oldPositions[next] <= position; ++next)
            merged.push_back(oldPositions[next] + int(next));
        merged.push_back(position + int(next));
    }
    for (; next < oldPositions.size(); ++next)
        merged.push_back(oldPositions[next] + int(next));
    state.softBreaks = std::move(merged);
    state.pieced = true;
}

void DocumentEditor::markContinuations(int from, int to)
{
    // A block split off a piece took its continuation mark along, and blocks joined by a
    // deletion keep one of two marks: each block must carry the mark of the separator before
    // it, in the same undo step as the edit, for undo and redo to find the soft breaks again.
    QTextCursor cursor(document());
    bool joined = false;
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        const bool soft = continuesLine(block);
        if (EditorDocument::continuesLine(block) == soft)
            continue;
        if (!joined)
            cursor.joinPreviousEditBlock();
        joined = true;
        QTextBlockFormat format = block.blockFormat();
        if (soft)
            format.setProperty(EditorDocument::ContinuationProperty, true);
        else
            format.clearProperty(EditorDocument::ContinuationProperty);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
    if (joined)
        cursor.endEditBlock();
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
    const int start = textPosition(block.position()); // a block holds no soft break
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

void DocumentEditor::resizeEvent(QResizeEvent *event)
{
    // While a document is swapped in, setDocument lays it out for the width it finds; laying
    // out the one it replaces for a width the swap brought would be one more pass over every
    // line of that.
    if (!m_swapping)
        QPlainTextEdit::resizeEvent(event);
}

int DocumentEditor::caretPosition() const
{
    return textPosition(textCursor().position());
}

int DocumentEditor::selectionStart() const
{
    return textPosition(textCursor().selectionStart());
}

int DocumentEditor::selectionEnd() const
{
    return textPosition(textCursor().selectionEnd());
}

void DocumentEditor::select(int start, int length)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(editorPosition(start));
    if (length != 0)
        cursor.setPosition(editorPosition(start + length), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void DocumentEditor::replaceSelection(const QString &text)
{
    editOverSelection([&] {
        QTextCursor cursor = textCursor();
        cursor.insertText(text);
        setTextCursor(cursor);
    });
}

bool DocumentEditor::continuesLine(const QTextBlock &block) const
{
    return block.position() > 0 && m_state->isSoftBreak(block.position() - 1);
}

int DocumentEditor::lineOf(const QTextBlock &block) const
{
    return block.blockNumber() - m_state->softBreaksBefore(block.position());
}

int DocumentEditor::caretLine() const
{
    return lineOf(textCursor().block());
}

int DocumentEditor::caretColumn() const
{
    const QTextBlock block = textCursor().block();
    int lineStart = block.position();
    if (continuesLine(block)) {
        // The soft breaks of a line follow each other in the list, one block apart: its
        // first is found by bisection, not by walking back through thousands of pieces.
        const std::vector<int> &soft = m_state->softBreaks;
        const int last = m_state->softBreaksBefore(lineStart) - 1;
        int low = 0;
        int high = last;
        while (low < high) {
            const int middle = (low + high) / 2;
            const int blocksBetween =
                block.blockNumber() -
                document()->findBlock(soft[std::size_t(middle)] + 1).blockNumber();
            if (blocksBetween == last - middle)
                high = middle;
            else
                low = middle + 1;
        }
        lineStart = document()->findBlock(soft[std::size_t(low)]).position();
    }
    return caretPosition() - textPosition(lineStart);
}

QMimeData *DocumentEditor::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    const int first = m_state->softBreaksBefore(cursor.selectionStart());
    if (first == m_state->softBreaksBefore(cursor.selectionEnd()))
        return QPlainTextEdit::createMimeDataFromSelection();
    // As Qt's own copy has it: no-break spaces become spaces.
    auto *data = new QMimeData;
    const int start = selectionStart();
    data->setText(m_state->text.mid(start, selectionEnd() - start).replace(QChar::Nbsp, u' '));
    return data;
}

void DocumentEditor::skipSoftBreaks(QTextCursor::MoveOperation direction, int offset,
                                    QTextCursor::MoveMode mode)
{
    QTextCursor cursor = textCursor();
    bool moved = false;
    while (m_state->isSoftBreak(cursor.position() + offset) && cursor.movePosition(direction, mode))
        moved = true;
    if (moved)
        setTextCursor(cursor);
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
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        editOverSelection([&] { QPlainTextEdit::keyPressEvent(event); });
        return;
    } else if (!m_state->softBreaks.empty() && !textCursor().hasSelection() &&
               (event->matches(QKeySequence::Delete) || event->key() == Qt::Key_Backspace) &&
               (event->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier) {
        // At a soft break the key deletes the character beyond it, and nothing at either end.
        const bool forward = event->key() != Qt::Key_Backspace;
        const QTextCursor before = textCursor();
        if (forward)
            skipSoftBreaks(QTextCursor::NextCharacter, 0, QTextCursor::MoveAnchor);
        else
            skipSoftBreaks(QTextCursor::PreviousCharacter, -1, QTextCursor::MoveAnchor);
        const int at = textCursor().position();
        if (forward ? at < m_state->editorLength() : at > 0)
            QPlainTextEdit::keyPressEvent(event);
        else
            setTextCursor(before);
    } else {
        const bool right = event->matches(QKeySequence::MoveToNextChar) ||
                           event->matches(QKeySequence::SelectNextChar);
        const bool left = event->matches(QKeySequence::MoveToPreviousChar) ||
                          event->matches(QKeySequence::SelectPreviousChar);
        QPlainTextEdit::keyPressEvent(event);
        // A soft break is no character of the text: the caret steps over it with the next
        // one, as over the end of a wrapped line.
        if ((right || left) && !m_state->softBreaks.empty()) {
            const auto mode = event->modifiers() & Qt::ShiftModifier ? QTextCursor::KeepAnchor
                                                                     : QTextCursor::MoveAnchor;
            skipSoftBreaks(right ? QTextCursor::NextCharacter : QTextCursor::PreviousCharacter, 0,
                           mode);
        }
        return;
    }
    event->accept();
}

void DocumentEditor::editOverSelection(const std::function<void()> &edit)
{
    // A line break put where a selected soft break was would look like no change at all to
    // documentEdited, which tells the edit by the characters that differ: the selection goes
    // first, as an edit of its own, joined to the next in the undo history.
    QTextCursor cursor = textCursor();
    if (m_state->softBreaksBefore(cursor.selectionStart()) ==
        m_state->softBreaksBefore(cursor.selectionEnd())) {
        edit();
        return;
    }
    cursor.removeSelectedText();
    setTextCursor(cursor);
    cursor.joinPreviousEditBlock();
    edit();
    cursor.endEditBlock();
}

void DocumentEditor::insertFromMimeData(const QMimeData *source)
{
    editOverSelection([&] { QPlainTextEdit::insertFromMimeData(source); });
}

void DocumentEditor::dropEvent(QDropEvent *event)
{
    // Qt moves text within the editor as one edit, reported as one change from where the text
    // was taken to where it went: soft breaks between would read as line breaks put in. The
    // text is copied instead, then taken away as an edit of its own.
    const bool within = event->source() == this || event->source() == viewport();
    if (m_state->softBreaks.empty() || !within || event->dropAction() != Qt::MoveAction) {
        QPlainTextEdit::dropEvent(event);
        return;
    }
    QTextCursor dragged = textCursor(); // follows the insertion
    event->setDropAction(Qt::CopyAction);
    QPlainTextEdit::dropEvent(event);
    if (event->isAccepted())
        dragged.removeSelectedText();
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

QMenu *DocumentEditor::standardContextMenu(const QPoint &position)
{
    // Qt's own Undo and Redo there would step through the shown document's history alone: past
    // the documents swapped in, and reading soft breaks brought back as line breaks.
    QMenu *menu = createStandardContextMenu(position);
    for (QAction *action : menu->actions()) {
        const bool undo = action->objectName() == QLatin1String("edit-undo");
        if (!undo && action->objectName() != QLatin1String("edit-redo"))
            continue;
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this,
                undo ? &DocumentEditor::undo : &DocumentEditor::redo);
        action->setEnabled(undo ? isUndoAvailable() : isRedoAvailable());
    }
    return menu;
}

void DocumentEditor::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_contextMenu) {
        m_contextMenu->exec(event->globalPos());
        return;
    }
    const std::unique_ptr<QMenu> menu(standardContextMenu(event->pos()));
    menu->exec(event->globalPos());
}

} // namespace brevlin
