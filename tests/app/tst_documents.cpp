#include "documents.h"
#include "editor/documenteditor.h"
#include "mainwindow.h"
#include "modalhelper.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace brevlin;

Q_DECLARE_METATYPE(QMessageBox::StandardButton)

namespace {

// A file dialog answer: a full path, or a null string for Cancel.
const QString Cancelled;

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(bytes);
}

// What a document saved without an edit must hold: the same bytes with every line ended by
// CR LF, the last line too.
QByteArray withCrLfLines(QByteArray bytes)
{
    bytes.replace("\r\n", "\n").replace('\r', '\n');
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes += '\n';
    return bytes.replace("\n", "\r\n");
}

} // namespace

class TestDocuments : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir *m_dir = nullptr;
    MainWindow *m_window = nullptr;
    QStringList m_fileAnswers; // taken one per file dialog run
    QList<FileDialogInfo> m_requests;
    QMessageBox::StandardButton m_promptAnswer = QMessageBox::Cancel;
    int m_prompts = 0;
    QStringList m_warnings;
    QStringList m_notes;

    QString folder() const { return m_dir->path() + QLatin1Char('/'); }
    MainWindow &w() { return *m_window; }
    Documents &documents() { return m_window->documents(); }

    // Opens `path` through the Open button with the file dialog answered in code.
    void open(const QString &path)
    {
        m_fileAnswers << path;
        w().sbOpen->click();
    }
    // Saves to `path` through the Save button.
    void save(const QString &path)
    {
        m_fileAnswers << path;
        w().sbSave->click();
    }
    // An open document whose text was changed.
    void editedDocument(const QString &name = "page.htm")
    {
        writeBytes(folder() + name, "<p>old</p>\r\n");
        open(folder() + name);
        w().reEditor->setText("<p>new</p>");
        w().state().Modified = true;
    }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        QDir(folder()).mkdir("program");
        m_window = new MainWindow(folder() + "program");
        m_fileAnswers.clear();
        m_requests.clear();
        m_prompts = 0;
        m_warnings.clear();
        m_notes.clear();
        Documents::Dialogs &dialogs = documents().dialogs();
        dialogs.fileDialog = [this](FileDialogInfo &info) {
            m_requests << info;
            const QString answer = m_fileAnswers.isEmpty() ? Cancelled : m_fileAnswers.takeFirst();
            if (answer.isNull())
                return 2;
            info.FileName = answer;
            return 1;
        };
        dialogs.savePrompt = [this] {
            ++m_prompts;
            return m_promptAnswer;
        };
        dialogs.message = [this](QMessageBox::Icon icon, const QString &text) {
            (icon == QMessageBox::Warning ? m_warnings : m_notes) << text;
        };
    }
    void cleanup()
    {
        w().state().Modified = false; // no prompt while the test window goes away
        delete m_window;
        delete m_dir;
    }

    void openingShowsTheDocumentAndCopiesItForTheChecks()
    {
        QDir(folder()).mkdir("books");
        const QByteArray bytes = "<p>caf\xE9</p>\r\n<p>two</p>";
        writeBytes(folder() + "books/page.htm", bytes);
        w().lbError->addItem("ERROR:  kept");
        w().state().Modified = true; // with an empty editor nothing is asked
        const QString sourcePath = w().state().SourcePath;

        open(folder() + "books/page.htm");

        QCOMPARE(m_prompts, 0);
        QCOMPARE(m_requests.size(), 1);
        QCOMPARE(m_requests[0].Mode, 1);
        QCOMPARE(m_requests[0].FileName, QString());
        QCOMPARE(m_requests[0].Folder, sourcePath);
        QCOMPARE(w().windowTitle(), QString("page.htm - Brevlin"));
        QCOMPARE(w().state().SourcePath, folder() + "books/");
        QCOMPARE(w().state().DocumentName, QString("page.htm"));
        QCOMPARE(readBytes(w().temporaryDocumentPath()), bytes);
        QCOMPARE(w().reEditor->text(), QString("<p>caf\u00E9</p>\n<p>two</p>"));
        QVERIFY(!w().state().Modified);
        QCOMPARE(w().lbError->count(), 1);
        // the opened text is coloured: tag names in the tag colour, the rest in the text colour
        QCOMPARE(w().reEditor->colourAt(0), w().state().TextColor);
        QCOMPARE(w().reEditor->colourAt(1), w().state().TagColor);
        QCOMPARE(w().reEditor->colourAt(3), w().state().TextColor);
    }

    void openThenSaveGivesBackTheBytesWithCrLfLineEnds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("utf8");
        QByteArray everyByte; // NUL included: it is kept like any other character
        for (int b = 0; b < 256; ++b) {
            if (b != '\r' && b != '\n')
                everyByte += char(b);
        }
        QTest::newRow("Windows-1252, every byte") << everyByte + "\r\n" + everyByte << false;
        QTest::newRow("no-break spaces") << QByteArray("a\xA0\xA0 b\r\n\xA0\r\n") << false;
        const QByteArray utf8 = "<p>caf\xC3\xA9\xC2\xA0\xE2\x80\x94\xF0\x9F\x93\x96</p>\r\n";
        QTest::newRow("UTF-8") << utf8 << true;
        QTest::newRow("UTF-8 with byte-order mark") << "\xEF\xBB\xBF" + utf8 << true;
        QTest::newRow("LF and CR line ends") << QByteArray("a\nb\rc\n\nd") << false;
    }
    void openThenSaveGivesBackTheBytesWithCrLfLineEnds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8);
        writeBytes(folder() + "in.htm", bytes);
        open(folder() + "in.htm");
        QCOMPARE(w().state().encoding.isUtf8(), utf8);
        save(folder() + "out.htm");
        QCOMPARE(readBytes(folder() + "out.htm"), withCrLfLines(bytes));
        QVERIFY(m_notes.isEmpty());
    }

    void realDocumentsSurviveOpenAndSave()
    {
        QDirIterator it(BREVLIN_CORPUS, {"*.htm", "*.html", "*.xhtml"}, QDir::Files,
                        QDirIterator::Subdirectories);
        int tried = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            if (QFileInfo(path).size() > 700 * 1024)
                continue; // the large books add time, not cases
            open(path);
            save(folder() + "out.htm");
            QVERIFY2(readBytes(folder() + "out.htm") == withCrLfLines(readBytes(path)),
                     qPrintable(path));
            ++tried;
        }
        if (tried == 0)
            QSKIP("no sample documents beside the source tree");
    }

    void saveProposesTheNameAndFollowsTheChosenPlace()
    {
        editedDocument("notes.txt");
        QDir(folder()).mkdir("elsewhere");
        save(folder() + "elsewhere/final.txt");
        QCOMPARE(m_requests.last().Mode, 2);
        QCOMPARE(m_requests.last().FileName, QString("notes.txt"));
        QCOMPARE(m_requests.last().Folder, folder());
        QCOMPARE(readBytes(folder() + "elsewhere/final.txt"), QByteArray("<p>new</p>\r\n"));
        QCOMPARE(w().state().SourcePath, folder() + "elsewhere/");
        QCOMPARE(w().state().DocumentName, QString("final.txt"));
        QCOMPARE(w().windowTitle(), QString("final.txt - Brevlin"));
        QVERIFY(!w().state().Modified);
    }

    void saveWithoutANameProposesUntitledButAnEmptyEditorSavesNothing()
    {
        w().sbSave->click();
        QVERIFY(m_requests.isEmpty());

        w().reEditor->setText("typed before any document");
        w().state().Modified = true;
        save(folder() + "Untitled.html");
        QCOMPARE(m_requests.size(), 1);
        QCOMPARE(m_requests[0].FileName, QString("Untitled.html"));
        QCOMPARE(readBytes(folder() + "Untitled.html"),
                 QByteArray("typed before any document\r\n"));
        QCOMPARE(w().state().DocumentName, QString("Untitled.html"));
    }

    void thePromptGuardsClosingTheDocument_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QString>("saveTo"); // the save dialog's answer after Yes
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        QTest::newRow("unmodified") << false << QMessageBox::Cancel << Cancelled << false << true;
        QTest::newRow("No discards") << true << QMessageBox::No << Cancelled << true << true;
        QTest::newRow("Cancel keeps") << true << QMessageBox::Cancel << Cancelled << true << false;
        QTest::newRow("Yes saves") << true << QMessageBox::Yes << "saved.htm" << true << true;
        QTest::newRow("Yes, then no save")
            << true << QMessageBox::Yes << Cancelled << true << false;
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
        w().state().Modified = modified;
        m_promptAnswer = answer;
        m_fileAnswers << (saveTo.isNull() ? Cancelled : folder() + saveTo);

        w().sbClose->click();

        QCOMPARE(m_prompts, asked ? 1 : 0);
        QCOMPARE(w().state().DocumentName.isEmpty(), closed);
        QCOMPARE(w().reEditor->text().isEmpty(), closed);
        if (answer == QMessageBox::Yes && closed)
            QCOMPARE(readBytes(folder() + saveTo), QByteArray("<p>new</p>\r\n"));
        if (!closed) {
            QCOMPARE(w().state().DocumentName, QString("page.htm"));
            QVERIFY(w().state().Modified);
        }
    }

    void thePromptAsksInAnInformationBox()
    {
        MainWindow fresh(folder() + "program"); // with the program's own prompt
        fresh.reEditor->setText("text");
        fresh.state().Modified = true;
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        answerNextModal([&](QWidget *widget) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            box->button(QMessageBox::Cancel)->click();
        });
        QVERIFY(!fresh.documents().QuerySaveDocument());
        QCOMPARE(title, QString("Information"));
        QCOMPARE(text, QString("Save current document?"));
        QCOMPARE(icon, QMessageBox::Information);
        QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        fresh.state().Modified = false;
    }

    void cancelInThePromptKeepsTheProgramRunning()
    {
        w().show();
        editedDocument();
        writeBytes(w().settingsPath(), "marker\r\n");
        m_promptAnswer = QMessageBox::Cancel;
        QVERIFY(!w().close());
        QVERIFY(w().isVisible());
        QCOMPARE(readBytes(w().settingsPath()), QByteArray("marker\r\n"));
        QVERIFY(QFile::exists(w().temporaryDocumentPath()));

        m_promptAnswer = QMessageBox::No;
        QVERIFY(w().close());
        QVERIFY(!QFile::exists(w().temporaryDocumentPath()));
    }

    void closingEmptiesTheEditorAndKeepsTheErrors()
    {
        editedDocument();
        w().lbError->addItem("ERROR:  kept");
        m_promptAnswer = QMessageBox::No;
        w().sbClose->click();
        QCOMPARE(w().windowTitle(), QString("Brevlin"));
        QVERIFY(w().reEditor->text().isEmpty());
        QCOMPARE(w().lbError->count(), 1);
        QVERIFY(w().state().Modified); // closing leaves the flag alone

        open(folder() + "page.htm");
        QVERIFY(!w().state().Modified);
        w().sbClose->click();
        QVERIFY(!w().state().Modified); // emptying the editor is no edit of the document
    }

    void aFailedOpenChangesNothing_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("blockCopy");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder") << "books" << false << "is a folder";
        QTest::newRow("a missing file") << "gone.htm" << false << "could not be opened";
        QTest::newRow("the working copy cannot be written")
            << "other.htm" << true << "working copy";
    }
    void aFailedOpenChangesNothing()
    {
        QFETCH(QString, chosen);
        QFETCH(bool, blockCopy);
        QFETCH(QString, reason);
        QDir(folder()).mkdir("books");
        writeBytes(folder() + "other.htm", "<p>other</p>");
        editedDocument();
        if (blockCopy) { // a folder where the working copy goes
            QFile::remove(w().temporaryDocumentPath());
            QDir().mkdir(w().temporaryDocumentPath());
        }

        open(folder() + chosen);

        QCOMPARE(m_warnings.size(), 1);
        QVERIFY2(m_warnings[0].contains(reason), qPrintable(m_warnings[0]));
        QVERIFY(m_warnings[0].contains(QDir::toNativeSeparators(folder() + chosen)));
        QCOMPARE(w().reEditor->text(), QString("<p>new</p>"));
        QCOMPARE(w().state().DocumentName, QString("page.htm"));
        QCOMPARE(w().state().SourcePath, folder());
        QVERIFY(w().state().Modified);
    }

    void aFailedSaveKeepsTheTextModifiedAndLeavesNoFileBehind_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("a missing folder") << "missing/page.htm";
        QTest::newRow("a folder of that name") << "taken.htm";
    }
    void aFailedSaveKeepsTheTextModifiedAndLeavesNoFileBehind()
    {
        QFETCH(QString, target);
        editedDocument();
        QDir(folder()).mkdir("taken.htm");
        const QStringList before = QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden);

        save(folder() + target);

        QCOMPARE(m_warnings.size(), 1);
        QVERIFY(m_warnings[0].contains(QDir::toNativeSeparators(folder() + target)));
        QVERIFY(w().state().Modified);
        QCOMPARE(w().state().DocumentName, QString("page.htm"));
        QCOMPARE(w().reEditor->text(), QString("<p>new</p>"));
        QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden), before);
    }

    void aSaveToAFolderWithoutANameWritesNothingAndKeepsTheName()
    {
        editedDocument();
        const QStringList before = QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden);
        save(folder());
        QCOMPARE(m_warnings.size(), 1);
        QVERIFY(m_warnings[0].contains("No file name"));
        QCOMPARE(w().state().DocumentName, QString("page.htm"));
        QVERIFY(w().state().Modified);
        QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden), before);
    }

    void textWindows1252CannotHoldIsSavedAsUtf8AndTheUserIsTold()
    {
        writeBytes(folder() + "page.htm", "caf\xE9\r\n");
        open(folder() + "page.htm");
        w().reEditor->setText(w().reEditor->text() + QString::fromUtf8("\xE4\xB8\xAD"));
        save(folder() + "page.htm");
        QCOMPARE(readBytes(folder() + "page.htm"), QByteArray("caf\xC3\xA9\r\n\xE4\xB8\xAD\r\n"));
        QCOMPARE(m_notes.size(), 1);
        QVERIFY(m_notes[0].contains("UTF-8"));
        QVERIFY(w().state().encoding.isUtf8());
        save(folder() + "page.htm");
        QCOMPARE(m_notes.size(), 1);
    }

    void shortcutsInTheEditorRunTheDocumentCommands_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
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
        QTest::newRow("S alone") << int(Qt::Key_S) << Qt::KeyboardModifiers() << 0 << false;
    }
    void shortcutsInTheEditorRunTheDocumentCommands()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, dialogMode);
        QFETCH(bool, closed);
        editedDocument();
        m_requests.clear();
        m_promptAnswer = QMessageBox::No;
        QTest::keyClick(w().reEditor, Qt::Key(key), modifiers);
        QCOMPARE(m_requests.size(), dialogMode ? 1 : 0);
        if (dialogMode)
            QCOMPARE(m_requests[0].Mode, dialogMode);
        QCOMPARE(w().state().DocumentName.isEmpty(), closed);
    }
};

QTEST_MAIN(TestDocuments)
#include "tst_documents.moc"
