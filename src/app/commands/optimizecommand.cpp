#include "commands/optimizecommand.h"

#include "dialogs/optprogress.h"
#include "document/documentfile.h"
#include "documentcontext.h"
#include "editor/documenteditor.h"
#include "optimize/optimizeforreader.h"

#include <QCoreApplication>

namespace brevlin {

namespace {

// The document `bytes` (in `encoding`) rewritten for Reader, as editor text: "\n" line breaks,
// no empty line and no break at the end.
QString optimizedEditorText(const QString &documentName, const std::string &bytes,
                            Encoding encoding, ProgressSink *progress)
{
    const std::string result =
        OptimizeForReader(documentName.toStdString(), bytes, encoding, progress);
    std::u16string text = EditorTextFromBytes(result, encoding);
    // Every line comes back ended; in the editor a break at the end would show an empty line.
    if (!text.empty() && text.back() == u'\n')
        text.pop_back();
    return QString::fromStdU16String(text);
}

} // namespace

OptimizeCommand::OptimizeCommand(DocumentContext &context) : m_context(context) {}

void OptimizeCommand::sbOptimizeClick()
{
    if (m_context.state().DocumentName.isEmpty())
        return;
    // Show the pressed button before the work starts; input waits until the command is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // The text goes to the pass as the document's bytes; a character that Windows-1252 cannot
    // hold makes that UTF-8, so none is lost.
    std::string bytes;
    Encoding encoding = m_context.state().encoding;
    if (!m_context.writeTemporaryDocument(bytes, encoding))
        return;
    m_context.showErrorLine(QString());
    DocumentEditor *editor = m_context.editor();
    editor->beginUpdate();
    OptProgressSink progress(editor->window());
    editor->replaceText(
        optimizedEditorText(m_context.state().DocumentName, bytes, encoding, &progress));
    editor->moveCursor(QTextCursor::Start);
    m_context.FormatText(WholeTextRun);
    editor->endUpdate();
    m_context.UpdateStatus();
    // Modified is set by the editor when the text changed; a document the pass leaves as it
    // was stays unmodified.
    editor->setFocus();
}

} // namespace brevlin
