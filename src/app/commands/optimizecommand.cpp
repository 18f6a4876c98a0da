#include "commands/optimizecommand.h"

#include "dialogs/optprogress.h"
#include "document/documentfile.h"
#include "documentcontext.h"
#include "editor/documenteditor.h"
#include "filewriting.h"
#include "optimize/optimizeforreader.h"
#include "stringview.h"

#include <QCoreApplication>
#include <QThread>

#include <future>

namespace brevlin {

OptimizeCommand::OptimizeCommand(DocumentContext &context) : m_context(context)
{
    // The progress window goes with the pass, whatever ends it.
    m_ended = QObject::connect(&context.runner(), &CommandRunner::busyChanged, &context,
                               [this](bool busy) {
                                   if (!busy)
                                       m_window.reset();
                               });
}

OptimizeCommand::~OptimizeCommand()
{
    QObject::disconnect(m_ended);
}

void OptimizeCommand::run()
{
    const Document &document = m_context.document();
    if (!document.isOpen() || m_context.runner().isBusy())
        return;
    DocumentEditor *editor = m_context.editor();
    const QString text = editor->text();
    const QString name = document.name();
    const Encoding encoding = document.encoding();
    const QString path = m_context.temporaryDocumentPath();
    const EditorDocument::Settings settings = editor->documentSettings();
    QThread *editorThread = editor->thread();

    // The pass, its result put into a document ready to show, all off this thread: the window
    // keeps painting and the progress window moves. A ".txt" document takes no pass and shows
    // no progress window.
    CommandRunner::Options options;
    options.tooLarge = QCoreApplication::translate(
        "brevlin::OptimizeCommand",
        "The document is too large to optimize; it was left as it was.");
    if (!IsTextDocumentName(name.toStdString())) {
        m_window = std::make_unique<OptProgress>(editor->window());
        m_window->showOver(editor->window());
        options.showProgress = [window = m_window.get()](int percent) {
            window->setPercent(percent);
        };
    }
    m_context.runner().start(
        [=](std::stop_token stop, ProgressCounter &progress) {
            // The temporary document keeps the text from before the command; a character
            // Windows-1252 cannot hold makes it and the pass UTF-8, so none is lost.
            Encoding used = encoding;
            const std::string bytes = DocumentBytes(viewOf(text), used);
            // Written while the pass runs: flushed to disk, it took a third as long as the
            // pass. Whatever ends the work waits for it, as it reads `bytes`.
            std::future<QString> written =
                std::async(std::launch::async, [&] { return writeWholeFile(path, bytes); });
            // The bar follows the pass, then the filling of the document, which takes about
            // three times as long.
            ProgressStage passing(progress, 0, 25);
            const std::string result = OptimizeForReader(name.toStdString(), bytes, used, &passing);
            if (stop.stop_requested())
                return Outcome{}; // the window is closing
            QString lines = editorText(result, used);
            // Every line comes back ended; in the editor that would show an empty line.
            if (lines.endsWith(u'\n'))
                lines.chop(1);
            ProgressStage filling(progress, 25, 100);
            auto document = EditorDocument::build(lines, settings, &filling);
            if (QString error = written.get(); !error.isEmpty())
                return Outcome{std::move(error), nullptr};
            document->moveToThread(editorThread);
            return Outcome{QString(), std::move(document)};
        },
        [this](Outcome outcome) { finish(std::move(outcome)); }, std::move(options));
}

void OptimizeCommand::finish(Outcome outcome)
{
    if (!outcome.error.isEmpty()) {
        m_context.reportWorkingCopyError(outcome.error);
        return;
    }
    DocumentEditor *editor = m_context.editor();
    m_context.showErrorLine(QString());
    editor->beginUpdate();
    // One step of the undo history, which undo leaves by showing the text from before again.
    editor->adopt(std::move(outcome.result), DocumentEditor::AsUndoStep);
    editor->moveCursor(QTextCursor::Start);
    m_context.FormatText(WholeTextRun);
    editor->endUpdate();
    m_context.UpdateStatus();
    // Modified is set by the editor when the text changed; a document the pass leaves as it
    // was stays unmodified.
    editor->setFocus();
}

} // namespace brevlin
