#include "document/documentfile.h"
#include "editor/documenteditor.h"
#include "mainwindow.h"
#include "modalhelper.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace brevlin;

namespace {

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSyntaxCheck : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir *m_dir = nullptr;
    MainWindow *m_window = nullptr;

    MainWindow &w() { return *m_window; }

    // Puts a document with `bytes` into the editor as opening it would.
    void load(const QString &name, const QByteArray &bytes)
    {
        const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
        w().state().encoding = DetectEncoding(view);
        w().state().DocumentName = name;
        w().reEditor->setText(
            QString::fromStdU16String(EditorTextFromBytes(view, w().state().encoding)));
        w().state().Modified = false;
    }

    QStringList listLines() const
    {
        QStringList lines;
        for (int i = 0; i < m_window->lbError->count(); ++i)
            lines << m_window->lbError->item(i)->text();
        return lines;
    }

    // The editor's colours spelt one letter per character: "E" error, "T" tag, "." text.
    QString colourLetters()
    {
        const ProgramState &s = w().state();
        QString letters;
        for (int i = 0; i < w().reEditor->text().size(); ++i) {
            const int c = w().reEditor->colourAt(i);
            letters += c == s.ErrorColor  ? 'E'
                       : c == s.TagColor  ? 'T'
                       : c == s.TextColor ? '.'
                                          : '?';
        }
        return letters;
    }

    // What colourLetters() shows for `text` after a check marking each of `marks` (first
    // occurrence): the inside of each "<...>" in the tag colour, the marks in the error colour.
    static QString expectedLetters(const QString &text, const QStringList &marks)
    {
        QString letters(text.size(), '.');
        int open = -1;
        for (int i = 0; i < text.size(); ++i) {
            if (text[i] == '<')
                open = i;
            else if (text[i] == '>' && open >= 0) {
                for (int k = open + 1; k < i; ++k)
                    letters[k] = 'T';
                open = -1;
            }
        }
        for (const QString &mark : marks) {
            const int at = text.indexOf(mark);
            for (int k = at; at >= 0 && k < at + mark.size(); ++k)
                letters[k] = 'E';
        }
        return letters;
    }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        m_window = new MainWindow(m_dir->path());
    }
    void cleanup()
    {
        w().state().Modified = false;
        delete m_window;
        delete m_dir;
    }

    void checkListsAndMarksTheFirstError_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("marks");
        QTest::addColumn<QString>("caretBefore"); // the caret ends before its first occurrence

        const auto fixture = [](const char *name) {
            return readBytes(QStringLiteral(BREVLIN_TEST_DATA "/check/") + name);
        };
        QTest::newRow("br left open, UTF-8 text before it")
            << "unclosed-br.htm" << fixture("unclosed-br.htm")
            << "ERROR:  End tag 'p' does not match the start tag 'br'. (line 4, column 16)"
            << QStringList{"<br>", "second line</p>"} << "<br>";
        QTest::newRow("div left open inside body")
            << "div.htm" << QByteArray("<body>\r\n<div>\r\n<div>x</div>\r\n</body>\r\n")
            << "ERROR:  End tag 'body' does not match the start tag 'div'. (line 4, column 8)"
            << QStringList{"<div>", "</body>"} << "<div>";
        QTest::newRow("undefined entity marks its line only")
            << "undefined-entity.htm" << fixture("undefined-entity.htm")
            << "ERROR:  Entity 'eacute' not defined (line 3, column 15)"
            << QStringList{"<p>caf&eacute;</p>"} << "<p>caf";
        QTest::newRow("a Windows-1252 line is read back in its encoding")
            << "old.htm" << QByteArray("<p>\r\ncaf\xE9 au lait</p>\r\n")
            << "ERROR:  Input is not proper UTF-8, indicate encoding ! Bytes: 0xE9 0x20 0x61 0x75 "
               "(line 2, column 4)"
            << QStringList{QStringLiteral("caf\u00E9 au lait</p>")} << "caf";
        QTest::newRow("well-formed") << "wellformed.xhtml" << fixture("wellformed.xhtml")
                                     << "(no errors)" << QStringList{} << QString();
    }
    void checkListsAndMarksTheFirstError()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, line);
        QFETCH(QStringList, marks);
        QFETCH(QString, caretBefore);

        load(name, bytes);
        QTextCursor cursor = w().reEditor->textCursor();
        cursor.setPosition(3);
        w().reEditor->setTextCursor(cursor);
        w().lbError->addItem("an earlier line");
        w().sbSyntaxCheck->click();

        QCOMPARE(listLines(), QStringList{line});
        const QString text = w().reEditor->text();
        QCOMPARE(colourLetters(), expectedLetters(text, marks));
        QCOMPARE(w().reEditor->textCursor().position(),
                 caretBefore.isNull() ? 3 : int(text.indexOf(caretBefore)));
        QVERIFY(!w().reEditor->textCursor().hasSelection());
        QVERIFY(!w().state().Modified);
        // The check reads what the editor holds, written with CR LF line breaks.
        QVERIFY(readBytes(w().temporaryDocumentPath()).contains("\r\n"));
    }

    void clearErrorsRemovesTheMarksAndTheLine()
    {
        load("div.htm", "<body>\r\n<div>\r\n</body>\r\n");
        w().sbSyntaxCheck->click();
        QVERIFY(colourLetters().contains('E'));
        w().sbClearErrors->click();
        QVERIFY(listLines().isEmpty());
        QCOMPARE(colourLetters(), expectedLetters(w().reEditor->text(), {}));
        QCOMPARE(w().reEditor->textCursor().position(), 0);

        w().reEditor->setText(QString());
        w().lbError->addItem("x");
        w().sbClearErrors->click();
        QVERIFY(listLines().isEmpty());
    }

    void withoutDocumentTheCheckDoesNothing()
    {
        w().reEditor->setText("<p>typed</b>");
        w().lbError->addItem("kept");
        w().sbSyntaxCheck->click();
        QCOMPARE(listLines(), QStringList{"kept"});
        QVERIFY(!QFile::exists(w().temporaryDocumentPath()));
        QVERIFY(!colourLetters().contains('E'));
    }

    void anUnwritableTemporaryDocumentIsReportedAndTheListKept()
    {
        // A folder in its place cannot be replaced by a file, whoever runs the test.
        QVERIFY(QDir().mkpath(w().temporaryDocumentPath()));
        load("page.htm", "<p>a</b>\r\n");
        w().lbError->addItem("kept");
        QString message;
        onNextModal<QMessageBox>([&](QMessageBox *box) {
            message = box->text();
            box->accept();
        });
        w().sbSyntaxCheck->click();
        QVERIFY2(message.startsWith("Cannot create file " +
                                    QDir::toNativeSeparators(w().temporaryDocumentPath())),
                 qPrintable(message));
        QCOMPARE(listLines(), QStringList{"kept"});
    }
};

QTEST_MAIN(TestSyntaxCheck)
#include "tst_syntaxcheck.moc"
