#pragma once

// What the widget tests share: a temporary folder with a program folder inside, the main
// window or a document context without one, the program's questions answered in code, and a
// way to drive the modal windows the code under test runs with exec().

#include "document/documentfile.h"
#include "documentcontext.h"
#include "editor/documenteditor.h"
#include "mainwindow.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace brevlin::test {

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(bytes);
}

// `bytes` as Save writes them: every line ended, each by CR LF.
inline QByteArray withCrLfLines(QByteArray bytes)
{
    bytes.replace("\r\n", "\n").replace('\r', '\n');
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes += '\n';
    return bytes.replace("\n", "\r\n");
}

// A long command's work that runs until the test opens the gate or the command is stopped.
struct Gate
{
    std::atomic<bool> open{false};
    std::atomic<int> percent{0}; // reported as progress meanwhile

    auto work(int result)
    {
        return [this, result](std::stop_token stop, ProgressCounter &progress) {
            progress.begin(100);
            while (!open && !stop.stop_requested()) {
                progress.step(percent);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            return result;
        };
    }
};

// The user's side of the feedback seam: the answers to give and what the program asked and said.
struct Answers
{
    QStringList files; // one per file dialog run: a full path, or a null string for Cancel
    QMessageBox::StandardButton prompt = QMessageBox::Cancel;
    QList<FileDialogInfo> requests; // the file dialog's record as each run got it
    int prompts = 0;
    QStringList warnings;
    QStringList notes;
    QStringList texts; // one per question asking for text: the answer, or a null string for Cancel
    QStringList textQuestions; // the labels of those questions
    bool yes = false;          // the answer to a Yes/No question
    QStringList questions;     // the questions asked

    void install(Feedback &feedback)
    {
        feedback.fileDialog = [this](FileDialogInfo &info) {
            requests << info;
            const QString answer = files.isEmpty() ? QString() : files.takeFirst();
            if (answer.isNull())
                return mrCancel;
            info.FileName = answer;
            return mrOk;
        };
        feedback.savePrompt = [this] {
            ++prompts;
            return prompt;
        };
        feedback.message = [this](QMessageBox::Icon icon, const QString &text) {
            (icon == QMessageBox::Warning ? warnings : notes) << text;
        };
        feedback.askText = [this](const QString &, const QString &label) {
            textQuestions << label;
            return texts.isEmpty() ? QString() : texts.takeFirst();
        };
        feedback.question = [this](const QString &text) {
            questions << text;
            return yes;
        };
    }
};

// A temporary folder for documents, with the program folder "program/" inside it.
class Folder
{
public:
    Folder() { QDir(m_dir.path()).mkdir(QStringLiteral("program")); }
    // The folder for documents, ending in "/".
    QString path() const { return m_dir.path() + QLatin1Char('/'); }
    QString programFolder() const { return path() + QStringLiteral("program/"); }

private:
    QTemporaryDir m_dir;
};

// What a test sees of a document context.
class ContextView
{
public:
    virtual ~ContextView() = default;
    virtual DocumentContext &context() = 0;

    ProgramState &state() { return context().state(); }
    Document &document() { return context().document(); }
    // Waits until the long command running in the context, if any, has ended and shown its
    // result; false when it is still running after a minute.
    bool commandEnded()
    {
        return QTest::qWaitFor([this] { return !context().runner().isBusy(); }, 60000);
    }
    DocumentEditor *editor() { return context().editor(); }
    QStringList errorLines()
    {
        QStringList lines;
        for (int i = 0; i < context().errorList()->count(); ++i)
            lines << context().errorList()->item(i)->text();
        return lines;
    }
    // Puts `text` into the editor as opening a document named `name` would: coloured, not
    // modified, the caret at the start.
    void load(const QString &name, const QString &text)
    {
        document().setName(name);
        editor()->setText(text);
        document().setModified(false);
        context().FormatText(WholeTextRun);
    }
    // Puts a document with `bytes` into the editor as opening a document named `name` would:
    // read in the encoding they tell.
    void loadBytes(const QString &name, const QByteArray &bytes)
    {
        const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
        document().setEncoding(DetectEncoding(view));
        load(name, QString::fromStdU16String(EditorTextFromBytes(view, document().encoding())));
    }
    // The editor's colours spelt one letter per character: "E" error, "T" tag, "." text, "?"
    // any other.
    QString colourLetters()
    {
        const ProgramState &s = state();
        QString letters;
        for (int i = 0; i < editor()->text().size(); ++i) {
            const int c = editor()->colourAt(i);
            letters += c == s.ErrorColor  ? QLatin1Char('E')
                       : c == s.TagColor  ? QLatin1Char('T')
                       : c == s.TextColor ? QLatin1Char('.')
                                          : QLatin1Char('?');
        }
        return letters;
    }
    // What colourLetters() shows for `text` after a whole-text run and a check marking each of
    // `marks` (its first occurrence): reckoned from the text alone.
    static QString expectedLetters(const QString &text, const QStringList &marks = {})
    {
        QString letters(text.size(), QLatin1Char('.'));
        int open = -1;
        for (int i = 0; i < text.size(); ++i) {
            if (text[i] == QLatin1Char('<')) {
                open = i;
            } else if (text[i] == QLatin1Char('>') && open >= 0) {
                for (int k = open + 1; k < i; ++k)
                    letters[k] = QLatin1Char('T');
                open = -1;
            }
        }
        for (const QString &mark : marks) {
            const int at = text.indexOf(mark);
            for (int k = at; at >= 0 && k < at + mark.size(); ++k)
                letters[k] = QLatin1Char('E');
        }
        return letters;
    }
    // Selects [anchor, position), or places the caret at `position` when `anchor` is -1.
    void select(int position, int anchor = -1)
    {
        QTextCursor cursor = editor()->textCursor();
        cursor.setPosition(anchor < 0 ? position : anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        editor()->setTextCursor(cursor);
    }
};

// A document context without a window, its questions answered in code.
class ContextFixture : public ContextView
{
public:
    ContextFixture() : m_context(m_folder.programFolder(), &m_host)
    {
        answers.install(m_context.feedback());
    }

    DocumentContext &context() override { return m_context; }
    QString folder() const { return m_folder.path(); }
    QWidget &host() { return m_host; }

    Answers answers;

private:
    Folder m_folder;
    QWidget m_host;
    DocumentContext m_context;
};

// The main window over a program folder of its own, its questions answered in code.
class WindowFixture : public ContextView
{
public:
    WindowFixture() : m_window(m_folder.programFolder())
    {
        answers.install(m_window.context().feedback());
    }

    DocumentContext &context() override { return m_window.context(); }
    MainWindow &window() { return m_window; }
    QString folder() const { return m_folder.path(); }

    // Shows the window and waits until it is on the screen.
    bool show()
    {
        m_window.show();
        return QTest::qWaitForWindowExposed(&m_window);
    }
    // Clicks the tool button `name` ("sbOpen" ...).
    void click(const char *name)
    {
        auto *button = m_window.findChild<QToolButton *>(QLatin1String(name));
        QVERIFY2(button, name);
        button->click();
    }

    Answers answers;

private:
    Folder m_folder;
    MainWindow m_window;
};

// Calls `answer` with the widget `pick` returns once it is showing, so that a test can drive a
// dialog or pop-up that the code under test runs with exec(). Gives up after about two seconds,
// closing whatever modal window is up, so that a missing dialog fails instead of hanging.
inline void whenShowing(std::function<QWidget *()> pick, std::function<void(QWidget *)> answer,
                        int triesLeft = 200)
{
    QTimer::singleShot(10, qApp,
                       [pick = std::move(pick), answer = std::move(answer), triesLeft]() mutable {
                           QWidget *widget = pick();
                           if (widget && widget->isVisible())
                               answer(widget);
                           else if (triesLeft > 0)
                               whenShowing(std::move(pick), std::move(answer), triesLeft - 1);
                           else if (QWidget *modal = QApplication::activeModalWidget())
                               modal->close();
                       });
}

// The next pop-up menu or modal window, whatever its type.
inline void answerNextModal(std::function<void(QWidget *)> answer)
{
    whenShowing(
        [] {
            QWidget *popup = QApplication::activePopupWidget();
            return popup ? popup : QApplication::activeModalWidget();
        },
        std::move(answer));
}

// The next modal window of type T.
template <typename T> void onNextModal(std::function<void(T *)> action)
{
    whenShowing(
        [] { return static_cast<QWidget *>(qobject_cast<T *>(QApplication::activeModalWidget())); },
        [action = std::move(action)](QWidget *w) { action(static_cast<T *>(w)); });
}

} // namespace brevlin::test
