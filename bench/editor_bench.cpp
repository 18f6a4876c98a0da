// Prints how fast the editor loads, colours and types into generated documents of 1 MB and
// 10 MB (a tag every 30 to 40 characters), as medians of repeated runs; then, each from a
// process of its own so that one does not hide the other, the peak resident size with 10 MB and
// with 50 MB loaded and coloured, and the resident size after rounds of whole-text commands
// and their undo. Runs offscreen unless a platform is chosen.

#include "colour/formattext.h"
#include "commands/editcommands.h"
#include "commands/findreplace.h"
#include "commands/optimizecommand.h"
#include "documentcontext.h"
#include "editor/documenteditor.h"
#include "mainwindow.h"
#include "runtoend.h"
#include "typekey.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace brevlin;

namespace {

// Paragraphs of one line each, 200 to 400 characters, a tag every 30 to 40 characters; with
// `tagless`, the same text without any tag.
QString generateDocument(qsizetype bytes, bool tagless = false)
{
    static const char *const words[] = {"the",   "reader",  "opened", "a",   "chapter", "with",
                                        "quiet", "evening", "light",  "and", "turned",  "pages"};
    static const char *const tags[] = {"<i>",    "</i>", "<b>", "</b>", "<span class=\"c\">",
                                       "</span>"};
    quint32 seed = 12345;
    const auto next = [&seed](quint32 n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    QString text;
    text.reserve(bytes + 512);
    if (!tagless)
        text += QStringLiteral("<html>\n<body>\n");
    while (text.size() < bytes) {
        if (!tagless)
            text += QStringLiteral("<p>");
        const qsizetype lineEnd = text.size() + 200 + next(200);
        qsizetype nextTag = text.size() + 30 + next(11);
        int tag = 0;
        while (text.size() < lineEnd) {
            text += QLatin1String(words[next(12)]);
            text += QLatin1Char(' ');
            if (!tagless && text.size() >= nextTag) {
                text += QLatin1String(tags[tag++ % 6]);
                nextTag = text.size() + 30 + next(11);
            }
        }
        if (tag % 2)
            text += QLatin1String(tags[tag % 6]);
        text += tagless ? QStringLiteral("\n") : QStringLiteral("</p>\n");
    }
    if (!tagless)
        text += QStringLiteral("</body>\n</html>\n");
    return text;
}

double milliseconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Handles the pending update requests, which paints what changed.
void paint()
{
    QCoreApplication::processEvents();
}

// Puts the caret at `position`, scrolled into view, and paints.
void placeCaret(DocumentEditor *editor, int position)
{
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(position);
    editor->setTextCursor(cursor);
    editor->ensureCursorVisible();
    paint();
}

void measure(MainWindow &window, qsizetype bytes, const char *label, bool tagless = false)
{
    const QString document = generateDocument(bytes, tagless);
    DocumentEditor *editor = window.context().editor();

    std::vector<double> loads;
    for (int i = 0; i < 5; ++i) {
        editor->setText(QString());
        paint();
        loads.push_back(milliseconds([&] {
            editor->setText(document);
            paint();
        }));
    }

    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        runs.push_back(milliseconds([&] {
            window.context().FormatText(WholeTextRun);
            paint();
        }));
    }

    placeCaret(editor, int(document.size() / 2));
    // A letter typed, then taken back, so the document keeps its size.
    std::vector<double> keys;
    for (int i = 0; i < 61; ++i) {
        const double ms = milliseconds([&] {
            typeKey(editor, i);
            paint();
        });
        if (i > 0) // the first one warms the caches
            keys.push_back(ms);
    }

    std::printf("%-14s %9.1f MB  load+paint %7.1f ms  whole-text run+paint %7.1f ms  "
                "keystroke %6.2f ms\n",
                label, double(document.size()) / 1e6, median(loads), median(runs), median(keys));
}

// Keys typed into 10 MB with Check As You Type on: bursts of keys, each burst followed by a
// pause long enough for a check to start, a second burst while it runs (which drops its
// outcome), and a wait until the next check's outcome is shown.
void measureCheckAsYouType(MainWindow &window)
{
    DocumentEditor *editor = window.context().editor();
    QListWidget *errorList = window.context().errorList();
    QString document = generateDocument(10'000'000);
    // An end tag that matches nothing, so every outcome is an error to mark.
    document.insert(document.size() / 2, QStringLiteral("</q>"));
    editor->setText(document);
    window.context().FormatText(WholeTextRun);
    paint();
    window.findChild<QAction *>(QStringLiteral("sbCheckAsYouType"))->setChecked(true);
    placeCaret(editor, int(document.size() / 3));

    std::vector<double> keys;
    int key = 0;
    const auto type = [&] {
        keys.push_back(milliseconds([&] {
            typeKey(editor, key++);
            paint();
        }));
    };
    const auto wait = [](const std::function<bool()> &done, int ms) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    };
    type(); // the first one warms the caches
    keys.clear();
    std::vector<double> shown;
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 10; ++i)
            type();
        wait([] { return false; }, 620);
        for (int i = 0; i < 10; ++i)
            type();
        errorList->clear();
        QElapsedTimer clock;
        clock.start();
        wait([&] { return errorList->count() > 0; }, 20000);
        shown.push_back(double(clock.elapsed()));
    }
    window.findChild<QAction *>(QStringLiteral("sbCheckAsYouType"))->setChecked(false);
    std::printf("10 MB check-as-you-type  keystroke %6.2f ms  slowest %6.2f ms  "
                "outcome shown %.0f ms after the last key\n",
                median(keys), *std::max_element(keys.begin(), keys.end()), median(shown));
}

// Optimize on the document in the editor, then its undo: the text from before shown again
// with its colours, and painted.
void measureUndoOfOptimize(MainWindow &window, const char *label)
{
    auto *optimize = window.findChild<QToolButton *>(QStringLiteral("sbOptimize"));
    auto *undo = window.findChild<QToolButton *>(QStringLiteral("sbUndo"));
    std::vector<double> undos;
    for (int i = 0; i < 3; ++i) {
        runToEnd(window.context().runner(), [&] { optimize->click(); });
        paint();
        undos.push_back(milliseconds([&] {
            undo->click();
            paint();
        }));
    }
    std::printf("%-14s undo of Optimize, recolouring and paint included %7.1f ms\n", label,
                median(undos));
}

double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

double residentMegabytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void loadAndColour(MainWindow &window, qsizetype bytes)
{
    window.context().editor()->setText(generateDocument(bytes));
    paint();
    window.context().FormatText(WholeTextRun);
    paint();
}

// Five rounds of Optimize, Replace All and Undo on 10 MB: the documents kept for undo must not
// make the memory grow with every round.
void measureUndoMemory(MainWindow &window)
{
    DocumentContext &context = window.context();
    loadAndColour(window, 10'000'000);
    OptimizeCommand optimize(context);
    FindReplace findReplace(context);
    EditCommands edit(context);
    findReplace.showReplace();
    auto *dialog =
        context.editor()->window()->findChild<ReplaceDialog *>(QStringLiteral("ReplaceDialog1"));
    dialog->findChild<QLineEdit *>(QStringLiteral("findText"))->setText(QStringLiteral("reader"));
    dialog->findChild<QLineEdit *>(QStringLiteral("replaceText"))
        ->setText(QStringLiteral("listener"));
    dialog->findChild<QCheckBox *>(QStringLiteral("wholeWord"))->setChecked(true);
    double first = 0;
    for (int round = 0; round < 5; ++round) {
        runToEnd(context.runner(), [&] { optimize.run(); });
        paint();
        context.editor()->moveCursor(QTextCursor::Start);
        runToEnd(context.runner(), [&] { findReplace.replace(true); });
        paint();
        edit.undo();
        paint();
        if (round == 0)
            first = residentMegabytes();
    }
    std::printf("resident size after five Optimize/Replace All/Undo rounds on 10 MB: %.0f MB "
                "(after the first: %.0f MB)\n",
                residentMegabytes(), first);
    context.document().setModified(false);
}

// Runs this benchmark again with `arguments`, in a process of its own, its output here.
void runAlone(const char *self, const std::string &arguments)
{
    std::fflush(stdout);
    if (std::system((std::string(self) + " " + arguments).c_str()) != 0)
        std::printf("%s: failed\n", arguments.c_str());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    MainWindow window(folder.path());
    window.show();
    paint();
    window.context().document().setName(QStringLiteral("bench.htm"));

    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() >= 3 && arguments[1] == QLatin1String("--memory")) {
        // Opened as a user opens it: the file read, decoded, shown and coloured. With
        // "one-line", the same text as minified documents come: all on one line.
        const int megabytes = arguments[2].toInt();
        const bool oneLine = arguments.size() == 4 && arguments[3] == QLatin1String("one-line");
        const QString path = folder.path() + QStringLiteral("/bench.htm");
        {
            QFile file(path);
            QString text = generateDocument(qsizetype(megabytes) * 1'000'000);
            if (oneLine)
                text.replace(QLatin1Char('\n'), QLatin1Char(' '));
            if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
                return 1;
        }
        window.context().document().setName(QString());
        runToEnd(window.context().runner(), [&] { window.openDocument(path); });
        if (window.context().document().name().isEmpty())
            return 1;
        paint();
        std::printf("peak resident size with %d MB%s loaded and coloured: %.0f MB\n", megabytes,
                    oneLine ? " on one line" : "", peakResidentMegabytes());
        if (oneLine) {
            // What the pieces of so long a line cost a keystroke, measured after the memory.
            DocumentEditor *editor = window.context().editor();
            placeCaret(editor, int(editor->textView().size() / 2));
            std::vector<double> keys;
            for (int i = 0; i < 21; ++i) {
                keys.push_back(milliseconds([&] {
                    typeKey(editor, i);
                    paint();
                }));
            }
            std::printf("keystroke with %d MB on one line %.1f ms\n", megabytes, median(keys));
        }
        return 0;
    }
    if (arguments.size() == 2 && arguments[1] == QLatin1String("--undo-memory")) {
        measureUndoMemory(window);
        return 0;
    }

    measure(window, 1'000'000, "1 MB");
    measure(window, 10'000'000, "10 MB tagless", true);
    measure(window, 10'000'000, "10 MB");
    measureUndoOfOptimize(window, "10 MB");
    measureCheckAsYouType(window);

    runAlone(argv[0], "--memory 10");
    runAlone(argv[0], "--memory 50");
    runAlone(argv[0], "--memory 100 one-line");
    runAlone(argv[0], "--undo-memory");
    return 0;
}
