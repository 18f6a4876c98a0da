#include "commands/documents.h"

#include "document/documentfile.h"
#include "documentcontext.h"
#include "editor/documenteditor.h"
#include "filewriting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brevlin {

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

Documents::Documents(DocumentContext &context)
    : m_context(context), m_fileDialogInfo(ProgramFileDialogInfo())
{
}

void Documents::warn(const QString &text)
{
    m_context.feedback().message(QMessageBox::Warning, text);
}

bool Documents::QuerySaveDocument()
{
    if (!m_context.state().Modified || m_context.editor()->text().isEmpty())
        return true;
    switch (m_context.feedback().savePrompt()) {
    case QMessageBox::Yes:
        return SaveDocument();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void Documents::OpenDocument()
{
    FileDialogInfo &info = m_fileDialogInfo;
    info.Mode = 1;
    info.FileName.clear();
    info.Folder = m_context.state().sourcePath();
    if (m_context.feedback().fileDialog(info) == 2)
        return;
    OpenDocumentFile(info.FileName);
}

bool Documents::OpenDocumentFile(const QString &path)
{
    // Read and copy first: a failure must leave the editor and the state untouched.
    if (QFileInfo(path).isDir()) {
        warn(tr("%1 is a folder, not a document.").arg(shown(path)));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        warn(tr("The document %1 could not be opened: %2")
                 .arg(shown(path), sentence(file.errorString())));
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        warn(tr("The document %1 could not be read: %2")
                 .arg(shown(path), sentence(file.errorString())));
        return false;
    }
    const QString copyError = writeWholeFile(m_context.temporaryDocumentPath(), bytes);
    if (!copyError.isEmpty()) {
        warn(tr("The document %1 was not opened: its working copy %2 could not be written: %3")
                 .arg(shown(path), shown(m_context.temporaryDocumentPath()), sentence(copyError)));
        return false;
    }

    // The editor gets the very bytes now in the working copy.
    ProgramState &state = m_context.state();
    const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
    state.encoding = DetectEncoding(view);
    const std::u16string text = EditorTextFromBytes(view, state.encoding);
    state.setSourcePath(FolderPart(path));
    state.DocumentName = NamePart(path);
    // An error shown is one of the document that was open.
    m_context.showErrorLine(QString());
    m_context.UpdateCaption();
    m_context.editor()->setText(QString::fromStdU16String(text));
    m_context.UpdateStatus();
    state.Modified = false;
    m_context.FormatText(WholeTextRun);
    m_context.editor()->setFocus();
    return true;
}

bool Documents::SaveDocument()
{
    FileDialogInfo &info = m_fileDialogInfo;
    ProgramState &state = m_context.state();
    const QString text = m_context.editor()->text();
    if (text.isEmpty())
        return false;
    info.Mode = 2;
    info.Folder = state.sourcePath();
    info.FileName = state.DocumentName.isEmpty() ? UntitledDocumentName : state.DocumentName;
    if (m_context.feedback().fileDialog(info) == 2)
        return false;

    const QString path = info.FileName;
    const QString folder = FolderPart(path);
    const QString name = NamePart(path);
    if (name.isEmpty()) {
        warn(tr("No file name was given, so the document was not saved."));
        return false;
    }
    if (folder.isEmpty() || !QFileInfo(folder).isAbsolute()) {
        warn(tr("Choose a folder to save %1 in; the document was not saved.").arg(name));
        return false;
    }

    Encoding encoding = state.encoding;
    const std::string bytes = DocumentBytes(text.toStdU16String(), encoding);
    const QString error = writeWholeFile(path, bytes);
    if (!error.isEmpty()) {
        warn(tr("The document could not be saved to %1: %2\nYour text is still in the editor.")
                 .arg(shown(path), sentence(error)));
        return false;
    }
    if (encoding != state.encoding) {
        m_context.feedback().message(
            QMessageBox::Information,
            tr("The document holds characters that Windows-1252 cannot represent, so %1 was "
               "saved as UTF-8.")
                .arg(name));
        state.encoding = encoding;
    }

    state.setSourcePath(folder);
    state.DocumentName = name;
    state.Modified = false;
    m_context.UpdateCaption();
    m_context.UpdateStatus();
    return true;
}

void Documents::CloseDocument()
{
    ProgramState &state = m_context.state();
    state.DocumentName.clear();
    state.encoding = Encoding{};
    // Emptying the editor is no edit of the document: the flag stays as it was.
    const bool modified = state.Modified;
    m_context.editor()->setText(QString());
    state.Modified = modified;
    m_context.showErrorLine(QString());
    m_context.UpdateStatus();
    m_context.UpdateCaption();
}

} // namespace brevlin
