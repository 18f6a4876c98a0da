/*
 * Moves the one document between the disk, the editor and the window's shared ProgramState, asking
 * the user through the replaceable functions in m_dialogs. Opening and saving do the work that can
 * fail first (dialog, checks, reading, writing) and touch the editor and the state only once it
 * has succeeded. OpenDocument and CloseDocument replace the text without asking, so a caller that
 * must keep unsaved changes runs QuerySaveDocument beforehand and goes on only when it returns
 * true.
 */
#include "documents.h"

#include "document/documentfile.h"
#include "editor/documenteditor.h"
#include "filewriting.h"
#include "mainwindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brevlin {

namespace {

const QString UntitledName = QStringLiteral("Untitled.html");

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

Documents::Documents(MainWindow &window)
    : m_window(window), m_fileDialogInfo(ProgramFileDialogInfo())
{
    // The default functions hold `this`, so a copy of this object would still call into the
    // original.
    m_dialogs.fileDialog = [this](FileDialogInfo &info) {
        return ExecuteFileDialog(info, &m_window);
    };
    m_dialogs.savePrompt = [this] {
        return QMessageBox::information(&m_window, QStringLiteral("Information"),
                                        QStringLiteral("Save current document?"),
                                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    };
    m_dialogs.message = [this](QMessageBox::Icon icon, const QString &text) {
        QMessageBox box(icon, QStringLiteral("Brevlin"), text, QMessageBox::Ok, &m_window);
        box.exec();
    };
}

void Documents::warn(const QString &text)
{
    m_dialogs.message(QMessageBox::Warning, text);
}

bool Documents::QuerySaveDocument()
{
    // An empty text passes even when modified: SaveDocument refuses an empty editor, so a Yes
    // could never let the caller go on.
    if (!m_window.state().Modified || m_window.reEditor->text().isEmpty())
        return true;
    switch (m_dialogs.savePrompt()) {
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
    ProgramState &state = m_window.state();
    info.Mode = 1;
    // The record is shared with SaveDocument, which leaves its last file name in it.
    info.FileName.clear();
    info.Folder = state.SourcePath;
    if (m_dialogs.fileDialog(info) == 2)
        return;

    // Read and copy first: a failure must leave the editor and the state untouched.
    const QString path = info.FileName;
    if (QFileInfo(path).isDir()) {
        warn(QStringLiteral("%1 is a folder, not a document.").arg(shown(path)));
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        warn(QStringLiteral("The document %1 could not be opened: %2")
                 .arg(shown(path), file.errorString()));
        return;
    }
    // readAll has no failure result and hands back whatever it got; only error() tells a broken
    // read from a short or empty file.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        warn(QStringLiteral("The document %1 could not be read: %2")
                 .arg(shown(path), file.errorString()));
        return;
    }
    const QString copyError = writeWholeFile(m_window.temporaryDocumentPath(), bytes);
    if (!copyError.isEmpty()) {
        warn(QStringLiteral("The document %1 was not opened: its working copy %2 could not be "
                            "written: %3")
                 .arg(shown(path), shown(m_window.temporaryDocumentPath()), copyError));
        return;
    }

    // The editor gets the very bytes now in the working copy.
    const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
    state.encoding = DetectEncoding(view);
    const std::u16string text = EditorTextFromBytes(view, state.encoding);
    state.SourcePath = FolderPart(path);
    state.DocumentName = NamePart(path);
    m_window.UpdateCaption();
    m_window.reEditor->setText(QString::fromStdU16String(text));
    m_window.UpdateStatus();
    // Cleared after setText, so that nothing the new text did to the flag survives the opening.
    state.Modified = false;
    m_window.FormatText(1);
    m_window.reEditor->setFocus();
}

bool Documents::SaveDocument()
{
    FileDialogInfo &info = m_fileDialogInfo;
    ProgramState &state = m_window.state();
    const QString text = m_window.reEditor->text();
    if (text.isEmpty())
        return false;
    info.Mode = 2;
    info.Folder = state.SourcePath;
    info.FileName = state.DocumentName.isEmpty() ? UntitledName : state.DocumentName;
    if (m_dialogs.fileDialog(info) == 2)
        return false;

    const QString path = info.FileName;
    const QString folder = FolderPart(path);
    const QString name = NamePart(path);
    if (name.isEmpty()) {
        warn(QStringLiteral("No file name was given, so the document was not saved."));
        return false;
    }
    // A bare name such as "a.html" or a relative folder would be resolved against the process's
    // current directory, which the user cannot see.
    if (folder.isEmpty() || !QFileInfo(folder).isAbsolute()) {
        warn(
            QStringLiteral("Choose a folder to save %1 in; the document was not saved.").arg(name));
        return false;
    }

    // A local copy, because DocumentBytes may switch it to UTF-8 when the text does not fit;
    // state.encoding keeps its old value if the write then fails.
    Encoding encoding = state.encoding;
    const std::string bytes = DocumentBytes(text.toStdU16String(), encoding);
    const QString error = writeWholeFile(path, bytes);
    if (!error.isEmpty()) {
        warn(QStringLiteral("The document could not be saved to %1: %2\nYour text is still in "
                            "the editor.")
                 .arg(shown(path), error));
        return false;
    }
    if (encoding != state.encoding) {
        m_dialogs.message(QMessageBox::Information,
                          QStringLiteral("The document holds characters that Windows-1252 "
                                         "cannot represent, so %1 was saved as UTF-8.")
                              .arg(name));
        state.encoding = encoding;
    }

    // Both file dialogs start in SourcePath, so the next one opens in the folder this file went
    // to.
    state.SourcePath = folder;
    state.DocumentName = name;
    state.Modified = false;
    m_window.UpdateCaption();
    m_window.UpdateStatus();
    return true;
}

void Documents::CloseDocument()
{
    ProgramState &state = m_window.state();
    state.DocumentName.clear();
    // Back to the default encoding, so that a text typed next and saved does not inherit the
    // closed document's.
    state.encoding = Encoding{};
    // Emptying the editor is no edit of the document: the flag stays as it was.
    const bool modified = state.Modified;
    m_window.reEditor->setText(QString());
    state.Modified = modified;
    m_window.UpdateStatus();
    m_window.UpdateCaption();
}

} // namespace brevlin
