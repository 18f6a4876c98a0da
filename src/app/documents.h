#pragma once

#include "dialogs/filedialog.h"

#include <QMessageBox>

#include <functional>

namespace brevlin {

class MainWindow;

// Opening, saving and closing the one document of the main window, and the prompt that keeps
// unsaved changes from being thrown away. A failure is shown to the user and changes nothing:
// the editor, the document's name and the modified flag stay as they were.
class Documents
{
public:
    // What the commands ask of the user. Each has a working default; tests replace them to
    // answer in code.
    struct Dialogs
    {
        // Runs the file dialog over the record: 2 = cancelled, else FileName holds the choice.
        std::function<int(FileDialogInfo &)> fileDialog;
        // Asks "Save current document?"; answers Yes, No or Cancel.
        std::function<QMessageBox::StandardButton()> savePrompt;
        // Tells the user something went wrong (Warning) or what was done (Information).
        std::function<void(QMessageBox::Icon, const QString &)> message;
    };

    explicit Documents(MainWindow &window);

    Dialogs &dialogs() { return m_dialogs; }
    // The file dialog's record; it keeps the chosen filters between runs.
    FileDialogInfo &fileDialogInfo() { return m_fileDialogInfo; }

    // True to go on with an open, a close or the end of the program, false to abandon it. Asks
    // only when the text is modified and not empty; Yes answers true only when the document
    // was saved.
    bool QuerySaveDocument();

    // Lets the user choose a document and loads it into the editor.
    void OpenDocument();

    // Lets the user choose where to save the editor text and writes it there; a document
    // without a name is proposed as "Untitled.html". Does nothing for an empty editor. True
    // when the document was written.
    bool SaveDocument();

    // Empties the editor and forgets the document's name.
    void CloseDocument();

private:
    void warn(const QString &text);

    MainWindow &m_window;
    FileDialogInfo m_fileDialogInfo;
    Dialogs m_dialogs;
};

} // namespace brevlin
