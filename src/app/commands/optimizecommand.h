#pragma once

namespace brevlin {

class DocumentContext;

// "Optimize for Reader": the document in the editor rewritten for Reader in place, as one step
// of the undo history, with the progress window showing the document pass.
class OptimizeCommand
{
public:
    explicit OptimizeCommand(DocumentContext &context);

    // Keeps the text from before the command in the temporary source document, empties the
    // error list, replaces the text by OptimizeForReader's result without its empty lines,
    // puts the caret at the start and recolours. Does nothing without a document; when the
    // temporary document cannot be written the user is told and nothing changes.
    void sbOptimizeClick();

private:
    DocumentContext &m_context;
};

} // namespace brevlin
