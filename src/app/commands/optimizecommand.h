#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace brevlin {

class DocumentContext;
class EditorDocument;
class OptProgress;

// "Optimize for Reader": the document in the editor rewritten for Reader in place, as one step
// of the undo history, with the progress window showing the document pass. It runs as a long
// command that the user cannot stop.
class OptimizeCommand
{
public:
    explicit OptimizeCommand(DocumentContext &context);
    ~OptimizeCommand();
    Q_DISABLE_COPY_MOVE(OptimizeCommand)

    // sbOptimizeClick. Keeps the text from before the command in the temporary source
    // document, empties the error list, replaces the text by OptimizeForReader's result
    // without its empty lines, puts the caret at the start and recolours. Does nothing without
    // a document or while another command runs; when the temporary document cannot be written
    // the user is told and nothing changes.
    void run();

private:
    // The pass's result, or why the temporary document could not be written.
    struct Outcome
    {
        QString error;
        std::unique_ptr<EditorDocument> result;
    };
    void finish(Outcome outcome);

    DocumentContext &m_context;
    std::unique_ptr<OptProgress> m_window; // while the pass of an HTML document runs
    QMetaObject::Connection m_ended;
};

} // namespace brevlin
