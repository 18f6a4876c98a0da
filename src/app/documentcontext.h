#pragma once

#include "colour/formattext.h"
#include "commands/commandrunner.h"
#include "document.h"
#include "feedback.h"
#include "programstate.h"
#include "settings/programoptions.h"

#include <QObject>

#include <string>
#include <utility>

class QListWidget;
class QWidget;

namespace brevlin {

class DocumentEditor;

// What every command works on: the program state, the document, the editor `reEditor`, the
// one-line error list `lbError`, the temporary source document and the feedback seam. The
// commands depend on this, not on the main window, so they run without one; the window lays
// the two widgets out and shows the title and the status that the document and the context
// announce.
class DocumentContext : public QObject
{
    Q_OBJECT

public:
    // `programFolder` holds Brevlin.ini and the temporary source document ("/" is appended
    // when missing). The editor and the error list are made as children of `host`, which must
    // outlive the context; the feedback starts as standardFeedback over `host`'s window.
    DocumentContext(const QString &programFolder, QWidget *host);
    ~DocumentContext() override;

    ProgramState &state() { return m_state; }
    const ProgramState &state() const { return m_state; }
    // The open document's name, encoding and Modified; Modified follows the editor's edits.
    Document &document() { return m_document; }
    const Document &document() const { return m_document; }
    DocumentEditor *editor() const { return m_editor; }
    QListWidget *errorList() const { return m_errorList; }
    Feedback &feedback() { return m_feedback; }
    ProgramOptions &options() { return m_options; }
    // Runs the one long command at a time (Open, Optimize, Replace All, the Syntax Check).
    CommandRunner &runner() { return m_runner; }

    QString settingsPath() const { return m_state.ProgramFolder + SettingsFileName; }
    QString optionsPath() const { return m_state.ProgramFolder + OptionsFileName; }
    QString temporaryDocumentPath() const { return m_state.ProgramFolder + TemporaryDocumentName; }

    // Reads the editor settings from Brevlin.ini, writing a first file when there is none; a
    // SourcePath that is no existing folder becomes the program folder. A settings file that
    // cannot be read (a folder, a pipe, a device, one too large) leaves the defaults, with one
    // warning on standard error. Reads the options from their own file; without one that can
    // be read they keep their defaults.
    void LoadSettings();
    // Writes `lines` as the whole settings file; tells the user when it cannot be written.
    // Nothing is written when LoadSettings found something other than a file at its name.
    void writeSettings(const SettingsLines &lines);
    // Writes options() to the options file; tells the user when it cannot be written.
    void writeOptions();

    // The editor's text as a file holds it, and whether the file could be written.
    struct WrittenDocument
    {
        std::string bytes; // CR LF line ends, in `encoding`
        Encoding encoding; // the document's, or UTF-8 when Windows-1252 cannot hold the text
        QString error;     // why the file could not be written; empty when it was
    };
    // Writes `text` to the file at `path` (the document itself, or the temporary source
    // document that the check works on) in the document's `encoding`. Touches no widget, so it
    // runs on any thread. Optimize writes its own, beside the pass.
    static WrittenDocument writeDocument(const QString &text, Encoding encoding,
                                         const QString &path);
    // Tells the user that the temporary source document cannot be written, and why.
    void reportWorkingCopyError(const QString &error);

    // Colours the editor's text, the whole of it or the stretch around the caret; a whole-text
    // run shows its progress in the status bar.
    void FormatText(FormatRun run);

    // The window title for the current document: "name - Brevlin", or "Brevlin". It changes
    // with the document's name (Document::nameChanged).
    QString caption() const;
    // Shows `text` in the status bar's first panel at once, as a long command's progress.
    void showProgress(const QString &text) { emit progressShown(text); }
    // Announces the status (statusChanged) to the window: all its panels, the lock keys and a
    // progress text left in the first one included. The caret's place and the counts follow
    // the editor by themselves.
    void UpdateStatus();

    // Puts the caret at `position` (an editor position) with nothing selected, scrolls its line
    // to the middle of the editor and gives the editor the focus.
    void placeCaret(int position);

    // Pasting or cutting into an editor without a document names it "Untitled.html".
    void nameUntitledDocument();

    // Makes `line`, as ReadableLine shows it, the error list's one line; an empty `line`
    // leaves the list empty.
    void showErrorLine(const QString &line);
    // Gives the error list's line the place of its error (1-based line and column; 0 when not
    // known), which activating the line goes to, and `hint` as its tooltip and as the status
    // bar's message (until the text changes).
    void explainErrorLine(int line, int column, const QString &hint);
    // The place explainErrorLine gave the list's line: {0, 0} when none.
    std::pair<int, int> errorPlace() const;

signals:
    void statusChanged();
    // A progress text for the first status panel, to be shown at once.
    void progressShown(const QString &text);
    // A message for the status bar's message area; empty clears it.
    void messageShown(const QString &text);

private:
    // Writes `lines` as the whole file at `path`; tells the user when it cannot be written.
    void writeLines(const QString &path, const SettingsLines &lines);

    ProgramState m_state;
    Document m_document;
    bool m_keepSettingsFile = false; // what stands at the settings file's name is no file
    DocumentEditor *m_editor;
    QListWidget *m_errorList;
    Feedback m_feedback;
    ProgramOptions m_options;
    CommandRunner m_runner;
};

} // namespace brevlin
