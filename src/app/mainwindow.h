#pragma once

#include <QMainWindow>

#include <memory>

class QAction;
class QMenu;
class QShortcut;
class QToolBar;

namespace brevlin {

class CheckAsYouType;
class DocumentContext;
class Documents;
class EditCommands;
class FindReplace;
class GoToLine;
class LineNumberGutter;
class OptimizeCommand;
class StatusBar;
class SyntaxCheck;

// The one window: it lays out the tool bars, the editor, the error list and the status bar,
// makes one action per command (shared by its tool button, the context menu and its key) and
// wires them to the commands, which work on the document context. It loads the settings at
// start and writes them, with its bounds, at close.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // `programFolder` holds Brevlin.ini and the temporary source document; empty means the
    // folder of the executable when it is writable, else the user's configuration folder.
    explicit MainWindow(const QString &programFolder = QString(), QWidget *parent = nullptr);
    ~MainWindow() override;

    DocumentContext &context() { return *m_context; }

    // Opens the document at `path` as Open would after its file dialog: the save prompt
    // first, then the document, or a message when it cannot be read.
    void openDocument(const QString &path);

    // The fixed width of a tool bar, after any scaling of the window.
    int fixedToolBarWidth(const QToolBar *bar) const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void FormShow();
    void FormClose();
    // The resize handler of all four tool bars: sets `bar` back to its fixed width.
    void tbAboutResize(QToolBar *bar);
    void reEditorKeyUp();
    // The handlers of the window's own commands, each shared by its tool button, its key and,
    // where it has one, its entry in the context menu (one action).
    void sbOpenClick();
    void sbCloseClick();
    void sbPropertiesClick();
    void sbAboutClick();
    // Enables what a running long command allows, or everything again when it ended.
    void showBusy(bool busy);
    // Enables each action when it can act: not while a long command runs (but Copy, Select All
    // and About), Undo with something to undo, Cut and Copy with a selection.
    void updateActions();

    void buildActions();
    void buildToolBars();
    void buildPopupMenu();
    QAction *action(const char *name) const;
    // Grows fonts and controls by multiplier / divisor, as done on screens wider than 800 pixels.
    void scaleBy(int multiplier, int divisor);

    std::unique_ptr<DocumentContext> m_context;
    std::unique_ptr<Documents> m_documents;
    std::unique_ptr<SyntaxCheck> m_syntaxCheck;
    std::unique_ptr<OptimizeCommand> m_optimize;
    std::unique_ptr<FindReplace> m_findReplace;
    std::unique_ptr<EditCommands> m_edit;
    std::unique_ptr<GoToLine> m_goToLine;
    std::unique_ptr<CheckAsYouType> m_checkAsYouType;

    QToolBar *tbStandard = nullptr;
    QToolBar *tbCheck = nullptr;
    QToolBar *tbEdit = nullptr;
    QToolBar *tbAbout = nullptr;
    StatusBar *StatusBar1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    LineNumberGutter *m_lineNumbers = nullptr;
    QShortcut *m_stopKey = nullptr; // Escape, while a command that may be stopped runs

    bool m_shown = false;
    bool m_busy = false; // a long command runs
    int m_scaleMultiplier = 1;
    int m_scaleDivisor = 1;
};

} // namespace brevlin
