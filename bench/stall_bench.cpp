// Prints, for each long command on a large document, the longest time the window's thread went
// without running its timers (a 10 ms timer's longest gap between two ticks: how long the
// window could not paint) and the command's whole time; and, to compare them with, the floors:
// filling a bare QTextDocument with the same text, and the optimizer's pass alone. Runs
// offscreen unless a platform is chosen (QT_QPA_PLATFORM), and starts the program itself on
// the same platform for the start-up figure.
//
//   floor-fill-50MB: 1650 ms
//   stall open-50MB: longest gap 87 ms, total 2410 ms
//
// Names on the command line print those lines alone (the others' work runs only where a named
// line needs it): `stall_bench floor-fill-10MB pass-10MB optimize-10MB`.

#include "commands/checkasyoutype.h"
#include "commands/documents.h"
#include "commands/editcommands.h"
#include "commands/findreplace.h"
#include "commands/optimizecommand.h"
#include "commands/syntaxcheck.h"
#include "documentcontext.h"
#include "editor/documenteditor.h"
#include "optimize/optimizeforreader.h"

#include "besttime.h"
#include "runtoend.h"
#include "typekey.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

extern char **environ;

using namespace brevlin;

namespace {

// The lines named on the command line; none names every line.
std::vector<std::string> g_lines;

bool wanted(const char *line)
{
    return g_lines.empty() || std::find(g_lines.begin(), g_lines.end(), line) != g_lines.end();
}

// An old-style document: paragraphs with a tag every 30 to 40 characters, presentation tags,
// references and accented letters, as the e-books the program is for.
QByteArray generateDocument(qsizetype bytes)
{
    const QByteArray paragraph =
        "<P ALIGN=center>It was the <B>best</B> of times, it was the <I>worst</I> of times, "
        "caf\xE9 &eacute; <FONT SIZE=2 COLOR=\"#0000FF\">na\xEFve</FONT> words.</P>\r\n";
    QByteArray text = "<HTML><HEAD><TITLE>Bench</TITLE></HEAD><BODY>\r\n";
    text.reserve(bytes + paragraph.size());
    while (text.size() < bytes)
        text += paragraph;
    return text + "</BODY></HTML>\r\n";
}

// Runs `command` to its end while a 10 ms timer ticks and prints the longest gap between two
// ticks; unless the line is wanted, it runs only when a later line `needs` it, unmeasured.
void measure(CommandRunner &runner, const char *name, const std::function<void()> &command,
             bool needs = false)
{
    if (!wanted(name)) {
        if (needs)
            runToEnd(runner, command);
        return;
    }
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    probe.start(10);
    clock.start();
    runToEnd(runner, command);
    longest = std::max(longest, clock.elapsed() - last);
    const qint64 total = clock.elapsed();
    probe.stop();
    std::printf("stall %s: longest gap %lld ms, total %lld ms\n", name,
                static_cast<long long>(longest), static_cast<long long>(total));
    std::fflush(stdout);
}

// The best of two fills of a bare text document with `bytes` as the editor shows them.
void measureFill(const char *name, const QByteArray &bytes)
{
    if (!wanted((std::string("floor-fill-") + name).c_str()))
        return;
    QString text = QString::fromLatin1(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const double ms = bestOf(
        [&] {
            QTextDocument document;
            document.setPlainText(text);
        },
        2);
    std::printf("floor-fill-%s: %.0f ms\n", name, ms);
    std::fflush(stdout);
}

// Starts the program with `document` and prints the longest gap it reports (StartupReport) and
// the time from starting the process to the text shown and coloured. The program runs from
// `folder`, so its settings and working copy land there.
bool measureStartup(const char *name, const QString &folder, const QString &document)
{
    const QString program = folder + QStringLiteral("brevlin");
    if (!QFile::exists(program) && !QFile::copy(QStringLiteral(BREVLIN_APP), program))
        return false;
    std::string path = program.toStdString();
    std::string argument = document.toStdString();
    char *argv[] = {path.data(), argument.data(), nullptr};
    int report[2];
    if (pipe(report) != 0)
        return false;
    setenv("BREVLIN_STARTUP_REPORT", "1", 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, report[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, report[0]);
    QElapsedTimer clock;
    clock.start();
    pid_t pid;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    unsetenv("BREVLIN_STARTUP_REPORT");
    close(report[1]);
    if (spawned != 0) {
        close(report[0]);
        return false;
    }
    // The program's other messages go on to this standard error.
    FILE *lines = fdopen(report[0], "r");
    char line[512];
    long long longest = -1;
    while (longest < 0 && std::fgets(line, sizeof line, lines)) {
        if (std::sscanf(line, "startup: longest gap %lld ms", &longest) != 1) {
            longest = -1;
            std::fputs(line, stderr);
        }
    }
    const qint64 total = clock.elapsed();
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::fclose(lines);
    if (longest < 0)
        return false;
    std::printf("stall %s: longest gap %lld ms, total %lld ms\n", name, longest,
                static_cast<long long>(total));
    std::fflush(stdout);
    return true;
}

// The median time of `count` keys typed in the middle of the editor's text and painted: a letter,
// then a backspace taking it back, and so on.
double keystroke(DocumentEditor *editor, int count)
{
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(int(editor->textView().size() / 2));
    editor->setTextCursor(cursor);
    QCoreApplication::processEvents();
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer clock;
        clock.start();
        typeKey(editor, i);
        QCoreApplication::processEvents();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Lets the window settle after a command, so one command's leftovers are not the next's.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const QString &line : app.arguments().mid(1))
        g_lines.push_back(line.toStdString());
    QTemporaryDir folder;
    const QString documents = folder.path() + QStringLiteral("/");
    QWidget host;
    host.resize(700, 500);
    DocumentContext context(documents, &host);
    context.editor()->resize(700, 480);
    context.feedback().message = [](QMessageBox::Icon, const QString &text) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    };
    host.show();
    settle();

    Documents files(context);
    OptimizeCommand optimize(context);
    EditCommands edit(context);
    SyntaxCheck check(context);
    FindReplace findReplace(context);

    const bool big =
        wanted("floor-fill-50MB") || wanted("open-50MB") || wanted("startup-open-50MB");
    for (const auto &[name, megabytes] : {std::pair{"big.htm", 50}, std::pair{"page.htm", 10}}) {
        if (megabytes == 50 && !big)
            continue;
        QFile out(documents + QLatin1String(name));
        const QByteArray bytes = generateDocument(qsizetype(megabytes) << 20);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return 1;
        measureFill(megabytes == 50 ? "50MB" : "10MB", bytes);
        if (megabytes == 10 && wanted("pass-10MB")) {
            const double pass = bestOf(
                [&] {
                    OptimizeForReader(
                        name, std::string_view(bytes.constData(), bytes.size()),
                        DetectEncoding({bytes.constData(), std::size_t(bytes.size())}));
                },
                2);
            std::printf("pass-10MB: %.0f ms\n", pass);
        }
    }

    CommandRunner &runner = context.runner();
    measure(runner, "open-50MB",
            [&] { files.OpenDocumentFile(documents + QStringLiteral("big.htm")); });
    settle();
    // A program of its own, in a folder of its own, so its working copy is not this one's.
    QTemporaryDir programFolder;
    if (wanted("startup-open-50MB") &&
        !measureStartup("startup-open-50MB", programFolder.path() + QStringLiteral("/"),
                        documents + QStringLiteral("big.htm")))
        std::fputs("stall startup-open-50MB: the program did not report\n", stderr);
    measure(runner, "open-10MB",
            [&] { files.OpenDocumentFile(documents + QStringLiteral("page.htm")); });
    settle();
    const bool oneLine = wanted("open-10MB-one-line") || wanted("keystroke-10MB-one-line") ||
                         wanted("caret-blink-10MB-one-line");
    if (oneLine) {
        // The same 10 MB on one line, as minified documents come.
        QFile out(documents + QStringLiteral("line.htm"));
        QByteArray bytes = generateDocument(qsizetype(10) << 20);
        bytes.replace("\r\n", "");
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return 1;
    }
    measure(
        runner, "open-10MB-one-line",
        [&] { files.OpenDocumentFile(documents + QStringLiteral("line.htm")); }, oneLine);
    settle();
    if (wanted("keystroke-10MB-one-line"))
        std::printf("keystroke-10MB-one-line: %.1f ms\n", keystroke(context.editor(), 21));
    if (wanted("caret-blink-10MB-one-line")) {
        // What a blink of the caret costs: the caret's rectangle painted again.
        DocumentEditor *editor = context.editor();
        std::vector<double> blinks;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer clock;
            clock.start();
            editor->viewport()->repaint(editor->cursorRect());
            blinks.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        std::sort(blinks.begin(), blinks.end());
        std::printf("caret-blink-10MB-one-line: %.1f ms\n", blinks[blinks.size() / 2]);
    }
    std::fflush(stdout);
    context.document().setModified(false);
    runToEnd(runner, [&] { files.OpenDocumentFile(documents + QStringLiteral("page.htm")); });
    settle();
    // Undo and redo need the optimized document.
    measure(
        runner, "optimize-10MB", [&] { optimize.run(); },
        wanted("undo-optimize-10MB") || wanted("redo-optimize-10MB"));
    settle();
    measure(runner, "undo-optimize-10MB", [&] { edit.undo(); });
    settle();
    measure(runner, "redo-optimize-10MB", [&] { context.editor()->redo(); });
    settle();
    measure(runner, "check-10MB", [&] { check.check(); });
    settle();
    if (wanted("typing-with-check-10MB")) {
        // Keys with pauses over the delay: each pause starts a check, a key typed while it runs
        // drops its outcome, and the next check's outcome is shown and marked.
        CheckAsYouType typing(context);
        typing.setOn(true);
        QListWidget *errorList = context.errorList();
        const auto waitUntil = [](const std::function<bool()> &done, int ms) {
            QElapsedTimer clock;
            clock.start();
            while (!done() && clock.elapsed() < ms)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        };
        QTextCursor cursor = context.editor()->textCursor();
        cursor.setPosition(int(context.editor()->textView().size() / 2));
        context.editor()->setTextCursor(cursor);
        // The first keys into a document just shown lay out its lines, with or without checks.
        typeKey(context.editor(), 0);
        typeKey(context.editor(), 1);
        errorList->clear();
        waitUntil([&] { return errorList->count() > 0; }, 20000);
        measure(runner, "typing-with-check-10MB", [&] {
            for (int round = 0; round < 3; ++round) {
                typeKey(context.editor(), round * 2);
                waitUntil([&] { return typing.isChecking(); }, 5000);
                typeKey(context.editor(), round * 2 + 1);
                errorList->clear();
                waitUntil([&] { return errorList->count() > 0; }, 20000);
            }
        });
        context.document().setModified(false);
    }
    settle();
    if (!wanted("replace-all-10MB"))
        return 0;
    findReplace.showReplace();
    auto *dialog =
        context.editor()->window()->findChild<ReplaceDialog *>(QStringLiteral("ReplaceDialog1"));
    dialog->findChild<QLineEdit *>(QStringLiteral("findText"))->setText(QStringLiteral("times"));
    dialog->findChild<QLineEdit *>(QStringLiteral("replaceText"))->setText(QStringLiteral("days"));
    dialog->findChild<QCheckBox *>(QStringLiteral("wholeWord"))->setChecked(true);
    context.editor()->moveCursor(QTextCursor::Start);
    settle();
    measure(runner, "replace-all-10MB", [&] { findReplace.replace(true); });
    context.document().setModified(false);
    return 0;
}
