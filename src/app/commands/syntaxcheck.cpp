#include "commands/syntaxcheck.h"

#include "background.h"
#include "check/markerror.h"
#include "check/xmlcheck.h"
#include "documentcontext.h"
#include "editor/coloureditoradapter.h"
#include "editor/documenteditor.h"
#include "errorhint.h"
#include "text/lineplace.h"
#include "text/trim.h"

#include <QCoreApplication>

#include <future>

namespace brevlin {

SyntaxCheck::SyntaxCheck(DocumentContext &context) : m_context(context) {}

void SyntaxCheck::sbSyntaxCheckClick()
{
    if (m_context.state().DocumentName.isEmpty())
        return;
    // Writing the file and parsing it run off this thread, the parse while the editor is
    // coloured anew; the window keeps painting meanwhile.
    const QString text = m_context.editor()->text();
    const Encoding encoding = m_context.state().encoding;
    const QString path = m_context.temporaryDocumentPath();
    const DocumentContext::WrittenDocument copy =
        runInBackground([&] { return DocumentContext::writeDocument(text, encoding, path); });
    if (!copy.error.isEmpty()) {
        m_context.reportWorkingCopyError(copy.error);
        return;
    }

    m_context.showErrorLine(QString());
    // The bytes just written are the ones parsed: the file need not be read back.
    std::future<XmlCheckResult> check =
        std::async(std::launch::async, [&copy] { return CheckXmlBytes(copy.bytes); });
    m_context.FormatText(WholeTextRun);
    XmlCheckResult result;
    try {
        result = runInBackground([&] { return check.get(); });
    } catch (const std::bad_alloc &) {
        m_context.feedback().message(
            QMessageBox::Warning,
            QCoreApplication::translate("brevlin::SyntaxCheck",
                                        "The document is too large to check."));
        return;
    }
    if (result.status == XmlCheckResult::NotWellFormed) {
        // The source line is read back in the encoding the file was written in.
        const std::u16string line = Decode(result.sourceLine, copy.encoding);
        ReportError(QString::fromStdString(result.reason),
                    QString::fromStdU16String(std::u16string(TrimBlanks<char16_t>(line))));
        m_context.explainErrorLine(result.line, result.column, ErrorHint(result));
    } else {
        m_context.showErrorLine(QString::fromStdString(ErrorListLine(result)));
    }
    m_context.UpdateStatus();
    m_context.editor()->setFocus();
}

void SyntaxCheck::ReportError(const QString &reason, const QString &source)
{
    XmlCheckResult result;
    result.status = XmlCheckResult::NotWellFormed;
    result.reason = reason.toStdString();
    m_context.showErrorLine(QString::fromStdString(ErrorListLine(result)));
    ColourEditorAdapter editor(*m_context.editor(), {}, [this] { m_context.UpdateStatus(); });
    MarkError(editor, reason.toStdU16String(), source.toStdU16String(),
              m_context.state().ErrorColor);
}

void SyntaxCheck::lbErrorDblClick()
{
    const auto [line, column] = m_context.errorPlace();
    if (line < 1)
        return;
    m_context.placeCaret(ClippedLinePosition(m_context.editor()->textView(), line, column));
}

void SyntaxCheck::sbClearErrorsClick()
{
    m_context.showErrorLine(QString());
    ColourEditorAdapter editor(*m_context.editor());
    editor.beginUpdate();
    // Only shows on an empty text, where it sets the colour of typed text.
    editor.selectAll();
    editor.setSelectionColour(m_context.editor()->defaultColour());
    editor.setSelectionStart(0);
    editor.setSelectionLength(0);
    m_context.FormatText(WholeTextRun);
    editor.endUpdate();
    m_context.UpdateStatus();
    m_context.editor()->setFocus();
}

} // namespace brevlin
