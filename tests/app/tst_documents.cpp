/*
 * Runs the document commands in a real window by button, shortcut, drop and direct call, and
 * compares the bytes on disk with the editor's text, the document's name, its modified flag and
 * the window title. Dialogs are answered in code: a test puts the file path and the prompt's
 * answer into the fixture's answers before the command, and reads from the same object what was
 * asked, warned or noted. Opening also writes a working copy of the file, which the tests of
 * failed opens watch. After an open, results are looked at once commandEnded() has returned true.
 */
#include "apptest.h"
#include "commands/documents.h"
#include "filesizelimit.h"
#include "statusbar.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace brevlin;
using namespace brevlin::test;

// Lets the button type go through QVariant, which the data tables below need to store and fetch
// it.
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

namespace {

// A file dialog answer: a full path, or a null string for Cancel.
const QString Cancelled;

// What a document saved without an edit must hold: the same bytes with every line ended by
// CR LF, the last line too.
} // namespace

// Each test has a window and a folder of its own, so files, answers and counts of prompts start
// afresh. A name ending in _data fills the table for the test of the same name, which then runs
// once per row.
class TestDocuments : public QObject
{
    Q_OBJECT

private:
    // Made in init() and destroyed in cleanup(). The accessors below dereference it unchecked, so
    // they are for use inside a test.
    std::unique_ptr<WindowFixture> m_fixture;
    WindowFixture &fx() { return *m_fixture; }
    // The path ends in a slash, so a file name can be appended directly.
    QString folder() const { return m_fixture->folder(); }
    Answers &answers() { return m_fixture->answers; }

    // Opens `path` through the Open button with the file dialog answered in code.
    void open(const QString &path)
    {
        // The answer has to be waiting before the click, because the command asks for the file as
        // it runs.
        answers().files << path;
        fx().click("sbOpen");
        QVERIFY(fx().commandEnded());
    }
    // Saves to `path` through the Save button.
    void save(const QString &path)
    {
        // Checks nothing itself, since some tests want the save to fail. The tests read the file
        // right after this returns, without waiting for the end of a command.
        answers().files << path;
        fx().click("sbSave");
    }
    // An open document whose text was changed.
    void editedDocument(const QString &name = "page.htm")
    {
        // Disk and editor differ on purpose: "old" in the file and "new" in the editor show which
        // of the two a command has used or kept.
        writeBytes(folder() + name, "<p>old</p>\r\n");
        open(folder() + name);
        fx().editor()->setText("<p>new</p>");
        // The flag is set by hand because giving the editor a new text does not count as an edit.
        fx().document().setModified(true);
    }

private slots:
    void init() { m_fixture = std::make_unique<WindowFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void openingShowsTheDocumentAndCopiesItForTheChecks()
    {
        QDir(folder()).mkdir("books");
        // The lone byte E9 is no valid UTF-8, so the file is read as Windows-1252 and the byte
        // becomes U+00E9 in the editor.
        const QByteArray bytes = "<p>caf\xE9</p>\r\n<p>two</p>";
        writeBytes(folder() + "books/page.htm", bytes);
        fx().context().errorList()->addItem("ERROR:  of the document shown before");
        fx().document().setModified(true); // with an empty editor nothing is asked
        // Read before the open, because opening moves the path to the chosen file's folder. The
        // dialog must have started from this earlier one.
        const QString sourcePath = fx().state().sourcePath();

        open(folder() + "books/page.htm");

        QCOMPARE(answers().prompts, 0);
        QCOMPARE(answers().requests.size(), 1);
        QCOMPARE(answers().requests[0].Mode, OpenMode);
        QCOMPARE(answers().requests[0].FileName, QString());
        QCOMPARE(answers().requests[0].Folder, sourcePath);
        QCOMPARE(fx().window().windowTitle(), QString("page.htm - Brevlin"));
        QCOMPARE(fx().state().sourcePath(), folder() + "books/");
        QCOMPARE(fx().document().name(), QString("page.htm"));
        // The working copy has the file's own bytes, CR LF and E9 included, while the editor's
        // text has a plain newline and decoded characters.
        QCOMPARE(readBytes(fx().context().temporaryDocumentPath()), bytes);
        QCOMPARE(fx().editor()->text(), QString("<p>caf\u00E9</p>\n<p>two</p>"));
        QVERIFY(!fx().document().isModified());
        QVERIFY(fx().errorLines().isEmpty());
        // the opened text is coloured: tag names in the tag colour, the rest in the text colour
        QCOMPARE(fx().editor()->colourAt(0), fx().state().TextColor);
        QCOMPARE(fx().editor()->colourAt(1), fx().state().TagColor);
        QCOMPARE(fx().editor()->colourAt(3), fx().state().TextColor);
    }

    void openThenSaveGivesBackTheBytesWithCrLfLineEnds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding"); // Encoding::Kind
        QByteArray everyByte;              // NUL included: it is kept like any other character
        for (int b = 0; b < 256; ++b) {
            // CR and LF would be taken as line ends and possibly rewritten, so the other 254
            // values are used. The bytes from 80 up stand in an order that is no valid UTF-8,
            // which leads to Windows-1252.
            if (b != '\r' && b != '\n')
                everyByte += char(b);
        }
        QTest::newRow("Windows-1252, every byte")
            << everyByte + "\r\n" + everyByte << int(Encoding::Windows1252);
        QTest::newRow("no-break spaces")
            << QByteArray("a\xA0\xA0 b\r\n\xA0\r\n") << int(Encoding::Windows1252);
        // Holds sequences of two, three and four bytes, so each length of multi-byte character
        // goes through decoding and encoding.
        const QByteArray utf8 = "<p>caf\xC3\xA9\xC2\xA0\xE2\x80\x94\xF0\x9F\x93\x96</p>\r\n";
        QTest::newRow("UTF-8") << utf8 << int(Encoding::Utf8);
        // The mark's three bytes must come back on saving, though they are no part of the text.
        QTest::newRow("UTF-8 with byte-order mark") << "\xEF\xBB\xBF" + utf8 << int(Encoding::Utf8);
        // Plain ASCII counts as Windows-1252. The bytes expected after the save are a, b, c, an
        // empty line and d, each ended by CR LF.
        QTest::newRow("LF and CR line ends")
            << QByteArray("a\nb\rc\n\nd") << int(Encoding::Windows1252);
        // Each line end is a character of its own here: one turned into a byte would show.
        const std::u16string wide = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n"
                                    u"<p>caf\u00E9 \U0001F4D6 \u010A</p>\r\n";
        // With and without a mark, in both byte orders. Without one, the encoding has to be worked
        // out from the bytes themselves.
        for (const Encoding encoding :
             {Encoding{Encoding::Utf16LE, false}, Encoding{Encoding::Utf16BE, false},
              Encoding{Encoding::Utf16LE, true}, Encoding{Encoding::Utf32LE, true},
              Encoding{Encoding::Utf32BE, true}, Encoding{Encoding::Utf32LE, false}}) {
            const std::string bytes = Encode(wide, encoding);
            // The size is passed along because these encodings are full of zero bytes, at the
            // first of which a plain C string would end.
            QTest::addRow("%s %s", encoding.isUtf32() ? "UTF-32" : "UTF-16",
                          encoding.byteOrderMark ? "with mark" : "without mark")
                << QByteArray(bytes.data(), qsizetype(bytes.size())) << int(encoding.kind);
        }
    }
    void openThenSaveGivesBackTheBytesWithCrLfLineEnds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        writeBytes(folder() + "in.htm", bytes);
        open(folder() + "in.htm");
        QVERIFY(answers().warnings.isEmpty());
        // Checks the recognised encoding as well as the bytes: a wrong guess could still give the
        // same bytes back.
        QCOMPARE(int(fx().document().encoding().kind), encoding);
        save(folder() + "out.htm");
        // The UTF-16 and UTF-32 rows end their lines in CR LF already.
        QCOMPARE(readBytes(folder() + "out.htm"),
                 fx().document().encoding().unitSize() > 1 ? bytes : withCrLfLines(bytes));
        // A note would mean that the text was saved in another encoding than the one it was read
        // in.
        QVERIFY(answers().notes.isEmpty());
    }

    void saveProposesTheNameAndFollowsTheChosenPlace()
    {
        editedDocument("notes.txt");
        QDir(folder()).mkdir("elsewhere");
        save(folder() + "elsewhere/final.txt");
        QCOMPARE(answers().requests.last().Mode, SaveMode);
        // The dialog is offered the current name and folder, and the state follows the path chosen
        // there.
        QCOMPARE(answers().requests.last().FileName, QString("notes.txt"));
        QCOMPARE(answers().requests.last().Folder, folder());
        // The editor's text has no line break at its end. The save adds the CR LF of the last
        // line.
        QCOMPARE(readBytes(folder() + "elsewhere/final.txt"), QByteArray("<p>new</p>\r\n"));
        QCOMPARE(fx().state().sourcePath(), folder() + "elsewhere/");
        QCOMPARE(fx().document().name(), QString("final.txt"));
        QCOMPARE(fx().window().windowTitle(), QString("final.txt - Brevlin"));
        QVERIFY(!fx().document().isModified());
    }

    void saveWithoutANameProposesUntitledButAnEmptyEditorSavesNothing()
    {
        // The editor is still empty, so the click must not even bring up the dialog. The count of
        // one request further down includes this click.
        fx().click("sbSave");
        QVERIFY(answers().requests.isEmpty());

        fx().editor()->setText("typed before any document");
        fx().document().setModified(true);
        save(folder() + "Untitled.html");
        QCOMPARE(answers().requests.size(), 1);
        QCOMPARE(answers().requests[0].FileName, QString("Untitled.html"));
        QCOMPARE(readBytes(folder() + "Untitled.html"),
                 QByteArray("typed before any document\r\n"));
        QCOMPARE(fx().document().name(), QString("Untitled.html"));
    }

    void thePromptGuardsClosingTheDocument_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QString>("saveTo"); // the save dialog's answer after Yes
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        // Cancel is the answer here although nothing should be asked: if the prompt came up after
        // all, the document would stay open and the row would fail.
        QTest::newRow("unmodified") << false << QMessageBox::Cancel << Cancelled << false << true;
        QTest::newRow("No discards") << true << QMessageBox::No << Cancelled << true << true;
        QTest::newRow("Cancel keeps") << true << QMessageBox::Cancel << Cancelled << true << false;
        QTest::newRow("Yes saves") << true << QMessageBox::Yes << "saved.htm" << true << true;
        // Yes and then Cancel in the file dialog has saved nothing, so the document must stay
        // open, as it must when the save fails.
        QTest::newRow("Yes, then no save")
            << true << QMessageBox::Yes << Cancelled << true << false;
        // The folder "missing" is never made, so the path cannot be written.
        QTest::newRow("Yes, then a failed save")
            << true << QMessageBox::Yes << "missing/saved.htm" << true << false;
    }
    void thePromptGuardsClosingTheDocument()
    {
        QFETCH(bool, modified);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QString, saveTo);
        QFETCH(bool, asked);
        QFETCH(bool, closed);
        editedDocument();
        // Overrides the flag that editedDocument() has set; the first row needs it off.
        fx().document().setModified(modified);
        answers().prompt = answer;
        // A null string stands for Cancel and must be passed on as it is. With the folder put in
        // front it would become a path.
        answers().files << (saveTo.isNull() ? Cancelled : folder() + saveTo);

        fx().click("sbClose");

        QCOMPARE(answers().prompts, asked ? 1 : 0);
        // A closed document has neither name nor text, one that stays has both, so a single flag
        // decides both checks.
        QCOMPARE(fx().document().name().isEmpty(), closed);
        QCOMPARE(fx().editor()->text().isEmpty(), closed);
        if (answer == QMessageBox::Yes && closed)
            QCOMPARE(readBytes(folder() + saveTo), QByteArray("<p>new</p>\r\n"));
        if (!closed) {
            QCOMPARE(fx().document().name(), QString("page.htm"));
            // A refused or failed close must not clear the flag, or the next close would drop the
            // changes without asking.
            QVERIFY(fx().document().isModified());
        }
    }

    void thePromptAsksInAnInformationBox()
    {
        // Builds the box without showing it, so its title, text and buttons can be read with
        // nobody to press one.
        const auto box = savePromptBox(nullptr);
        QCOMPARE(box->windowTitle(), QString("Information"));
        QCOMPARE(box->text(), QString("Save current document?"));
        QCOMPARE(box->icon(), QMessageBox::Information);
        QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    }

    void cancelInThePromptKeepsTheProgramRunning()
    {
        QVERIFY(fx().show());
        editedDocument();
        // A marker in place of real settings: if the refused close had written the file, these
        // bytes would be gone.
        writeBytes(fx().context().settingsPath(), "marker\r\n");
        answers().prompt = QMessageBox::Cancel;
        // close() gives false when the window refuses. The window, the settings file and the
        // working copy must then all be as before.
        QVERIFY(!fx().window().close());
        QVERIFY(fx().window().isVisible());
        QCOMPARE(readBytes(fx().context().settingsPath()), QByteArray("marker\r\n"));
        QVERIFY(QFile::exists(fx().context().temporaryDocumentPath()));

        answers().prompt = QMessageBox::No;
        // The second try, answered No, goes through, and the working copy is removed with it.
        QVERIFY(fx().window().close());
        QVERIFY(!QFile::exists(fx().context().temporaryDocumentPath()));
    }

    void closingEmptiesTheEditorAndTheErrors()
    {
        editedDocument();
        // Added by hand, so that there is something for the close to clear.
        fx().context().errorList()->addItem("ERROR:  of the closed document");
        answers().prompt = QMessageBox::No;
        fx().click("sbClose");
        QCOMPARE(fx().window().windowTitle(), QString("Brevlin"));
        QVERIFY(fx().editor()->text().isEmpty());
        QVERIFY(fx().errorLines().isEmpty());
        QVERIFY(fx().document().isModified()); // closing leaves the flag alone

        // Opening clears the flag that the close left on. The second close then starts from an
        // unmodified document and must not turn the flag on by emptying the editor.
        open(folder() + "page.htm");
        QVERIFY(!fx().document().isModified());
        fx().click("sbClose");
        QVERIFY(!fx().document().isModified()); // emptying the editor is no edit of the document
    }

    // The title and anyone else follow the document's signals, each change announced once.
    void theDocumentAnnouncesEachChangeOfItsNameAndModifiedOnce()
    {
        writeBytes(folder() + "page.htm", "<p>a</p>");
        // The spies are in place before the open, so its one change of name is counted from the
        // start.
        QSignalSpy names(&fx().document(), &Document::nameChanged);
        QSignalSpy modified(&fx().document(), &Document::modifiedChanged);
        open(folder() + "page.htm");
        QCOMPARE(names.size(), 1);
        QVERIFY(modified.isEmpty()); // a new text is no edit

        fx().editor()->setFocus();
        // Three keys but one signal: the flag changes with the first of them and is already on for
        // the others.
        QTest::keyClicks(fx().editor(), "xyz");
        QCOMPARE(modified.size(), 1);
        QCOMPARE(modified.last().at(0).toBool(), true);
        QCOMPARE(fx().window().windowTitle(), QString("page.htm - Brevlin"));

        // Saving under another name changes the name and clears the flag, so both signals come
        // once more.
        save(folder() + "other.htm");
        QCOMPARE(names.size(), 2);
        QCOMPARE(names.last().at(0).toString(), QString("other.htm"));
        QCOMPARE(fx().window().windowTitle(), QString("other.htm - Brevlin"));
        QCOMPARE(modified.size(), 2);
        QCOMPARE(modified.last().at(0).toBool(), false);

        fx().click("sbClose");
        QCOMPARE(names.size(), 3);
        // The flag was off already after the save, so closing announces the name and nothing else.
        QCOMPARE(modified.size(), 2);
    }

    void aFailedOpenChangesNothing_data()
    {
        QTest::addColumn<QString>("chosen");
        // The test compares these values as text to decide how to get in the way, so a change of
        // wording has to be made in both places.
        QTest::addColumn<QString>("workingCopy"); // what keeps it from being written
        QTest::addColumn<QString>("reason");
        const QString none;
        QTest::newRow("a folder") << "books" << none << "is a folder";
        QTest::newRow("a missing file") << "gone.htm" << none << "could not be opened";
        QTest::newRow("the working copy cannot be written") << "other.htm"
                                                            << "a folder in its place"
                                                            << "working copy";
        QTest::newRow("UTF-16 cut short") << "odd.htm" << none << "odd number of bytes).";
        QTest::newRow("the working copy does not fit on the disk") << "other.htm"
                                                                   << "a full disk"
                                                                   << "File too large.";
    }
    void aFailedOpenChangesNothing()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, workingCopy);
        QFETCH(QString, reason);
        QDir(folder()).mkdir("books");
        writeBytes(folder() + "other.htm", "<p>other</p>");
        // A byte-order mark, two whole characters and half of a third, seven bytes in all. The
        // length is given because the literal contains zero bytes.
        writeBytes(folder() + "odd.htm", QByteArray("\xFF\xFE<\0p\0>", 7));
        editedDocument();
        // Read before anything is put in the way, to show afterwards that a failed open leaves the
        // earlier copy as it was.
        const QByteArray workingCopyBefore = readBytes(fx().context().temporaryDocumentPath());
        answers().prompt = QMessageBox::No;
        if (workingCopy == "a folder in its place") {
            // The file has to go first, since a folder cannot be made under a name in use.
            QFile::remove(fx().context().temporaryDocumentPath());
            QDir().mkdir(fx().context().temporaryDocumentPath());
        }
        // Set up after the sample files are written, as it would stop those too. The file to open
        // has 12 bytes and the limit is 4, so writing its working copy breaks off. The limit lasts
        // until the test returns.
        const auto limit = std::make_unique<FileSizeLimit>(
            workingCopy == "a full disk" ? 4 : std::numeric_limits<rlim_t>::max());

        open(folder() + chosen);

        QCOMPARE(answers().warnings.size(), 1);
        QVERIFY2(answers().warnings[0].contains(reason), qPrintable(answers().warnings[0]));
        QVERIFY(answers().warnings[0].contains(QDir::toNativeSeparators(folder() + chosen)));
        // Text, name, folder and flag must all be those of the document from before. The open may
        // replace them only once nothing can fail any more.
        QCOMPARE(fx().editor()->text(), QString("<p>new</p>"));
        QCOMPARE(fx().document().name(), QString("page.htm"));
        QCOMPARE(fx().state().sourcePath(), folder());
        QVERIFY(fx().document().isModified());
        if (workingCopy != "a folder in its place")
            QCOMPARE(readBytes(fx().context().temporaryDocumentPath()), workingCopyBefore);
    }

    void aDocumentTooLargeForMemoryIsReportedAndChangesNothing()
    {
        editedDocument();
        answers().prompt = QMessageBox::No;
        QFile huge(folder() + "huge.htm");
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // The cast comes first because 1 << 42 does not fit an int. The file has a size of
        // 4398046511104 bytes but no content.
        if (!huge.resize(qint64(1) << 42)) // sparse: it takes no room on the disk
            QSKIP("the file system holds no sparse file of 4 TB");
        huge.close();
        open(huge.fileName());
        QCOMPARE(answers().warnings.size(), 1);
        QVERIFY2(answers().warnings[0].contains("too large"), qPrintable(answers().warnings[0]));
        QCOMPARE(fx().editor()->text(), QString("<p>new</p>"));
        QCOMPARE(fx().document().name(), QString("page.htm"));
        QVERIFY(fx().document().isModified());
    }

    void aFileWhoseSizeTheSystemGivesAsZeroIsReadToTheEnd()
    {
        // Files under /proc report size 0 and still have content. "Umask:" at the start of a line
        // shows that reading went on past the reported size.
        open("/proc/self/status");
        QVERIFY(answers().warnings.isEmpty());
        QVERIFY2(fx().editor()->text().contains("\nUmask:"), qPrintable(fx().editor()->text()));
    }

    void aLongDocumentShowsItsLoadingAndChangesNothingUntilItIsIn()
    {
        editedDocument();
        answers().prompt = QMessageBox::No;
        QByteArray line(79, 'x');
        line += '\n';
        // 6291456 / 80 gives 78643 whole lines, so the file has 6291440 bytes, long enough for the
        // loading to be caught in progress.
        writeBytes(folder() + "long.htm", line.repeated((6 << 20) / 80));
        QStringList shown;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            // Notes the status text, the title and the length of the editor's text together, so
            // one entry shows all three at the same moment.
            shown << fx().window().findChild<StatusBar *>()->panel(0)->text() + " | " +
                         fx().window().windowTitle() + " | " +
                         QString::number(fx().editor()->text().size());
        });
        watch.start(1);
        open(folder() + "long.htm");
        watch.stop();
        // The first entry taken during loading. That there is one also shows that timers still ran
        // while the file was being read.
        const auto loading = std::find_if(shown.begin(), shown.end(), [](const QString &s) {
            return s.startsWith("loading... ");
        });
        QVERIFY2(loading != shown.end(), qPrintable(shown.join('\n')));
        // while it loads, the title and the text are still the old document's
        QVERIFY2(loading->endsWith(" | page.htm - Brevlin | 10"), qPrintable(*loading));
        // Each line end is a single LF and the rest is ASCII, so characters and bytes have the
        // same count.
        QCOMPARE(fx().editor()->text().size(), (6 << 20) / 80 * 80);
        QCOMPARE(fx().window().windowTitle(), QString("long.htm - Brevlin"));
    }

    void aFailedSaveKeepsTheTextModifiedAndLeavesNoFileBehind_data()
    {
        QTest::addColumn<QString>("target");
        // Limits the size of any file the process writes, which makes a write break off part-way
        // as on a full disk.
        QTest::addColumn<rlim_t>("fileSizeLimit");
        QTest::addColumn<QString>("reason");
        const rlim_t unlimited = std::numeric_limits<rlim_t>::max();
        QTest::newRow("a missing folder") << "missing/page.htm" << unlimited << "No such file";
        QTest::newRow("a folder of that name") << "taken.htm" << unlimited << "";
        // The new text is longer than the limit, the old file is not.
        QTest::newRow("a full disk, over the document itself")
            << "page.htm" << rlim_t(4) << "could not be saved to";
    }
    void aFailedSaveKeepsTheTextModifiedAndLeavesNoFileBehind()
    {
        QFETCH(QString, target);
        QFETCH(rlim_t, fileSizeLimit);
        QFETCH(QString, reason);
        editedDocument();
        // Made for all rows, so the listing before and after is the same whichever target is used.
        QDir(folder()).mkdir("taken.htm");
        // Hidden entries are listed too, so a temporary file left behind by a broken-off save
        // would show.
        const QStringList before = QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden);

        {
            // The inner block ends the limit right after the save, so that it covers nothing else
            // in the test.
            const FileSizeLimit limit(fileSizeLimit);
            save(folder() + target);
        }

        QCOMPARE(answers().warnings.size(), 1);
        QVERIFY2(answers().warnings[0].contains(reason), qPrintable(answers().warnings[0]));
        QVERIFY(answers().warnings[0].contains(QDir::toNativeSeparators(folder() + target)));
        // Holds for the row that saves over page.htm itself as well: a write that breaks off must
        // not have touched the old content.
        QCOMPARE(readBytes(folder() + "page.htm"), QByteArray("<p>old</p>\r\n"));
        // every sentence ends in a full stop, the system's reason too
        for (const QString &line : answers().warnings[0].split('\n'))
            QVERIFY2(line.endsWith('.'), qPrintable(line));
        QVERIFY(fx().document().isModified());
        QCOMPARE(fx().document().name(), QString("page.htm"));
        QCOMPARE(fx().editor()->text(), QString("<p>new</p>"));
        QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden), before);
    }

    void aSaveToAFolderWithoutANameWritesNothingAndKeepsTheName()
    {
        editedDocument();
        const QStringList before = QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden);
        // The path ends in a slash and so names a folder and no file.
        save(folder());
        QCOMPARE(answers().warnings.size(), 1);
        QVERIFY(answers().warnings[0].contains("No file name"));
        QCOMPARE(fx().document().name(), QString("page.htm"));
        QVERIFY(fx().document().isModified());
        QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden), before);
    }

    void textWindows1252CannotHoldIsSavedAsUtf8AndTheUserIsTold()
    {
        writeBytes(folder() + "page.htm", "caf\xE9\r\n");
        open(folder() + "page.htm");
        // The opened text ends in a newline, so the added character, which Windows-1252 lacks,
        // makes a second line.
        fx().editor()->setText(fx().editor()->text() + QString::fromUtf8("\xE4\xB8\xAD"));
        save(folder() + "page.htm");
        // The whole file changes encoding, not just the new character: the E9 that was read is
        // written as C3 A9.
        QCOMPARE(readBytes(folder() + "page.htm"), QByteArray("caf\xC3\xA9\r\n\xE4\xB8\xAD\r\n"));
        QCOMPARE(answers().notes.size(), 1);
        QVERIFY(answers().notes[0].contains("UTF-8"));
        QVERIFY(fx().document().encoding().isUtf8());
        // The document counts as UTF-8 from now on, so saving it again changes no encoding and
        // gives no second note.
        save(folder() + "page.htm");
        QCOMPARE(answers().notes.size(), 1);
    }

    void shortcutsInTheEditorRunTheDocumentCommands_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        // Compared with the request's mode as a number: 1 is the open dialog, 2 the save dialog.
        QTest::addColumn<int>("dialogMode"); // 0: no file dialog
        QTest::addColumn<bool>("closed");
        QTest::newRow("Ctrl+O") << int(Qt::Key_O) << Qt::KeyboardModifiers(Qt::ControlModifier) << 1
                                << false;
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << Qt::KeyboardModifiers(Qt::ControlModifier) << 2
                                << false;
        QTest::newRow("Ctrl+Shift+S")
            << int(Qt::Key_S) << (Qt::ControlModifier | Qt::ShiftModifier) << 2 << false;
        QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << Qt::KeyboardModifiers(Qt::ControlModifier) << 0
                                << true;
        // The same key without Ctrl must stay ordinary typing, with no dialog and the document
        // still open.
        QTest::newRow("S alone") << int(Qt::Key_S) << Qt::KeyboardModifiers() << 0 << false;
    }
    void shortcutsInTheEditorRunTheDocumentCommands()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, dialogMode);
        QFETCH(bool, closed);
        QVERIFY(fx().show());
        // Shortcuts reach the active window, so the test waits for that before it sends a key.
        fx().window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fx().window()));
        editedDocument();
        // editedDocument() opened its file through the dialog. That request has to go, or it would
        // be counted with the shortcut's.
        answers().requests.clear();
        // The document is modified, so opening and closing would ask first; No lets them go on
        // without a save.
        answers().prompt = QMessageBox::No;
        // The command runs on the key's press: a key-sending tool releases Ctrl at once.
        QTest::keyPress(fx().editor(), Qt::Key(key), modifiers);
        QCOMPARE(answers().requests.size(), dialogMode ? 1 : 0);
        if (dialogMode)
            QCOMPARE(int(answers().requests[0].Mode), dialogMode);
        QCOMPARE(fx().document().name().isEmpty(), closed);
    }

    void aDroppedFileIsOpenedAfterThePrompt()
    {
        editedDocument();
        writeBytes(folder() + "dropped.htm", "<p>dropped</p>");
        answers().prompt = QMessageBox::No;
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(folder() + "dropped.htm")});
        // Both events are sent straight to the window, so no mouse is needed. The drag has to be
        // accepted first, as Qt would otherwise deliver no drop.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&fx().window(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&fx().window(), &drop);
        QVERIFY(fx().commandEnded());
        // A drop replaces the document and has to ask as Open does, once.
        QCOMPARE(answers().prompts, 1);
        QCOMPARE(fx().document().name(), QString("dropped.htm"));
        QCOMPARE(fx().editor()->text(), QString("<p>dropped</p>"));
    }

    void whatCannotBeOpenedIsRefusedBeforeThePrompt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("folder") << "chapters";
        QTest::newRow("missing file") << "missing.htm";
    }
    void whatCannotBeOpenedIsRefusedBeforeThePrompt()
    {
        QFETCH(QString, name);
        editedDocument();
        QVERIFY(QDir(folder()).mkdir("chapters"));
        // With No as the answer, a prompt that came too early would not stop the command. It is
        // the count of prompts below that shows it.
        answers().prompt = QMessageBox::No;
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(folder() + name)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&fx().window(), &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&fx().window(), &drop);
        // The user must not be asked to give up changes for a file that cannot be opened anyway.
        QCOMPARE(answers().prompts, 0);
        QCOMPARE(answers().warnings.size(), 1);
        QVERIFY2(answers().warnings[0].contains(name), qPrintable(answers().warnings[0]));
        QCOMPARE(fx().document().name(), QString("page.htm"));
        QCOMPARE(fx().editor()->text(), QString("<p>new</p>"));
        QVERIFY(fx().document().isModified());
    }

    void aDocumentNamedAtStartIsOpenedLikeOpenWould()
    {
        writeBytes(folder() + "start.htm", "<p>start</p>");
        // The name is given without a folder, so it is looked up in the current one, which is set
        // for the whole process.
        QDir::setCurrent(folder());
        fx().window().openDocument("start.htm");
        QVERIFY(fx().commandEnded());
        QCOMPARE(fx().document().name(), QString("start.htm"));
        // The bare name has become a full path, and the folder is taken from that.
        QCOMPARE(fx().state().sourcePath(), folder());
        fx().window().openDocument("missing.htm");
        QVERIFY(fx().commandEnded());
        QCOMPARE(answers().warnings.size(), 1);
        QVERIFY(answers().warnings[0].contains("missing.htm"));
        // The failed second open leaves the first document in place.
        QCOMPARE(fx().document().name(), QString("start.htm"));
    }
};

QTEST_MAIN(TestDocuments)
#include "tst_documents.moc"
