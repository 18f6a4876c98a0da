/*
 * Runs a modal open and save dialog directly on the caller's FileDialogInfo. The constructor
 * brings the record into range, then fills the folder box, file list, filter box and name box from
 * it; after that the slots write each change back at once. The list's directory is the reference
 * for the folder: the path box follows it, and FileName is built from it and the name box.
 * btnOKClick() and a double click on a file are the ways to accept.
 */
#include "filedialog.h"

#include "filedialog/filefilter.h"
#include "filelistview.h"
#include "pathcombobox.h"

#include <QActionGroup>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace brevlin {

namespace {

QString fromStd(const std::string &text)
{
    return QString::fromStdString(text);
}

// The 0-based line for a 1-based index, brought into the lines' range.
std::size_t lineIndex(int filterIndex, const std::vector<std::string> &lines)
{
    // The inner max keeps the upper bound at 1 or more, as std::clamp needs a range that is not
    // reversed. With 3 lines, index 5 becomes 3 and gives 2; with no lines any index gives 0, for
    // which lineAt() returns an empty text.
    return std::size_t(std::clamp(filterIndex, 1, std::max(int(lines.size()), 1)) - 1);
}

// Line `index` of `lines`; empty when there is none.
std::string lineAt(const std::vector<std::string> &lines, std::size_t index)
{
    return index < lines.size() ? lines[index] : std::string();
}

// `folder` itself, or the nearest folder above it that exists.
QString existingFolder(QString folder)
{
    while (!QFileInfo(folder).isDir()) {
        // cleanPath() drops a trailing slash first, since path() would otherwise only strip that
        // slash. If "/a/b/" is gone, it is cleaned to "/a/b" and its parent "/a" is tried next.
        const QString parent = QFileInfo(QDir::cleanPath(folder)).path();
        // At the root the parent equals the folder, and a bare relative name yields "."; both
        // would loop without end, so the result is empty.
        if (parent == folder || parent == QLatin1String("."))
            return {};
        folder = parent;
    }
    return folder;
}

} // namespace

QString FolderPart(const QString &path)
{
    // Without a slash lastIndexOf() gives -1, so the length is 0 and the result empty. For
    // "/x/y.txt" the last slash is at 2 and the first 3 characters, "/x/", are taken.
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString NamePart(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

FileDialogInfo ProgramFileDialogInfo()
{
    FileDialogInfo info;
    info.OpenFilters = fromStd(std::string(OpenFilters));
    info.SaveFilters = fromStd(std::string(SaveFilters));
    info.OpenFilterIndex = 1;
    info.SaveFilterIndex = 1;
    return info;
}

ModalResult ExecuteFileDialog(FileDialogInfo &info, QWidget *parent)
{
    if (info.OpenFilters.isEmpty() || info.SaveFilters.isEmpty())
        return mrCancel;
    // The dialog holds a reference to `info`, so folder, name and filter index keep the user's
    // changes even when the result is mrCancel.
    FileDialog dialog(info, parent);
    return dialog.exec() == QDialog::Accepted ? mrOk : mrCancel;
}

FileDialog::FileDialog(FileDialogInfo &info, QWidget *parent) : QDialog(parent), m_info(info)
{
    // The slots are connected from here on, so setting a control below can already write into
    // m_info.
    buildControls();

    if (m_info.Mode != OpenMode && m_info.Mode != SaveMode)
        m_info.Mode = OpenMode;
    m_openLines = FilterLines(m_info.OpenFilters.toStdString());
    m_saveLines = FilterLines(m_info.SaveFilters.toStdString());
    // Only the lower bound is corrected in the record; an index past the last line is brought into
    // range by lineIndex() when it is used.
    m_info.OpenFilterIndex = std::max(m_info.OpenFilterIndex, 1);
    m_info.SaveFilterIndex = std::max(m_info.SaveFilterIndex, 1);
    lbFiles->setMultiSelect(m_info.MultiSelect);

    if (m_info.Folder.isEmpty())
        m_info.Folder = QDir::drives().value(0).absoluteFilePath();
    // A folder removed since the last run shows as the nearest one left.
    m_info.Folder = existingFolder(m_info.Folder);
    cbDir->SetPath(m_info.Folder);
    lbFiles->setDirectory(cbDir->Path());

    const std::vector<std::string> &modeLines = isSaveMode() ? m_saveLines : m_openLines;
    const std::size_t current =
        lineIndex(isSaveMode() ? m_info.SaveFilterIndex : m_info.OpenFilterIndex, modeLines);
    const std::string line = lineAt(modeLines, current);
    setWindowTitle(fromStd(FilterCaption(line)));
    // The box's index is later used as an index into the mode's lines, so the descriptions must
    // stay in the order of those lines.
    for (const std::string &description : FilterLines(FilterDescriptionList(modeLines)))
        cbFilters->addItem(fromStd(description));
    // This does not emit activated(), so cbFiltersChange() does not run; title, name and mask are
    // therefore set here by hand.
    cbFilters->setCurrentIndex(int(current));
    // Taken before setText(), whose textChanged() signal makes ebFilenameChange() overwrite
    // m_info.FileName. The list must have its directory by then, as the new FileName starts with
    // it.
    const QString name = NamePart(m_info.FileName);
    ebFilename->setText(isSaveMode() ? fromStd(ApplyFilterExtension(name.toStdString(), line))
                                     : name);
    lbFiles->setMask(fromStd(FilterMask(line)));
}

void FileDialog::buildControls()
{
    Label1 = new QLabel(tr("Look in: "), this);
    cbDir = new PathComboBox(this);
    auto toolButton = [this](const QString &hint, QStyle::StandardPixmap icon) {
        auto *button = new QToolButton(this);
        button->setAutoRaise(true);
        // A click on a tool button leaves the focus where it was, for instance in the name box.
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip(hint);
        button->setIcon(style()->standardIcon(icon));
        return button;
    };
    sbUp = toolButton(tr("Up One Level"), QStyle::SP_FileDialogToParent);
    sbNewFolder = toolButton(tr("Create New Folder"), QStyle::SP_FileDialogNewFolder);
    sbViews = toolButton(tr("View Menu"), QStyle::SP_FileDialogDetailedView);
    lbFiles = new FileListView(this);
    Label2 = new QLabel(tr("File name:"), this);
    ebFilename = new QLineEdit(this);
    Label3 = new QLabel(tr("File type: "), this);
    cbFilters = new QComboBox(this); // a choice among the filters, never typed text
    btnOK = new QPushButton(tr("OK"), this);
    btnCancel = new QPushButton(tr("Cancel"), this);
    // Enter means OK only in the name box (see below): elsewhere it opens an entry or a list.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    PopupMenu1 = new QMenu(this);
    auto *views = new QActionGroup(PopupMenu1);
    const struct
    {
        // Becomes the action's object name; showEvent() looks up "puList" by it, so the two must
        // agree.
        const char *name;
        QString caption;
        FileListView::ViewStyle style;
    } entries[] = {
        {"puTiles", tr("Tiles"), FileListView::vsIcon},
        {"puIcons", tr("Icons"), FileListView::vsSmallIcon},
        {"puList", tr("List"), FileListView::vsList},
        {"puDetails", tr("Details"), FileListView::vsReport},
    };
    for (const auto &entry : entries) {
        QAction *action = PopupMenu1->addAction(entry.caption);
        action->setObjectName(QLatin1String(entry.name));
        action->setCheckable(true);
        views->addAction(action);
        // The lambda outlives this table, so it keeps its own copy of the style.
        const auto style = entry.style;
        connect(action, &QAction::triggered, this, [this, style] { lbFiles->setViewStyle(style); });
    }

    const struct
    {
        QObject *object;
        const char *name;
    } names[] = {{Label1, "Label1"},           {cbDir, "cbDir"},           {sbUp, "sbUp"},
                 {sbNewFolder, "sbNewFolder"}, {sbViews, "sbViews"},       {lbFiles, "lbFiles"},
                 {Label2, "Label2"},           {ebFilename, "ebFilename"}, {Label3, "Label3"},
                 {cbFilters, "cbFilters"},     {btnOK, "btnOK"},           {btnCancel, "btnCancel"},
                 {PopupMenu1, "PopupMenu1"}};
    for (const auto &entry : names)
        entry.object->setObjectName(QLatin1String(entry.name));

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(cbDir, 0, 1);
    auto *tools = new QHBoxLayout;
    tools->setSpacing(1);
    tools->addStretch();
    tools->addWidget(sbUp);
    tools->addWidget(sbNewFolder);
    tools->addWidget(sbViews);
    grid->addLayout(tools, 0, 2);
    grid->addWidget(lbFiles, 1, 0, 1, 3);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(ebFilename, 2, 1);
    grid->addWidget(btnOK, 2, 2);
    grid->addWidget(Label3, 3, 0);
    grid->addWidget(cbFilters, 3, 1);
    grid->addWidget(btnCancel, 3, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    Label2->setBuddy(ebFilename);
    Label3->setBuddy(cbFilters);
    resize(414, 264);

    QWidget::setTabOrder(ebFilename, cbFilters);
    QWidget::setTabOrder(cbFilters, btnOK);
    QWidget::setTabOrder(btnOK, btnCancel);
    // Puts the list's two inner views between Cancel and the path box, which closes the chain
    // begun at the name box.
    lbFiles->insertIntoTabOrder(btnCancel, cbDir);

    // textChanged() also fires for setText() and clear(), so FileName follows changes made by the
    // program as well as typing.
    connect(ebFilename, &QLineEdit::textChanged, this, &FileDialog::ebFilenameChange);
    connect(ebFilename, &QLineEdit::returnPressed, this, &FileDialog::btnOKClick);
    connect(lbFiles, &FileListView::clicked, this, &FileDialog::lbFilesClick);
    connect(lbFiles, &FileListView::doubleClicked, this, &FileDialog::lbFilesDblClick);
    connect(lbFiles, &FileListView::mouseReleased, this, &FileDialog::lbFilesMouseUp);
    // The path box follows the list also when its keys open a folder.
    connect(lbFiles, &FileListView::directoryChanged, this, &FileDialog::lbFilesMouseUp);
    connect(cbDir, &PathComboBox::OnChange, this, &FileDialog::cbDirChange);
    connect(sbUp, &QToolButton::clicked, this, &FileDialog::sbUpClick);
    connect(sbNewFolder, &QToolButton::clicked, this, &FileDialog::sbNewFolderClick);
    connect(sbViews, &QToolButton::clicked, this, &FileDialog::sbViewsClick);
    connect(cbFilters, &QComboBox::activated, this, &FileDialog::cbFiltersChange);
    connect(btnOK, &QPushButton::clicked, this, &FileDialog::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &FileDialog::btnCancelClick);
}

void FileDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ebFilename->setFocus();
    // setChecked() does not emit triggered(), so the tick and the list's style have to be set
    // together. Each showing starts in the list style.
    PopupMenu1->findChild<QAction *>(QStringLiteral("puList"))->setChecked(true);
    lbFiles->setViewStyle(FileListView::vsList);
}

void FileDialog::ebFilenameChange()
{
    m_info.FileName = lbFiles->Directory() + ebFilename->text();
}

bool FileDialog::takeSelectedItem()
{
    if (lbFiles->selectedCount() != 1)
        return false;
    const QString name = NamePart(lbFiles->SelectedItemPath());
    // The dot alone decides: "notes" is not taken even if it is a file, while a folder called
    // "v1.2" is. btnOKClick() copes with the latter by opening it.
    if (!name.contains(QLatin1Char('.')) || name == QLatin1String(".."))
        return false;
    ebFilename->setText(name);
    // Set directly too, because setText() emits nothing when the box already holds this name.
    m_info.FileName = lbFiles->Directory() + name;
    m_info.FileNames = m_info.FileName;
    return true;
}

void FileDialog::lbFilesClick()
{
    takeSelectedItem();
}

void FileDialog::lbFilesDblClick()
{
    // When the double click opened a folder, the list has already cleared its selection, so
    // nothing is taken and the dialog stays open.
    if (takeSelectedItem())
        done(QDialog::Accepted);
}

void FileDialog::lbFilesMouseUp()
{
    // Serves mouse releases and directoryChanged() alike. The name box is left alone, so FileName
    // may still point into the previous folder until btnOKClick() rebuilds it.
    m_info.Folder = lbFiles->Directory();
    cbDir->SetPath(m_info.Folder);
}

void FileDialog::cbDirChange()
{
    m_info.Folder = cbDir->Path();
    // A folder the list refused: the path box goes back to the folder still shown.
    if (!lbFiles->setDirectory(m_info.Folder))
        cbDir->SetPath(lbFiles->Directory());
}

void FileDialog::sbUpClick()
{
    lbFiles->GoUpOneLevel();
    // Read back from the list, which stays where it was if there is no level above or the folder
    // could not be opened.
    cbDir->SetPath(lbFiles->Directory());
    m_info.Folder = cbDir->Path();
}

void FileDialog::sbNewFolderClick()
{
    lbFiles->CreateNewFolder();
}

void FileDialog::sbViewsClick()
{
    PopupMenu1->popup(sbViews->mapToGlobal(sbViews->rect().bottomRight()));
}

void FileDialog::cbFiltersChange(int index)
{
    if (index < 0)
        return;
    if (isSaveMode()) {
        const std::string line = lineAt(m_saveLines, std::size_t(index));
        // Save mode keeps the typed name and fits its extension to the new filter, while open mode
        // below empties the box.
        ebFilename->setText(fromStd(ApplyFilterExtension(ebFilename->text().toStdString(), line)));
        m_info.FileName = m_info.Folder + ebFilename->text();
        setWindowTitle(fromStd(FilterCaption(line)));
        lbFiles->setMask(fromStd(FilterMask(line)));
        // The box counts from 0 and the record from 1: the first filter is stored as 1. The next
        // run in this mode starts with it.
        m_info.SaveFilterIndex = index + 1;
    } else {
        const std::string line = lineAt(m_openLines, std::size_t(index));
        setWindowTitle(fromStd(FilterCaption(line)));
        lbFiles->setMask(fromStd(FilterMask(line)));
        ebFilename->clear();
        m_info.OpenFilterIndex = index + 1;
    }
}

void FileDialog::btnOKClick()
{
    // The name always counts relative to the folder shown now, even when the user moved on
    // after typing or picking it.
    ebFilenameChange();
    // A typed path: a folder is shown, a file taken whole.
    const QString typed = ebFilename->text();
    // When the list shows no folder, a relative name has nothing to be joined to; testing it would
    // look in the process's working directory.
    if (!typed.isEmpty() && (QDir::isAbsolutePath(typed) || !lbFiles->Directory().isEmpty())) {
        // With "/a/" shown, a typed "../b" becomes "/a/../b" and is cleaned to "/b".
        const QString path =
            QDir::cleanPath(QDir::isAbsolutePath(typed) ? typed : lbFiles->Directory() + typed);
        if (QFileInfo(path).isDir()) {
            // If the list refuses the folder, the typed text stays so that it can be corrected.
            // Neither case closes the dialog.
            if (lbFiles->setDirectory(path))
                ebFilename->clear();
            return;
        }
        // ebFilenameChange() has put the shown folder in front even of an absolute path. With
        // "/a/" shown, "/b/c.htm" gave "/a//b/c.htm" and is replaced here by "/b/c.htm".
        if (typed.contains(QLatin1Char('/')))
            m_info.FileName = path;
    }
    // A file to be saved need not exist yet, so the check for an existing file below is for open
    // mode only.
    if (isSaveMode()) {
        done(QDialog::Accepted);
        return;
    }
    const QFileInfo chosen(m_info.FileName);
    // isAbsolute() rejects a bare name left when no folder is shown, which isFile() would look up
    // in the working directory.
    if (chosen.isAbsolute() && chosen.isFile())
        done(QDialog::Accepted);
    else
        ebFilename->clear();
}

void FileDialog::btnCancelClick()
{
    done(QDialog::Rejected);
}

} // namespace brevlin
