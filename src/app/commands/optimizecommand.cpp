#include "commands/optimizecommand.h"

#include "background.h"
#include "dialogs/optprogress.h"
#include "documentcontext.h"
#include "editor/documenteditor.h"
#include "optimize/optimizeforreader.h"

#include <QCoreApplication>
#include <QThread>

namespace brevlin {

OptimizeCommand::OptimizeCommand(DocumentContext &context) : m_context(context) {}

void OptimizeCommand::sbOptimizeClick()
{
    const ProgramState &state = m_context.state();
    if (state.DocumentName.isEmpty())
        return;
    // Show the pressed button before the work starts; input waits until the command is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    DocumentEditor *editor = m_context.editor();
    const QString text = editor->text();
    const QString name = state.DocumentName;
    const Encoding encoding = state.encoding;
    const QString path = m_context.temporaryDocumentPath();
    const EditorDocument::Settings settings = editor->documentSettings();
    QThread *editorThread = editor->thread();

    // The pass, its result put into a document ready to show, all off this thread: the window
    // keeps painting and the progress window moves. A ".txt" document takes no pass and shows
    // no progress window.
    std::unique_ptr<OptProgress> window;
    ProgressCounter progress;
    if (!IsTextDocumentName(name.toStdString())) {
        window = std::make_unique<OptProgress>(editor->window());
        window->showOver(editor->window());
    }
    struct Outcome
    {
        QString error; // the temporary document could not be written
        std::unique_ptr<EditorDocument> result;
    };
    Outcome outcome;
    try {
        outcome = runInBackground(
            [&] {
                // The temporary document keeps the text from before the command; a character
                // Windows-1252 cannot hold makes it and the pass UTF-8, so none is lost.
                const DocumentContext::WrittenDocument copy =
                    DocumentContext::writeDocument(text, encoding, path);
                if (!copy.error.isEmpty())
                    return Outcome{copy.error, nullptr};
                const std::string result =
                    OptimizeForReader(name.toStdString(), copy.bytes, copy.encoding, &progress);
                QString lines = editorText(result, copy.encoding);
                // Every line comes back ended; in the editor that would show an empty line.
                if (lines.endsWith(u'\n'))
                    lines.chop(1);
                auto document = EditorDocument::build(lines, settings);
                document->moveToThread(editorThread);
                return Outcome{QString(), std::move(document)};
            },
            [&] {
                if (window)
                    window->setPercent(progress.percent());
            });
    } catch (const std::bad_alloc &) {
        window.reset();
        m_context.feedback().message(
            QMessageBox::Warning,
            QCoreApplication::translate("brevlin::OptimizeCommand",
                                        "The document is too large to optimize; it was left as "
                                        "it was."));
        return;
    }
    window.reset();
    if (!outcome.error.isEmpty()) {
        m_context.reportWorkingCopyError(outcome.error);
        return;
    }

    m_context.showErrorLine(QString());
    editor->beginUpdate();
    // One step of the undo history, which undo leaves by showing the text from before again.
    editor->adopt(std::move(outcome.result), DocumentEditor::AsUndoStep);
    editor->moveCursor(QTextCursor::Start);
    // Showing the result and colouring it are each a moment's work; paint in between.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_context.FormatText(WholeTextRun);
    editor->endUpdate();
    m_context.UpdateStatus();
    // Modified is set by the editor when the text changed; a document the pass leaves as it
    // was stays unmodified.
    editor->setFocus();
}

} // namespace brevlin
