/*
 * Drives a PathComboBox both by code and by key press and checks what it lists, selects and
 * signals. SetPath, the arrow keys, Enter and Escape go in; the entries' PathRole and ValueRole
 * data, the current index and the OnChange signal come out. Entries keep one order: desktop,
 * computer, root, then the folders down to the path, so the index numbers in the tests follow from
 * the path that was set. Where a spy is created after a first SetPath, it counts just the changes
 * that follow.
 */
#include "dialogs/pathcombobox.h"

#include <QAbstractItemView>
#include <QDir>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>

using namespace brevlin;

class TestPathComboBox : public QObject
{
    Q_OBJECT

private:
    static QStringList paths(const PathComboBox &box)
    {
        QStringList result;
        for (int i = 0; i < box.count(); ++i)
            result << box.itemData(i, PathComboBox::PathRole).toString();
        return result;
    }
    static QList<int> values(const PathComboBox &box)
    {
        QList<int> result;
        for (int i = 0; i < box.count(); ++i)
            result << box.itemData(i, PathComboBox::ValueRole).toInt();
        return result;
    }

private slots:
    void aDeepFolderListsItsChainUnderTheRoot()
    {
        PathComboBox box;
        QSignalSpy changes(&box, &PathComboBox::OnChange);
        box.SetPath("/usr/share/doc");
        QCOMPARE(box.Path(), QString("/usr/share/doc/"));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(paths(box), QStringList({box.desktopPath(), "", "/", "/usr/", "/usr/share/",
                                          "/usr/share/doc/"}));
        // A value divided by 4 gives the indent level, with the remainder dropped: 12 is level 3
        // for /usr/, and 21 is level 5 for the last folder.
        QCOMPARE(values(box), QList<int>({0, 4, 8, 12, 16, 21}));
        QCOMPARE(box.currentIndex(), 5);
        QCOMPARE(box.currentText(), QString("doc"));
        QCOMPARE(box.itemText(2), QString("/"));
    }

    void everyEntryShowsAnIcon()
    {
        PathComboBox box;
        box.SetPath("/usr/share/doc");
        for (int i = 0; i < box.count(); ++i)
            QVERIFY2(!box.itemIcon(i).isNull(), qPrintable(box.itemText(i)));
    }

    void settingTheSamePathExactlyRaisesNothingButAnotherCaseIsAnotherFolder()
    {
        PathComboBox box;
        box.SetPath("/home/Books/");
        QSignalSpy changes(&box, &PathComboBox::OnChange);
        // Without its closing slash this still names the folder already set, so no signal may go
        // out.
        box.SetPath("/home/Books");
        QCOMPARE(changes.count(), 0);
        box.SetPath("/home/books/");
        QCOMPARE(changes.count(), 1);
        QCOMPARE(box.Path(), QString("/home/books/"));
    }

    void theComputerAndTheDesktopListTheRoots()
    {
        PathComboBox box;
        box.SetPath("/usr/");
        QSignalSpy changes(&box, &PathComboBox::OnChange);
        box.SetPath("");
        QCOMPARE(changes.count(), 1);
        QCOMPARE(box.Path(), QString());
        QCOMPARE(box.currentIndex(), 1);
        // Three entries are left: the /usr/ entry of the path set before must be gone.
        QCOMPARE(values(box), QList<int>({0, 4, 8}));

        box.SetPath(box.desktopPath());
        QCOMPARE(box.currentIndex(), 0);
        QCOMPARE(values(box), QList<int>({0, 4, 8}));
    }

    void aPathUnderNoRootSelectsNothing()
    {
        PathComboBox box;
        // A relative path leaves just the first two entries, without a root, and nothing current.
        // Setting "/" afterwards brings the root back at index 2.
        box.SetPath("books/");
        QCOMPARE(box.count(), 2);
        QCOMPARE(box.currentIndex(), -1);
        box.SetPath("/");
        QCOMPARE(box.currentIndex(), 2);
    }

    void choosingAnEntryAppliesItOnce()
    {
        PathComboBox box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // The entries are now desktop, computer, /, /usr/ and /usr/share/, with the last one,
        // index 4, current. One step up therefore lands on /usr/ at index 3.
        box.SetPath("/usr/share/");
        QSignalSpy changes(&box, &PathComboBox::OnChange);

        // The arrow keys on the closed box choose the entry above: the parent folder.
        QTest::keyClick(&box, Qt::Key_Up);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(box.Path(), QString("/usr/"));

        // Choosing the current entry again changes nothing.
        emit box.activated(box.currentIndex());
        QCOMPARE(changes.count(), 1);
    }

    void enterAndEscapeApplyAnEntrySelectedWithoutBeingApplied_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void enterAndEscapeApplyAnEntrySelectedWithoutBeingApplied()
    {
        QFETCH(int, key);
        PathComboBox box;
        box.show();
        box.SetPath("/usr/share/");
        QSignalSpy changes(&box, &PathComboBox::OnChange);
        // Index 2 is the root. Selecting it by code must stay silent until the key press applies
        // it.
        box.setCurrentIndex(2); // as moving through the open list leaves it
        QCOMPARE(changes.count(), 0);
        QTest::keyClick(&box, Qt::Key(key));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(box.Path(), QString("/"));
    }

    void theOpenListIndentsTenPixelsALevel()
    {
        PathComboBox box;
        box.SetPath("/usr/share/");
        QStyledItemDelegate plain;
        QStyleOptionViewItem option;
        option.initFrom(box.view());
        for (int i = 0; i < box.count(); ++i) {
            const QModelIndex index = box.model()->index(i, 0);
            const int level = box.itemData(i, PathComboBox::ValueRole).toInt() / 4;
            // A plain delegate measures the same index with the same option, so text, icon and
            // font cancel out and the indent remains: nothing at level 0, twice IndentPerLevel at
            // level 2.
            QCOMPARE(box.view()->itemDelegate()->sizeHint(option, index).width(),
                     plain.sizeHint(option, index).width() + level * PathComboBox::IndentPerLevel);
        }
    }
};

// Widgets need a QApplication, which this main creates before the tests run.
QTEST_MAIN(TestPathComboBox)
#include "tst_pathcombobox.moc"
