#include "commands/documents.h"

#include "documentcontext.h"
#include "editor/documenteditor.h"
#include "filewriting.h"
#include "memory/hugepages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <future>
#include <utility>

namespace brevlin {

namespace {

// Documents larger than this show their loading in the status bar.
constexpr qint64 kProgressShownFrom = 4 << 20;
// Bytes read at a time.
constexpr qint64 kReadPiece = 1 << 20;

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
    if (!m_context.document().isModified() || m_context.editor()->text().isEmpty())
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
    info.Mode = OpenMode;
    info.FileName.clear();
    info.Folder = m_context.state().sourcePath();
    if (m_context.feedback().fileDialog(info) == mrCancel)
        return;
    OpenDocumentFile(info.FileName);
}

QString Documents::openRefusal(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return tr("%1 is a folder, not a document.").arg(shown(path));
    if (info.exists() && !info.isFile())
        return tr("%1 is no file that holds a document (a device or a pipe).").arg(shown(path));
    // Only a regular file gets here, so opening it cannot block.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return tr("The document %1 could not be opened: %2")
            .arg(shown(path), sentence(file.errorString()));
    return {};
}

bool Documents::refuseUnopenable(const QString &path)
{
    const QString refusal = openRefusal(path);
    if (refusal.isEmpty())
        return false;
    warn(refusal);
    return true;
}

bool Documents::OpenDocumentFile(const QString &path)
{
    if (refuseUnopenable(path))
        return false;
    const QFileInfo info(path);
    const bool showsProgress = info.size() > kProgressShownFrom;
    const QString workingCopy = m_context.temporaryDocumentPath();
    const EditorDocument::Settings settings = m_context.editor()->documentSettings();
    QThread *editorThread = m_context.editor()->thread();

    CommandRunner::Options options;
    options.tooLarge = tr("The document %1 is too large to open.").arg(shown(path));
    options.stoppable = true;
    if (showsProgress)
        options.showProgress = [this](int percent) {
            m_context.showProgress(tr("loading... %1%").arg(percent));
        };
    return m_context.runner().start(
        [=](std::stop_token stop, ProgressCounter &progress) {
            return loadDocument(path, workingCopy, settings, editorThread, stop, progress);
        },
        [this, path](Loaded loaded) { adoptDocument(path, std::move(loaded)); },
        std::move(options));
}

Documents::Loaded Documents::loadDocument(const QString &path, const QString &workingCopy,
                                          const EditorDocument::Settings &settings,
                                          QThread *editorThread, std::stop_token stop,
                                          ProgressCounter &progress)
{
    const auto failure = [](const QString &error) {
        Loaded loaded;
        loaded.error = error;
        return loaded;
    };
    // Read and copy first: a failure must leave the editor and the state untouched.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(tr("The document %1 could not be opened: %2")
                           .arg(shown(path), sentence(file.errorString())));
    // Read to the end, not to the size the system gives: some files (/proc) give none. The
    // byte to spare sees the end without growing the buffer.
    QByteArray bytes(file.size() + 1, Qt::Uninitialized);
    AdviseHugePages(bytes.constData(), std::size_t(bytes.size()));
    // Reading the file and filling the document each take half of the bar.
    ProgressStage reading(progress, 0, 50);
    reading.begin(file.size());
    qint64 read = 0;
    for (qint64 piece;; read += piece) {
        if (stop.stop_requested())
            return failure(QString());
        if (read == bytes.size())
            bytes.resize(read + std::max(read / 2, kReadPiece));
        piece = file.read(bytes.data() + read, std::min(kReadPiece, bytes.size() - read));
        if (piece <= 0)
            break;
        reading.step(read + piece);
    }
    if (file.error() != QFileDevice::NoError)
        return failure(tr("The document %1 could not be read: %2")
                           .arg(shown(path), sentence(file.errorString())));
    bytes.truncate(read);
    const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
    // Only UTF-16 and UTF-32 can be refused, and their first bytes tell.
    if (const std::string refusal = EncodingRefusal(view, DetectWideEncoding(view));
        !refusal.empty())
        return failure(tr("The document %1 could not be opened: %2")
                           .arg(shown(path), sentence(QString::fromStdString(refusal))));
    // The editor gets the very bytes the working copy gets.
    const Encoding encoding = DetectEncoding(view);
    const QString text = editorText(view, encoding);
    // The working copy is written while the document is built: beside the decoding, which
    // keeps both cores busy, it slowed it. The writing lets the bytes go as soon as it is done,
    // long before a large document is built, so they add nothing to the peak of memory.
    std::future<QString> copied = std::async(
        std::launch::async, [bytes = std::exchange(bytes, QByteArray()), workingCopy]() mutable {
            const QString error = writeWholeFile(workingCopy, bytes);
            bytes = QByteArray();
            return error;
        });
    ProgressStage filling(progress, 50, 100);
    auto document = EditorDocument::build(text, settings, &filling, stop);
    if (const QString copyError = copied.get(); !copyError.isEmpty())
        return failure(tr("The document %1 was not opened: its working copy %2 could not be "
                          "written: %3")
                           .arg(shown(path), shown(workingCopy), sentence(copyError)));
    if (!document)
        return failure(QString()); // stopped
    document->moveToThread(editorThread);
    return Loaded{QString(), encoding, std::move(document)};
}

void Documents::adoptDocument(const QString &path, Loaded loaded)
{
    if (!loaded.error.isEmpty()) {
        warn(loaded.error);
        return;
    }
    Document &document = m_context.document();
    document.setEncoding(loaded.encoding);
    m_context.state().setSourcePath(FolderPart(path));
    // The title names the document before its text shows.
    document.setName(NamePart(path));
    // An error shown is one of the document that was open.
    m_context.showErrorLine(QString());
    // The status follows the new text and caret.
    m_context.editor()->adopt(std::move(loaded.document), DocumentEditor::NewHistory);
    document.setModified(false);
    m_context.FormatText(WholeTextRun);
    m_context.editor()->setFocus();
}

bool Documents::SaveDocument()
{
    FileDialogInfo &info = m_fileDialogInfo;
    Document &document = m_context.document();
    const QString text = m_context.editor()->text();
    if (text.isEmpty())
        return false;
    info.Mode = SaveMode;
    info.Folder = m_context.state().sourcePath();
    info.FileName = document.isOpen() ? document.name() : UntitledDocumentName;
    if (m_context.feedback().fileDialog(info) == mrCancel)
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

    const DocumentContext::WrittenDocument saved =
        DocumentContext::writeDocument(text, document.encoding(), path);
    if (!saved.error.isEmpty()) {
        warn(tr("The document could not be saved to %1: %2\nYour text is still in the editor.")
                 .arg(shown(path), sentence(saved.error)));
        return false;
    }
    if (saved.encoding != document.encoding()) {
        m_context.feedback().message(
            QMessageBox::Information,
            tr("The document holds characters that Windows-1252 cannot represent, so %1 was "
               "saved as UTF-8.")
                .arg(name));
        document.setEncoding(saved.encoding);
    }

    m_context.state().setSourcePath(folder);
    document.setName(name);
    document.setModified(false);
    return true;
}

void Documents::CloseDocument()
{
    Document &document = m_context.document();
    document.setName(QString());
    document.setEncoding(Encoding{});
    // A new, empty text: no edit, so Modified stays as it was.
    m_context.editor()->setText(QString());
    m_context.showErrorLine(QString());
}

} // namespace brevlin
