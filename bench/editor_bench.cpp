// Prints how fast the editor loads, colours and types into generated documents of 1 MB and
// 10 MB (a tag every 30 to 40 characters), as medians of repeated runs, and the peak resident
// size. Runs offscreen unless a platform is chosen.

#include "colour/formattext.h"
#include "documentcontext.h"
#include "editor/documenteditor.h"
#include "mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QToolButton>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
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

    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(int(document.size() / 2));
    editor->setTextCursor(cursor);
    editor->ensureCursorVisible();
    paint();
    // A letter typed, then taken back, so the document keeps its size.
    std::vector<double> keys;
    for (int i = 0; i < 61; ++i) {
        const Qt::Key key = i % 2 ? Qt::Key_Backspace : Qt::Key_X;
        const QString text = i % 2 ? QString() : QStringLiteral("x");
        const double ms = milliseconds([&] {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
            QCoreApplication::sendEvent(editor, &press);
            QCoreApplication::sendEvent(editor, &release);
            paint();
        });
        if (i > 0) // the first one warms the caches
            keys.push_back(ms);
    }

    std::printf("%-14s %9.1f MB  load+paint %7.1f ms  whole-text run+paint %7.1f ms  "
                "keystroke %6.2f ms\n",
                label, double(document.size()) / 1e6, median(loads), median(runs), median(keys));
}

// Optimize on the document in the editor, then its undo: the text from before shown again
// with its colours, and painted.
void measureUndoOfOptimize(MainWindow &window, const char *label)
{
    auto *optimize = window.findChild<QToolButton *>(QStringLiteral("sbOptimize"));
    auto *undo = window.findChild<QToolButton *>(QStringLiteral("sbUndo"));
    std::vector<double> undos;
    for (int i = 0; i < 3; ++i) {
        optimize->click();
        paint();
        undos.push_back(milliseconds([&] {
            undo->click();
            paint();
        }));
    }
    std::printf("%-14s undo of Optimize, recolouring and paint included %7.1f ms\n", label,
                median(undos));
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

    window.context().state().DocumentName = QStringLiteral("bench.htm");
    measure(window, 1'000'000, "1 MB");
    measure(window, 10'000'000, "10 MB tagless", true);
    measure(window, 10'000'000, "10 MB");
    measureUndoOfOptimize(window, "10 MB");

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident size with 10 MB loaded and coloured: %.0f MB\n",
                double(usage.ru_maxrss) / 1024.0);
    return 0;
}
