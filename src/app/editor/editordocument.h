#pragma once

#include "colour/colourruns.h"
#include "colour/tagcolouring.h"
#include "optimize/progresssink.h"
#include "text/codec.h"

#include <QFont>
#include <QPlainTextDocumentLayout>
#include <QString>
#include <QTextFormat>
#include <QTextOption>

#include <memory>
#include <stop_token>
#include <string_view>
#include <vector>

class QTextBlock;
class QTextDocument;
class QThread;

namespace brevlin {

// The editor's plain-text layout, told the real extent of each edit. The document's report of
// an edit also covers every block given its colours (QTextLayout::setFormats) since the last
// one, and the layout, given that, lays out all of those blocks again and repaints the whole
// editor at every keystroke - after a scroll, every block the scroll painted.
class EditorLayout : public QPlainTextDocumentLayout
{
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

    // The document's report (from, removed, added), about to reach the layout, is the edit of
    // `editRemoved` characters at `editFrom` giving way to `editAdded`.
    void trimNextChange(int from, int removed, int added, int editFrom, int editRemoved,
                        int editAdded);

protected:
    void documentChanged(int from, int removed, int added) override;

private:
    struct Change
    {
        int from = -1;
        int removed = 0;
        int added = 0;
    };
    Change m_reported; // the report to trim; from -1 for none
    Change m_edit;
};

// One state of the editor's history: a text document with an undo history of its own, and
// what the editor keeps beside it - the text with "\n" line breaks, its colours and the
// brackets the colouring follows.
//
// A whole new text (an opened document, the result of Optimize or Replace All) becomes a new
// EditorDocument, built on any thread and shown by swapping it in; its undo goes back to the
// previous one by swapping again, without replaying the change.
//
// A block is Qt's unit of layout, laid out whole at every change, so a line longer than
// kLongLine is held as several blocks ("pieces"): the block separators between them are soft
// breaks, in the document but not in `text`. Positions of the document ("editor positions")
// and of `text` ("text positions") so differ by the soft breaks before them; without a long
// line they are the same. A block that follows a soft break carries ContinuationProperty in
// its block format, so undo and redo bring the breaks back as they were.
class EditorDocument
{
public:
    // What a document needs to be shown by the editor without being laid out again.
    struct Settings
    {
        QFont font;
        QTextOption option;
        int textColour = 0;
        int tagColour = 0;
    };

    // A document holding `text` ("\r\n", "\r", "\n", the paragraph separator and the frame
    // marks each become a line break), with a layout made for every line, and coloured as a
    // whole-text colouring run colours it. Runs on any thread; the
    // document belongs to the calling thread until moveToThread(). `progress`, when given,
    // follows the filling of the document over the characters of the text, and then `stop`
    // can end the filling early: the result is null.
    static std::unique_ptr<EditorDocument> build(const QString &text, const Settings &settings,
                                                 ProgressSink *progress = nullptr,
                                                 std::stop_token stop = {});

    ~EditorDocument();

    // Lines longer than this are held in pieces of at most kPiece characters: Qt lays a
    // block out whole at every change, and breaks a line with no blank in it in time that
    // grows with the square of its length.
    static constexpr int kLongLine = 16384;
    static constexpr int kPiece = 512;
    // A line of more than kMostPieces * kPiece characters takes longer pieces, about
    // kMostPieces of them: a piece costs about 390 bytes (its layout, its block), 77 MB on
    // 100 MB on one line, and a keystroke in so long a line goes mostly on moving the text
    // after it, not on laying out its piece.
    static constexpr int kMostPieces = 32768;
    // Where the pieces of the lines of `text` longer than kLongLine end: the positions before
    // which a soft break goes.
    static std::vector<int> pieceEnds(QStringView text);
    static constexpr int ContinuationProperty = QTextFormat::UserProperty + 1;
    static bool continuesLine(const QTextBlock &block);

    int textPosition(int editorPosition) const;
    // At a soft break, the position after it: the start of the next piece.
    int editorPosition(int textPosition) const;
    // Whether the document's character at `editorPosition` is a soft break.
    bool isSoftBreak(int editorPosition) const;
    int softBreaksBefore(int editorPosition) const;
    int editorLength() const { return int(text.size() + qsizetype(softBreaks.size())); }
    // The document's characters [from, from + count) with "\n" for every block separator, read
    // from `text` and the soft breaks.
    QString editorText(int from, int count) const;
    // Takes `text` and the soft breaks from the document itself.
    void readDocument();

    QTextDocument *document() const { return m_document.get(); }
    // Gives the document its plain-text layout, once.
    void takeLayout();
    // The layout takeLayout() gave it.
    EditorLayout *layout() const { return m_layout; }
    // Hands the text document to `thread` (to none: any thread may then delete it); call it on
    // the thread the document belongs to.
    void moveToThread(QThread *thread);

    QString text;       // the document's text, "\n" for its block separators
    ColourRuns colours; // one colour per character of `text`
    TagColouring brackets;
    int textColour = 0; // the colours `colours` were made with
    int tagColour = 0;
    // Some colours were set by hand (error marks), not by the tag rule alone.
    bool marked = false;
    int cursorPosition = 0;      // text position of the caret when another state took its place
    std::vector<int> softBreaks; // editor positions, in order
    // Some line was held in pieces: only then can a block carry ContinuationProperty.
    bool pieced = false;

private:
    EditorDocument();

    std::unique_ptr<QTextDocument> m_document;
    EditorLayout *m_layout = nullptr; // owned by the document
};

// A document's bytes in `encoding` as the editor's text, every line break a "\n", decoded
// straight into the string (a large document's buffer asks for huge pages), with room for typing.
QString editorText(std::string_view bytes, Encoding encoding);
// `text` as the editor's text: with room for typing, so the document built from it need not
// copy it again.
QString editorText(std::u16string_view text);

} // namespace brevlin
