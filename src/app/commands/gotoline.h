#pragma once

#include <QCoreApplication>

namespace brevlin {

class DocumentContext;

// Go to Line: asks for "line" or "line:column" and puts the caret there.
class GoToLine
{
    Q_DECLARE_TR_FUNCTIONS(brevlin::GoToLine)

public:
    explicit GoToLine(DocumentContext &context);
    Q_DISABLE_COPY_MOVE(GoToLine)

    // sbGoToLineClick, from the context menu and its key. Asks for the place; the caret moves
    // there, its line scrolled to the middle of the editor. An entry that is malformed or out of
    // range is explained in a message and moves nothing; Cancel does nothing.
    void run();

private:
    DocumentContext &m_context;
};

} // namespace brevlin
