// Times the Optimize for Reader command of the main window on a generated 10 MB old-style
// HTML document (offscreen), next to the document pass alone and one whole-text colouring
// run on the same text, in the same run. Goal: the command takes at most 1.5 times the pass
// plus the colouring run.
//
//   QT_QPA_PLATFORM=offscreen build/bench/optimize_command_bench

#include "documentcontext.h"
#include "editor/documenteditor.h"
#include "mainwindow.h"
#include "optimize/documentpass.h"
#include "optimize/optimizeforreader.h"
#include "runtoend.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace {

using namespace brevlin;

constexpr std::size_t kTargetSize = 10 * 1024 * 1024;
constexpr int kRuns = 3;

// Old-style HTML of about kTargetSize bytes in Windows-1252: presentation tags, fonts,
// aligned paragraphs, named references and accented letters, on short lines.
std::string makeDocument()
{
    static const char *const kWords[] = {"the",   "quick",    "brown", "fox",       "jumps",
                                         "over",  "a",        "lazy",  "dog",       "caf\xE9",
                                         "&amp;", "&eacute;", "rain",  "\x93it\x94"};
    std::string doc = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
                      "<HTML>\r\n<HEAD><TITLE>Bench</TITLE>\r\n"
                      "<META http-equiv=\"Content-Type\" content=\"text/html\">\r\n</HEAD>\r\n"
                      "<BODY BGCOLOR=white>\r\n";
    unsigned seed = 12345;
    const auto word = [&] {
        seed = seed * 1103515245u + 12345u;
        return std::string(kWords[(seed >> 16) % (sizeof kWords / sizeof *kWords)]);
    };
    for (int i = 0; doc.size() < kTargetSize; ++i) {
        doc += "<P ALIGN=" + std::string(i % 3 ? "left" : "center") + ">";
        for (int k = 0; k < 10; ++k)
            doc += word() + ' ';
        doc += "<B>" + word() + "</B> <FONT FACE=\"Arial\" SIZE=2 COLOR=red>" + word() +
               "</FONT><BR>\r\n" + word() + "  " + word() + "</P>\r\n\r\n";
    }
    return doc + "</BODY>\r\n</HTML>\r\n";
}

double millisecondsOf(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    MainWindow window(folder.path() + "/");
    window.show();
    QApplication::processEvents();

    const std::string bytes = makeDocument();
    const Encoding encoding; // Windows-1252
    const QString text = QString::fromStdU16String(Decode(bytes, encoding)).remove(QChar('\r'));
    window.context().document().setName(QStringLiteral("bench.htm"));
    window.context().document().setEncoding(encoding);

    double pass = 1e300, colouring = 1e300, command = 1e300, replacing = 1e300;
    for (int run = 0; run < kRuns; ++run) {
        pass = std::min(pass, millisecondsOf([&] { OptimizeDocument(bytes, encoding); }));

        // The document is loaded and shown before the command, as it is for a user: the work
        // the load leaves to the event loop is not the command's.
        window.context().editor()->setText(text);
        QApplication::processEvents();
        command = std::min(command, millisecondsOf([&] {
                               runToEnd(window.context().runner(), [&] {
                                   window.findChild<QToolButton *>("sbOptimize")->click();
                               });
                           }));

        // The colouring run on the command's result, as the command itself ends with one.
        colouring =
            std::min(colouring, millisecondsOf([&] { window.context().FormatText(FormatRun(1)); }));

        // The part of the command that puts the result into the editor as one undo step.
        const QString result = window.context().editor()->text();
        window.context().editor()->setText(text);
        QApplication::processEvents();
        replacing = std::min(
            replacing, millisecondsOf([&] { window.context().editor()->replaceText(result); }));
    }

    std::printf("document: %zu bytes, %lld lines after the command\n", bytes.size(),
                static_cast<long long>(window.context().editor()->document()->blockCount()));
    std::printf("OptimizeDocument alone:      %9.1f ms\n", pass);
    std::printf("whole-text colouring run:    %9.1f ms\n", colouring);
    std::printf("editor text replaced:        %9.1f ms\n", replacing);
    std::printf("Optimize command:            %9.1f ms\n", command);
    std::printf("command / (pass + colouring): %8.2f (goal: at most 1.5)\n",
                command / (pass + colouring));
    return 0;
}
