#include "check/readableline.h"
#include "documentcontext.h"
#include "mainwindow.h"
#include "programicon.h"
#include "programstate.h"
#include "startupreport.h"
#include "toolicons.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

using namespace brevlin;

int main(int argc, char *argv[])
{
    // --help and --version answer before any window system is needed.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOptions({help, version});
    if (!parser.parse(arguments)) {
        // The text quotes the argument as given: escaped, it cannot act on the terminal.
        std::fprintf(stderr, "brevlin: %s\n",
                     ReadableName(parser.errorText().toStdString()).c_str());
        return 2;
    }
    if (parser.isSet(help)) {
        std::fputs("Usage: brevlin [FILE]\n"
                   "Syntax check and optimize Reader source documents.\n\n"
                   "  FILE           the document to open\n"
                   "  -h, --help     show this help and exit\n"
                   "  -v, --version  show the version and exit\n",
                   stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("%s %s\n", qPrintable(ProgramName), qPrintable(ProgramVersion));
        return 0;
    }
    if (parser.positionalArguments().size() > 1) {
        std::fputs("brevlin: give at most one document to open\n", stderr);
        return 2;
    }

    QApplication app(argc, argv);
    // The configuration folder is named after the program, not its version, so the settings
    // survive an update.
    QApplication::setApplicationName(ProgramName);
    QApplication::setApplicationVersion(ProgramVersion);
    // Every window's icon; on Wayland the desktop entry's name gives the shell the same one.
    QApplication::setWindowIcon(programIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("brevlin"));

    useFallbackIconTheme();

    MainWindow window;
    window.show();
    StartupReport report;
    if (!parser.positionalArguments().isEmpty()) {
        // The document is shown when the open that starts here has ended.
        CommandRunner &runner = window.context().runner();
        QObject::connect(&runner, &CommandRunner::busyChanged, &window, [&report](bool busy) {
            if (!busy)
                report.documentShown();
        });
        window.openDocument(parser.positionalArguments().constFirst());
        if (!runner.isBusy())
            report.documentShown();
    }
    return QApplication::exec();
}
