#pragma once

#include "programstate.h"

#include <QMainWindow>

#include <array>
#include <memory>
#include <string>

class QLabel;
class QListWidget;
class QMenu;
class QToolBar;
class QToolButton;

namespace brevlin {

class DocumentEditor;
class FindDialog;
class ReplaceDialog;
class Documents;
class SyntaxCheck;

// The one window: tool bars, the editor, the one-line error list and the status bar. It owns
// the program state and the settings file and wires the commands to the classes that do the
// work.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // `programFolder` holds Brevlin.ini and the temporary source document; empty means the
    // folder of the executable when it is writable, else the user's configuration folder.
    explicit MainWindow(const QString &programFolder = QString(), QWidget *parent = nullptr);
    ~MainWindow() override;

    ProgramState &state() { return m_state; }
    // Open, save and close of the document, with the file dialog's record.
    Documents &documents() { return *m_documents; }
    const ProgramState &state() const { return m_state; }

    QString settingsPath() const { return m_state.ProgramFolder + SettingsFileName; }
    QString temporaryDocumentPath() const { return m_state.ProgramFolder + TemporaryDocumentName; }
    // Replaces the temporary source document with `bytes`; on failure tells the user (the path
    // and the reason) and returns false.
    bool writeTemporaryDocument(const std::string &bytes);

    // Title from DocumentName: "name - Brevlin", or "Brevlin" without a document.
    void UpdateCaption();
    // Caret "line : column", line and character counts (a line break counts as two), lock keys.
    void UpdateStatus();
    // Colours the editor: the whole text for run 1, the stretch around the caret otherwise.
    void FormatText(int run);

    void LoadSettings();
    void SaveSettings();

    QLabel *statusPanel(int index) const { return m_panels[index]; }
    // The widths of status panels 0 and 1 for a status bar `width` pixels wide.
    static int sharedPanelWidth(int width) { return (width - 110) / 2; }
    // The fixed width of a tool bar, after any scaling of the window.
    int fixedToolBarWidth(const QToolBar *bar) const;

    // The folder of the executable when writable, else the user's configuration folder.
    static QString defaultProgramFolder();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void sbOpenClick();
    void sbCloseClick();
    void sbSaveClick();
    void sbSyntaxCheckClick();
    void sbClearErrorsClick();
    void sbOptimizeClick();
    void sbUndoClick();
    void sbFindClick();
    void sbReplaceClick();
    void sbPropertiesClick();
    void sbSelectAllClick();
    void sbCutClick();
    void sbCopyClick();
    void sbPasteClick();
    void sbDeleteClick();
    void sbAboutClick();
    void reEditorKeyUp(int key, Qt::KeyboardModifiers modifiers);
    void FindDialog1Find();
    void ReplaceDialog1Find();
    // Replace (all = false) or Replace All (all = true) in the replace dialog.
    void ReplaceDialog1Replace(bool all);

private:
    void FormShow();
    void FormClose();
    void StatusBar1Resize();
    void placeStatusPanels();
    void tbAboutResize(QToolBar *bar);
    void buildToolBars();
    void buildStatusBar();
    QToolButton *addButton(QToolBar *bar, const char *name, const QString &hint,
                           const QString &themeIcon, const QString &glyph,
                           void (MainWindow::*handler)());
    void addDivider(QToolBar *bar);
    void buildPopupMenu();
    // Pasting or cutting into an editor without a document names it "Untitled.html".
    void nameUntitledDocument();
    // Grows fonts and controls by multiplier / divisor, as done on screens wider than 800 pixels.
    void scaleBy(int multiplier, int divisor);

    ProgramState m_state;
    std::unique_ptr<Documents> m_documents;
    std::unique_ptr<SyntaxCheck> m_syntaxCheck;
    bool m_shown = false;
    int m_scaleMultiplier = 1;
    int m_scaleDivisor = 1;

public:
    // Controls, named as the rest of the program and the tests know them.
    QToolBar *tbStandard = nullptr;
    QToolBar *tbCheck = nullptr;
    QToolBar *tbEdit = nullptr;
    QToolBar *tbAbout = nullptr;
    QToolButton *sbOpen = nullptr;
    QToolButton *sbClose = nullptr;
    QToolButton *sbSave = nullptr;
    QToolButton *sbSyntaxCheck = nullptr;
    QToolButton *sbClearErrors = nullptr;
    QToolButton *sbOptimize = nullptr;
    QToolButton *sbUndo = nullptr;
    QToolButton *sbFind = nullptr;
    QToolButton *sbReplace = nullptr;
    QToolButton *sbProperties = nullptr;
    QToolButton *sbSelectAll = nullptr;
    QToolButton *sbCut = nullptr;
    QToolButton *sbCopy = nullptr;
    QToolButton *sbPaste = nullptr;
    QToolButton *sbDelete = nullptr;
    QToolButton *sbAbout = nullptr;
    DocumentEditor *reEditor = nullptr;
    QListWidget *lbError = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    FindDialog *FindDialog1 = nullptr;       // created at the first Find
    ReplaceDialog *ReplaceDialog1 = nullptr; // created at the first Replace

private:
    QWidget *m_panelHost = nullptr;
    QLabel *m_panels[5] = {};
    std::array<int, 5> m_panelWidths = {};
};

} // namespace brevlin
