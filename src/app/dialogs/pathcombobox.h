#pragma once

#include <QComboBox>
#include <QFileIconProvider>
#include <QStringList>

namespace brevlin {

// The "Look in" box of the file dialog: a drop-down outline of the desktop, the computer, the
// file-system roots and the chain of folders from the current folder's root down to it. It
// holds one current path (a folder ending in "/", or empty for the computer); choosing an
// entry makes its path current. The box takes no typed text.
class PathComboBox : public QComboBox
{
    Q_OBJECT

public:
    // Roles of an entry besides its display name and icon.
    enum Role
    {
        PathRole = Qt::UserRole,
        ValueRole
    };                                        // ValueRole: level * 4 (+1 when current)
    static constexpr int IndentPerLevel = 10; // pixels, in the open list only

    explicit PathComboBox(QWidget *parent = nullptr);

    // Makes `path` current, adding a trailing "/" to a non-empty path that lacks one. When it
    // differs from Path() (exact comparison) the entries are rebuilt and OnChange is emitted
    // once; otherwise nothing happens.
    void SetPath(const QString &path);

    // The current path: a folder ending in "/", or empty for the computer. It starts as the
    // process's current folder.
    QString Path() const { return m_path; }

    // The desktop entry's folder, ending in "/": the user's desktop, or the home folder when
    // there is none.
    QString desktopPath() const { return m_desktopPath; }

signals:
    // The path changed through SetPath (also when the user chose an entry).
    void OnChange();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void BuildItems();
    // Applies the entry at `index` when its path differs from Path(); the click handling.
    void applyEntry(int index);

    QFileIconProvider m_iconProvider;
    QStringList m_roots; // each ending in "/"
    QString m_desktopPath;
    QString m_desktopName;
    QString m_path;
};

} // namespace brevlin
