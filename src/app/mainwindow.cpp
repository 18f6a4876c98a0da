#include "mainwindow.h"

#include "colour/formattext.h"
#include "dialogs/aboutbox.h"
#include "dialogs/finddialog.h"
#include "dialogs/optprogress.h"
#include "dialogs/propertiesdialogbox.h"
#include "dialogs/replacedialog.h"
#include "document/documentfile.h"
#include "documents.h"
#include "editor/coloureditoradapter.h"
#include "editor/documenteditor.h"
#include "editorfind.h"
#include "filewriting.h"
#include "keyboardindicators.h"
#include "optimizecommand.h"
#include "settings/settingsfile.h"
#include "syntaxcheck.h"
#include "toolicons.h"
#include "windowposition.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevlin {

namespace {

constexpr int kButtonSize = 24;
constexpr int kDividerWidth = 12;
constexpr int kErrorListHeight = 20;
constexpr int kStatusBarHeight = 19;

// Fixed widths of the tool bars at design size.
constexpr int kStandardWidth = 76;
constexpr int kCheckWidth = 89;
constexpr int kEditWidth = 244;
constexpr int kAboutWidth = 28;

// 0x00F5DFC9: a light blue, red in the low byte.
const QColor kWindowColour(0xC9, 0xDF, 0xF5);

QString withSeparator(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

QString MainWindow::defaultProgramFolder()
{
    const QString exeFolder = QCoreApplication::applicationDirPath();
    if (QFileInfo(exeFolder).isWritable())
        return withSeparator(exeFolder);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(config);
    return withSeparator(config);
}

MainWindow::MainWindow(const QString &programFolder, QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Brevlin"));
    setGeometry(200, 150, 544, 375);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kWindowColour);
    setPalette(pal);

    buildToolBars();
    // The hints of the two buttons promise these keys.
    sbFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    sbReplace->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    reEditor = new DocumentEditor(central);
    reEditor->setObjectName(QStringLiteral("reEditor"));
    lbError = new QListWidget(central);
    lbError->setObjectName(QStringLiteral("lbError"));
    lbError->setSelectionMode(QAbstractItemView::SingleSelection);
    lbError->setFixedHeight(std::max(kErrorListHeight, lbError->fontMetrics().height() + 6));
    layout->addWidget(reEditor, 1);
    layout->addWidget(lbError);
    setCentralWidget(central);
    connect(reEditor, &DocumentEditor::keyReleased, this, &MainWindow::reEditorKeyUp);
    // Any change of the text, by whatever route, and only that marks the document modified.
    connect(reEditor, &DocumentEditor::textModified, this, [this] { m_state.Modified = true; });
    buildPopupMenu();

    buildStatusBar();

    // FormCreate
    m_state.ProgramFolder =
        withSeparator(programFolder.isEmpty() ? defaultProgramFolder() : programFolder);
    m_state.SourcePath = m_state.ProgramFolder;
    m_documents = std::make_unique<Documents>(*this);
    m_syntaxCheck = std::make_unique<SyntaxCheck>(*this);
    if (!QFileInfo::exists(settingsPath()))
        SaveSettings();
    LoadSettings();
    if (m_state.SourcePath.isEmpty() || !QFileInfo(m_state.SourcePath).isDir())
        m_state.SourcePath = m_state.ProgramFolder;
    UpdateCaption();
    UpdateStatus();
}

MainWindow::~MainWindow() = default;

QToolButton *MainWindow::addButton(QToolBar *bar, const char *name, const QString &hint,
                                   const QString &themeIcon, const QString &glyph,
                                   void (MainWindow::*handler)())
{
    auto *button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setIcon(toolIcon(themeIcon, glyph));
    button->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(button);
    connect(button, &QToolButton::clicked, this, handler);
    return button;
}

void MainWindow::addDivider(QToolBar *bar)
{
    auto *divider = new QFrame(bar);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setFixedSize(kDividerWidth, kButtonSize);
    bar->addWidget(divider);
}

void MainWindow::buildToolBars()
{
    const auto makeBar = [this](const char *name, int width) {
        auto *bar = new QToolBar(this);
        bar->setObjectName(QLatin1String(name));
        bar->setMovable(false);
        bar->setFloatable(false);
        bar->setContextMenuPolicy(Qt::PreventContextMenu);
        bar->layout()->setContentsMargins(2, 2, 2, 2);
        bar->layout()->setSpacing(0);
        bar->setFixedWidth(width);
        bar->installEventFilter(this);
        addToolBar(Qt::TopToolBarArea, bar);
        return bar;
    };
    tbStandard = makeBar("tbStandard", kStandardWidth);
    tbCheck = makeBar("tbCheck", kCheckWidth);
    tbEdit = makeBar("tbEdit", kEditWidth);
    tbAbout = makeBar("tbAbout", kAboutWidth);

    sbOpen = addButton(tbStandard, "sbOpen", QStringLiteral("Open (Ctrl+O)"),
                       QStringLiteral("document-open"), QStringLiteral("open"),
                       &MainWindow::sbOpenClick);
    sbClose = addButton(tbStandard, "sbClose", QStringLiteral("Close (Ctrl+Q)"),
                        QStringLiteral("document-close"), QStringLiteral("close"),
                        &MainWindow::sbCloseClick);
    sbSave = addButton(tbStandard, "sbSave", QStringLiteral("Save (Ctrl+S)"),
                       QStringLiteral("document-save"), QStringLiteral("save"),
                       &MainWindow::sbSaveClick);

    sbSyntaxCheck = addButton(tbCheck, "sbSyntaxCheck", QStringLiteral("Syntax Check"),
                              QStringLiteral("tools-check-spelling"), QStringLiteral("check"),
                              &MainWindow::sbSyntaxCheckClick);
    sbClearErrors = addButton(tbCheck, "sbClearErrors", QStringLiteral("Clear Errors"),
                              QStringLiteral("edit-clear"), QStringLiteral("clear"),
                              &MainWindow::sbClearErrorsClick);
    addDivider(tbCheck);
    sbOptimize = addButton(tbCheck, "sbOptimize", QStringLiteral("Optimize for Reader"),
                           QStringLiteral("system-run"), QStringLiteral("optimize"),
                           &MainWindow::sbOptimizeClick);

    sbUndo =
        addButton(tbEdit, "sbUndo", QStringLiteral("Undo (Ctrl+Z)"), QStringLiteral("edit-undo"),
                  QStringLiteral("undo"), &MainWindow::sbUndoClick);
    sbFind =
        addButton(tbEdit, "sbFind", QStringLiteral("Find (Ctrl+F)"), QStringLiteral("edit-find"),
                  QStringLiteral("find"), &MainWindow::sbFindClick);
    sbReplace = addButton(tbEdit, "sbReplace", QStringLiteral("Replace (Ctrl+H)"),
                          QStringLiteral("edit-find-replace"), QStringLiteral("replace"),
                          &MainWindow::sbReplaceClick);
    sbProperties = addButton(tbEdit, "sbProperties", QStringLiteral("Editor Properties"),
                             QStringLiteral("preferences-desktop-color"),
                             QStringLiteral("properties"), &MainWindow::sbPropertiesClick);
    addDivider(tbEdit);
    sbSelectAll = addButton(tbEdit, "sbSelectAll", QStringLiteral("Select All (Ctrl+A)"),
                            QStringLiteral("edit-select-all"), QStringLiteral("selectall"),
                            &MainWindow::sbSelectAllClick);
    sbCut = addButton(tbEdit, "sbCut", QStringLiteral("Cut (Ctrl+X)"), QStringLiteral("edit-cut"),
                      QStringLiteral("cut"), &MainWindow::sbCutClick);
    sbCopy =
        addButton(tbEdit, "sbCopy", QStringLiteral("Copy (Ctrl+C)"), QStringLiteral("edit-copy"),
                  QStringLiteral("copy"), &MainWindow::sbCopyClick);
    sbPaste =
        addButton(tbEdit, "sbPaste", QStringLiteral("Paste (Ctrl+V)"), QStringLiteral("edit-paste"),
                  QStringLiteral("paste"), &MainWindow::sbPasteClick);
    addDivider(tbEdit);
    sbDelete =
        addButton(tbEdit, "sbDelete", QStringLiteral("Delete (Del)"), QStringLiteral("edit-delete"),
                  QStringLiteral("delete"), &MainWindow::sbDeleteClick);

    sbAbout =
        addButton(tbAbout, "sbAbout", QStringLiteral("About..."), QStringLiteral("help-about"),
                  QStringLiteral("about"), &MainWindow::sbAboutClick);
}

void MainWindow::buildStatusBar()
{
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(std::max(kStatusBarHeight, fontMetrics().height() + 4));
    setStatusBar(StatusBar1);
    // The panels are placed by hand: in a layout, widths derived from the bar's own width
    // would feed back into its minimum size and grow the window.
    m_panelHost = new QWidget(StatusBar1);
    m_panelHost->setMinimumSize(0, 0);
    StatusBar1->addWidget(m_panelHost, 1);
    const QString startTexts[5] = {QStringLiteral("1:1"), QStringLiteral("Lines: Chars:"),
                                   QStringLiteral("CAPS"), QStringLiteral("NUM"), QString()};
    for (int i = 0; i < 5; ++i) {
        auto *panel = new QLabel(startTexts[i], m_panelHost);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setAlignment(Qt::AlignCenter);
        panel->setFrameShape(i == 4 ? QFrame::NoFrame : QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        m_panels[i] = panel;
    }
    m_panelWidths = {50, 50, 50, 50, 10};
    StatusBar1->installEventFilter(this);
    m_panelHost->installEventFilter(this);
}

void MainWindow::placeStatusPanels()
{
    int x = 0;
    for (int i = 0; i < 5; ++i) {
        m_panels[i]->setGeometry(x, 0, m_panelWidths[i], m_panelHost->height());
        x += m_panelWidths[i];
    }
}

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
        if (watched == StatusBar1)
            StatusBar1Resize();
        else if (watched == m_panelHost)
            placeStatusPanels();
        else if (auto *bar = qobject_cast<QToolBar *>(watched))
            tbAboutResize(bar);
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::tbAboutResize(QToolBar *bar)
{
    const int width = fixedToolBarWidth(bar);
    if (width > 0 && bar->width() != width)
        bar->setFixedWidth(width);
}

void MainWindow::StatusBar1Resize()
{
    const int shared = std::max(0, sharedPanelWidth(StatusBar1->width()));
    m_panelWidths[0] = shared;
    m_panelWidths[1] = shared;
    placeStatusPanels();
}

void MainWindow::UpdateCaption()
{
    setWindowTitle(m_state.DocumentName.isEmpty()
                       ? QStringLiteral("Brevlin")
                       : m_state.DocumentName + QStringLiteral(" - Brevlin"));
}

void MainWindow::UpdateStatus()
{
    const QTextCursor cursor = reEditor->textCursor();
    m_panels[0]->setText(
        QStringLiteral("%1 : %2").arg(cursor.blockNumber() + 1).arg(cursor.positionInBlock() + 1));

    const QTextDocument *doc = reEditor->document();
    const int blocks = doc->blockCount();
    const int lines = doc->lastBlock().length() <= 1 ? blocks - 1 : blocks;
    // characterCount() counts each line break once plus a final separator; a break counts as two.
    const qint64 chars = qint64(doc->characterCount() - 1) + (blocks - 1);
    m_panels[1]->setText(QStringLiteral("Lines: %1     Chars: %2").arg(lines).arg(chars));

    const LockKeys locks = lockKeyState();
    m_panels[2]->setText(locks.capsLock ? QStringLiteral("CAPS") : QString());
    m_panels[3]->setText(locks.numLock ? QStringLiteral("NUM") : QString());
}

void MainWindow::FormatText(int run)
{
    ColourEditorAdapter editor(
        *reEditor,
        [this](const QString &progress) {
            m_panels[0]->setText(progress);
            StatusBar1->repaint();
        },
        [this] { UpdateStatus(); });
    brevlin::FormatText(editor, run, m_state.TextColor, m_state.TagColor);
}

void MainWindow::LoadSettings()
{
    const auto lines = ReadSettingsFile(settingsPath().toStdString());
    const EditorSettings s = brevlin::LoadSettings(lines.value_or(SettingsLines{}));
    m_state.ErrorColor = s.ErrorColor;
    m_state.TagColor = s.TagColor;
    m_state.TextColor = s.TextColor;
    m_state.SourcePath = QString::fromStdString(s.SourcePath);
}

void MainWindow::SaveSettings()
{
    const EditorSettings s{m_state.ErrorColor, m_state.TagColor, m_state.TextColor,
                           m_state.SourcePath.toStdString()};
    if (!WriteSettingsFile(settingsPath().toStdString(), brevlin::SaveSettings(s)))
        QMessageBox::warning(this, QStringLiteral("Brevlin"),
                             QStringLiteral("The settings could not be written to %1.")
                                 .arg(QDir::toNativeSeparators(settingsPath())));
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void MainWindow::FormShow()
{
    if (!LoadFormPosition(this, settingsPath(), QStringLiteral("Form")))
        return;
    const QScreen *s = screen();
    if (s && s->geometry().width() > 800)
        scaleBy(s->geometry().width(), 800);
}

void MainWindow::scaleBy(int multiplier, int divisor)
{
    m_scaleMultiplier = multiplier;
    m_scaleDivisor = divisor;
    const auto scaled = [&](int v) { return v * multiplier / divisor; };
    QFont f = font();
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
    lbError->setFixedHeight(
        std::max(scaled(kErrorListHeight), lbError->fontMetrics().height() + 6));
    StatusBar1->setFixedHeight(
        std::max(scaled(kStatusBarHeight), StatusBar1->fontMetrics().height() + 4));
    for (int i = 2; i < 5; ++i)
        m_panelWidths[i] = scaled(i == 4 ? 10 : 50);
    StatusBar1Resize();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!m_documents->QuerySaveDocument()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void MainWindow::FormClose()
{
    QFile::remove(temporaryDocumentPath());
    SaveSettings();
    SaveFormPosition(this, settingsPath(), QStringLiteral("Form"));
}

void MainWindow::sbOpenClick()
{
    if (m_documents->QuerySaveDocument())
        m_documents->OpenDocument();
}

void MainWindow::sbCloseClick()
{
    if (m_documents->QuerySaveDocument())
        m_documents->CloseDocument();
}

void MainWindow::sbSaveClick()
{
    m_documents->SaveDocument();
}

void MainWindow::sbSyntaxCheckClick()
{
    m_syntaxCheck->run();
}

void MainWindow::sbClearErrorsClick()
{
    m_syntaxCheck->clearErrors();
}

bool MainWindow::writeTemporaryDocument(const std::string &bytes)
{
    const QString error = writeWholeFile(temporaryDocumentPath(), bytes);
    if (error.isEmpty())
        return true;
    QMessageBox::warning(this, QStringLiteral("Brevlin"),
                         QStringLiteral("Cannot create file %1\n%2")
                             .arg(QDir::toNativeSeparators(temporaryDocumentPath()), error));
    return false;
}

void MainWindow::sbOptimizeClick()
{
    if (m_state.DocumentName.isEmpty())
        return;
    // Show the button pressed before the work starts; input waits until the command is done.
    sbOptimize->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // The text goes to the pass as the document's bytes; a character that Windows-1252 cannot
    // hold makes that UTF-8, so none is lost.
    Encoding encoding = m_state.encoding;
    const std::string bytes = DocumentBytes(reEditor->textView(), encoding);
    if (!writeTemporaryDocument(bytes))
        return;
    lbError->clear();
    reEditor->beginUpdate();
    OptProgressSink progress(this);
    reEditor->replaceText(optimizedEditorText(m_state.DocumentName, bytes, encoding, &progress));
    reEditor->moveCursor(QTextCursor::Start);
    FormatText(1);
    reEditor->endUpdate();
    UpdateStatus();
    // Modified is set by the editor when the text changed; a document the pass leaves as it
    // was stays unmodified.
    reEditor->setFocus();
}

void MainWindow::sbUndoClick()
{
    reEditor->undo();
}

void MainWindow::sbFindClick()
{
    if (!FindDialog1) {
        FindDialog1 = new FindDialog(this);
        FindDialog1->setObjectName(QStringLiteral("FindDialog1"));
        connect(FindDialog1, &FindDialog::find, this, &MainWindow::FindDialog1Find);
    }
    // The editor's place inside the window, taken as a place on the screen.
    FindDialog1->move(reEditor->mapTo(this, QPoint(200, 50)));
    FindDialog1->showAndRaise();
    if (FindDialog1->isVisible())
        FormatText(1);
}

void MainWindow::sbReplaceClick()
{
    if (!ReplaceDialog1) {
        ReplaceDialog1 = new ReplaceDialog(this);
        ReplaceDialog1->setObjectName(QStringLiteral("ReplaceDialog1"));
        connect(ReplaceDialog1, &ReplaceDialog::find, this, &MainWindow::ReplaceDialog1Find);
        connect(ReplaceDialog1, &ReplaceDialog::replace, this, &MainWindow::ReplaceDialog1Replace);
    }
    ReplaceDialog1->move(reEditor->mapTo(this, QPoint(200, 50)));
    ReplaceDialog1->showAndRaise();
    if (ReplaceDialog1->isVisible())
        FormatText(1);
}

void MainWindow::FindDialog1Find()
{
    selectNextMatch(reEditor, FindDialog1->findText(), findDialogStart(reEditor),
                    FindDialog1->options());
}

void MainWindow::ReplaceDialog1Find()
{
    const QString search = ReplaceDialog1->findText();
    selectNextMatch(reEditor, search, replaceDialogStart(reEditor, search),
                    ReplaceDialog1->options());
}

void MainWindow::ReplaceDialog1Replace(bool all)
{
    // Modified follows the text: replacing a match by the same text marks nothing.
    replaceMatches(reEditor, ReplaceDialog1->findText(), ReplaceDialog1->replaceText(),
                   ReplaceDialog1->options(), all);
}

void MainWindow::sbPropertiesClick()
{
    if (PropertiesDialogBox::RunColorDialog(this, m_state.TextColor, m_state.TagColor,
                                            m_state.ErrorColor) == QDialog::Accepted)
        FormatText(1);
}

void MainWindow::sbSelectAllClick()
{
    reEditor->selectAll();
}

void MainWindow::sbCutClick()
{
    reEditor->cut();
}

void MainWindow::sbCopyClick()
{
    reEditor->copy();
}

void MainWindow::sbPasteClick()
{
    reEditor->paste();
    nameUntitledDocument();
}

void MainWindow::sbDeleteClick()
{
    reEditor->textCursor().removeSelectedText();
}

void MainWindow::sbAboutClick()
{
    ShowAboutBox(this, QStringLiteral("Brevlin 1.0"),
                 QStringLiteral("Syntax check and optimize Reader source documents."),
                 QStringLiteral("Copyright \u00A9 the Brevlin authors. https://brevlin.org/"),
                 QStringLiteral("https://brevlin.org/"));
}

void MainWindow::reEditorKeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    reEditor->truncateToMaxLength();

    const bool ctrl = modifiers & Qt::ControlModifier;
    if (ctrl && key == Qt::Key_X) {
        nameUntitledDocument();
        FormatText(LocalRun);
    }
    if (ctrl && key == Qt::Key_C)
        FormatText(LocalRun);
    if (ctrl && key == Qt::Key_V) {
        nameUntitledDocument();
        FormatText(LocalRun);
    }

    if (ctrl && key == Qt::Key_O)
        sbOpenClick();
    if (ctrl && key == Qt::Key_Q)
        sbCloseClick();
    if (ctrl && key == Qt::Key_S)
        sbSaveClick();

    // Modified follows the editor's text changes (see the constructor), not key releases.
    const bool navigation = key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
                            key == Qt::Key_End || key == Qt::Key_Home || key == Qt::Key_Left ||
                            key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
    if (!navigation)
        FormatText(LocalRun);

    UpdateCaption();
    UpdateStatus();
    reEditor->setFocus();
}

void MainWindow::nameUntitledDocument()
{
    if (m_state.DocumentName.isEmpty())
        m_state.DocumentName = QStringLiteral("Untitled.html");
}

void MainWindow::buildPopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto add = [this](const char *name, const QString &text, void (MainWindow::*handler)()) {
        QAction *action = PopupMenu1->addAction(text, this, handler);
        action->setObjectName(QLatin1String(name));
    };
    add("puUndo", QStringLiteral("Undo"), &MainWindow::sbUndoClick);
    PopupMenu1->addSeparator();
    add("puCut", QStringLiteral("Cut"), &MainWindow::sbCutClick);
    add("puCopy", QStringLiteral("Copy"), &MainWindow::sbCopyClick);
    add("puPaste", QStringLiteral("Paste"), &MainWindow::sbPasteClick);
    add("puDelete", QStringLiteral("Delete"), &MainWindow::sbDeleteClick);
    PopupMenu1->addSeparator();
    add("puSelectAll", QStringLiteral("Select All"), &MainWindow::sbSelectAllClick);
    reEditor->setContextMenu(PopupMenu1);
}

} // namespace brevlin
