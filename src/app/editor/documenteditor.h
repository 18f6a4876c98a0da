#pragma once

#include "colour/colourruns.h"

#include <QHash>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCharFormat>
#include <QTextLayout>

#include <functional>
#include <string_view>

class QMenu;

namespace brevlin {

// The document editor: plain text with a colour per character. The colours are kept beside the
// text (ColourRuns, moved along on every edit the document reports) and handed to the layouts of
// the blocks as they are painted, so colouring never enters the undo history, never sets the
// document's modified flag and costs nothing for text that is not on screen.
//
// Positions are 0-based document positions, one per line break. Colours are 0x00BBGGRR.
class DocumentEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    static constexpr int DefaultMaxLength = 2000000000;

    explicit DocumentEditor(QWidget *parent = nullptr);

    // The whole text with "\n" line breaks; no-break spaces are kept. Shares the editor's own
    // copy, so it costs nothing until one of them changes.
    QString text() const { return m_text; }
    // The same text as a view, valid until the text changes.
    std::u16string_view textView() const;
    // Replaces the whole text; the undo history is cleared and every character takes
    // defaultColour().
    void setText(const QString &text);
    // Replaces the whole text as one step of the undo history; every character takes
    // defaultColour().
    void replaceText(const QString &text);

    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length) { m_maxLength = length; }
    // Deletes every character after maxLength(); returns whether there were any.
    bool truncateToMaxLength();

    // The colour of the editor's font: what a text takes before it is coloured.
    int defaultColour() const { return m_colours.defaultColour(); }
    // The colour of the character at `position` (0 <= position < length of the text).
    int colourAt(int position) const { return m_colours.colourAt(position); }
    // The colour that text typed at `position` (0 <= position <= length) would take.
    int typingColour(int position) const { return m_colours.insertColour(position); }
    // Colours [start, start + length), clipped to the text. A length of 0 sets the colour that
    // text typed at `start` takes instead.
    void setColour(int start, int length, int colour);

    // Between begin and end the editor does not redraw; the calls nest and the outermost end
    // redraws it once.
    void beginUpdate();
    void endUpdate();
    bool isUpdating() const { return m_updateDepth > 0; }

    // The menu shown on a right click instead of the standard one; null for the standard one.
    void setContextMenu(QMenu *menu);
    // Keys the window's actions handle: the editor leaves them alone even where it has a use
    // of its own for them (undo, the clipboard, select all).
    void setWindowShortcuts(const QList<QKeySequence> &keys) { m_windowShortcuts = keys; }

signals:
    // The characters of the text changed, by whatever route: typing, the clipboard, undo,
    // setText(). Colours and other formatting never emit it.
    void textModified();
    void keyReleased(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool event(QEvent *event) override;
    // Dropped files are opened by the window, not inserted as text.
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void documentEdited(int from, int removed, int added);
    void resynchronise();
    // Runs `load`, which puts `text` into the document, and takes `text` over without reading
    // it back.
    void takeWholeText(const QString &text, const std::function<void()> &load);
    QString documentText(int from, int count) const;
    void syncFormats(const QTextBlock &block);
    const QTextCharFormat &charFormat(int colour);

    QString m_text; // the document's text with "\n" for its block separators
    ColourRuns m_colours;
    int m_updateDepth = 0;
    bool m_settingText = false;
    int m_maxLength = DefaultMaxLength;
    QPointer<QMenu> m_contextMenu;
    QList<QKeySequence> m_windowShortcuts;
    QHash<int, QTextCharFormat> m_charFormats;
};

} // namespace brevlin
