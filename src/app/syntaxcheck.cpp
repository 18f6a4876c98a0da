#include "syntaxcheck.h"

#include "check/markerror.h"
#include "check/xmlcheck.h"
#include "colour/formattext.h"
#include "document/documentfile.h"
#include "editor/coloureditoradapter.h"
#include "editor/documenteditor.h"
#include "mainwindow.h"
#include "text/trim.h"

#include <QFile>
#include <QListWidget>

namespace brevlin {

SyntaxCheck::SyntaxCheck(MainWindow &window) : m_window(window) {}

void SyntaxCheck::run()
{
    const ProgramState &state = m_window.state();
    if (state.DocumentName.isEmpty())
        return;

    // The file is written as Save would write it; a character that Windows-1252 cannot hold
    // makes it UTF-8, and the source line is read back in that encoding.
    Encoding encoding = state.encoding;
    const std::string bytes = DocumentBytes(m_window.reEditor->textView(), encoding);
    if (!m_window.writeTemporaryDocument(bytes))
        return;
    const QString path = m_window.temporaryDocumentPath();

    m_window.lbError->clear();
    m_window.FormatText(WholeTextRun);
    const XmlCheckResult result = CheckXmlWellFormed(QFile::encodeName(path).toStdString());
    if (result.status == XmlCheckResult::NotWellFormed) {
        const std::u16string source = Decode(TrimBlanks(result.sourceLine), encoding);
        ReportError(QString::fromStdString(result.reason), QString::fromStdU16String(source));
    } else {
        m_window.lbError->addItem(QString::fromStdString(ErrorListLine(result)));
    }
    m_window.UpdateStatus();
    m_window.reEditor->setFocus();
}

void SyntaxCheck::ReportError(const QString &reason, const QString &source)
{
    m_window.lbError->clear();
    m_window.lbError->addItem(QStringLiteral("ERROR:  ") + reason);
    ColourEditorAdapter editor(*m_window.reEditor, {}, [this] { m_window.UpdateStatus(); });
    MarkError(editor, reason.toStdU16String(), source.toStdU16String(),
              m_window.state().ErrorColor);
}

void SyntaxCheck::clearErrors()
{
    m_window.lbError->clear();
    ColourEditorAdapter editor(*m_window.reEditor);
    editor.beginUpdate();
    // Only shows on an empty text, where it sets the colour of typed text.
    editor.selectAll();
    editor.setSelectionColour(m_window.reEditor->defaultColour());
    editor.setSelectionStart(0);
    editor.setSelectionLength(0);
    m_window.FormatText(WholeTextRun);
    editor.endUpdate();
    m_window.UpdateStatus();
    m_window.reEditor->setFocus();
}

} // namespace brevlin
