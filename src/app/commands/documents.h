#pragma once

#include "dialogs/filedialog.h"
#include "editor/editordocument.h"

#include <QCoreApplication>

#include <memory>
#include <stop_token>

class QThread;

namespace brevlin {

class DocumentContext;

// Opening, saving and closing the one document, and the prompt that keeps unsaved changes from
// being thrown away. A failure is shown to the user and changes nothing: the editor, the
// document's name and the modified flag stay as they were.
class Documents
{
    Q_DECLARE_TR_FUNCTIONS(brevlin::Documents)

public:
    explicit Documents(DocumentContext &context);
    Q_DISABLE_COPY_MOVE(Documents)

    // True to go on with an open, a close or the end of the program, false to abandon it. Asks
    // only when the text is modified and not empty; Yes answers true only when the document
    // was saved.
    bool QuerySaveDocument();

    // Lets the user choose a document and opens it.
    void OpenDocument();

    // Tells the user why the document at `path` cannot be opened (a folder, a device, a
    // missing or unreadable file) and answers true; false when it can be opened.
    bool refuseUnopenable(const QString &path);

    // Opens the document at `path` (absolute) into the editor and empties the error list; on
    // failure tells the user and changes nothing. The reading runs as a long command that
    // the user may stop; false when it could not start (a folder, a device, another command
    // running).
    bool OpenDocumentFile(const QString &path);

    // Lets the user choose where to save the editor text and writes it there; a document
    // without a name is proposed as "Untitled.html". Does nothing for an empty editor. True
    // when the document was written.
    bool SaveDocument();

    // Empties the editor and the error list and forgets the document's name.
    void CloseDocument();

private:
    // A document read and built off the window's thread, or why it could not be.
    struct Loaded
    {
        QString error; // the whole message; empty when it was read (or stopped)
        Encoding encoding;
        std::unique_ptr<EditorDocument> document;
    };
    // The two halves of opening: reading and building, on the runner's thread, and showing
    // the document (or the error) on the window's.
    static Loaded loadDocument(const QString &path, const QString &workingCopy,
                               const EditorDocument::Settings &settings, QThread *editorThread,
                               std::stop_token stop, ProgressCounter &progress);
    void adoptDocument(const QString &path, Loaded loaded);
    void warn(const QString &text);
    // Why the document at `path` cannot be opened, as the message to show; empty when it can.
    static QString openRefusal(const QString &path);

    DocumentContext &m_context;
    FileDialogInfo m_fileDialogInfo; // keeps the chosen filters between runs of the dialog
};

} // namespace brevlin
