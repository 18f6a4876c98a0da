#pragma once

#include "editor/editordocument.h"

#include <QHash>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextLayout>

#include <functional>
#include <future>
#include <memory>
#include <string_view>
#include <vector>

class QMenu;

namespace brevlin {

// The document editor: plain text with a colour per character. The colours are kept beside the
// text (moved along on every edit the document reports) and handed to the layouts of the blocks
// as they are painted, so colouring never enters the undo history, never sets the document's
// modified flag and costs nothing for text that is not on screen.
//
// Whatever changes the text - typing, the clipboard, undo and redo, a replacement - the editor
// recolours what the change can affect, so every character shows the colour a whole-text
// colouring run would give it; only marks set with setColour() may differ until an edit
// reaches them.
//
// A whole new text is a new EditorDocument swapped in (setText, replaceText, adopt); one made
// by replaceText or adopt(..., AsUndoStep) is a step of the undo history that undo leaves by
// swapping the previous document back in.
//
// Positions are 0-based positions of text(), one per line break, unless they are said to be
// editor positions: those of the QTextDocument and its cursors, which also count the soft
// breaks that hold a long line in pieces (EditorDocument). Colours are 0x00BBGGRR.
class DocumentEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    static constexpr int DefaultMaxLength = 2000000000;

    enum History
    {
        NewHistory, // the undo history starts anew
        AsUndoStep, // the text from before stays one undo away
    };

    explicit DocumentEditor(QWidget *parent = nullptr);
    ~DocumentEditor() override;

    // The whole text with "\n" line breaks; no-break spaces are kept. Shares the editor's own
    // copy, so it costs nothing until one of them changes.
    QString text() const { return m_state->text; }
    // The same text as a view, valid until the text changes.
    std::u16string_view textView() const;
    // Replaces the whole text; the undo history starts anew.
    void setText(const QString &text);

    int textPosition(int editorPosition) const { return m_state->textPosition(editorPosition); }
    int editorPosition(int textPosition) const { return m_state->editorPosition(textPosition); }
    // The caret and the selection's ends.
    int caretPosition() const;
    int selectionStart() const;
    int selectionEnd() const;
    // Selects [start, start + length) with the caret at its end; a length of 0 places the caret.
    void select(int start, int length);
    // Puts `text` in place of the selection, the caret after it, as typing over it would.
    void replaceSelection(const QString &text);
    // Lines of the text, and the caret's line and column (0-based).
    int lineCount() const
    {
        return m_state->document()->blockCount() - int(m_state->softBreaks.size());
    }
    int caretLine() const;
    int caretColumn() const;
    // The line that `block` shows (0-based), and whether it goes on from the block before.
    int lineOf(const QTextBlock &block) const;
    bool continuesLine(const QTextBlock &block) const;
    // Replaces the whole text as one step of the undo history.
    void replaceText(const QString &text);

    // What a document built for this editor needs (EditorDocument::build), read on the
    // editor's thread.
    EditorDocument::Settings documentSettings() const;
    // Shows `state`, built with documentSettings() and moved to the editor's thread, as the
    // whole text; the caret goes to its start.
    void adopt(std::unique_ptr<EditorDocument> state, History history);

    // Undo and redo of the editor's history: the document's own steps, and the swaps between
    // documents that replaceText and adopt(..., AsUndoStep) made.
    void undo();
    void redo();
    // Whether redo() would change anything: a step of the shown document, or a document that
    // undo swapped out.
    bool isRedoAvailable() const;
    // Whether undo() has something to undo.
    bool isUndoAvailable() const;

    // How many characters the documents from before the latest whole-text replacement may hold
    // together; older ones are dropped from the history beyond it. The one the latest replaced
    // always stays, so its undo works whatever its size.
    void setUndoCharacterBudget(qsizetype characters) { m_undoCharacterBudget = characters; }

    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length) { m_maxLength = length; }
    // Deletes every character after maxLength(); returns whether there were any.
    bool truncateToMaxLength();

    // The colours of text and of the inside of tags that the editor's own recolouring gives.
    // A change recolours the whole text.
    void setTagColours(int textColour, int tagColour);
    // The colour of the editor's font: what a text takes before it is coloured.
    int defaultColour() const { return m_defaultColour; }
    // The colour of the character at `position` (0 <= position < length of the text).
    int colourAt(int position) const { return m_state->colours.colourAt(position); }
    // The colour that text typed at `position` (0 <= position <= length) would take.
    int typingColour(int position) const { return m_state->colours.insertColour(position); }
    // Colours [start, start + length), clipped to the text. A length of 0 sets the colour that
    // text typed at `start` takes instead.
    void setColour(int start, int length, int colour);
    // Gives every character the colour a whole-text colouring run gives it. The colours follow
    // every edit already, so only those set with setColour() since cost a pass over the text.
    void recolourWholeText();
    // Gives the characters in `colour`, marks set with setColour(), the colour a whole-text
    // run gives them, at a cost that grows with those characters, not with the text. Meant
    // for a colour that neither text nor tags take.
    void clearColour(int colour);

    // Between begin and end the editor does not redraw; the calls nest and the outermost end
    // redraws it once.
    void beginUpdate();
    void endUpdate();
    bool isUpdating() const { return m_updateDepth > 0; }

    // The menu shown on a right click instead of the standard one; null for the standard one.
    void setContextMenu(QMenu *menu);
    // The standard menu, its Undo and Redo the editor's own; the caller owns it.
    QMenu *standardContextMenu(const QPoint &position);
    // Keys the window's actions handle: the editor leaves them alone even where it has a use
    // of its own for them (undo, the clipboard, select all).
    void setWindowShortcuts(const QList<QKeySequence> &keys) { m_windowShortcuts = keys; }

signals:
    // The characters of the text changed, by whatever route: typing, the clipboard, undo,
    // setText(). Colours and other formatting never emit it.
    void textModified();
    // The text was edited: as textModified, but not for a whole new text that starts a new
    // history (setText, adopt(..., NewHistory)), which is another document, not a change of
    // this one.
    void textEdited();
    // A key was released, its final release when it was held.
    void keyReleased();
    // isRedoAvailable() changed.
    void redoAvailableChanged(bool available);
    // isUndoAvailable() may have changed.
    void undoAvailabilityChanged();
    // Another document is about to be shown, and lineCount() already counts its lines: room
    // taken beside the text changes best now, as the document is laid out for the width it
    // finds, every line of it.
    void aboutToShowDocument();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // Dropped files are opened by the window, not inserted as text.
    bool canInsertFromMimeData(const QMimeData *source) const override;
    // The selection as the text has it: without soft breaks.
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The gutter reads the layout of the lines on screen and takes its room beside them.
    friend class LineNumberGutter;

    // Shows history entry `index`; the caret goes to `cursorPosition`.
    void showState(std::size_t index, int cursorPosition);
    // Colours the whole shown text by the tag rule in the editor's colours, marks gone.
    void recolour();
    void documentEdited(int from, int reportedRemoved, int reportedAdded);
    // Emits textModified and textEdited.
    void textChangedByEdit();
    // Runs `edit`, which puts something in place of the selection; one that holds a soft break
    // is deleted first.
    void editOverSelection(const std::function<void()> &edit);
    // Holds the lines over EditorDocument::kLongLine in the blocks [from, to] in pieces.
    void splitLongBlocks(int from, int to);
    // Gives the blocks starting in [from, to] the continuation mark their soft breaks call for.
    void markContinuations(int from, int to);
    // Moves the caret in `direction` while the character at its position plus `offset` is a
    // soft break.
    void skipSoftBreaks(QTextCursor::MoveOperation direction, int offset,
                        QTextCursor::MoveMode mode);
    void resynchronise();
    void announceRedo();
    // Destroys `documents`, dropped from the history, and hands their memory back to the system,
    // off the window's thread.
    void release(std::vector<std::unique_ptr<EditorDocument>> &documents);
    QString documentText(int from, int count) const;
    // The `count` characters of the text from before the edit being told, from editor position
    // `from` on, soft breaks as "\n": in the text itself, or in `buffer` where soft breaks are.
    const QChar *oldCharacters(int from, int count, QString &buffer) const;
    // Whether the separator that ends `block` and the one at `oldPosition` before the edit are
    // of the same kind: line break or soft break (told apart during undo and redo).
    bool sameSeparator(const QTextBlock &block, int oldPosition) const;
    // How many characters the document from `from` on and the text before the edit from the
    // same place have in common, up to `limit`; and how many the document before `documentEnd`
    // and that text before `oldEnd` have.
    int commonPrefix(int from, int limit) const;
    int commonSuffix(int documentEnd, int oldEnd, int limit) const;
    void syncFormats(QTextBlock &block);
    // The colours changed: every block is given them again at its next paint.
    void coloursChanged();
    const QTextCharFormat &charFormat(int colour);

    std::vector<std::unique_ptr<EditorDocument>> m_history;
    std::size_t m_current = 0;
    EditorDocument *m_state = nullptr; // m_history[m_current]
    int m_defaultColour;
    int m_textColour;
    int m_tagColour;
    int m_updateDepth = 0;
    int m_maxLength = DefaultMaxLength;
    bool m_redoAvailable = false;
    bool m_replaying = false;                   // undo or redo of the shown document is under way
    bool m_swapping = false;                    // showState() is putting a document in place
    qsizetype m_undoCharacterBudget = 16 << 20; // about 100 MB of documents
    QPointer<QMenu> m_contextMenu;
    QList<QKeySequence> m_windowShortcuts;
    QHash<int, QTextCharFormat> m_charFormats;
    int m_coloursVersion = 0;     // stored in each block painted with the colours of that version
    std::future<void> m_released; // the documents release() destroys, waited for at the end
};

} // namespace brevlin
