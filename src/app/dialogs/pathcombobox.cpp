/*
 * Keeps one current path and shows it as an indented outline in a drop-down box. A choice by mouse
 * or key goes through applyEntry() to SetPath(), which stores the path, rebuilds the entries and
 * emits OnChange. The outline itself comes from the free function brevlin::BuildItems(); the
 * member of the same name adds names and icons and stores each path and level as item data, which
 * applyEntry() and the delegate read back.
 */
#include "pathcombobox.h"

#include "filedialog/pathitems.h"

#include <QAbstractItemView>
#include <QDir>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QStyledItemDelegate>

namespace brevlin {

namespace {

// An empty path stays empty, because it stands for the computer; "/home" becomes "/home/" and "/"
// is left alone.
QString withSlash(QString path)
{
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// Indents each entry of the open list by its level; the closed field draws without it.
class PathItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem indented(option);
        indented.rect.setLeft(indented.rect.left() + indent(index));
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The width grows by the same indent that paint() takes away, so deep entries keep room
        // for their names.
        return QStyledItemDelegate::sizeHint(option, index) + QSize(indent(index), 0);
    }

private:
    static int indent(const QModelIndex &index)
    {
        // The integer division drops the 1 that marks the current entry: a value of 9 gives level
        // 2, so 20 pixels.
        return index.data(PathComboBox::ValueRole).toInt() / 4 * PathComboBox::IndentPerLevel;
    }
};

} // namespace

PathComboBox::PathComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    setMinimumContentsLength(20);
    setItemDelegate(new PathItemDelegate(this));
    for (const QFileInfo &drive : QDir::drives())
        m_roots << withSlash(drive.absoluteFilePath());

    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && QFileInfo(desktop).isDir()) {
        m_desktopPath = withSlash(desktop);
        m_desktopName = QStandardPaths::displayName(QStandardPaths::DesktopLocation);
    } else {
        m_desktopPath = withSlash(QDir::homePath());
        m_desktopName = QFileInfo(QDir::homePath()).fileName();
    }
    // Set directly, so construction emits no OnChange. The roots, the desktop and this path must
    // all be in place before BuildItems() reads them.
    m_path = withSlash(QDir::currentPath());
    BuildItems();
    connect(this, &QComboBox::activated, this, &PathComboBox::applyEntry);
}

void PathComboBox::SetPath(const QString &path)
{
    const QString p = withSlash(path);
    // The comparison comes after the slash is added, so "/tmp" equals a current "/tmp/". It also
    // ends the loop when a listener of OnChange sets the same path again.
    if (p == m_path)
        return;
    m_path = p;
    BuildItems();
    emit OnChange();
}

void PathComboBox::BuildItems()
{
    std::vector<std::string> roots;
    for (const QString &root : m_roots)
        roots.push_back(root.toStdString());
    // The qualified name is needed, since a plain BuildItems would find the member function.
    const PathItems built =
        brevlin::BuildItems(roots, m_desktopPath.toStdString(), m_path.toStdString());

    const QSignalBlocker blocker(this); // a rebuild is no change of the user's
    clear();
    for (std::size_t i = 0; i < built.items.size(); ++i) {
        const PathItem &item = built.items[i];
        const QString path = QString::fromStdString(item.path);
        QString name;
        QIcon icon;
        // The first two entries are told by position, desktop then computer, so this relies on the
        // order in which the free function returns them.
        if (i == 0) {
            name = m_desktopName;
            icon = m_iconProvider.icon(QAbstractFileIconProvider::Desktop);
        } else if (i == 1) {
            name = tr("Computer");
            icon = m_iconProvider.icon(QAbstractFileIconProvider::Computer);
        } else if (m_roots.contains(path)) {
            name = path;
            icon = m_iconProvider.icon(QAbstractFileIconProvider::Drive);
        } else {
            // With its trailing slash "/home/docs/" would give an empty file name; cut to
            // "/home/docs" it gives "docs".
            name = QFileInfo(path.chopped(1)).fileName();
            icon = m_iconProvider.icon(QFileInfo(path));
            if (item.isCurrent()) {
                // The provider's folder icon carries its open form as the "On" state.
                QIcon open;
                for (const QSize &size : icon.availableSizes(QIcon::Normal, QIcon::On))
                    open.addPixmap(icon.pixmap(size, QIcon::Normal, QIcon::On));
                if (!open.isNull())
                    icon = open;
            }
        }
        addItem(icon, name);
        setItemData(int(i), path, PathRole);
        setItemData(int(i), item.value, ValueRole);
        setItemData(int(i), path, Qt::ToolTipRole);
    }
    setCurrentIndex(built.selected);
}

void PathComboBox::applyEntry(int index)
{
    // While the list is open the highlighted entry is not yet a choice; an index of -1 means there
    // is no entry.
    if (index < 0 || view()->isVisible())
        return;
    const QString path = itemData(index, PathRole).toString();
    if (path != m_path)
        SetPath(path);
}

void PathComboBox::keyPressEvent(QKeyEvent *event)
{
    // The base class handles the key first, so the entry applied below is the one current
    // afterwards.
    QComboBox::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        applyEntry(currentIndex());
        break;
    default:
        break;
    }
}

} // namespace brevlin
