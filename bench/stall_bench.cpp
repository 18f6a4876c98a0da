// Prints, for each long command on a large document, the longest time the window's thread went
// without running its timers (a 10 ms timer's longest gap between two ticks: how long the
// window could not paint) and the command's whole time. Runs offscreen unless a platform is
// chosen.
//
//   stall open-50MB: longest gap 87 ms, total 2410 ms

#include "commands/documents.h"
#include "commands/editcommands.h"
#include "commands/findreplace.h"
#include "commands/optimizecommand.h"
#include "commands/syntaxcheck.h"
#include "documentcontext.h"
#include "editor/documenteditor.h"
#include "runtoend.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace brevlin;

namespace {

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
// ticks.
void measure(CommandRunner &runner, const char *name, const std::function<void()> &command)
{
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

    for (const auto &[name, megabytes] : {std::pair{"big.htm", 50}, std::pair{"page.htm", 10}}) {
        QFile out(documents + QLatin1String(name));
        const QByteArray bytes = generateDocument(qsizetype(megabytes) << 20);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return 1;
    }

    CommandRunner &runner = context.runner();
    measure(runner, "open-50MB",
            [&] { files.OpenDocumentFile(documents + QStringLiteral("big.htm")); });
    settle();
    runToEnd(runner, [&] { files.OpenDocumentFile(documents + QStringLiteral("page.htm")); });
    settle();
    measure(runner, "optimize-10MB", [&] { optimize.run(); });
    settle();
    measure(runner, "undo-optimize-10MB", [&] { edit.sbUndoClick(); });
    settle();
    measure(runner, "redo-optimize-10MB", [&] { context.editor()->redo(); });
    settle();
    measure(runner, "check-10MB", [&] { check.check(); });
    settle();
    findReplace.sbReplaceClick();
    ReplaceDialog *dialog = findReplace.replaceDialog();
    dialog->findChild<QLineEdit *>(QStringLiteral("findText"))->setText(QStringLiteral("times"));
    dialog->findChild<QLineEdit *>(QStringLiteral("replaceText"))->setText(QStringLiteral("days"));
    dialog->findChild<QCheckBox *>(QStringLiteral("wholeWord"))->setChecked(true);
    context.editor()->moveCursor(QTextCursor::Start);
    settle();
    measure(runner, "replace-all-10MB", [&] { findReplace.ReplaceDialog1Replace(true); });
    context.state().Modified = false;
    return 0;
}
