#pragma once

#include <QFileIconProvider>
#include <QWidget>

class QAbstractItemView;
class QFileSystemModel;
class QListView;
class QMenu;
class QModelIndex;
class QTreeView;

namespace brevlin {

// The file list of the file dialog: the folders and the files of one folder whose extension
// matches the mask (without regard to case), hidden files included, with the parent entry
// ".." on top; or, as the computer view, the file-system roots. A double click or Enter on a
// folder, a root or ".." opens it, Backspace opens the parent folder, and moving the highlight
// with the keys takes an entry as a click does. Its context menu creates, renames and deletes
// entries.
class FileListView : public QWidget
{
    Q_OBJECT

public:
    enum ViewStyle
    {
        vsIcon,      // large icons
        vsSmallIcon, // small icons in rows
        vsList,      // small icons in columns
        vsReport,    // one row per entry, with columns
    };

    explicit FileListView(QWidget *parent = nullptr);
    ~FileListView() override;

    // The folder shown, ending in "/"; empty while the list shows the computer view.
    QString Directory() const { return m_directory; }

    // Shows `folder`: empty shows the computer view; a folder that does not exist, or the
    // folder already shown, changes nothing. A folder that cannot be listed (no permission) is
    // refused with a message. A reload leaves no entry selected. False when `folder` was not
    // shown.
    bool setDirectory(const QString &folder);

    // Shows the folders and the files matching `mask` ("*.htm"); a new mask reloads the list.
    void setMask(const QString &mask);

    void setViewStyle(ViewStyle style);
    ViewStyle viewStyle() const { return m_viewStyle; }

    void setMultiSelect(bool multiSelect);

    // Number of entries selected.
    int selectedCount() const;

    // The full path of the entry last clicked; set before clicked() is emitted. The parent
    // entry's path ends in "/..".
    QString SelectedItemPath() const { return m_selectedItemPath; }

    // Shows the parent folder; from a root it shows the computer view.
    void GoUpOneLevel();

    // Asks for a name and creates that folder in the folder shown; an existing name or one
    // that is no single file name is refused with a message.
    void CreateNewFolder();

    // Puts the list between `before` and `after` in the tab order.
    void insertIntoTabOrder(QWidget *before, QWidget *after);

    // The view in use for the current style (for tests and focus).
    QAbstractItemView *view() const;

    // The index of the entry named `name` in the shown folder, or an invalid index.
    QModelIndex indexOfName(const QString &name) const;

signals:
    void clicked();          // an entry was clicked
    void doubleClicked();    // an entry was double-clicked, after a folder was opened
    void mouseReleased();    // any mouse button was released over the list
    void directoryChanged(); // another folder, or the computer view, is shown

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Why `folder` cannot be listed ("permission denied"); empty when it can.
    static QString unlistableReason(const QString &folder);
    void reload();
    void fitDetailsColumns();
    void onClicked(const QModelIndex &index);
    void onDoubleClicked(const QModelIndex &index);
    void showContextMenu(const QPoint &position);
    void renameEntry(const QModelIndex &index);
    void deleteEntry(const QModelIndex &index);

    // Folder and file icons from the icon theme, else the style's own; Qt's default gives none
    // without a theme.
    QFileIconProvider m_iconProvider;
    QFileSystemModel *m_model;
    QListView *m_list;
    QTreeView *m_details;
    QString m_directory;
    QString m_selectedItemPath;
    ViewStyle m_viewStyle = vsList;
};

} // namespace brevlin
