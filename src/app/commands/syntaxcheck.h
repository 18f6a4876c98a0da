#pragma once

#include "check/xmlcheck.h"
#include "documentcontext.h"

#include <QString>

namespace brevlin {

// The Syntax Check and Clear Errors commands: the editor's text checked as XML, the outcome in
// the one-line error list, the first error marked in the editor.
class SyntaxCheck
{
public:
    explicit SyntaxCheck(DocumentContext &context);
    Q_DISABLE_COPY_MOVE(SyntaxCheck)

    // sbSyntaxCheckClick. Writes the editor's text to the temporary source document (CR LF
    // line breaks, in the document's encoding), recolours the editor and checks the file; the list
    // shows
    // "(no errors)" or the error, which is also marked. Does nothing without a document. When
    // the file cannot be written the user is told and the list keeps its line. Runs as a long
    // command that the user may stop, which leaves everything as it was; does nothing while
    // another command runs.
    void check();

    // sbClearErrorsClick. Empties the error list and recolours the whole text, which removes
    // every mark; the caret goes to the start of the text.
    void clearErrors();

    // lbErrorDblClick, for a double-click or Enter on the error line: the caret goes to the
    // error's line and column (clipped into the text) and the editor takes the focus; nothing
    // is selected or recoloured. Does nothing when the line names no place.
    void goToError();

private:
    // The temporary source document as written, and what the check found in it.
    struct Outcome
    {
        DocumentContext::WrittenDocument copy;
        XmlCheckResult result;
    };
    void finish(const Outcome &outcome);
    // Shows "ERROR:  " + reason as the list's one line and marks the error in the editor in
    // the error colour. Both texts are trimmed.
    void ReportError(const QString &reason, const QString &source);

    DocumentContext &m_context;
};

} // namespace brevlin
