// Prints how long opening and saving a large document takes: the byte conversions alone, and
// the whole commands through the main window (editor load included). Usage:
//   bench_documents [document]   (default: a generated 4 MB Windows-1252 book)

#include "document/documentfile.h"
#include "documentcontext.h"
#include "editor/documenteditor.h"
#include "mainwindow.h"
#include "runtoend.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace brevlin;

namespace {

QByteArray generatedBook()
{
    QByteArray book;
    // Each byte above 127 stands before an ASCII byte, so the book is not valid UTF-8.
    const QByteArray line = "<p>It was the best of times, it was the worst of times, caf\xE9 "
                            "&amp; na\xEFve\xA0words.</p>\r\n";
    // Adds whole lines only, so the book passes 4 MB by less than one line.
    while (book.size() < 4 * 1024 * 1024)
        book += line;
    return book;
}

double ms(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    // Must come before the QApplication, which picks its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');

    QByteArray bytes = generatedBook();
    QString source = folder + QStringLiteral("book.htm");
    if (argc > 1) {
        source = QString::fromLocal8Bit(argv[1]);
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[1]);
            return 1;
        }
        bytes = in.readAll();
    } else {
        QFile out(source);
        // The file closes at the end of this block, so the bytes are written out before the window
        // opens it.
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return 1;
    }
    std::printf("document: %.2f MB\n", double(bytes.size()) / (1024 * 1024));

    QElapsedTimer timer;
    timer.start();
    // Borrows the buffer of bytes, which must stay unchanged while the view is in use.
    const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
    Encoding encoding = DetectEncoding(view);
    const std::u16string text = EditorTextFromBytes(view, encoding);
    // The elapsed time is read before printf runs, and the restart follows it, so printing counts
    // in neither figure.
    std::printf("detect + decode:         %8.1f ms\n", ms(timer));
    timer.restart();
    const std::string saved = DocumentBytes(text, encoding);
    std::printf("line ends + encode:      %8.1f ms\n", ms(timer));

    MainWindow window(folder);
    QString answer;
    // Answers file dialogs without a user. The path is captured by reference, so setting answer
    // before a command chooses the file for it.
    window.context().feedback().fileDialog = [&answer](FileDialogInfo &info) {
        info.FileName = answer;
        return mrOk;
    };
    answer = source;
    timer.restart();
    // The window's own actions, as the tool buttons run them; the open is waited for.
    runToEnd(window.context().runner(),
             [&] { window.findChild<QAction *>(QStringLiteral("sbOpen"))->trigger(); });
    std::printf("OpenDocument (whole):    %8.1f ms\n", ms(timer));
    // File dialogs from here on get a path in the temporary folder instead of the source.
    answer = folder + QStringLiteral("saved.htm");
    timer.restart();
    window.findChild<QAction *>(QStringLiteral("sbSave"))->trigger();
    std::printf("SaveDocument (whole):    %8.1f ms\n", ms(timer));
    window.context().document().setModified(false);
    // Fails when a document with content encoded to nothing; an empty document passes.
    return saved.empty() && !bytes.isEmpty() ? 1 : 0;
}
