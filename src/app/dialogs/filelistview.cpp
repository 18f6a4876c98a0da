/*
 * Shows one folder through a list and a details tree that share one file system model and one
 * selection model, so the selection survives a change of view. setDirectory() tests a folder,
 * stores it in m_directory, lets reload() point the model and both views at it, and signals last.
 * m_directory is either empty, meaning the level above the root folder, or ends in "/", so that
 * names can be appended to it. Mouse and keys both end in onClicked() and onDoubleClicked(), which
 * record the entry's path before they signal.
 */
#include "filelistview.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QStackedLayout>
#include <QTreeView>

#include <cerrno>
#include <cstring>
#include <dirent.h>

namespace brevlin {

FileListView::FileListView(QWidget *parent)
    : QWidget(parent), m_model(new QFileSystemModel(this)), m_list(new QListView(this)),
      m_details(new QTreeView(this))
{
    m_model->setIconProvider(&m_iconProvider);
    // System entries (devices, sockets, broken links) are left out; ".." stays.
    m_model->setFilter(QDir::AllDirs | QDir::Files | QDir::Hidden | QDir::NoDot);
    // Files that do not match the mask are hidden and not just greyed out.
    m_model->setNameFilterDisables(false);
    m_model->setNameFilters({QStringLiteral("*.*")});
    m_model->setReadOnly(false); // renaming goes through the model
    m_model->sort(0);

    m_list->setModel(m_model);
    m_details->setModel(m_model);
    // Must follow both setModel() calls: a selection model has to belong to the view's model, and
    // setModel() gives a view a new one, which would end the sharing.
    m_details->setSelectionModel(m_list->selectionModel());
    m_details->setRootIsDecorated(false);
    m_details->setItemsExpandable(false);
    // A click on a column header sorts the shared model, so the order in the list changes with it.
    m_details->setSortingEnabled(true);
    m_details->sortByColumn(0, Qt::AscendingOrder);
    m_details->header()->setStretchLastSection(false);
    for (QAbstractItemView *view :
         {static_cast<QAbstractItemView *>(m_list), static_cast<QAbstractItemView *>(m_details)}) {
        // Editing never starts by itself; only renameEntry() opens the name editor.
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        // Mouse events arrive at the viewport and key events at the view itself, so both need the
        // filter.
        view->viewport()->installEventFilter(this);
        view->installEventFilter(this); // Enter and Backspace
        connect(view, &QAbstractItemView::clicked, this, &FileListView::onClicked);
        connect(view, &QAbstractItemView::doubleClicked, this, &FileListView::onDoubleClicked);
        connect(view, &QWidget::customContextMenuRequested, this, &FileListView::showContextMenu);
    }

    // The highlight moved by the keys takes an entry as a click does.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                // The focus test keeps changes made by the program from counting as a choice. The
                // selection test leaves out moves that only shift the current entry, such as Ctrl
                // with an arrow key under multiple selection.
                if (current.isValid() && view()->hasFocus() &&
                    view()->selectionModel()->isSelected(current))
                    onClicked(current);
            });
    // Names and dates are never cut in the details: the columns fit their contents once a
    // folder is read, and the user may resize them.
    m_details->header()->setSectionResizeMode(QHeaderView::Interactive);
    connect(m_model, &QFileSystemModel::directoryLoaded, this, &FileListView::fitDetailsColumns);

    auto *stack = new QStackedLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(m_list);
    stack->addWidget(m_details);
    // Needs the stack in place, because setViewStyle() casts layout() to it.
    setViewStyle(vsList);
    reload();
}

// Members are destroyed before the QWidget base deletes its children, so without the explicit
// delete the model would outlive m_iconProvider.
FileListView::~FileListView()
{
    // The model's file-info thread asks the provider for icons until the model is gone.
    delete m_model;
}

bool FileListView::setDirectory(const QString &folder)
{
    QString directory;
    if (!folder.isEmpty()) {
        const QFileInfo info(folder);
        if (!info.isDir())
            return false;
        // Brings each spelling of a folder to one form, which the comparison below relies on:
        // "/a/b/../c" becomes "/a/c/". The root already ends in a slash and stays "/".
        directory = QDir::cleanPath(info.absoluteFilePath());
        if (!directory.endsWith(QLatin1Char('/')))
            directory += QLatin1Char('/');
    }
    // The folder already shown counts as success, but nothing is reloaded or signalled and the
    // selection stays. A receiver of directoryChanged() that hands the same folder back therefore
    // starts no loop.
    if (directory == m_directory)
        return true;
    if (!directory.isEmpty()) {
        // isDir() also holds for a folder the user may not read. The test comes before m_directory
        // changes, so a refusal leaves the view as it was.
        const QString reason = unlistableReason(directory);
        if (!reason.isEmpty()) {
            // dirName() is empty for the root, so its path is shown instead.
            const QString name = QDir(directory).isRoot() ? directory : QDir(directory).dirName();
            QMessageBox::warning(this, tr("Open Folder"),
                                 tr("cannot open folder %1: %2").arg(name, reason));
            return false;
        }
    }
    // Stored before reload(), which reads it; the signal follows both, so receivers find the new
    // folder in place.
    m_directory = directory;
    reload();
    emit directoryChanged();
    return true;
}

QString FileListView::unlistableReason(const QString &folder)
{
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (dir) {
        ::closedir(dir);
        return {};
    }
    // errno is read at once, before another call can change it.
    QString reason = QString::fromLocal8Bit(std::strerror(errno));
    // The reason follows a colon in the message, so "Permission denied" becomes "permission
    // denied".
    if (!reason.isEmpty())
        reason[0] = reason[0].toLower();
    return reason;
}

void FileListView::fitDetailsColumns()
{
    // The model reads folders in the background, so widths measured before directoryLoaded() would
    // miss entries. setViewStyle() calls this too, for a folder loaded while the list was showing.
    for (int column = 0; column < m_model->columnCount(); ++column)
        m_details->resizeColumnToContents(column);
}

void FileListView::reload()
{
    // Stays invalid when m_directory is empty, which makes both views show the model's top level.
    QModelIndex root;
    if (m_directory.isEmpty())
        m_model->setRootPath(QString());
    else
        root = m_model->setRootPath(m_directory);
    m_list->setRootIndex(root);
    m_details->setRootIndex(root);
    // Clears the current entry as well as the selection. Together with the emptied path this keeps
    // an entry of the previous folder from being taken in the new one.
    m_list->selectionModel()->clear();
    m_selectedItemPath.clear();
}

void FileListView::setMask(const QString &mask)
{
    m_model->setNameFilters({mask});
    // The new mask may hide the selected entry, so selectedCount() starts again from 0.
    m_list->selectionModel()->clear();
}

void FileListView::setViewStyle(ViewStyle style)
{
    // Asked before m_viewStyle changes, because view() depends on it. The view being hidden loses
    // the focus, which is handed to the new one at the end.
    const bool hadFocus = view()->hasFocus();
    m_viewStyle = style;
    if (style != vsReport) {
        const bool large = style == vsIcon;
        m_list->setViewMode(large ? QListView::IconMode : QListView::ListMode);
        // vsList fills a column downwards before it starts the next; the two icon styles fill rows
        // from left to right.
        m_list->setFlow(style == vsList ? QListView::TopToBottom : QListView::LeftToRight);
        m_list->setWrapping(true);
        m_list->setResizeMode(QListView::Adjust);
        m_list->setMovement(QListView::Static); // also no dragging: no file moved by a slip
        const int extent = style == vsIcon ? 32 : 16;
        m_list->setIconSize(QSize(extent, extent));
        // An empty size switches the fixed grid off, so the items take the room their contents
        // need.
        m_list->setGridSize(large ? QSize(96, 64) : QSize());
        m_list->setWordWrap(large);
    }
    auto *stack = static_cast<QStackedLayout *>(layout());
    stack->setCurrentWidget(style == vsReport ? static_cast<QWidget *>(m_details) : m_list);
    if (style == vsReport)
        fitDetailsColumns();
    if (hadFocus)
        view()->setFocus();
}

void FileListView::setMultiSelect(bool multiSelect)
{
    const auto mode =
        multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    // The selection mode belongs to each view and not to the shared selection model, so both must
    // be set.
    m_list->setSelectionMode(mode);
    m_details->setSelectionMode(mode);
}

int FileListView::selectedCount() const
{
    int count = 0;
    // The details select whole rows with one index per column: a single entry gives four indexes,
    // of which only the one in column 0 is counted.
    for (const QModelIndex &index : m_list->selectionModel()->selectedIndexes())
        count += index.column() == 0 ? 1 : 0;
    return count;
}

void FileListView::insertIntoTabOrder(QWidget *before, QWidget *after)
{
    // Both views join the chain; Tab skips the one that is hidden.
    QWidget::setTabOrder(before, m_list);
    QWidget::setTabOrder(m_list, m_details);
    QWidget::setTabOrder(m_details, after);
}

QAbstractItemView *FileListView::view() const
{
    if (m_viewStyle == vsReport)
        return m_details;
    return m_list;
}

QModelIndex FileListView::indexOfName(const QString &name) const
{
    const QModelIndex root = m_list->rootIndex();
    // Looks only at the rows loaded so far, so an invalid result can also mean that the folder is
    // still being read.
    for (int row = 0; row < m_model->rowCount(root); ++row) {
        const QModelIndex index = m_model->index(row, 0, root);
        if (m_model->fileName(index) == name)
            return index;
    }
    return {};
}

void FileListView::GoUpOneLevel()
{
    if (m_directory.isEmpty())
        return;
    QDir dir(m_directory);
    // From "/a/" the way up leads to "/", and from there to the empty directory, where the early
    // return stops it. If cdUp() fails, the folder stays.
    if (dir.isRoot())
        setDirectory(QString());
    else if (dir.cdUp())
        setDirectory(dir.path());
}

void FileListView::CreateNewFolder()
{
    const QString caption = tr("Create New Folder");
    if (m_directory.isEmpty()) {
        QMessageBox::information(this, caption, tr("Open a folder to create the new folder in."));
        return;
    }
    bool ok = false;
    const QString name = QInputDialog::getText(this, caption, tr("Folder name:"), QLineEdit::Normal,
                                               tr("New Folder"), &ok)
                             .trimmed();
    if (!ok)
        return;
    // A slash would name a place in another folder, and "." and ".." name folders that are already
    // there.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QChar(0))) {
        QMessageBox::warning(this, caption, tr("\"%1\" is not a valid folder name.").arg(name));
        return;
    }
    const QFileInfo target(m_directory + name);
    // exists() follows links and is false for a broken one, so isSymLink() is needed to find that
    // the name is in use.
    if (target.exists() || target.isSymLink()) {
        QMessageBox::warning(this, caption,
                             tr("A folder or file named \"%1\" already exists.").arg(name));
        return;
    }
    // Success needs no further step: the model watches its root folder and adds the new entry
    // itself.
    if (!QDir(m_directory).mkdir(name))
        QMessageBox::warning(this, caption,
                             tr("The folder \"%1\" could not be created in %2.")
                                 .arg(name, QDir::toNativeSeparators(m_directory)));
}

bool FileListView::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed and still reaches the view, so mouseReleased() goes out before
    // the view acts on the release.
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == m_list->viewport() || watched == m_details->viewport()))
        emit mouseReleased();
    if (event->type() == QEvent::KeyPress && (watched == m_list || watched == m_details)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter opens the highlighted entry as a double click does; it never reaches the
            // dialog's buttons from here.
            const QModelIndex current = view()->currentIndex();
            if (current.isValid()) {
                // The current entry need not be selected, or may be one of several. Receivers that
                // ask for exactly one selected entry, as FileDialog does, would otherwise take
                // nothing.
                view()->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
                onDoubleClicked(current);
            }
            return true;
        }
        // Backspace with a modifier is passed on to the view.
        if (key->key() == Qt::Key_Backspace && key->modifiers() == Qt::NoModifier) {
            GoUpOneLevel();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FileListView::onClicked(const QModelIndex &index)
{
    // In the details the click may hit the size or date, so the path is taken from column 0 of the
    // row.
    m_selectedItemPath = m_model->filePath(index.siblingAtColumn(0));
    emit clicked();
}

void FileListView::onDoubleClicked(const QModelIndex &index)
{
    const QModelIndex entry = index.siblingAtColumn(0);
    m_selectedItemPath = m_model->filePath(entry);
    // ".." goes through GoUpOneLevel(), which also handles the step above the root.
    if (m_model->fileName(entry) == QLatin1String(".."))
        GoUpOneLevel();
    else if (m_model->isDir(entry) && !setDirectory(m_model->filePath(entry)))
        return; // refused: a folder named like a file must not be taken as one
    // Sent for opened folders too. By then reload() has emptied the selection, whereas a file is
    // still selected, and that is how a receiver tells them apart.
    emit doubleClicked();
}

void FileListView::showContextMenu(const QPoint &position)
{
    QModelIndex index = view()->indexAt(position).siblingAtColumn(0);
    const bool inFolder = !m_directory.isEmpty();
    // Without a valid entry only New Folder can be offered: this covers the empty area, "..", and
    // the top level, where the roots must not be renamed or deleted.
    if (!inFolder || m_model->fileName(index) == QLatin1String(".."))
        index = QModelIndex();

    QMenu menu(this);
    QAction *newFolder = menu.addAction(tr("New Folder"));
    newFolder->setEnabled(inFolder);
    menu.addSeparator();
    QAction *rename = menu.addAction(tr("Rename"));
    QAction *remove = menu.addAction(tr("Delete"));
    rename->setEnabled(index.isValid());
    remove->setEnabled(index.isValid());

    // The model may change while the menu is open.
    const QPersistentModelIndex entry(index);
    // The result is null when the menu is dismissed, and then no branch applies.
    const QAction *chosen = menu.exec(view()->viewport()->mapToGlobal(position));
    if (chosen == newFolder)
        CreateNewFolder();
    else if (chosen == rename && entry.isValid())
        renameEntry(entry);
    else if (chosen == remove && entry.isValid())
        deleteEntry(entry);
}

void FileListView::renameEntry(const QModelIndex &index)
{
    view()->setCurrentIndex(index);
    // An explicit edit() works despite NoEditTriggers. The model then renames the file when the
    // editor is closed with a new name.
    view()->edit(index);
}

void FileListView::deleteEntry(const QModelIndex &index)
{
    // The question box runs its own event loop, in which the model can drop or move rows; `index`
    // must not be used after it.
    const QPersistentModelIndex entry(index);
    const QString name = m_model->fileName(index);
    const QString question = m_model->isDir(index)
                                 ? tr("Delete the folder \"%1\" and everything in it?").arg(name)
                                 : tr("Delete \"%1\"?").arg(name);
    // No is the default button, so a hasty Enter deletes nothing.
    if (QMessageBox::question(this, tr("Delete"), question, QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes ||
        !entry.isValid())
        return;
    // Removes a folder with its contents, and for good: nothing goes to a trash folder.
    if (!m_model->remove(entry))
        QMessageBox::warning(this, tr("Delete"), tr("\"%1\" could not be deleted.").arg(name));
}

} // namespace brevlin
