#include "editor/documenteditor.h"

#include "colourconversion.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace brevlin {

DocumentEditor::DocumentEditor(QWidget *parent)
    : QPlainTextEdit(parent), m_colours(bgrFromColour(palette().color(QPalette::Text)))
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

    connect(document(), &QTextDocument::contentsChange, this, &DocumentEditor::documentEdited);
}

std::u16string_view DocumentEditor::textView() const
{
    return {reinterpret_cast<const char16_t *>(m_text.utf16()), std::size_t(m_text.size())};
}

namespace {

// The text as the document stores it: "\r\n", "\r", "\n", the paragraph separator and the
// frame marks each become one block separator, written "\n".
QString withNewlines(const QString &text)
{
    const auto isBreak = [](QChar c) {
        return c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) ||
               c == QChar(0xFDD1);
    };
    if (std::none_of(text.begin(), text.end(), isBreak))
        return text; // shared, not copied
    QString result(text.size(), Qt::Uninitialized);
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

} // namespace

void DocumentEditor::setText(const QString &text)
{
    takeWholeText(text, [&] { setPlainText(text); });
}

void DocumentEditor::replaceText(const QString &text)
{
    takeWholeText(text, [&] {
        QTextCursor cursor(document());
        cursor.beginEditBlock();
        cursor.select(QTextCursor::Document);
        cursor.insertText(text);
        cursor.endEditBlock();
    });
}

void DocumentEditor::takeWholeText(const QString &text, const std::function<void()> &load)
{
    // Reading a whole document back through the document costs more than loading it; the text
    // is known, so the edit reports are skipped and checked by length afterwards.
    const QString old = m_text;
    {
        const QScopedValueRollback<bool> noReports(m_settingText, true);
        load();
    }
    m_text = withNewlines(text);
    if (m_text.size() == document()->characterCount() - 1)
        m_colours.reset(int(m_text.size()), m_colours.defaultColour());
    else
        resynchronise();
    viewport()->update();
    if (m_text != old)
        emit textModified();
}

bool DocumentEditor::truncateToMaxLength()
{
    if (m_text.size() <= m_maxLength)
        return false;
    QTextCursor cursor(document());
    cursor.setPosition(m_maxLength);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    return true;
}

void DocumentEditor::setColour(int start, int length, int colour)
{
    if (length <= 0)
        m_colours.setInsertColour(start, colour);
    else
        m_colours.setColour(start, length, colour);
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

void DocumentEditor::resynchronise()
{
    m_text = document()->toRawText();
    m_text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    m_colours.reset(int(m_text.size()), m_colours.defaultColour());
}

void DocumentEditor::documentEdited(int from, int removed, int added)
{
    if (m_settingText)
        return;
    const int oldLength = int(m_text.size());
    const int newLength = document()->characterCount() - 1;
    // The counts may include the document's final block separator, which the text lacks.
    if (from < 0 || from > oldLength) {
        resynchronise();
        emit textModified();
        return;
    }
    removed = std::min(removed, oldLength - from);
    added = newLength - oldLength + removed;
    if (removed < 0 || added < 0 || from + added > newLength) {
        resynchronise();
        emit textModified();
        return;
    }
    const QString inserted = documentText(from, added);

    // A report can also cover text that did not change (the document merges layout changes
    // into it); keeping that text's colours needs the edit itself.
    int prefix = 0;
    const int common = std::min(removed, added);
    while (prefix < common && m_text[from + prefix] == inserted[prefix])
        ++prefix;
    int suffix = 0;
    while (suffix < common - prefix &&
           m_text[from + removed - 1 - suffix] == inserted[added - 1 - suffix])
        ++suffix;
    const int at = from + prefix;
    const int gone = removed - prefix - suffix;
    const int come = added - prefix - suffix;
    if (gone == 0 && come == 0)
        return;

    // Typed text takes the colour typed text takes there; text typed over a selection that of
    // the selection's first character.
    const int colour = gone > 0 ? m_colours.colourAt(at) : m_colours.insertColour(at);
    m_text.replace(at, gone, inserted.constData() + prefix, come);
    m_colours.remove(at, gone);
    m_colours.insert(at, come, colour);
    emit textModified();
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

void DocumentEditor::syncFormats(const QTextBlock &block)
{
    QList<QTextLayout::FormatRange> ranges;
    const int start = block.position();
    m_colours.forEachRun(start, start + block.length() - 1, [&](int from, int count, int colour) {
        ranges.append({from - start, count, charFormat(colour)});
    });
    QTextLayout *layout = block.layout();
    if (layout->formats() != ranges)
        layout->setFormats(ranges); // drops the lines; the paint below lays the block out again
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

bool DocumentEditor::canInsertFromMimeData(const QMimeData *source) const
{
    return !source->hasUrls() && QPlainTextEdit::canInsertFromMimeData(source);
}

void DocumentEditor::keyReleaseEvent(QKeyEvent *event)
{
    QPlainTextEdit::keyReleaseEvent(event);
    // A held key repeats its press and release; only the final release counts.
    if (!event->isAutoRepeat())
        emit keyReleased(event->key(), event->modifiers());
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
