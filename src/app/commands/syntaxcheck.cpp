/*
 * Checks the editor's text as XML in two stages. check() takes the text, encoding and path and
 * gives the runner a job that writes and parses them; finish() then receives the Outcome and
 * updates the error line, the colours and the status. ReportError() marks what finish() found,
 * clearErrors() removes the marks again, and goToError() moves the caret to the place the context
 * holds.
 */
#include "commands/syntaxcheck.h"

#include "check/markerror.h"
#include "check/xmlcheck.h"
#include "documentcontext.h"
#include "editor/coloureditoradapter.h"
#include "editor/documenteditor.h"
#include "errorhint.h"
#include "text/lineplace.h"
#include "text/trim.h"

#include <QCoreApplication>

namespace brevlin {

SyntaxCheck::SyntaxCheck(DocumentContext &context) : m_context(context) {}

void SyntaxCheck::check()
{
    if (!m_context.document().isOpen() || m_context.runner().isBusy())
        return;
    // Writing the file and parsing it run off this thread; the window keeps painting.
    const QString text = m_context.editor()->text();
    // Text, encoding and path are captured by copy, so the job never touches the editor or the
    // document while it runs.
    const Encoding encoding = m_context.document().encoding();
    const QString path = m_context.temporaryDocumentPath();
    CommandRunner::Options options;
    options.tooLarge =
        QCoreApplication::translate("brevlin::SyntaxCheck", "The document is too large to check.");
    options.stoppable = true;
    m_context.runner().start(
        [=](std::stop_token stop, ProgressCounter &) {
            Outcome outcome;
            outcome.copy = DocumentContext::writeDocument(text, encoding, path);
            // The bytes just written are the ones parsed: the file need not be read back.
            if (outcome.copy.error.isEmpty())
                outcome.result = CheckXmlBytes(outcome.copy.bytes, stop);
            return outcome;
        },
        [this](Outcome outcome) { finish(outcome); }, std::move(options));
}

void SyntaxCheck::finish(const Outcome &outcome)
{
    if (!outcome.copy.error.isEmpty()) {
        m_context.reportWorkingCopyError(outcome.copy.error);
        return;
    }
    m_context.showErrorLine(QString());
    // The whole text is recoloured before ReportError() runs; the other way round it would wipe
    // the new mark.
    m_context.FormatText(WholeTextRun);
    const XmlCheckResult &result = outcome.result;
    if (result.status == XmlCheckResult::NotWellFormed) {
        // The source line is read back in the encoding the file was written in.
        const std::u16string line = Decode(result.sourceLine, outcome.copy.encoding);
        ReportError(QString::fromStdString(result.reason),
                    QString::fromStdU16String(std::u16string(TrimBlanks<char16_t>(line))));
        // Place and hint are passed here because ReportError() gets only the reason and the source
        // text, so the line it shows is built without them.
        m_context.explainErrorLine(result.line, result.column, ErrorHint(result));
    } else {
        m_context.showErrorLine(QString::fromStdString(ErrorListLine(result)));
    }
    m_context.UpdateStatus();
    m_context.editor()->setFocus();
}

void SyntaxCheck::ReportError(const QString &reason, const QString &source)
{
    // Only status and reason are filled in, which lets ErrorListLine() word this line as it does
    // for the result in finish().
    XmlCheckResult result;
    result.status = XmlCheckResult::NotWellFormed;
    result.reason = reason.toStdString();
    m_context.showErrorLine(QString::fromStdString(ErrorListLine(result)));
    ColourEditorAdapter editor(*m_context.editor(), [this] { m_context.UpdateStatus(); });
    MarkError(editor, reason.toStdU16String(), source.toStdU16String(),
              m_context.state().ErrorColor);
}

void SyntaxCheck::goToError()
{
    const auto [line, column] = m_context.errorPlace();
    // Lines count from 1, so 0 or less means there is no place to go to.
    if (line < 1)
        return;
    m_context.placeCaret(ClippedLinePosition(m_context.editor()->textView(), line, column));
}

void SyntaxCheck::clearErrors()
{
    m_context.showErrorLine(QString());
    ColourEditorAdapter editor(*m_context.editor());
    editor.beginUpdate();
    // Only shows on an empty text, where it sets the colour of typed text.
    editor.selectAll();
    editor.setSelectionColour(m_context.editor()->defaultColour());
    // Without this collapse to position 0 the whole text would stay selected.
    editor.setSelectionStart(0);
    editor.setSelectionLength(0);
    m_context.FormatText(WholeTextRun);
    editor.endUpdate();
    m_context.UpdateStatus();
    m_context.editor()->setFocus();
}

} // namespace brevlin
