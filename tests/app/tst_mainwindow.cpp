/*
 * Tests the main window from start to close: its settings files, bounds, status bar, tool bars,
 * actions, and how it behaves while a command runs. Many tests write a settings file into a fresh
 * program folder, build a MainWindow on it, and compare the window or the file afterwards; an
 * inner block ends the window before the file is read. The tests about running commands use
 * WindowFixture instead, which brings a window together with prepared answers to its messages.
 * Some of these hold a command open with a Gate, so that the state in between can be examined.
 * Object names tie actions, buttons and panels to the checks.
 */
#include "apptest.h"
#include "statusbar.h"
#include "watchdog.h"
#include "windowposition.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolBar>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

using namespace brevlin;
using namespace brevlin::test;

namespace {

int width(const MainWindow &w, const char *bar)
{
    return w.findChild<QToolBar *>(QLatin1String(bar))->width();
}

// What the process writes to standard error while the object lives.
class StandardErrorCapture
{
public:
    // Redirects the file descriptor and not a stream object, so output from Qt and from the C
    // library is caught alike. The flush first sends text already buffered to the old target, and
    // the duplicate in m_saved keeps that target open for restore().
    StandardErrorCapture()
    {
        m_file.open();
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StandardErrorCapture() { restore(); }
    // Restores standard error and returns what was written to it.
    QString text()
    {
        restore();
        // The redirected descriptor shares its file offset with m_file, which therefore stands
        // behind the last byte written. Without going back to 0, nothing would be read.
        m_file.seek(0);
        return QString::fromUtf8(m_file.readAll());
    }

private:
    // Runs twice when text() has been called, once from there and once from the destructor. The
    // value -1 in m_saved makes the second run do nothing.
    void restore()
    {
        if (m_saved < 0)
            return;
        // Text still buffered belongs to the capture, so it has to be written out before the
        // descriptor points to the old target again.
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // Renewed for each test and data row, so no settings file reaches the next one. File names are
    // appended directly to the path, which therefore has to end with a separator.
    std::unique_ptr<Folder> m_folder;
    QString folder() const { return m_folder->programFolder(); }

private slots:
    void init() { m_folder = std::make_unique<Folder>(); }
    void cleanup() { m_folder.reset(); }

    // The constructor alone writes the first four lines. Closing adds the four Form lines, which
    // makes eight, and rewrites the file from the known names in alphabetical order, so the line
    // added by hand is gone.
    void firstStartWritesFourLinesAndCloseLeavesEightSorted()
    {
        {
            MainWindow w(folder());
            QCOMPARE(
                QString::fromLatin1(readBytes(folder() + "Brevlin.ini")),
                QString("ErrorColor=255\r\nSourcePath=%1\r\nTagColor=8388736\r\nTextColor=0\r\n")
                    .arg(folder()));
            // Added after the window has read its settings, so it can survive only if closing
            // merges with the file instead of rewriting it.
            writeBytes(folder() + "Brevlin.ini",
                       readBytes(folder() + "Brevlin.ini") + "Hand=added\r\n");
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.close();
        }
        const QStringList lines = QString::fromLatin1(readBytes(folder() + "Brevlin.ini"))
                                      .split("\r\n", Qt::SkipEmptyParts);
        const QStringList names = {"ErrorColor", "FormHeight", "FormLeft", "FormTop",
                                   "FormWidth",  "SourcePath", "TagColor", "TextColor"};
        // Also keeps lines[i] within range: on a different count the test returns here.
        QCOMPARE(lines.size(), names.size());
        for (int i = 0; i < names.size(); ++i)
            QVERIFY2(lines[i].startsWith(names[i] + "="), qPrintable(lines[i]));
    }

    void lineNumbersShowByDefaultAndTheirSwitchIsKeptInTheOptionsFile()
    {
        {
            MainWindow w(folder());
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            auto *gutter = w.findChild<QWidget *>("lineNumbers");
            auto *editor = w.context().editor();
            QVERIFY(gutter && gutter->isVisible());
            // The gutter must take exactly the room by which the viewport is moved in from the
            // editor's contents, no gap and no overlap. The same comparison is made again once the
            // gutter has grown.
            QCOMPARE(editor->viewport()->x() - editor->contentsRect().x(), gutter->width());
            const int oneDigit = gutter->width();
            // Each document swapped in is laid out for the room the gutter leaves it: its first
            // line, long, wraps at the viewport's width.
            const auto laidOutForViewport = [editor] {
                // Asking for the block's rectangle makes the layout reach this block, so that its
                // lines can be read. More than one line shows that it wraps, and the first line
                // must be as wide as the viewport less the margin on both sides.
                const QTextBlock first = editor->document()->firstBlock();
                editor->document()->documentLayout()->blockBoundingRect(first);
                return first.layout()->lineCount() > 1 &&
                       first.layout()->lineAt(0).width() ==
                           editor->viewport()->width() - 2 * editor->document()->documentMargin();
            };
            const QString longLine = QString("word ").repeated(200) + "\n";
            // One long line, 12345 short ones and the empty last one make 12347 lines, hence five
            // digits.
            editor->setText(longLine + QString("x\n").repeated(12345));
            w.context().document().setModified(false);
            QVERIFY(gutter->width() > oneDigit); // five digits need more room
            QCOMPARE(editor->viewport()->x() - editor->contentsRect().x(), gutter->width());
            QVERIFY(laidOutForViewport());
            // Two lines are left, so the gutter shrinks back to one digit. The undo below brings
            // the 12347 lines back and must widen it again.
            editor->replaceText(longLine + "y");
            QCOMPARE(gutter->width(), oneDigit);
            QVERIFY(laidOutForViewport());
            editor->undo();
            QVERIFY(gutter->width() > oneDigit);
            QVERIFY(laidOutForViewport());
            // The edits above may have set the flag, and closing a modified document brings up a
            // save prompt.
            w.context().document().setModified(false);

            QAction *toggle = w.findChild<QAction *>("sbLineNumbers");
            QVERIFY(toggle->isCheckable() && toggle->isChecked());
            toggle->trigger();
            QVERIFY(!gutter->isVisible());
            QCOMPARE(editor->viewport()->x(), editor->contentsRect().x());
            // Read before the window closes: the switch is written as soon as it is triggered, to
            // an options file apart from Brevlin.ini.
            QCOMPARE(readBytes(folder() + "Brevlin Options.ini"),
                     QByteArray("CheckAsYouType=0\r\nLineNumbers=0\r\n"));
            w.close();
        }
        // Brevlin.ini keeps its eight lines, and the next start reads the switch back.
        QCOMPARE(readBytes(folder() + "Brevlin.ini").count("\r\n"), 8);
        MainWindow again(folder());
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QVERIFY(!again.findChild<QAction *>("sbLineNumbers")->isChecked());
        QVERIFY(!again.findChild<QWidget *>("lineNumbers")->isVisible());
    }

    // "$FF" is read as hexadecimal and gives 255. "12 " with its trailing space is not taken as 12
    // but gives 0. ErrorColor has no line here and becomes 16711680, which is not the 255 that a
    // first start writes into the file.
    void settingsAreReadAndAMissingFolderFallsBackToTheProgramFolder()
    {
        writeBytes(folder() + "Brevlin.ini",
                   "TagColor=$FF\nTextColor=12 \nSourcePath=/no/such/folder/\n");
        MainWindow w(folder());
        QCOMPARE(w.context().state().ErrorColor, 16711680);
        QCOMPARE(w.context().state().TagColor, 255);
        QCOMPARE(w.context().state().TextColor, 0);
        QCOMPARE(w.context().state().sourcePath(), folder());
    }

    // The window is a local variable, so close() does not destroy it and its context can still be
    // asked for the path afterwards.
    void closeDeletesTheTemporaryDocument()
    {
        MainWindow w(folder());
        writeBytes(w.context().temporaryDocumentPath(), "x");
        w.show();
        w.close();
        QVERIFY(!QFile::exists(w.context().temporaryDocumentPath()));
    }

    void storedBoundsAreAppliedOnShow()
    {
        writeBytes(folder() + "Brevlin.ini",
                   "FormLeft=30\r\nFormTop=40\r\nFormWidth=600\r\nFormHeight=400\r\n");
        MainWindow w(folder());
        w.show();
        QCOMPARE(w.geometry(), QRect(30, 40, 600, 400));
    }

    // With no Form lines to read, the window takes 544 by 375 at (200, 150), and the tool bar
    // keeps its plain width of 244.
    void anEmptySettingsFileLeavesTheDesignBoundsUnscaled()
    {
        writeBytes(folder() + "Brevlin.ini", "");
        MainWindow w(folder());
        w.show();
        QCOMPARE(w.geometry(), QRect(200, 150, 544, 375));
        QCOMPARE(width(w, "tbEdit"), 244);
    }

    // The column writtenAtClose is true for the large file alone: being a regular file, it is
    // replaced by good settings at close. A folder, a pipe or a link must be left as it is.
    void aSettingsFileThatIsNoSmallFileGivesTheDefaultsAndOneWarning_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("writtenAtClose");
        QTest::newRow("folder") << "folder" << false;
        QTest::newRow("named pipe") << "fifo" << false;
        QTest::newRow("link to a device") << "device" << false;
        QTest::newRow("100 MB") << "large" << true;
    }
    void aSettingsFileThatIsNoSmallFileGivesTheDefaultsAndOneWarning()
    {
        QFETCH(QString, kind);
        QFETCH(bool, writtenAtClose);
        const QString ini = folder() + "Brevlin.ini";
        if (kind == "folder") {
            QVERIFY(QDir().mkdir(ini));
        } else if (kind == "fifo") {
            // Opening a pipe for reading waits until someone opens it for writing, which nobody
            // does here. A start that simply opened the file would hang.
            QCOMPARE(::mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
        } else if (kind == "device") {
            // This device delivers bytes without end, so reading to the end of the file would not
            // finish.
            QVERIFY(QFile::link("/dev/zero", ini));
        } else {
            // Good settings at the start: were the file read, they would show.
            writeBytes(ini, "TagColor=255\r\nFormWidth=300\r\n");
            // Enlarging keeps the two lines at the front and extends the file to 104857600 bytes,
            // so size is the one thing that rules it out.
            QVERIFY(QFile(ini).resize(100 * 1024 * 1024));
        }
        struct stat before;
        // lstat() looks at the link itself, where stat() would follow it to the device. The
        // comparison after closing thus notices a link replaced by a plain file.
        QCOMPARE(::lstat(QFile::encodeName(ini).constData(), &before), 0);
        // Ends a run that hangs on one of these files, as a QTest check could not be reached then.
        // It is set up before the window starts and covers the closing too.
        const Watchdog watchdog(std::chrono::seconds(60),
                                "starting and closing on " + kind.toStdString());
        StandardErrorCapture standardError;
        // Declared outside the block, so it outlives the window that reports to it. It is
        // installed only after the constructor has run; the warning about the settings comes
        // earlier than that and is looked for on standard error.
        Answers answers;
        {
            MainWindow w(folder());
            answers.install(w.context().feedback());
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QCOMPARE(w.context().state().TagColor, 8388736);
            QCOMPARE(w.context().state().ErrorColor, 16711680);
            QCOMPARE(w.geometry(), QRect(200, 150, 544, 375));
            w.close();
        }
        // Only lines naming the settings file are counted, so other messages on standard error do
        // not disturb the result. The one warning must cover both start and close.
        const QStringList warnings =
            standardError.text().split('\n').filter(QStringLiteral("Brevlin.ini"));
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings[0].contains("starting with the default settings"),
                 qPrintable(warnings[0]));
        QCOMPARE(answers.warnings, QStringList());
        if (writtenAtClose) {
            QVERIFY(readBytes(ini).startsWith("ErrorColor=16711680\r\nFormHeight="));
        } else {
            struct stat after;
            QCOMPARE(::lstat(QFile::encodeName(ini).constData(), &after), 0);
            // Compares just the file type bits: the folder is still a folder, the pipe a pipe and
            // the link a link.
            QCOMPARE(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
        }
    }

    void boundsThatMakeNoSenseAreFittedToTheScreenAndSavedAsShown()
    {
        writeBytes(folder() + "Brevlin.ini", "FormLeft=2147483647\r\nFormTop=-2147483648\r\n"
                                             "FormWidth=2147483647\r\nFormHeight=-2147483648\r\n");
        // Kept outside the block, because the saved file is compared with it after the window is
        // gone.
        QRect shown;
        {
            MainWindow w(folder());
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            shown = w.geometry();
            const QRect available = w.screen()->availableGeometry();
            QVERIFY2(available.contains(shown), qPrintable(QString("%1,%2 %3x%4")
                                                               .arg(shown.x())
                                                               .arg(shown.y())
                                                               .arg(shown.width())
                                                               .arg(shown.height())));
            // The stored height is negative and so no size at all; the default of 375 is used
            // instead. The huge width is limited to the screen by the check above.
            QCOMPARE(shown.height(), 375);
            w.close();
        }
        const QByteArray saved = readBytes(folder() + "Brevlin.ini");
        // The first entry names the pair type and the others take it from there. The line end
        // belongs to the text searched for, so that a saved 3750 would not pass for 375.
        for (const auto &[key, value] : {std::pair{"FormHeight=", shown.height()},
                                         {"FormLeft=", shown.left()},
                                         {"FormTop=", shown.top()},
                                         {"FormWidth=", shown.width()}})
            QVERIFY2(saved.contains(key + QByteArray::number(value) + "\r\n"), saved.constData());
    }

    void storedBoundsAreFittedIntoTheAvailableArea_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QRect>("expected");
        // an area of 1000 by 700 at (100, 50); the default size is 544 by 375
        QTest::newRow("inside") << 200 << 150 << 600 << 400 << QRect(200, 150, 600, 400);
        // The area ends at 1100 and 750. A width of 600 and a height of 400 are kept, so the
        // window moves back to 1100 - 600 = 500 and 750 - 400 = 350.
        QTest::newRow("past the right and bottom")
            << 900 << 700 << 600 << 400 << QRect(500, 350, 600, 400);
        QTest::newRow("before the left and top")
            << -300 << 0 << 600 << 400 << QRect(100, 50, 600, 400);
        // The size is cut to the area first, and then the only position that fits is its corner.
        QTest::newRow("larger than the area")
            << 0 << 0 << 5000 << 5000 << QRect(100, 50, 1000, 700);
        // Zero and negative sizes both count as none and give the default, while the position is
        // kept because 544 by 375 fits there.
        QTest::newRow("no size") << 200 << 150 << 0 << -5 << QRect(200, 150, 544, 375);
        // Adding such a position and size would overflow an int, so these rows need arithmetic
        // that avoids the plain sum. Here the width is cut to 1000 and the height falls back to
        // 375, placed at the top edge.
        QTest::newRow("ends of the int range")
            << INT_MAX << INT_MIN << INT_MAX << INT_MIN << QRect(100, 50, 1000, 375);
        QTest::newRow("negative edges, huge sizes")
            << INT_MIN << INT_MAX << INT_MIN << INT_MAX << QRect(100, 50, 544, 700);
    }
    void storedBoundsAreFittedIntoTheAvailableArea()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QRect, expected);
        // The stored bounds are given as height, left, top, width, the alphabetical order of the
        // Form names in the file. All four are ints, so the compiler would not notice a swap.
        QCOMPARE(
            fittedBounds({height, left, top, width}, QRect(100, 50, 1000, 700), QSize(544, 375)),
            expected);
    }

    void titleFollowsTheDocumentName()
    {
        MainWindow w(folder());
        QCOMPARE(w.windowTitle(), QString("Brevlin"));
        w.context().document().setName("page.htm");
        QCOMPARE(w.windowTitle(), QString("page.htm - Brevlin"));
        w.context().document().setName(QString());
        QCOMPARE(w.windowTitle(), QString("Brevlin"));
    }

    // A line break counts as two characters: "abc" with a final break gives 3 + 2 = 5. That final
    // break starts no further line in the count, and an empty text has 0 lines.
    void statusShowsCaretAndCountsWithBreaksAsTwo_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("panel1");
        QTest::newRow("empty") << ""
                               << "Lines: 0     Chars: 0";
        QTest::newRow("one line") << "abc"
                                  << "Lines: 1     Chars: 3";
        QTest::newRow("final break") << "abc\n"
                                     << "Lines: 1     Chars: 5";
        QTest::newRow("two lines") << "a\nbc"
                                   << "Lines: 2     Chars: 5";
    }
    void statusShowsCaretAndCountsWithBreaksAsTwo()
    {
        QFETCH(QString, text);
        QFETCH(QString, panel1);
        MainWindow w(folder());
        w.context().editor()->setText(text);
        // Puts the caret at the start, so that the first panel reads the same for each row.
        w.context().editor()->moveCursor(QTextCursor::Start);
        auto *bar = w.findChild<StatusBar *>("StatusBar1");
        QCOMPARE(bar->panel(0)->text(), QString("1 : 1"));
        QCOMPARE(bar->panel(1)->text(), panel1);
    }

    void everyStatusPanelIsWhollyVisible_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("scale"); // screen width for the scaling, 800 for none
        for (int width : {544, 697, 900})
            for (int scale : {800, 1920})
                QTest::addRow("%d wide, scaled for %d", width, scale) << width << scale;
    }
    void everyStatusPanelIsWhollyVisible()
    {
        QFETCH(int, width);
        QFETCH(int, scale);
        StatusBar bar;
        QFont font = bar.font();
        // Enlarges the font by the same factor as the bar, for 1920 by 2.4, since the panels have
        // to hold text of that size.
        font.setPointSizeF(font.pointSizeF() * scale / 800);
        bar.setFont(font);
        bar.scaleBy(scale, 800);
        // Resized after scaling, so that bar.height() is already the scaled height.
        bar.resize(width, bar.height());
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // The panels sit in a widget inside the bar. Being visible thus takes two checks: the
        // panel lies within that widget, and the widget ends before the bar's right edge.
        const QWidget *host = bar.panel(0)->parentWidget();
        QCOMPARE(bar.panel(0)->width(), bar.panel(1)->width());
        for (int i = 0; i < 5; ++i) {
            const QLabel *panel = bar.panel(i);
            const QRect shown = panel->geometry().intersected(host->rect());
            QVERIFY2(shown == panel->geometry() && host->geometry().right() < bar.width(),
                     qPrintable(QString("panel %1").arg(i)));
        }
        for (int i : {2, 3}) {
            const QLabel *panel = bar.panel(i);
            QVERIFY(panel->contentsRect().width() >=
                    panel->fontMetrics().horizontalAdvance(panel->text()));
            // The least width grows with the scale: 50 for 800, and 50 * 1920 / 800 = 120 for
            // 1920.
            QVERIFY(panel->width() >= 50 * scale / 800);
        }
    }

    void statusPanelsShowTheLongestTextsOfA100MBDocument_data()
    {
        QTest::addColumn<bool>("minimumWidth"); // else the first-start size
        QTest::newRow("first-start size") << false;
        QTest::newRow("minimum width") << true;
    }
    void statusPanelsShowTheLongestTextsOfA100MBDocument()
    {
        QFETCH(bool, minimumWidth);
        MainWindow w(folder());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *bar = w.findChild<StatusBar *>("StatusBar1");
        // 100 MB of line breaks, or half of them before one long line with the caret at its end.
        bar->panel(0)->setText("52428800 : 52428800");
        // 100 MB of line breaks are 104857600 lines, and at two characters each 209715200
        // characters. The caret text above uses half the number for both line and column.
        bar->panel(1)->setText("Lines: 104857600     Chars: 209715200");
        // The texts were set directly, so the panels need a real change of size to be placed anew.
        // One pixel more and then one less ends at the first-start width; a request for 1 is held
        // at the window's minimum.
        w.resize(minimumWidth ? 1 : w.width() + 1, w.height()); // a resize places the panels
        w.resize(minimumWidth ? 1 : w.width() - 1, w.height());
        QCoreApplication::processEvents();
        if (minimumWidth)
            QCOMPARE(w.width(), w.minimumWidth());
        for (int i = 0; i < 4; ++i) {
            const QLabel *panel = bar->panel(i);
            // Mapped to the window, because a panel may lie within its own parent and still be cut
            // off by the window's edge.
            const QRect onWindow(panel->mapTo(&w, QPoint(0, 0)), panel->size());
            QVERIFY2(w.rect().contains(onWindow) &&
                         panel->contentsRect().width() >=
                             panel->fontMetrics().horizontalAdvance(panel->text()),
                     qPrintable(QString("panel %1 (%2 wide in a window %3 wide): %4")
                                    .arg(i)
                                    .arg(panel->width())
                                    .arg(w.width())
                                    .arg(panel->text())));
        }
    }

    // Position 4 is one behind the start of the second line, which is 3, and columns count from 1,
    // hence "2 : 2". The inserted letter moves the caret to column 3 and makes 2 + 2 + 3 = 7
    // characters, the break counting as two.
    void theCaretPanelFollowsEveryCaretMove()
    {
        MainWindow w(folder());
        w.show();
        DocumentEditor *editor = w.context().editor();
        editor->setText("ab\ncd");
        auto *bar = w.findChild<StatusBar *>("StatusBar1");
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(4); // as a mouse click or a Find puts it
        editor->setTextCursor(cursor);
        QCOMPARE(bar->panel(0)->text(), QString("2 : 2"));
        editor->insertPlainText("x");
        QCOMPARE(bar->panel(0)->text(), QString("2 : 3"));
        QCOMPARE(bar->panel(1)->text(), QString("Lines: 2     Chars: 7"));
    }

    // The four widths add up to 437, more than the 300 asked for first and less than the 900 after
    // it. The bars must neither shrink nor stretch.
    void toolBarsKeepTheirWidthsOnResize()
    {
        MainWindow w(folder());
        w.show();
        for (int windowWidth : {300, 900}) {
            w.resize(windowWidth, 400);
            QCoreApplication::processEvents();
            QCOMPARE(width(w, "tbStandard"), 76);
            QCOMPARE(width(w, "tbCheck"), 89);
            QCOMPARE(width(w, "tbEdit"), 244);
            QCOMPARE(width(w, "tbAbout"), 28);
        }
    }

    void everyActionHasItsButtonWithItsHintAndAnIcon()
    {
        MainWindow w(folder());
        // Only in the context menu.
        const QStringList menuOnly = {"sbRedo", "sbGoToLine", "sbLineNumbers", "sbCheckAsYouType"};
        // Takes the actions that belong to the window itself, by the common prefix of their names.
        // An action and its button share one name, so the type given to findChild() decides which
        // of them is found.
        const QList<QAction *> actions =
            w.findChildren<QAction *>(QRegularExpression("^sb"), Qt::FindDirectChildrenOnly);
        // Without actions the loop would check nothing and still pass; this makes sure that some
        // are left to have a button.
        QVERIFY(actions.size() > menuOnly.size());
        for (QAction *action : actions) {
            const QString name = action->objectName();
            auto *b = w.findChild<QToolButton *>(name);
            if (menuOnly.contains(name)) {
                QVERIFY2(!b, qPrintable(name));
                continue;
            }
            QVERIFY2(b && b->defaultAction() == action, qPrintable(name));
            QVERIFY2(!b->toolTip().isEmpty(), qPrintable(name));
            QVERIFY2(!b->icon().isNull(), qPrintable(name));
        }
        QCOMPARE(w.findChild<QToolButton *>("sbDelete")->toolTip(), QString("Delete (Del)"));
    }

    void eachButtonRunsTheActionThatCarriesItsKey()
    {
        MainWindow w(folder());
        const QList<QToolButton *> buttons =
            w.findChildren<QToolButton *>(QRegularExpression("^sb"));
        // Button and key lead to the same action, so it is enough to check the link from button to
        // action here and the keys of a few actions below.
        for (QToolButton *b : buttons) {
            QAction *action = b->defaultAction();
            QVERIFY2(action && action->objectName() == b->objectName(),
                     qPrintable(b->objectName()));
        }
        const auto key = [&](const char *name) {
            return w.findChild<QAction *>(name)->shortcut().toString();
        };
        QCOMPARE(key("sbSave"), QString("Ctrl+S"));
        QCOMPARE(key("sbReplace"), QString("Ctrl+H"));
        QCOMPARE(key("sbDelete"), QString("Del"));
        QVERIFY(key("sbOptimize").isEmpty());
    }

    void whileACommandRunsOnlyWhatLeavesTheDocumentAloneWorks()
    {
        WindowFixture fx;
        QVERIFY(fx.show());
        fx.load("page.htm", "<p>text</p>");
        fx.select(3, 0);
        Gate gate;
        // The gate keeps the work from ending until it is opened, so the runner stays busy for all
        // the checks in between.
        fx.context().runner().start(gate.work(0), [](int) {});

        // Copy is in this list because text is selected above; without a selection it would be off
        // for that reason.
        const QStringList available = {"sbCopy", "sbSelectAll", "sbAbout"};
        for (QAction *action : fx.window().findChildren<QAction *>(QRegularExpression("^sb")))
            QVERIFY2(action->isEnabled() == available.contains(action->objectName()),
                     qPrintable(action->objectName()));
        DocumentEditor *editor = fx.editor();
        QVERIFY(editor->isReadOnly());
        // Keys pressed meanwhile are neither taken nor kept for later; the text can still be
        // selected and copied.
        QTest::keyClicks(editor, "typed");
        QTest::keyClick(editor, Qt::Key_Delete);
        // The caret is at 3 with the anchor at 0, so Shift+End extends the selection to the whole
        // line, and the clipboard check proves both selecting and copying.
        QTest::keyClick(editor, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("<p>text</p>"));

        gate.open = true;
        QVERIFY(fx.commandEnded());
        // Gives the event loop time to deliver any key that was held back, before the text is
        // compared.
        QTest::qWait(20);
        QCOMPARE(editor->text(), QString("<p>text</p>"));
        QVERIFY(!fx.document().isModified());
        QVERIFY(!editor->isReadOnly());
        // Redo stays off: there is nothing to redo.
        for (QAction *action : fx.window().findChildren<QAction *>(QRegularExpression("^sb")))
            QVERIFY2(action->isEnabled() ==
                         (action->objectName() != "sbUndo" && action->objectName() != "sbRedo"),
                     qPrintable(action->objectName()));
    }

    // Undo follows the document's history, while Cut and Copy follow the selection. Loading a text
    // must leave no undo step behind, and a caret alone switches Cut and Copy off again.
    void undoCutAndCopyAreOfferedOnlyWhenTheyCanAct()
    {
        WindowFixture fx;
        fx.load("page.htm", "<p>text</p>");
        const auto enabled = [&](const char *name) {
            return fx.window().findChild<QAction *>(name)->isEnabled();
        };
        QVERIFY(!enabled("sbUndo") && !enabled("sbCut") && !enabled("sbCopy"));
        fx.select(3, 0);
        QVERIFY(enabled("sbCut") && enabled("sbCopy"));
        fx.select(3);
        QVERIFY(!enabled("sbCut") && !enabled("sbCopy"));
        fx.editor()->insertPlainText("x");
        QVERIFY(enabled("sbUndo"));
        fx.editor()->undo();
        QVERIFY(!enabled("sbUndo"));
        // A whole new text (Optimize, Replace All) is one step of its own.
        fx.editor()->replaceText("<b>new</b>");
        QVERIFY(enabled("sbUndo"));
        fx.editor()->undo();
        QVERIFY(!enabled("sbUndo"));
    }

    // The expected tooltip is built from the action's own text and key, so a changed shortcut must
    // show up in it by itself. An action without a key shows its text with no brackets.
    void aTooltipNamesTheActionsOwnShortcut()
    {
        MainWindow w(folder());
        for (QAction *action : w.findChildren<QAction *>(QRegularExpression("^sb"))) {
            const QString key = action->shortcut().toString(QKeySequence::NativeText);
            QCOMPARE(action->toolTip(),
                     key.isEmpty() ? action->text() : action->text() + " (" + key + ")");
        }
        QCOMPARE(w.findChild<QAction *>("sbOpen")->toolTip(), QString("Open (Ctrl+O)"));
    }

    void escapeStopsOpenReplaceAllAndTheCheckLeavingTheDocumentAsItWas_data()
    {
        QTest::addColumn<QString>("command");
        for (const char *command : {"Open", "Replace All", "Syntax Check"})
            QTest::newRow(command) << command;
    }
    // Each command is started, stopped by Escape, and must leave text, name, error list, colours,
    // modified flag and undo history as they were.
    void escapeStopsOpenReplaceAllAndTheCheckLeavingTheDocumentAsItWas()
    {
        QFETCH(QString, command);
        WindowFixture fx;
        QVERIFY(fx.show());
        // The mismatched tags would give a completed check something to report, and the two cats
        // give Replace All something to change. A command that was not stopped would therefore be
        // seen.
        const QString text = "<p>cat</b>\n<i>cat</i>";
        fx.load("page.htm", text);
        fx.context().errorList()->addItem("kept");
        const QString colours = fx.colourLetters();
        writeBytes(fx.folder() + "other.htm", "<p>other</p>");

        QWidget *focus = fx.editor();
        if (command == "Open") {
            fx.window().openDocument(fx.folder() + "other.htm");
        } else if (command == "Replace All") {
            fx.click("sbReplace");
            auto *dialog = fx.window().findChild<QDialog *>("ReplaceDialog1");
            dialog->findChild<QLineEdit *>("findText")->setText("cat");
            dialog->findChild<QLineEdit *>("replaceText")->setText("dog");
            dialog->findChild<QPushButton *>("replaceAll")->click();
            focus = dialog; // Escape stops the command from the dialog too
        } else {
            fx.click("sbSyntaxCheck");
        }
        // The command must still be running when Escape arrives, or the test would show nothing.
        // No events are handled between its start and this line except those of the clicks.
        QVERIFY(fx.context().runner().isBusy());
        QTest::keyClick(focus, Qt::Key_Escape);
        QVERIFY(!fx.context().runner().isBusy());
        QTest::qWait(100); // the stopped work ends and is dropped

        QCOMPARE(fx.editor()->text(), text);
        QCOMPARE(fx.document().name(), QString("page.htm"));
        QCOMPARE(fx.errorLines(), QStringList{"kept"});
        QCOMPARE(fx.colourLetters(), colours);
        QVERIFY(!fx.document().isModified());
        QVERIFY(!fx.editor()->document()->isUndoAvailable());
        QVERIFY(fx.answers.warnings.isEmpty());
    }

    // Escape is pressed straight after the start, yet the full result must appear: tags in lower
    // case, the blank line gone and the B element turned into a span.
    void escapeDoesNotStopOptimize()
    {
        WindowFixture fx;
        QVERIFY(fx.show());
        fx.load("page.htm", "<P>x</P>\n\n<B>y</B>");
        fx.click("sbOptimize");
        QTest::keyClick(fx.editor(), Qt::Key_Escape);
        QVERIFY(fx.commandEnded());
        QCOMPARE(fx.editor()->text(),
                 QString("<p>x</p>\n<span style=\"font-weight:bold;\">y</span>"));
    }

    void closingWhileACommandRunsAsksWhetherToStopIt()
    {
        WindowFixture fx;
        QVERIFY(fx.show());
        fx.load("page.htm", "<p>text</p>");
        fx.document().setModified(true);
        // The answer to the save prompt, kept for the second close. The question whether to stop
        // the command is answered separately, with no until answers.yes is set.
        fx.answers.prompt = QMessageBox::No;
        Gate gate;
        bool finished = false;
        fx.context().runner().start(gate.work(0), [&](int) { finished = true; });

        // No: everything goes on.
        QVERIFY(!fx.window().close());
        QCOMPARE(fx.answers.questions.size(), 1);
        // A refused stop must end the closing at once, without going on to the save prompt.
        QCOMPARE(fx.answers.prompts, 0);
        QVERIFY(fx.window().isVisible());
        QVERIFY(fx.context().runner().isBusy());

        // Yes: the command stops, then the usual save prompt.
        fx.answers.yes = true;
        QVERIFY(fx.window().close());
        QCOMPARE(fx.answers.questions.size(), 2);
        QCOMPARE(fx.answers.prompts, 1);
        QVERIFY(!fx.context().runner().isBusy());
        // Lets a late completion arrive. The callback of a stopped command must not be called, so
        // finished stays false.
        QTest::qWait(50);
        QVERIFY(!finished);
    }

    // The centred position is ownerPos + (ownerSize - 200) / 2, here 100 + 200 = 300. In the
    // second row that gives 1100, which is limited to 1000 - 200 - 20 = 780. In the third it gives
    // -400 and becomes 20, so a margin of 20 remains at either edge.
    void centeringKeepsWindowsOnTheScreen_data()
    {
        QTest::addColumn<int>("ownerPos");
        QTest::addColumn<int>("ownerSize");
        QTest::addColumn<int>("expected");
        // a 200-wide window on a 1000-wide screen
        QTest::newRow("centred") << 100 << 600 << 300;
        QTest::newRow("owner at the right edge") << 900 << 600 << 780;
        QTest::newRow("owner centre left of the screen") << -600 << 600 << 20;
    }
    void centeringKeepsWindowsOnTheScreen()
    {
        QFETCH(int, ownerPos);
        QFETCH(int, ownerSize);
        QFETCH(int, expected);
        QCOMPARE(centredCoordinate(ownerPos, ownerSize, 200, 1000), expected);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
