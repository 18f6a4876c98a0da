/*
 * Drives a DocumentEditor through key clicks, the clipboard, undo and direct calls, then compares
 * the text it gives out, the QTextDocument behind it and the colours at text positions. A long
 * line is held in several blocks joined by soft breaks, so there are two kinds of position: text
 * positions leave the soft breaks out, document positions count them. The helpers at the top go
 * from one view to the other. It is a paint that gives visible blocks their colour ranges, so
 * tests of drawn colours show the editor and repaint it before they look.
 */
#include "colourconversion.h"
#include "editor/documenteditor.h"
#include "editor/editordocument.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <malloc.h>

#include <memory>

using namespace brevlin;

namespace {

// Two marks that differ from each other and from 0, the text colour some tests set, so a colour
// taken from the wrong place shows in the comparison.
constexpr int kTag = 8388736;
constexpr int kError = 255;

// The editor's text as the document holds it, block separators as "\n".
QString documentText(const DocumentEditor &editor)
{
    // The raw text keeps no-break spaces as they are, where toPlainText() would turn them into
    // blanks and hide a difference.
    QString raw = editor.document()->toRawText();
    // Blocks are separated by U+2029 in the raw text. A soft break is such a separator too, so it
    // also comes out as a newline here.
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return raw;
}

// The document's text without its soft breaks (the separators before the blocks that go on
// from the one before): what the editor's own text must always be.
QString textWithoutSoftBreaks(const DocumentEditor &editor)
{
    // Works from the last block to the first, because a removal shifts what follows it. With
    // blocks starting at 0, 1000 and 2000, taking out character 1999 first leaves 999 the right
    // place for the next removal.
    QString text = documentText(editor);
    for (QTextBlock block = editor.document()->lastBlock(); block.isValid();
         block = block.previous()) {
        // The separator that joins a block to the one before stands just ahead of the block's
        // first character, hence position() - 1.
        if (EditorDocument::continuesLine(block))
            text.remove(block.position() - 1, 1);
    }
    return text;
}

// The text positions where the pieces of long lines start.
QList<int> pieceStarts(const DocumentEditor &editor)
{
    // Index 0 is the second piece of the first long line, since a line's first block continues
    // nothing. The list is built anew on each call and goes stale with the next edit that moves or
    // recuts pieces.
    QList<int> starts;
    for (QTextBlock block = editor.document()->firstBlock(); block.isValid();
         block = block.next()) {
        // Block positions count soft breaks and the result must not. If the first piece holds 1000
        // characters, the next block starts at 1001 in the document but at 1000 in the text.
        if (editor.continuesLine(block))
            starts << editor.textPosition(block.position());
    }
    return starts;
}

// Two lines long enough to be held in pieces around a short one: minified markup, and
// letters with surrogate pairs and neither blank nor ">".
QString longLines()
{
    // Each paragraph has 27 characters, so 741 of them make a line of 20007. That is above 16384,
    // a length that still stays in one block.
    QString markup;
    while (markup.size() < 20000)
        markup += QStringLiteral("<p class=\"c\">some words</p>");
    // Each round adds four UTF-16 units, the last two being one surrogate pair, which gives
    // exactly 20000. With no blank or ">" to end a piece at, the cut has to mind the pairs
    // instead.
    QString letters;
    while (letters.size() < 20000)
        letters += QStringLiteral("ab\U0001F600");
    return markup + QStringLiteral("\nshort\n") + letters;
}

} // namespace

// QtTest runs the private slots as tests, with init() and cleanup() around each, so no text,
// colour or undo step passes from one to the next. The clipboard is shared by the whole process,
// so a test that pastes fills it first.
class TestDocumentEditor : public QObject
{
    Q_OBJECT

private:
    // Owned by the fixture and replaced for each test; null outside a running test.
    DocumentEditor *m_editor = nullptr;

    // Puts the caret at `position` and the other end of the selection at `anchor`; a negative
    // anchor means no selection. Both are document positions, which equal text positions only
    // where no soft break comes before them. Tests on long lines use select() for text positions.
    void place(int position, int anchor = -1)
    {
        QTextCursor cursor = m_editor->textCursor();
        // The first move carries caret and anchor together, the second leaves the anchor behind.
        // With one and the same place for both, nothing is selected.
        cursor.setPosition(anchor < 0 ? position : anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        m_editor->setTextCursor(cursor);
    }

private slots:
    void init()
    {
        m_editor = new DocumentEditor;
        // Narrow enough that the longer sample lines wrap, and a fixed size keeps what is in view
        // from depending on a default.
        m_editor->resize(400, 300);
    }
    void cleanup()
    {
        // QtTest calls this after a failed test too, so a check that returns early leaves no
        // editor behind.
        delete m_editor;
        m_editor = nullptr;
    }

    void textKeepsNoBreakSpacesAndGivesEveryLineBreakAsNewline()
    {
        // CR LF must count as one break and a lone CR as one as well: four lines come out of this,
        // not five.
        m_editor->setText(QStringLiteral("a\u00A0b\r\nc\rd\ne"));
        QCOMPARE(m_editor->text(), QStringLiteral("a\u00A0b\nc\nd\ne"));
        QCOMPARE(QString::fromStdU16String(std::u16string(m_editor->textView())), m_editor->text());
        // Breaks are looked for eight characters at a time, the last few one at a time: one at
        // every place of such a stretch, and among the last few.
        for (const QString &brk :
             {QStringLiteral("\r"), QStringLiteral("\r\n"), QStringLiteral("\u2029"),
              QStringLiteral("\uFDD0"), QStringLiteral("\uFDD1")}) {
            // Around a break of one unit the text is 23 long: two stretches of eight and seven
            // left over. CR LF makes it 24, and at before = 7 its CR is at index 7 and its LF at
            // 8, on either side of the first stretch's end.
            for (int before = 0; before < 23; ++before) {
                const QString after(22 - before, u'b');
                m_editor->setText(QString(before, u'a') + brk + after);
                QCOMPARE(m_editor->text(), QString(before, u'a') + u'\n' + after);
            }
        }
    }

    // The edits run in order on one editor, each starting from the text, caret and undo history
    // that the one before left. Moving or dropping one changes what the later ones do.
    void textFollowsEveryKindOfEdit()
    {
        m_editor->setText(QStringLiteral("<p>one</p>\n<p>two</p>"));
        // The newline makes a paste add a block, and the no-break space would show if the text
        // were taken through a plain-text conversion.
        QGuiApplication::clipboard()->setText(QStringLiteral("x\ny\u00A0"));
        const std::function<void()> edits[] = {
            [&] {
                place(3);
                QTest::keyClicks(m_editor, "ab");
            },
            [&] { QTest::keyClick(m_editor, Qt::Key_Return); },
            [&] { QTest::keyClick(m_editor, Qt::Key_Backspace); },
            [&] {
                // The text is now "<p>abone</p>", a newline and "<p>two</p>". Characters 1 to 14
                // include the newline at 12, so the deletion joins two blocks and leaves
                // "<>two</p>". The caret is the lower end of the selection.
                place(1, 15);
                QTest::keyClick(m_editor, Qt::Key_Delete);
            },
            [&] { m_editor->paste(); },
            [&] {
                place(0, 4); // paste over a selection
                m_editor->paste();
            },
            [&] { m_editor->undo(); },
            [&] { m_editor->undo(); },
            [&] { m_editor->redo(); },
            [&] {
                m_editor->selectAll();
                QTest::keyClick(m_editor, Qt::Key_Delete);
            },
            [&] { QTest::keyClicks(m_editor, "<b>"); },
            [&] { m_editor->setText(QString()); },
            [&] { m_editor->setText(QStringLiteral("again\n")); },
        };
        int step = 0;
        for (const auto &edit : edits) {
            edit();
            // No line here is long enough for pieces, so each separator is a real line break and
            // the raw text can be compared directly. The step number in the message tells which
            // edit failed.
            QVERIFY2(m_editor->text() == documentText(*m_editor),
                     qPrintable(QString::number(step)));
            ++step;
        }
    }

    void editsAfterPaintsThatGaveBlocksColoursAreFoundAndLaidOut()
    {
        // Each paint here gives the first block new colours, which the document reports with
        // the next edit, far from it, as one change; the edit is still found (the first
        // block's marks stay), and its blocks are laid out for their new text.
        QStringList lines;
        // Each line has 58 characters, so the whole text has 471 with its seven breaks, and the
        // end is far from the first block that gets the marks.
        for (int i = 0; i < 8; ++i)
            lines << QStringLiteral("<p>line %1 with words enough to wrap in a narrow editor</p>")
                         .arg(i);
        m_editor->setText(lines.join(QLatin1Char('\n')));
        m_editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_editor));
        QGuiApplication::clipboard()->setText(QStringLiteral("x\n<y>"));
        // Taken once, before the edits. The first edits add text from here on, so places before it
        // still mean the same when the deletion uses them.
        const int end = int(m_editor->text().size());
        const std::function<void()> edits[] = {
            [&] {
                place(end);
                QTest::keyClicks(m_editor, "a<b");
            },
            [&] { QTest::keyClick(m_editor, Qt::Key_Return); },
            [&] { QTest::keyClick(m_editor, Qt::Key_Backspace); },
            [&] {
                // Selects 80 characters, from 291 to 371. They cross the line breaks at 294 and
                // 353, so the deletion takes one whole line and joins what is left of its
                // neighbours.
                place(end - 100, end - 180);
                QTest::keyClick(m_editor, Qt::Key_Delete);
            },
            [&] { m_editor->paste(); },
            [&] { m_editor->undo(); },
            [&] { m_editor->redo(); },
        };
        int step = 0;
        for (const auto &edit : edits) {
            // Mark and length both change from step to step, kTag on one character, then kError on
            // two, and so on. Setting the same again could leave the paint with nothing new to
            // give the block.
            const int mark = step % 2 ? kError : kTag;
            m_editor->setColour(0, 1 + step, mark);
            // repaint() paints before it returns. A paint left to the event loop could come after
            // the edit, and the two changes would no longer be reported together.
            m_editor->viewport()->repaint();
            edit();
            const QString context = QString::number(step++);
            QVERIFY2(m_editor->text() == documentText(*m_editor), qPrintable(context));
            QVERIFY2(m_editor->colourAt(0) == mark, qPrintable(context)); // the mark stays
            // Checks the layout of each block against its own text. A block without lines has not
            // been laid out yet and is let through.
            for (QTextBlock block = m_editor->document()->firstBlock(); block.isValid();
                 block = block.next()) {
                const QTextLayout *layout = block.layout();
                int laidOut = 0;
                for (int line = 0; line < layout->lineCount(); ++line)
                    laidOut += layout->lineAt(line).textLength();
                // A block's length counts its separator, so "abc" has length 4 and lines that add
                // up to 3. Any other sum means lines left from an earlier text.
                QVERIFY2(layout->lineCount() == 0 || laidOut == block.length() - 1,
                         qPrintable(context + QLatin1Char(' ') + block.text()));
            }
        }
    }

    void coloursMoveWithTheTextThatTheyBelongTo()
    {
        // The marks go on the "b" at 1 and the "/b" at 5 and 6. Two letters and a line break typed
        // in front move them by three, to 4 and to 8 and 9.
        m_editor->setText(QStringLiteral("<b>x</b>"));
        m_editor->setColour(1, 1, kTag);
        m_editor->setColour(5, 2, kTag);
        place(0);
        QTest::keyClicks(m_editor, "ab");
        QTest::keyClick(m_editor, Qt::Key_Return);
        QCOMPARE(m_editor->colourAt(4), kTag); // the "b" of "<b>"
        QCOMPARE(m_editor->colourAt(8), kTag);
        // Removing characters 3 and 4 takes the first mark away with its letter. The "/b" moves
        // from 8 to 6, and the "<" before it must not pick up a neighbour's colour.
        place(5, 3);
        QTest::keyClick(m_editor, Qt::Key_Delete); // "<b" goes
        QCOMPARE(m_editor->text(), QStringLiteral("ab\n>x</b>"));
        QCOMPARE(m_editor->colourAt(6), kTag);
        QCOMPARE(m_editor->colourAt(5), m_editor->defaultColour());
    }

    void typedTextTakesTheColourOfWhereItStands()
    {
        // The first argument colours the text outside tag names, the second the tag names. Set
        // before the text, so that setText() colours with them.
        m_editor->setTagColours(0, kTag);
        m_editor->setText(QStringLiteral("<b>x</b>"));
        place(2);
        QTest::keyClicks(m_editor, "ig"); // inside the tag: "<big>"
        QCOMPARE(m_editor->colourAt(2), kTag);
        // The text is now "<big>x</b>", and 6 is the place after the "x". What is typed there
        // pushes "</b>" along.
        place(6);
        QTest::keyClicks(m_editor, "<i"); // an unclosed "<" in the text: nothing changes
        QCOMPARE(m_editor->colourAt(7), 0);
        QTest::keyClick(m_editor, Qt::Key_Greater); // now it closes
        QCOMPARE(m_editor->colourAt(7), kTag);
        // The ">" closes the tag but is not part of its name, so it keeps the text colour while
        // the "i" before it changes.
        QCOMPARE(m_editor->colourAt(8), 0);
    }

    void colouringNeverEntersTheUndoHistoryNorChangesTheText()
    {
        m_editor->setText(QStringLiteral("<b>x</b>"));
        place(3);
        QTest::keyClick(m_editor, Qt::Key_Y);
        // Cleared after the typing, so that a flag raised by the colouring would be seen. The
        // typed "y" stays as the one edit to undo later.
        m_editor->document()->setModified(false);
        QSignalSpy modified(m_editor, &DocumentEditor::textModified);
        const int undoSteps = m_editor->document()->availableUndoSteps();

        // Colours once inside an update and once outside, and then paints, so that all three ways
        // of touching the blocks come before the checks.
        m_editor->beginUpdate();
        m_editor->setColour(0, 9, kError);
        m_editor->endUpdate();
        m_editor->setColour(1, 1, kTag);
        m_editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_editor));
        m_editor->viewport()->repaint();

        QCOMPARE(modified.count(), 0);
        QVERIFY(!m_editor->document()->isModified());
        QCOMPARE(m_editor->document()->availableUndoSteps(), undoSteps);
        m_editor->undo(); // the typed "y" goes; the colours stay as they are
        QCOMPARE(m_editor->text(), QStringLiteral("<b>x</b>"));
        QCOMPARE(m_editor->colourAt(1), kTag);
        // The mark over all nine characters included the "x" at 4. With the "y" gone the "x" is at
        // 3 and has brought its mark along.
        QCOMPARE(m_editor->colourAt(3), kError);
    }

    void aFormatChangeOfTheDocumentIsNoTextEdit()
    {
        m_editor->setText(QStringLiteral("<b>x</b>"));
        m_editor->setColour(1, 1, kTag);
        QSignalSpy modified(m_editor, &DocumentEditor::textModified);
        // A cursor of its own changes the document behind the editor's back. Qt reports such a
        // format change through the same signal as an edit, with as many characters added as
        // removed, and the editor has to tell the two apart.
        QTextCursor all(m_editor->document());
        all.select(QTextCursor::Document);
        QTextCharFormat italic;
        italic.setFontItalic(true);
        all.mergeCharFormat(italic);
        QCOMPARE(modified.count(), 0);
        QCOMPARE(m_editor->colourAt(1), kTag);
        // Real typing afterwards shows that the signal still works, so the count of 0 above means
        // something.
        QTest::keyClick(m_editor, Qt::Key_A);
        QCOMPARE(modified.count(), 1);
    }

    void visibleBlocksAreDrawnInTheirColours()
    {
        m_editor->setText(QStringLiteral("<p>x</p>\nsecond"));
        m_editor->setColour(1, 1, kTag);
        m_editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_editor));
        // The ranges read below are put into the block's layout by painting; before a paint they
        // would be missing or out of date.
        m_editor->viewport()->repaint();
        const QList<QTextLayout::FormatRange> formats =
            m_editor->document()->firstBlock().layout()->formats();
        QCOMPARE(formats.size(), 5); // "<", "p", ">x</", "p", ">"
        QCOMPARE(formats[1].start, 1);
        QCOMPARE(formats[1].length, 1);
        QCOMPARE(formats[1].format.foreground().color(), colourFromBgr(kTag));

        // Typing moves the colours of the block with it at the next paint.
        place(0);
        // The "a" shares the colour of the "<" after it, so the first range grows to "a<" and the
        // one for "p" starts at 2.
        QTest::keyClick(m_editor, Qt::Key_A);
        m_editor->viewport()->repaint();
        QCOMPARE(m_editor->document()->firstBlock().layout()->formats()[1].start, 2);

        // A block painted once is given its colours again after any other change of them.
        const auto firstColour = [this] {
            // Repaints first, so a caller sees the colours the block would be drawn with now, not
            // those of the last paint.
            m_editor->viewport()->repaint();
            return m_editor->document()
                ->firstBlock()
                .layout()
                ->formats()[0]
                .format.foreground()
                .color();
        };
        m_editor->setColour(0, 1, kTag);
        QCOMPARE(firstColour(), colourFromBgr(kTag));
        // New tag colours recolour the text already there and override the mark just set: the "a"
        // at 0 is no tag name and takes the first of the two.
        m_editor->setTagColours(0x0000FF, 0x00FF00);
        QCOMPARE(firstColour(), colourFromBgr(0x0000FF));
        m_editor->replaceText(QStringLiteral("<b>"));
        QCOMPARE(firstColour(), colourFromBgr(0x0000FF));
        m_editor->setColour(0, 1, kTag);
        QCOMPARE(firstColour(), colourFromBgr(kTag));
        // The mark set last belongs to "<b>", which goes. The earlier text comes back with the
        // colour that setTagColours() gave it.
        m_editor->undo(); // the document from before, with the colours it had
        QCOMPARE(firstColour(), colourFromBgr(0x0000FF));
    }

    // Replacing the whole text puts the previous one aside, and four of those are kept. Six
    // replacements therefore leave 5, 4, 3 and 2 to go back to; "1" and "0a" are gone, along with
    // the typing inside "0a".
    void wholeTextReplacementsAreUndoneAndRedoneThroughTheLatestFour()
    {
        m_editor->setText(QStringLiteral("0"));
        place(1);
        QTest::keyClicks(m_editor, "a"); // an edit of the first document's own
        for (const char *text : {"1", "2", "3", "4", "5", "6"})
            m_editor->replaceText(QString::fromLatin1(text));
        QStringList seen;
        for (int i = 0; i < 6; ++i) {
            m_editor->undo();
            seen << m_editor->text();
        }
        // The fourth undo reaches "2". The last two find nothing further back and leave the text
        // alone.
        QCOMPARE(seen, QStringList({"5", "4", "3", "2", "2", "2"}));
        m_editor->redo();
        QCOMPARE(m_editor->text(), QStringLiteral("3"));
        QTest::keyClicks(m_editor, "b"); // a new edit: what followed is gone
        m_editor->redo();
        QCOMPARE(m_editor->text(), QStringLiteral("b3")); // the caret is where it was in "3"
        // The first undo takes back the typed "b" within "3", the second goes back to the text
        // before it. Edits within a text and whole replacements form one history.
        m_editor->undo();
        m_editor->undo();
        QCOMPARE(m_editor->text(), QStringLiteral("2"));
    }

    void olderWholeTextStepsGoBeyondTheBudgetButTheLatestUndoStays()
    {
        m_editor->setUndoCharacterBudget(5);
        m_editor->setText(QStringLiteral("0123456789"));
        m_editor->replaceText(QStringLiteral("x"));
        m_editor->undo();
        // Ten characters against a budget of five: the latest step is kept whatever its size, so a
        // replacement can be taken back.
        QCOMPARE(m_editor->text(), QStringLiteral("0123456789")); // over the budget alone
        for (const char *text : {"aaa", "bbb", "ccc", "ddd"})
            m_editor->replaceText(QString::fromLatin1(text));
        QStringList seen;
        for (int i = 0; i < 3; ++i) {
            m_editor->undo();
            seen << m_editor->text();
        }
        // "ccc" and "bbb" are still held and "aaa" has gone, so the third undo has nowhere to go.
        // The budget ended the history here, before the limit of four did.
        QCOMPARE(seen, QStringList({"ccc", "bbb", "bbb"}));
    }

    void aLongLineIsHeldInPiecesThatTheTextNeverSees()
    {
        const QString text = longLines();
        m_editor->setText(text);
        QCOMPARE(m_editor->text(), text);
        QCOMPARE(textWithoutSoftBreaks(*m_editor), text);
        // Lines are those of the text, not blocks. Pieces of at most 1024 characters make at least
        // 20 of each long line, so there are 41 blocks or more for these three lines.
        QCOMPARE(m_editor->lineCount(), 3);
        QVERIFY(m_editor->blockCount() > 30);
        QStringList lineStarts;
        for (QTextBlock block = m_editor->document()->firstBlock(); block.isValid();
             block = block.next()) {
            // A block's length includes its separator, so 1025 allows 1024 characters of text.
            QVERIFY(block.length() <= 1025);
            // A low surrogate in front would mean that the cut went through a pair, leaving half a
            // character on each side.
            QVERIFY(!block.text().front().isLowSurrogate());
            if (m_editor->continuesLine(block) && m_editor->lineOf(block) == 0) {
                // The markup offers places to cut, so a piece there has to end after a ">" or a
                // blank. The line of letters has none and is left out of this check.
                const QChar end = block.previous().text().back();
                QVERIFY(end == u'>' || end == u' ');
            }
            if (!m_editor->continuesLine(block))
                lineStarts << QString::number(m_editor->lineOf(block)) + block.text().left(5);
        }
        QCOMPARE(lineStarts, QStringList({"0<p cl", "1short", "2ab\U0001F600a"}));
        // Every other line keeps its word wrap; a line of 16384 characters is still one block.
        QCOMPARE(m_editor->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        // The longest line seen to stay whole. The lines of 18000 and 20000 characters in these
        // tests are cut.
        m_editor->setText(QString(16384, QLatin1Char('x')));
        QCOMPARE(m_editor->blockCount(), 1);
        // A line of more than kMostPieces pieces of kPiece takes longer pieces instead.
        const int most = EditorDocument::kMostPieces;
        // At kPiece each, this line would need 2 * kMostPieces + 1 pieces. The number of ends
        // stops at kMostPieces, and the first end shows that the length of a piece has doubled.
        const std::vector<int> ends =
            EditorDocument::pieceEnds(QString(2 * most * EditorDocument::kPiece + 7, u'x'));
        QCOMPARE(ends.size(), std::size_t(most));
        QCOMPARE(ends.front(), 2 * EditorDocument::kPiece);
    }

    void aLongLineMadeByAnEditIsHeldInPiecesUntilItsUndo()
    {
        m_editor->setText(QStringLiteral("a\nb"));
        const QString line(20000, QLatin1Char('x'));
        QGuiApplication::clipboard()->setText(line);
        // An empty selection after the "a", so the paste makes a line of 20001 characters out of a
        // short one.
        m_editor->select(1, 0);
        m_editor->paste();
        const QString pasted = QStringLiteral("a") + line + QStringLiteral("\nb");
        QCOMPARE(m_editor->text(), pasted);
        QCOMPARE(textWithoutSoftBreaks(*m_editor), pasted);
        QVERIFY(m_editor->blockCount() > 30);
        QCOMPARE(m_editor->lineCount(), 2);
        // The caret is given as a text position. Its place in the document is further on by the
        // number of soft breaks before it.
        QCOMPARE(m_editor->caretPosition(), 20001);
        m_editor->undo();
        QCOMPARE(m_editor->text(), QStringLiteral("a\nb"));
        // One undo takes back the paste together with the soft breaks made for it, and the line is
        // a single block again.
        QCOMPARE(m_editor->blockCount(), 2);
        m_editor->redo();
        QCOMPARE(textWithoutSoftBreaks(*m_editor), pasted);
        QCOMPARE(m_editor->text(), pasted);
        // Two lines joined into one too long.
        m_editor->setText(QString(9000, QLatin1Char('y')) + QStringLiteral("\n") + line.left(9000));
        // Neither line of 9000 is cut by itself. Deleting the break at 9000 makes one of 18000,
        // which has to be.
        m_editor->select(9000, 0);
        QTest::keyClick(m_editor, Qt::Key_Delete);
        QCOMPARE(m_editor->lineCount(), 1);
        QVERIFY(m_editor->blockCount() > 30);
        QCOMPARE(textWithoutSoftBreaks(*m_editor), m_editor->text());
    }

    void editsOfPiecesChangeTheTextAsTheSameEditsOfAString()
    {
        m_editor->setTagColours(0, kTag);
        const QString original = longLines();
        m_editor->setText(original);
        // A plain string gets the same change as the editor in each edit below, and the two must
        // agree afterwards. It knows nothing of pieces, so any trace of a soft break in the
        // editor's text shows.
        QString model = original;
        QGuiApplication::clipboard()->setText(QStringLiteral("P\nQ"));
        // The caret at the end of the piece before the start of piece `k`: the same text
        // position as the start of piece k, another place in the document.
        const auto endOfPiece = [this](int k) {
            QTextCursor cursor = m_editor->textCursor();
            // editorPosition() gives the start of piece k in the document. One less is in front of
            // the soft break, at the end of the piece before.
            cursor.setPosition(m_editor->editorPosition(pieceStarts(*m_editor)[k]) - 1);
            m_editor->setTextCursor(cursor);
            return pieceStarts(*m_editor)[k];
        };
        // Moves the caret and returns where it is. An edit below can therefore update the model in
        // the same call, which places the caret before the keys are sent.
        const auto startOfPiece = [this](int k) {
            const int at = pieceStarts(*m_editor)[k];
            m_editor->select(at, 0);
            return at;
        };
        // The text before the edits and after each of them, kept for the walk back and forth
        // through the history.
        QStringList states{original};
        struct Edit
        {
            const char *name;
            std::function<void()> run;
        };
        // Piece starts are looked up inside each edit because the edits before it may have moved
        // them.
        const Edit edits[] = {
            {"type at a piece's start",
             [&] {
                 model.insert(startOfPiece(2), QStringLiteral("xy"));
                 QTest::keyClicks(m_editor, "xy");
             }},
            {"type at a piece's end",
             [&] {
                 model.insert(endOfPiece(3), QStringLiteral("<z"));
                 QTest::keyClicks(m_editor, "<z");
             }},
            {"Enter at a piece's start",
             [&] {
                 model.insert(startOfPiece(4), QLatin1Char('\n'));
                 QTest::keyClick(m_editor, Qt::Key_Return);
             }},
            {"Enter at a piece's end",
             [&] {
                 model.insert(endOfPiece(5), QLatin1Char('\n'));
                 QTest::keyClick(m_editor, Qt::Key_Return);
             }},
            {"Enter inside a piece",
             [&] {
                 const int at = startOfPiece(6) + 7;
                 m_editor->select(at, 0);
                 model.insert(at, QLatin1Char('\n'));
                 QTest::keyClick(m_editor, Qt::Key_Return);
             }},
            {"Enter over a selected soft break",
             [&] {
                 // The selection holds nothing but a soft break, which is no character of the
                 // text. Enter must add one newline and take nothing away.
                 const int at = pieceStarts(*m_editor)[6];
                 QTextCursor cursor = m_editor->textCursor();
                 cursor.setPosition(m_editor->editorPosition(at) - 1);
                 cursor.setPosition(m_editor->editorPosition(at), QTextCursor::KeepAnchor);
                 m_editor->setTextCursor(cursor);
                 model.insert(at, QLatin1Char('\n'));
                 QTest::keyClick(m_editor, Qt::Key_Return);
             }},
            {"Backspace at a piece's start",
             [&] {
                 // Backspace has to reach past the soft break and remove the last character of the
                 // piece before, as it would if the line were one block.
                 model.remove(startOfPiece(7) - 1, 1);
                 QTest::keyClick(m_editor, Qt::Key_Backspace);
             }},
            {"Delete at a piece's end",
             [&] {
                 // The opposite case: Delete removes the first character of the next piece, not
                 // just the separator in between.
                 model.remove(endOfPiece(8), 1);
                 QTest::keyClick(m_editor, Qt::Key_Delete);
             }},
            {"Delete across pieces",
             [&] {
                 // Starts three characters before a piece and takes 2000, more than one piece can
                 // hold, so at least one whole piece disappears with its soft breaks.
                 const int at = pieceStarts(*m_editor)[9] - 3;
                 m_editor->select(at, 2000);
                 model.remove(at, 2000);
                 QTest::keyClick(m_editor, Qt::Key_Delete);
             }},
            {"paste lines over a selection across a piece's end",
             [&] {
                 const int at = pieceStarts(*m_editor)[10] - 2;
                 m_editor->select(at, 4);
                 model.replace(at, 4, QGuiApplication::clipboard()->text());
                 m_editor->paste();
             }},
            {"type over a selection in the letters",
             [&] {
                 const int at = pieceStarts(*m_editor).back() - 1; // a surrogate pair
                 m_editor->select(at, 3);
                 model.replace(at, 3, QStringLiteral("<>"));
                 QTest::keyClicks(m_editor, "<>");
             }},
        };
        for (const Edit &edit : edits) {
            edit.run();
            QVERIFY2(m_editor->text() == model, edit.name);
            QVERIFY2(textWithoutSoftBreaks(*m_editor) == model, edit.name);
            states << model;
        }
        DocumentEditor fresh;
        fresh.setTagColours(0, kTag);
        fresh.setText(model);
        // The edits were coloured one by one, the other editor coloured the finished text at once.
        // Both must agree at every position.
        for (int i = 0; i < model.size(); ++i)
            QVERIFY2(m_editor->colourAt(i) == fresh.colourAt(i), qPrintable(QString::number(i)));

        // Undo and redo go through the same texts, the soft breaks coming back with them.
        const auto stepThrough = [&](const std::function<void()> &step, QStringList expected) {
            QStringList seen;
            // Stops at the last expected text. The limit of 30 steps ends the loop if undo or redo
            // no longer moves.
            while (m_editor->text() != expected.last() && seen.size() < 30) {
                step();
                QCOMPARE(textWithoutSoftBreaks(*m_editor), m_editor->text());
                seen << m_editor->text();
            }
            for (const QString &text : seen)
                QVERIFY(expected.contains(text)); // typing merges into fewer steps
        };
        // The list is turned round so that its last entry, where the walk stops, is the original
        // text. It is turned back for the redo.
        std::reverse(states.begin(), states.end());
        stepThrough([this] { m_editor->undo(); }, states);
        QCOMPARE(m_editor->text(), original);
        DocumentEditor opened;
        opened.setText(original);
        // After the undo the pieces start where they do in an editor that has just been given this
        // text, so the edits left no cuts behind.
        QCOMPARE(pieceStarts(*m_editor), pieceStarts(opened));
        std::reverse(states.begin(), states.end());
        stepThrough([this] { m_editor->redo(); }, states);
        QCOMPARE(m_editor->text(), model);
    }

    void anEditFarFromPaintedPiecesIsFoundThroughTheirSoftBreaks()
    {
        // The mark painted at the top makes the document report everything from there to the
        // edit, dozens of pieces further on, as one change.
        m_editor->setTagColours(0, kTag);
        const QString original = longLines();
        m_editor->setText(original);
        m_editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_editor));
        QString model = original;
        QString typed;
        const std::function<void()> edits[] = {
            [&] {
                const int at = pieceStarts(*m_editor)[30] + 5;
                m_editor->select(at, 0);
                model.insert(at, QStringLiteral("<x"));
                // Kept because the undo in the third step has to come back to exactly this text.
                typed = model;
                QTest::keyClicks(m_editor, "<x");
            },
            [&] {
                // Enter over six characters, three on each side of a soft break. Removal and new
                // line are one step, since a single undo later takes back both.
                const int at = pieceStarts(*m_editor)[20];
                m_editor->select(at - 3, 6);
                model.replace(at - 3, 6, QStringLiteral("\n"));
                QTest::keyClick(m_editor, Qt::Key_Return);
            },
            [&] {
                m_editor->undo();
                model = typed;
            },
        };
        for (const auto &edit : edits) {
            m_editor->setColour(0, 2, kError);
            // The edits leave the view far down the text. Without going back to the top, the
            // marked first block would not be painted and the change reported next would start
            // near the edit.
            m_editor->verticalScrollBar()->setValue(0);
            m_editor->viewport()->repaint();
            edit();
            QCOMPARE(m_editor->text(), model);
            QCOMPARE(textWithoutSoftBreaks(*m_editor), model);
            QCOMPARE(m_editor->colourAt(0), kError);
        }
        DocumentEditor opened;
        opened.setText(typed);
        // The pieces now start where they would if this text had just been opened, even though it
        // came about by typing and an undo.
        QCOMPARE(pieceStarts(*m_editor), pieceStarts(opened));
    }

    void theCaretStepsOverSoftBreaksAndTheClipboardNeverHoldsThem()
    {
        const QString text = longLines();
        m_editor->setText(text);
        const int at = pieceStarts(*m_editor)[1];
        // One Right from the last character of a piece reaches `at`, and the next one goes past
        // the character there. A caret that stopped at the soft break would need a key more.
        m_editor->select(at - 1, 0);
        QTest::keyClick(m_editor, Qt::Key_Right);
        QCOMPARE(m_editor->caretPosition(), at);
        QTest::keyClick(m_editor, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(m_editor->caretPosition(), at + 1);
        QTest::keyClick(m_editor, Qt::Key_Left);
        QTest::keyClick(m_editor, Qt::Key_Left);
        QCOMPARE(m_editor->caretPosition(), at - 1);
        QCOMPARE(m_editor->caretLine(), 0);
        // The column runs on through the pieces, so it equals the text position while the caret is
        // in the first line.
        QCOMPARE(m_editor->caretColumn(), at - 1);

        m_editor->select(at - 5, 10);
        QCOMPARE(m_editor->selectionStart(), at - 5);
        QCOMPARE(m_editor->selectionEnd(), at + 5);
        m_editor->copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), text.mid(at - 5, 10));
        m_editor->cut();
        QCOMPARE(m_editor->text(), QString(text).remove(at - 5, 10));
        m_editor->paste();
        QCOMPARE(m_editor->text(), text);

        m_editor->selectAll();
        QTest::keyClicks(m_editor, "z");
        QCOMPARE(m_editor->text(), QStringLiteral("z"));
        QCOMPARE(m_editor->blockCount(), 1);
    }

    void marksAreDrawnInThePieceThatHoldsThem()
    {
        m_editor->setText(longLines());
        const int at = pieceStarts(*m_editor)[0] + 3;
        m_editor->setColour(at, 2, kError);
        // Puts the caret into the marked piece so that textCursor().block() below finds it.
        m_editor->select(at, 0);
        m_editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_editor));
        m_editor->viewport()->repaint();
        const QTextBlock piece = m_editor->textCursor().block();
        QVERIFY(m_editor->continuesLine(piece));
        QList<QTextLayout::FormatRange> marked;
        for (const QTextLayout::FormatRange &range : piece.layout()->formats()) {
            if (range.format.foreground().color() == colourFromBgr(kError))
                marked << range;
        }
        QCOMPARE(marked.size(), 1);
        // A range counts from the start of its block, so the mark three characters into the piece
        // starts at 3, wherever the piece is in the text.
        QCOMPARE(marked[0].start, 3);
        QCOMPARE(marked[0].length, 2);
    }

    void theStandardMenusUndoBringsSoftBreaksBackAsTheyWere()
    {
        const QString text = longLines();
        m_editor->setText(text);
        m_editor->select(pieceStarts(*m_editor)[1] - 2, 4);
        QTest::keyClick(m_editor, Qt::Key_Delete);
        const std::unique_ptr<QMenu> menu(m_editor->standardContextMenu({}));
        // Takes the menu's own action by its object name, so that the undo comes from the menu and
        // not from a call to the editor's undo().
        auto *undo = menu->findChild<QAction *>(QStringLiteral("edit-undo"));
        QVERIFY(undo && undo->isEnabled());
        undo->trigger();
        QCOMPARE(m_editor->text(), text);
        QCOMPARE(textWithoutSoftBreaks(*m_editor), text);
    }

    void everyLineIsLaidOutWhenTheDocumentIsBuilt()
    {
        // Enough lines for the layouts to be made on two threads, a half each.
        QString text;
        for (int i = 0; i < 250000; ++i)
            text += QStringLiteral("<p>\n");
        const std::unique_ptr<EditorDocument> built =
            EditorDocument::build(text, m_editor->documentSettings(), nullptr, {});
        QVERIFY(built);
        // The text ends in a newline, so an empty last block follows the 250000 lines.
        QCOMPARE(built->document()->blockCount(), 250001);
#ifdef __SANITIZE_ADDRESS__
        QSKIP("the sanitizer's allocator tells nothing of what is allocated");
#else
        // Asking for a layout that is missing makes it, and the heap tells.
        const std::size_t before = mallinfo2().uordblks;
        for (QTextBlock block = built->document()->firstBlock(); block.isValid();
             block = block.next())
            block.layout();
        // Walking the blocks may add next to nothing to the heap: 1000 bytes is far less than one
        // byte for each block, while layouts missing from half of them would take megabytes.
        QCOMPARE_LT(mallinfo2().uordblks - before, std::size_t(1000));
#endif
    }

    void textLongerThanTheMaximumIsCut()
    {
        m_editor->setMaxLength(5);
        m_editor->setText(QStringLiteral("01234"));
        QVERIFY(!m_editor->truncateToMaxLength());
        m_editor->setText(QStringLiteral("01\n3456789"));
        // setText() takes the longer text as it is, and it is this call that cuts it and says so.
        // The newline counts as one of the five characters.
        QVERIFY(m_editor->truncateToMaxLength());
        QCOMPARE(m_editor->text(), QStringLiteral("01\n34"));
    }

    void onlyTheFinalReleaseOfAHeldKeyIsReported()
    {
        QSignalSpy released(m_editor, &DocumentEditor::keyReleased);
        // The last argument marks the release as one of auto-repeat, which arrives while the key
        // is still down.
        QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), true);
        QCoreApplication::sendEvent(m_editor, &repeat);
        QCOMPARE(released.count(), 0);
        QTest::keyRelease(m_editor, Qt::Key_A, Qt::ShiftModifier);
        // QtTest also sends a release of the Shift key itself, so more than one report may come.
        QVERIFY(released.count() >= 1);
    }
};

QTEST_MAIN(TestDocumentEditor)
#include "tst_documenteditor.moc"
