#include "documentcontext.h"

#include "check/readableline.h"
#include "document/documentfile.h"
#include "editor/coloureditoradapter.h"
#include "editor/documenteditor.h"
#include "filewriting.h"
#include "stringview.h"
#include "text/textsearch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QStandardPaths>

#include <cstdio>

namespace brevlin {

namespace {

QString withSeparator(const QString &folder)
{
    std::string path = folder.toStdString();
    AppendSeparator(path);
    return QString::fromStdString(path);
}

// The folder of the executable when it is writable (a build tree, a portable install),
// else the user's configuration folder, made when missing.
QString defaultProgramFolder()
{
    const QString exeFolder = QCoreApplication::applicationDirPath();
    if (QFileInfo(exeFolder).isWritable())
        return exeFolder;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(config);
    return config;
}

// A path as a terminal may show it: controls and stray bytes escaped.
std::string readableName(const QString &path)
{
    return ReadableName(QFile::encodeName(path).toStdString());
}

} // namespace

DocumentContext::DocumentContext(const QString &programFolder, QWidget *host)
    : m_editor(new DocumentEditor(host)), m_errorList(new QListWidget(host)),
      m_feedback(standardFeedback(host ? host->window() : nullptr))
{
    m_state.ProgramFolder =
        withSeparator(programFolder.isEmpty() ? defaultProgramFolder() : programFolder);
    m_state.setSourcePath(m_state.ProgramFolder);
    m_editor->setObjectName(QStringLiteral("reEditor"));
    m_errorList->setObjectName(QStringLiteral("lbError"));
    m_errorList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any edit of the text, by whatever route, and only that marks the document modified; a
    // new text (opening, closing) is no edit.
    connect(m_editor, &DocumentEditor::textEdited, &m_document,
            [this] { m_document.setModified(true); });
    // A long command that ran out of memory changed nothing; the runner is idle again, so its
    // progress already gave way to the status.
    connect(&m_runner, &CommandRunner::failed, this,
            [this](const QString &message) { m_feedback.message(QMessageBox::Warning, message); });
    // While a command works on the text nothing else may change it, but the text can still be
    // scrolled, selected and copied; a stopped command's progress gives way to the status.
    connect(&m_runner, &CommandRunner::busyChanged, this, [this](bool busy) {
        m_editor->setReadOnly(busy);
        if (busy) {
            m_editor->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                              Qt::TextSelectableByKeyboard);
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        } else {
            QGuiApplication::restoreOverrideCursor();
            UpdateStatus();
        }
    });
}

DocumentContext::~DocumentContext()
{
    if (m_runner.isBusy())
        QGuiApplication::restoreOverrideCursor();
}

void DocumentContext::LoadSettings()
{
    const std::string path = QFile::encodeName(settingsPath()).toStdString();
    if (!QFileInfo::exists(settingsPath()))
        writeSettings(SaveSettings(m_state));
    SettingsLines lines;
    const std::string error = ReadSettingsFile(path, lines);
    // A missing file was reported when it could not be written above.
    if (!error.empty() && QFileInfo::exists(settingsPath())) {
        // Whatever stands at the name is kept as it is: a folder, a pipe or a device is no
        // place to write the settings to.
        m_keepSettingsFile = !QFileInfo(settingsPath()).isFile();
        std::fprintf(stderr, "brevlin: %s: %s; starting with the default settings\n",
                     readableName(settingsPath()).c_str(), error.c_str());
    }
    static_cast<EditorSettings &>(m_state) = brevlin::LoadSettings(lines);
    if (m_state.SourcePath.empty() || !QFileInfo(m_state.sourcePath()).isDir())
        m_state.setSourcePath(m_state.ProgramFolder);
    m_editor->setTagColours(m_state.TextColor, m_state.TagColor);
    // Options that cannot be read keep their defaults.
    SettingsLines options;
    ReadSettingsFile(QFile::encodeName(optionsPath()).toStdString(), options);
    m_options = LoadProgramOptions(options);
}

void DocumentContext::writeLines(const QString &path, const SettingsLines &lines)
{
    const std::string error = WriteSettingsFile(QFile::encodeName(path).toStdString(), lines);
    if (!error.empty())
        m_feedback.message(QMessageBox::Warning, tr("The settings could not be written to %1.\n%2")
                                                     .arg(QDir::toNativeSeparators(path),
                                                          sentence(QString::fromStdString(error))));
}

void DocumentContext::writeSettings(const SettingsLines &lines)
{
    if (!m_keepSettingsFile)
        writeLines(settingsPath(), lines);
}

void DocumentContext::writeOptions()
{
    writeLines(optionsPath(), SaveProgramOptions(m_options));
}

DocumentContext::WrittenDocument
DocumentContext::writeDocument(const QString &text, Encoding encoding, const QString &path)
{
    WrittenDocument written;
    written.encoding = encoding;
    written.bytes = DocumentBytes(viewOf(text), written.encoding);
    written.error = writeWholeFile(path, written.bytes);
    return written;
}

void DocumentContext::reportWorkingCopyError(const QString &error)
{
    m_feedback.message(
        QMessageBox::Warning,
        tr("Cannot create file %1\n%2")
            .arg(QDir::toNativeSeparators(temporaryDocumentPath()), sentence(error)));
}

void DocumentContext::FormatText(FormatRun run)
{
    m_editor->setTagColours(m_state.TextColor, m_state.TagColor);
    if (run == LocalRun) {
        ColourEditorAdapter editor(*m_editor, [this] { UpdateStatus(); });
        brevlin::FormatText(editor, run, m_state.TextColor, m_state.TagColor);
        return;
    }
    // The editor keeps the colours of the whole-text run as the text changes, so the run
    // itself is the editor's; what it leaves is the same: the caret in view, the status.
    if (m_editor->text().isEmpty())
        return;
    m_editor->recolourWholeText();
    m_editor->ensureCursorVisible();
    UpdateStatus();
}

QString DocumentContext::caption() const
{
    return m_document.isOpen() ? m_document.name() + QStringLiteral(" - ") + ProgramName
                               : ProgramName;
}

void DocumentContext::UpdateStatus()
{
    emit statusChanged();
}

void DocumentContext::placeCaret(int position)
{
    m_editor->select(position, 0);
    m_editor->centerCursor();
    m_editor->setFocus();
}

void DocumentContext::nameUntitledDocument()
{
    if (!m_document.isOpen())
        m_document.setName(UntitledDocumentName);
}

namespace {

constexpr int ErrorLineRole = Qt::UserRole;
constexpr int ErrorColumnRole = Qt::UserRole + 1;

} // namespace

void DocumentContext::explainErrorLine(int line, int column, const QString &hint)
{
    if (QListWidgetItem *item = m_errorList->item(0)) {
        item->setData(ErrorLineRole, line);
        item->setData(ErrorColumnRole, column);
        item->setToolTip(hint);
    }
    emit messageShown(hint);
}

std::pair<int, int> DocumentContext::errorPlace() const
{
    const QListWidgetItem *item = m_errorList->item(0);
    if (!item)
        return {0, 0};
    return {item->data(ErrorLineRole).toInt(), item->data(ErrorColumnRole).toInt()};
}

void DocumentContext::showErrorLine(const QString &line)
{
    emit messageShown(QString());
    m_errorList->clear();
    // One line a person can read, however long the parser's words or odd their characters.
    if (!line.isEmpty())
        m_errorList->addItem(QString::fromStdU16String(ReadableLine(viewOf(line))));
}

} // namespace brevlin
