/*
 * Builds the main window and joins its parts: the shared document context, the command objects
 * that work on it, the actions that start them and the bars and menu that offer them. Each action
 * is made once and found again by its object name, so buttons, menu entries and keys run the same
 * code and are enabled together. Signals from the editor, the document and the command runner keep
 * title, status bar and actions up to date. Opening a document, closing it and closing the window
 * first pass through QuerySaveDocument, and a refusal there leaves things as they are.
 */
#include "mainwindow.h"

#include "commands/checkasyoutype.h"
#include "commands/documents.h"
#include "commands/editcommands.h"
#include "commands/findreplace.h"
#include "commands/gotoline.h"
#include "commands/optimizecommand.h"
#include "commands/syntaxcheck.h"
#include "dialogs/aboutbox.h"
#include "dialogs/propertiesdialogbox.h"
#include "documentcontext.h"
#include "editor/documenteditor.h"
#include "editor/linenumbergutter.h"
#include "statusbar.h"
#include "toolicons.h"
#include "windowposition.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevlin {

namespace {

constexpr int kButtonSize = 24;
constexpr int kDividerWidth = 12;
constexpr int kErrorListHeight = 20;

// Fixed widths of the tool bars at design size.
constexpr int kStandardWidth = 76;
constexpr int kCheckWidth = 89;
// Nine buttons, two dividers and the 2 pixel margins at both ends: 9 * 24 + 2 * 12 + 4 = 244. A
// button added to the bar needs its width added here as well, since the bar does not grow by
// itself.
constexpr int kEditWidth = 244;
constexpr int kAboutWidth = 28;

// 0x00F5DFC9: a light blue, red in the low byte.
const QColor kWindowColour(0xC9, 0xDF, 0xF5);

const QString WindowKeyPrefix = QStringLiteral("Form");

// The window's bounds at design size.
const QRect kDesignBounds(200, 150, 544, 375);

// The one local file a drop carries, or an empty string.
QString droppedFile(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls())
        return QString();
    // Asked once: each call may fetch the data from the drag's source anew.
    const QList<QUrl> urls = mime->urls();
    if (urls.size() != 1)
        return QString();
    return urls.first().isLocalFile() ? urls.first().toLocalFile() : QString();
}

} // namespace

// The order of the steps matters. The context comes before the command objects, which are built on
// it; the actions come before the bars and the menu, which look them up by name; the status bar
// comes before the signals that write to it; and the switches come last, since one of them works
// the gutter made just before.
MainWindow::MainWindow(const QString &programFolder, QWidget *parent) : QMainWindow(parent)
{
    setGeometry(kDesignBounds);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kWindowColour);
    setPalette(pal);
    setAcceptDrops(true);

    auto *central = new QWidget(this);
    m_context = std::make_unique<DocumentContext>(programFolder, central);
    m_documents = std::make_unique<Documents>(*m_context);
    m_syntaxCheck = std::make_unique<SyntaxCheck>(*m_context);
    m_optimize = std::make_unique<OptimizeCommand>(*m_context);
    m_findReplace = std::make_unique<FindReplace>(*m_context);
    m_edit = std::make_unique<EditCommands>(*m_context);
    m_goToLine = std::make_unique<GoToLine>(*m_context);
    m_checkAsYouType = std::make_unique<CheckAsYouType>(*m_context);

    DocumentEditor *editor = m_context->editor();
    QListWidget *errorList = m_context->errorList();
    // Room for one line of text plus 6 pixels, but at least 20: a font 17 high gives 23, one 12
    // high gives 20.
    errorList->setFixedHeight(std::max(kErrorListHeight, errorList->fontMetrics().height() + 6));
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(editor, 1);
    layout->addWidget(errorList);
    setCentralWidget(central);

    buildActions();
    buildToolBars();
    buildPopupMenu();
    StatusBar1 = new StatusBar(this);
    setStatusBar(StatusBar1);

    connect(editor, &DocumentEditor::keyReleased, this, &MainWindow::reEditorKeyUp);
    connect(&m_context->document(), &Document::nameChanged, this,
            [this] { setWindowTitle(m_context->caption()); });
    connect(m_context.get(), &DocumentContext::statusChanged, this,
            [this] { StatusBar1->UpdateStatus(*m_context->editor()); });
    connect(m_context.get(), &DocumentContext::progressShown, StatusBar1, &StatusBar::showProgress);
    connect(m_context.get(), &DocumentContext::messageShown, StatusBar1,
            [this](const QString &text) { StatusBar1->showMessage(text); });
    // A hint about the last check no longer holds once the text changes.
    connect(editor, &QPlainTextEdit::textChanged, StatusBar1, &QStatusBar::clearMessage);
    connect(errorList, &QListWidget::itemActivated, this, [this] { m_syntaxCheck->goToError(); });
    // The caret's place and the counts follow every move and every edit, by whatever route.
    const auto showPosition = [this] { StatusBar1->showPosition(*m_context->editor()); };
    connect(editor, &QPlainTextEdit::cursorPositionChanged, this, showPosition);
    connect(editor, &QPlainTextEdit::textChanged, this, showPosition);

    // While a long command runs only what leaves the document alone stays at hand; Escape
    // stops the commands that may be stopped, from any window of the program.
    m_stopKey = new QShortcut(
        QKeySequence(Qt::Key_Escape), this, [this] { m_context->runner().stop(); },
        Qt::ApplicationShortcut);
    // An application-wide shortcut takes Escape from every window, dialogs included, so it stays
    // off until showBusy finds a command that can be stopped.
    m_stopKey->setEnabled(false);
    connect(&m_context->runner(), &CommandRunner::busyChanged, this, &MainWindow::showBusy);
    // Undo, Cut and Copy are offered only when they have something to act on.
    connect(editor, &DocumentEditor::undoAvailabilityChanged, this, &MainWindow::updateActions);
    connect(editor, &QPlainTextEdit::copyAvailable, this, &MainWindow::updateActions);
    // The signals above report only changes, so the starting state has to be set once by hand.
    updateActions();

    // FormCreate
    m_context->LoadSettings();
    setWindowTitle(m_context->caption());
    m_context->UpdateStatus();

    m_lineNumbers = new LineNumberGutter(editor);
    // A switch starts as the options file says and is written back each time it changes.
    const auto bindOption = [this](const char *name, bool ProgramOptions::*option,
                                   const std::function<void(bool)> &apply) {
        QAction *toggle = action(name);
        // Set and applied before the connection is made, so that starting up does not write the
        // options back. apply is called directly because setChecked emits nothing when the value
        // is the one the action already has.
        toggle->setChecked(m_context->options().*option);
        apply(toggle->isChecked());
        connect(toggle, &QAction::toggled, this, [this, option, apply](bool on) {
            apply(on);
            m_context->options().*option = on;
            m_context->writeOptions();
        });
    };
    bindOption("sbLineNumbers", &ProgramOptions::LineNumbers,
               [this](bool on) { m_lineNumbers->setShown(on); });
    bindOption("sbCheckAsYouType", &ProgramOptions::CheckAsYouType,
               [this](bool on) { m_checkAsYouType->setOn(on); });
}

// Defined here, where the classes held by the unique_ptr members are complete: deleting them needs
// their full types.
MainWindow::~MainWindow() = default;

// Makes one action per table row, with its shortcuts, and two checkable switches without keys. The
// object name is what ties an action to the rest of the window: action() finds it for the bars and
// the menu, and updateActions decides by it what to enable. A name changed here must be changed
// there too.
void MainWindow::buildActions()
{
    struct Command
    {
        const char *name;
        QString text; // the context menu's entry and, with the key, the tooltip
        QKeySequence key;
        const char *themeIcon;
        const char *glyph;
        std::function<void()> run;
        bool anyShiftOrAlt = false; // the key also works with Shift or Alt held beside Ctrl
        QKeySequence otherKey = {};
    };
    const Command commands[] = {
        {"sbOpen", tr("Open"), Qt::CTRL | Qt::Key_O, "document-open", "open",
         [this] { sbOpenClick(); }, true},
        {"sbClose", tr("Close"), Qt::CTRL | Qt::Key_Q, "document-close", "close",
         [this] { sbCloseClick(); }, true},
        {"sbSave", tr("Save"), Qt::CTRL | Qt::Key_S, "document-save", "save",
         [this] { m_documents->SaveDocument(); }, true},
        {"sbSyntaxCheck",
         tr("Syntax Check"),
         {},
         "tools-check-spelling",
         "check",
         [this] { m_syntaxCheck->check(); }},
        {"sbClearErrors",
         tr("Clear Errors"),
         {},
         "edit-clear",
         "clear",
         [this] { m_syntaxCheck->clearErrors(); }},
        {"sbOptimize",
         tr("Optimize for Reader"),
         {},
         "system-run",
         "optimize",
         [this] { m_optimize->run(); }},
        {"sbUndo", tr("Undo"), Qt::CTRL | Qt::Key_Z, "edit-undo", "undo",
         [this] { m_edit->undo(); }},
        {"sbRedo", tr("Redo"), Qt::CTRL | Qt::Key_Y, "edit-redo", "redo",
         [this] { m_edit->redo(); }, false, Qt::CTRL | Qt::SHIFT | Qt::Key_Z},
        {"sbFind", tr("Find"), Qt::CTRL | Qt::Key_F, "edit-find", "find",
         [this] { m_findReplace->showFind(); }},
        {"sbReplace", tr("Replace"), Qt::CTRL | Qt::Key_H, "edit-find-replace", "replace",
         [this] { m_findReplace->showReplace(); }},
        {"sbGoToLine", tr("Go to Line..."), Qt::CTRL | Qt::Key_G, "go-jump", "gotoline",
         [this] { m_goToLine->run(); }},
        {"sbProperties",
         tr("Editor Properties"),
         {},
         "preferences-desktop-color",
         "properties",
         [this] { sbPropertiesClick(); }},
        {"sbSelectAll", tr("Select All"), Qt::CTRL | Qt::Key_A, "edit-select-all", "selectall",
         [this] { m_edit->selectAll(); }},
        {"sbCut", tr("Cut"), Qt::CTRL | Qt::Key_X, "edit-cut", "cut", [this] { m_edit->cut(); }},
        {"sbCopy", tr("Copy"), Qt::CTRL | Qt::Key_C, "edit-copy", "copy",
         [this] { m_edit->copy(); }},
        {"sbPaste", tr("Paste"), Qt::CTRL | Qt::Key_V, "edit-paste", "paste",
         [this] { m_edit->paste(); }},
        {"sbDelete", tr("Delete"), Qt::Key_Delete, "edit-delete", "delete",
         [this] { m_edit->deleteSelection(); }},
        {"sbAbout", tr("About..."), {}, "help-about", "about", [this] { sbAboutClick(); }},
    };
    QList<QKeySequence> keys;
    for (const Command &command : commands) {
        auto *action =
            new QAction(toolIcon(QLatin1String(command.themeIcon), QLatin1String(command.glyph)),
                        command.text, this);
        action->setObjectName(QLatin1String(command.name));
        action->setToolTip(command.key.isEmpty()
                               ? command.text
                               : command.text + QStringLiteral(" (") +
                                     command.key.toString(QKeySequence::NativeText) +
                                     QLatin1Char(')'));
        if (!command.key.isEmpty()) {
            QList<QKeySequence> shortcuts{command.key};
            if (command.anyShiftOrAlt) {
                // The letter without its Ctrl, to be joined with the other modifiers: for Open,
                // Ctrl+O is followed by Ctrl+Shift+O, Ctrl+Alt+O and Ctrl+Shift+Alt+O.
                const Qt::Key key = command.key[0].key();
                shortcuts << (Qt::CTRL | Qt::SHIFT | key) << (Qt::CTRL | Qt::ALT | key)
                          << (Qt::CTRL | Qt::SHIFT | Qt::ALT | key);
            }
            if (!command.otherKey.isEmpty())
                shortcuts << command.otherKey;
            action->setShortcuts(shortcuts);
            keys << shortcuts;
        }
        // The connection keeps its own copy of run, so the local table may go when the method
        // ends.
        connect(action, &QAction::triggered, this, command.run);
        // An action's keys work only once it belongs to a widget of the window, and Redo and Go to
        // Line have no button that would see to that.
        addAction(action);
    }
    // The editor's own keys for these commands give way to the actions, so that each command
    // runs one way, on the key's press.
    m_context->editor()->setWindowShortcuts(keys);
    // These have no command to run: the constructor ties each to its option once the settings are
    // loaded.
    for (const auto &[name, text] : {std::pair{"sbLineNumbers", tr("Line Numbers")},
                                     std::pair{"sbCheckAsYouType", tr("Check As You Type")}}) {
        auto *option = new QAction(text, this);
        option->setObjectName(QLatin1String(name));
        option->setCheckable(true);
        addAction(option);
    }
    connect(m_context->editor(), &DocumentEditor::redoAvailableChanged, this,
            &MainWindow::updateActions);
}

// Gives null for a name no action carries. The tool buttons bear the same names, but they are
// neither actions nor direct children of the window.
QAction *MainWindow::action(const char *name) const
{
    return findChild<QAction *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

void MainWindow::buildToolBars()
{
    // Builds one bar from action names; nullptr in the list stands for a divider.
    const auto makeBar = [this](const char *name, int width,
                                std::initializer_list<const char *> items) {
        auto *bar = new QToolBar(this);
        bar->setObjectName(QLatin1String(name));
        bar->setMovable(false);
        bar->setFloatable(false);
        // Prevent, not No: with NoContextMenu the right click would go on to the main window,
        // whose menu can hide tool bars.
        bar->setContextMenuPolicy(Qt::PreventContextMenu);
        bar->layout()->setContentsMargins(2, 2, 2, 2);
        bar->layout()->setSpacing(0);
        bar->setFixedWidth(width);
        bar->installEventFilter(this);
        for (const char *item : items) {
            if (!item) {
                auto *divider = new QFrame(bar);
                divider->setFrameShape(QFrame::VLine);
                divider->setFrameShadow(QFrame::Sunken);
                divider->setFixedSize(kDividerWidth, kButtonSize);
                bar->addWidget(divider);
                continue;
            }
            auto *button = new QToolButton(bar);
            button->setObjectName(QLatin1String(item));
            // The button takes icon, tooltip and enabled state from the action, so updateActions
            // needs to deal with actions only.
            button->setDefaultAction(action(item));
            button->setAutoRaise(true);
            button->setFixedSize(kButtonSize, kButtonSize);
            button->setFocusPolicy(Qt::NoFocus);
            bar->addWidget(button);
        }
        addToolBar(Qt::TopToolBarArea, bar);
        return bar;
    };
    tbStandard = makeBar("tbStandard", kStandardWidth, {"sbOpen", "sbClose", "sbSave"});
    tbCheck =
        makeBar("tbCheck", kCheckWidth, {"sbSyntaxCheck", "sbClearErrors", nullptr, "sbOptimize"});
    tbEdit = makeBar("tbEdit", kEditWidth,
                     {"sbUndo", "sbFind", "sbReplace", "sbProperties", nullptr, "sbSelectAll",
                      "sbCut", "sbCopy", "sbPaste", nullptr, "sbDelete"});
    tbAbout = makeBar("tbAbout", kAboutWidth, {"sbAbout"});
}

void MainWindow::buildPopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(action("sbUndo"));
    PopupMenu1->addAction(action("sbRedo"));
    PopupMenu1->addSeparator();
    for (const char *name : {"sbCut", "sbCopy", "sbPaste", "sbDelete"})
        PopupMenu1->addAction(action(name));
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(action("sbSelectAll"));
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(action("sbGoToLine"));
    PopupMenu1->addAction(action("sbLineNumbers"));
    PopupMenu1->addAction(action("sbCheckAsYouType"));
    m_context->editor()->setContextMenu(PopupMenu1);
}

// The bar's design width at the current scale, or 0 for a bar not among the four. Multiplying
// before dividing keeps the fraction until the end: at 1920 over 800 the standard bar gets 76 *
// 1920 / 800 = 182, where 1920 / 800 first would give 2 and so 152.
int MainWindow::fixedToolBarWidth(const QToolBar *bar) const
{
    int width = 0;
    if (bar == tbStandard)
        width = kStandardWidth;
    else if (bar == tbCheck)
        width = kCheckWidth;
    else if (bar == tbEdit)
        width = kEditWidth;
    else if (bar == tbAbout)
        width = kAboutWidth;
    return width * m_scaleMultiplier / m_scaleDivisor;
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (auto *bar = qobject_cast<QToolBar *>(watched))
            tbAboutResize(bar);
    }
    return QMainWindow::eventFilter(watched, event);
}

// Serves all four bars. Setting the width causes another resize, which comes back here; the
// comparison ends that circle, as the width then fits.
void MainWindow::tbAboutResize(QToolBar *bar)
{
    const int width = fixedToolBarWidth(bar);
    if (width > 0 && bar->width() != width)
        bar->setFixedWidth(width);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Show events come again when a hidden window is shown, and a second FormShow would scale the
    // already enlarged font once more.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void MainWindow::FormShow()
{
    if (!LoadFormPosition(this, m_context->settingsPath(), WindowKeyPrefix, kDesignBounds.size()))
        return;
    const QScreen *s = screen();
    // The factor is the screen's width over 800, so a screen 1600 wide doubles the sizes, while
    // one of 800 or less changes nothing.
    if (s && s->geometry().width() > 800)
        scaleBy(s->geometry().width(), 800);
}

void MainWindow::scaleBy(int multiplier, int divisor)
{
    // The factor is stored first, because fixedToolBarWidth reads it, both below and whenever a
    // bar is resized later.
    m_scaleMultiplier = multiplier;
    m_scaleDivisor = divisor;
    // Whole pixels, rounded down: a 24 pixel button at 1920 / 800 becomes 57.
    const auto scaled = [&](int v) { return v * multiplier / divisor; };
    QFont f = font();
    // A font whose size was set in pixels reports a point size of -1 and is scaled in pixels
    // instead.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * multiplier / divisor);
    else
        f.setPixelSize(scaled(f.pixelSize()));
    setFont(f);
    for (QToolBar *bar : {tbStandard, tbCheck, tbEdit, tbAbout}) {
        bar->setFixedWidth(fixedToolBarWidth(bar));
        for (QWidget *w : bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (auto *button = qobject_cast<QToolButton *>(w)) {
                button->setFixedSize(scaled(kButtonSize), scaled(kButtonSize));
                button->setIconSize(QSize(scaled(16), scaled(16)));
            } else if (auto *divider = qobject_cast<QFrame *>(w)) {
                divider->setFixedSize(scaled(kDividerWidth), scaled(kButtonSize));
            }
        }
    }
    QListWidget *errorList = m_context->errorList();
    errorList->setFixedHeight(
        std::max(scaled(kErrorListHeight), errorList->fontMetrics().height() + 6));
    StatusBar1->scaleBy(multiplier, divisor);
}

void MainWindow::showBusy(bool busy)
{
    m_busy = busy;
    updateActions();
    // Escape is turned on only for a command that can be stopped; otherwise the key keeps its
    // usual meaning.
    m_stopKey->setEnabled(m_context->runner().isStoppable());
}

// Works out each action's state afresh from the busy flag, the undo and redo state and the
// selection, so it does not matter which signal calls it or in what order they come. The two
// switches are actions of the window too and are greyed out while a command runs.
void MainWindow::updateActions()
{
    const DocumentEditor *editor = m_context->editor();
    const bool selection = editor->textCursor().hasSelection();
    for (QAction *command : findChildren<QAction *>(Qt::FindDirectChildrenOnly)) {
        const QString name = command->objectName();
        // Only these leave the document alone while a long command runs.
        bool enabled = !m_busy || name == QLatin1String("sbCopy") ||
                       name == QLatin1String("sbSelectAll") || name == QLatin1String("sbAbout");
        // The tests below only narrow the result: Copy stays on during a command, yet only with
        // text selected.
        if (name == QLatin1String("sbUndo"))
            enabled = enabled && editor->isUndoAvailable();
        if (name == QLatin1String("sbRedo"))
            enabled = enabled && editor->isRedoAvailable();
        else if (name == QLatin1String("sbCut") || name == QLatin1String("sbCopy"))
            enabled = enabled && selection;
        command->setEnabled(enabled);
    }
}

// Each refusal ignores the event, which keeps the window open. FormClose comes after the last
// question, because it removes the temporary document and must not run for a window that stays.
void MainWindow::closeEvent(QCloseEvent *event)
{
    CommandRunner &runner = m_context->runner();
    if (runner.isBusy()) {
        if (!m_context->feedback().question(tr("A command is still running. Stop it?"))) {
            event->ignore();
            return;
        }
        runner.stop();
    }
    if (!m_documents->QuerySaveDocument()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void MainWindow::FormClose()
{
    QFile::remove(m_context->temporaryDocumentPath());
    // The four settings and the window's bounds, in one write.
    const QRect g = geometry();
    // The bounds go in as height, left, top, width, not in Qt's order: the design bounds of 200,
    // 150, 544, 375 would be passed as 375, 200, 150, 544. The inner call's result carries the
    // settings, to which the outer one adds the bounds.
    m_context->writeSettings(SaveFormPosition(SaveSettings(m_context->state()),
                                              WindowKeyPrefix.toStdString(),
                                              {g.height(), g.left(), g.top(), g.width()}));
}

// Opens the file named on the command line or dropped on the window. A relative path is taken from
// the current folder, an absolute one stays as it is. While a command runs the call does nothing
// and reports nothing.
void MainWindow::openDocument(const QString &path)
{
    if (m_context->runner().isBusy())
        return;
    // What cannot be opened is refused before the prompt, so nothing is asked for nothing.
    const QString absolute = QDir::current().absoluteFilePath(path);
    if (!m_documents->refuseUnopenable(absolute) && m_documents->QuerySaveDocument())
        m_documents->OpenDocumentFile(absolute);
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    openDocument(path);
}

void MainWindow::sbOpenClick()
{
    // The prompt comes before the file dialog: when it returns false, no dialog is shown and the
    // document stays.
    if (m_documents->QuerySaveDocument())
        m_documents->OpenDocument();
}

void MainWindow::sbCloseClick()
{
    if (m_documents->QuerySaveDocument())
        m_documents->CloseDocument();
}

void MainWindow::sbPropertiesClick()
{
    ProgramState &state = m_context->state();
    if (PropertiesDialogBox::RunColorDialog(this, state.TextColor, state.TagColor,
                                            state.ErrorColor) == QDialog::Accepted)
        m_context->FormatText(WholeTextRun);
}

void MainWindow::sbAboutClick()
{
    ShowAboutBox(this, ProgramName + QLatin1Char(' ') + ProgramVersion,
                 tr("Syntax check and optimize Reader source documents."),
                 // The address on a line of its own, so it is never broken inside.
                 tr("Copyright \u00A9 the Brevlin authors.\nhttps://brevlin.org/"),
                 QStringLiteral("https://brevlin.org/"));
}

void MainWindow::reEditorKeyUp()
{
    // Modified, the colours and the title follow the editor's text changes, and the commands'
    // keys act on their press: what is left is the length limit and the lock keys' panels.
    m_context->editor()->truncateToMaxLength();
    // After the cut, so that the status shows the text that is left.
    m_context->UpdateStatus();
    m_context->editor()->setFocus();
}

} // namespace brevlin
