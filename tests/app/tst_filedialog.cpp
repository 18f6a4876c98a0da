/*
 * Drives the file dialog as a user would, with clicks, keys and typed names, against a small
 * temporary folder rebuilt for each test run. A test sets up m_info, builds a FileDialog on it or
 * calls ExecuteFileDialog, and then checks both the widgets and the fields the dialog wrote back
 * into m_info. The list fills after the dialog is built, so checks on its entries use the QTRY
 * macros, which wait. A modal box must have its answer arranged before the step that opens it, as
 * that step returns after the box has closed.
 */
#include "apptest.h"
#include "dialogs/filedialog.h"
#include "dialogs/filelistview.h"
#include "dialogs/pathcombobox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QIcon>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace brevlin;
using namespace brevlin::test;

namespace {

// Root reads every folder whatever its permissions; while this lives, the test's thread gives
// up that power (its effective CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH), so the permissions
// of the files it owns apply to it as to any user.
class OwnerPermissionsOnly
{
public:
    // For an ordinary user there is nothing to give up. For root, a failed system call leaves
    // m_dropped false, which holds() then reports.
    OwnerPermissionsOnly()
    {
        if (geteuid() != 0)
            return;
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        // Version 3 of the interface splits the capability sets over two 32-bit words, hence two
        // structures. Just the effective set is reduced; the permitted set stays as it was, and
        // this is what lets the destructor raise the two powers again.
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        // The number of a capability picks a word and a bit in it. CAP_DAC_OVERRIDE is 1 and
        // CAP_DAC_READ_SEARCH is 2, so both fall in word 0 and the masks clear 0x2 and 0x4.
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            reduced[cap / 32].effective &= ~(1u << (cap % 32));
        m_dropped = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~OwnerPermissionsOnly()
    {
        if (m_dropped)
            syscall(SYS_capset, &m_header, m_saved);
    }
    // True when file permissions really bind this thread. A test that relies on an unreadable
    // folder must check it first, or root would open the folder and the test would fail for the
    // wrong reason.
    bool holds() const { return geteuid() != 0 || m_dropped; }

private:
    // The second value is the thread to act on; 0 means the calling one. The object must therefore
    // be destroyed on the thread that created it.
    __user_cap_header_struct m_header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2] = {};
    bool m_dropped = false;
};

} // namespace

class TestFileDialog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // The dialog works on this very object, not on a copy: the tests read its results here, even
    // while the dialog is still open.
    FileDialogInfo m_info;

    // The closing slash matches the form in which the dialog reports folders, so results can be
    // compared directly and names simply appended.
    QString folder() const { return m_dir->path() + QLatin1Char('/'); }

    // Looks a widget up by its object name, so renaming one in the dialog breaks the tests that
    // use it. The assertion stops at the lookup, not at a later use of a null pointer.
    template <typename T> static T *child(QWidget *dialog, const char *name)
    {
        T *widget = dialog->findChild<T *>(QLatin1String(name));
        Q_ASSERT(widget);
        return widget;
    }
    static FileListView *list(QWidget *d) { return child<FileListView>(d, "lbFiles"); }
    static QLineEdit *nameBox(QWidget *d) { return child<QLineEdit>(d, "ebFilename"); }

    // The names the list shows, once it has loaded them.
    static QStringList shownNames(FileListView *files)
    {
        const QAbstractItemView *view = files->view();
        QStringList names;
        // Rows are counted under the view's root index, because the model's own top level is not
        // the folder shown.
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            names << view->model()->index(row, 0, view->rootIndex()).data().toString();
        // This sort compares character codes, so the expected lists need that order: dots first,
        // then capitals, then small letters, as in "..", ".hidden.htm", "B.HTM", "a.htm".
        names.sort();
        return names;
    }

    // Clicks or double-clicks the entry `name` once the list shows it.
    static void clickEntry(FileListView *files, const QString &name, bool twice)
    {
        QTRY_VERIFY(files->indexOfName(name).isValid());
        QAbstractItemView *view = files->view();
        // Wait until the entry is drawn where it stays: the model sorts and the view lays out
        // a little after the names arrive.
        QPoint at;
        // The comma expression works out the centre anew on each try, so `at` ends up as the point
        // that passed the check.
        QTRY_VERIFY((at = view->visualRect(files->indexOfName(name)).center(),
                     view->indexAt(at) == files->indexOfName(name)));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        if (twice) { // as a real double click: press, release, double click, release
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
        }
    }

    static void chooseFilter(QWidget *dialog, int index)
    {
        // Setting the index from code does not send activated(), which Qt keeps for a choice made
        // by the user. The signal is therefore sent by hand, after the index is in place.
        auto *filters = child<QComboBox>(dialog, "cbFilters");
        filters->setCurrentIndex(index);
        emit filters->activated(index);
    }

private slots:
    void init()
    {
        // QtTest calls init() before each test function and each data row, so a test may create,
        // lock or delete entries without affecting the next.
        m_dir = std::make_unique<QTemporaryDir>();
        // The names cover the filter's edge cases: an extension in capitals, a hidden file, and
        // ".html", which the "*.htm" filter must not take.
        for (const char *name : {"a.htm", "B.HTM", ".hidden.htm", "c.html", "notes.txt"})
            writeBytes(folder() + name, {});
        QDir(folder()).mkdir("sub");
        // A folder with a dot in its name, which a click treats differently from "sub".
        QDir(folder()).mkdir("dir.d");
        writeBytes(folder() + "sub/inner.htm", {});
        m_info = ProgramFileDialogInfo();
        m_info.Folder = folder();
    }
    void cleanup() { m_dir.reset(); }

    // A mode outside the known values is replaced by OpenMode, and the correction is written back
    // to m_info. The folder stays as given, and the name box starts empty.
    void opensWithTheCurrentFilterAndOnlyAChoiceOfFilters()
    {
        m_info.Mode = FileDialogMode(7); // taken as open
        FileDialog dialog(m_info);
        QCOMPARE(m_info.Mode, OpenMode);
        QCOMPARE(dialog.windowTitle(), QString("Open HTM"));
        auto *filters = child<QComboBox>(&dialog, "cbFilters");
        QVERIFY(!filters->isEditable());
        QCOMPARE(filters->count(), 3);
        QCOMPARE(filters->itemText(2), QString("Text Documents (*.txt)"));
        QCOMPARE(child<PathComboBox>(&dialog, "cbDir")->Path(), folder());
        QCOMPARE(list(&dialog)->Directory(), folder());
        QCOMPARE(m_info.Folder, folder());
        QVERIFY(nameBox(&dialog)->text().isEmpty());
        QVERIFY(m_info.FileName.isEmpty());
    }

    // Folders and ".." stay whatever the filter is. With the first filter "c.html" and "notes.txt"
    // are missing; with the third, just "notes.txt" is left of the files.
    void theListShowsFoldersAndMatchingFilesWithoutRegardToCase()
    {
        FileDialog dialog(m_info);
        const QStringList htm = {"..", ".hidden.htm", "B.HTM", "a.htm", "dir.d", "sub"};
        QTRY_COMPARE(shownNames(list(&dialog)), htm);

        chooseFilter(&dialog, 2);
        QCOMPARE(dialog.windowTitle(), QString("Open Text"));
        QTRY_COMPARE(shownNames(list(&dialog)), QStringList({"..", "dir.d", "notes.txt", "sub"}));
        // The stored filter number counts from 1 and the combo box from 0, so entry 2 is stored as
        // 3.
        QCOMPARE(m_info.OpenFilterIndex, 3);
    }

    void choosingAFilterInOpenModeEmptiesTheNameBox()
    {
        FileDialog dialog(m_info);
        nameBox(&dialog)->setText("a.htm");
        QCOMPARE(m_info.FileName, folder() + "a.htm");
        chooseFilter(&dialog, 1);
        QVERIFY(nameBox(&dialog)->text().isEmpty());
        // FileName is the folder plus the text of the name box, so an empty box leaves the bare
        // folder path with its slash.
        QCOMPARE(m_info.FileName, folder());
    }

    // The extension follows the filter, both at the start and on each choice: "notes.txt" becomes
    // "notes.htm" for entry 0, "notes.txt" for entry 2 and "notes.html" for entry 1. Unlike open
    // mode, the name is kept.
    void saveModeFitsTheProposedNameToTheFilter()
    {
        m_info.Mode = SaveMode;
        m_info.FileName = "notes.txt";
        FileDialog dialog(m_info);
        QCOMPARE(nameBox(&dialog)->text(), QString("notes.htm"));
        QCOMPARE(dialog.windowTitle(), QString("Save As HTM"));
        chooseFilter(&dialog, 2);
        QCOMPARE(nameBox(&dialog)->text(), QString("notes.txt"));
        QCOMPARE(dialog.windowTitle(), QString("Save As Text"));
        QCOMPARE(m_info.FileName, folder() + "notes.txt");
        QCOMPARE(m_info.SaveFilterIndex, 3);
        chooseFilter(&dialog, 1);
        QCOMPARE(nameBox(&dialog)->text(), QString("notes.html"));
    }

    // Despite the name, a file in another folder is accepted too when the typed path leads to it.
    // An empty name, a folder and a missing file leave the dialog open.
    void okInOpenModeTakesOnlyAnExistingFileOfTheFolderShown_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("a file") << "a.htm" << true;
        QTest::newRow("a hidden file") << ".hidden.htm" << true;
        QTest::newRow("nothing") << "" << false;
        QTest::newRow("a folder") << "sub" << false;
        QTest::newRow("a missing file") << "missing.htm" << false;
        // "%1" stands for the folder shown.
        QTest::newRow("a full path") << "%1sub/inner.htm" << true;
        QTest::newRow("a path from the folder shown") << "sub/inner.htm" << true;
        QTest::newRow("a full path to no file") << "%1sub/missing.htm" << false;
    }
    void okInOpenModeTakesOnlyAnExistingFileOfTheFolderShown()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        typed.replace("%1", folder());
        FileDialog dialog(m_info);
        dialog.show();
        nameBox(&dialog)->setText(typed);
        QTest::mouseClick(child<QPushButton>(&dialog, "btnOK"), Qt::LeftButton);
        QCOMPARE(dialog.isVisible(), !accepted);
        if (accepted) {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            // An absolute path comes back as typed, while a relative one gets the folder in front:
            // "sub/inner.htm" becomes folder() + "sub/inner.htm".
            QCOMPARE(m_info.FileName, QDir::isAbsolutePath(typed) ? typed : folder() + typed);
        } else {
            // A refused entry is cleared from the box. For "sub" this is also the case, since OK
            // then opens that folder and waits for a name.
            QVERIFY(nameBox(&dialog)->text().isEmpty());
        }
    }

    // The full path is put together from the folder shown when OK is clicked, so "story.htm" lands
    // in "sub/" although it was proposed for the folder above.
    void okInSaveModeTakesTheNameInTheFolderShownNow()
    {
        m_info.Mode = SaveMode;
        m_info.FileName = "story.htm";
        FileDialog dialog(m_info);
        dialog.show();
        // The user typed the name, then moved on to another folder.
        child<PathComboBox>(&dialog, "cbDir")->SetPath(folder() + "sub");
        QCOMPARE(list(&dialog)->Directory(), folder() + "sub/");
        QTest::mouseClick(child<QPushButton>(&dialog, "btnOK"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(m_info.FileName, folder() + "sub/story.htm");
    }

    void aTypedFolderPathIsShownAndAFullFilePathSavesThere_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed"); // "%1" stands for the folder shown
        QTest::addColumn<QString>("shown"); // the folder then shown, under the folder shown
        for (int mode : {int(OpenMode), int(SaveMode)}) {
            const char *name = mode == OpenMode ? "open" : "save";
            QTest::addRow("%s, a folder", name) << mode << "sub"
                                                << "sub/";
            QTest::addRow("%s, a path with a slash", name) << mode << "sub/"
                                                           << "sub/";
            QTest::addRow("%s, a full path", name) << mode << "%1sub"
                                                   << "sub/";
            // The path is resolved before it is shown: "sub/.." gives folder() itself, without the
            // two dots, so nothing is appended to the expected path.
            QTest::addRow("%s, the parent", name) << mode << "sub/.."
                                                  << "";
        }
    }
    void aTypedFolderPathIsShownAndAFullFilePathSavesThere()
    {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        m_info.Mode = FileDialogMode(mode);
        m_info.FileName = "story.htm";
        FileDialog dialog(m_info);
        dialog.show();
        // replace() changes `typed` in place and returns it; rows without the marker pass through
        // unchanged.
        nameBox(&dialog)->setText(typed.replace("%1", folder()));
        QTest::keyClick(nameBox(&dialog), Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QCOMPARE(list(&dialog)->Directory(), folder() + shown);
        QCOMPARE(child<PathComboBox>(&dialog, "cbDir")->Path(), folder() + shown);
        QCOMPARE(m_info.Folder, folder() + shown);
        QVERIFY(nameBox(&dialog)->text().isEmpty());

        if (mode == SaveMode) { // a full path to a file in another folder saves there
            // The first dialog has moved m_info.Folder to the folder typed above. It is set back
            // so that the second one starts outside "dir.d" and the full path really leads
            // elsewhere.
            m_info.Folder = folder();
            FileDialog again(m_info);
            again.show();
            nameBox(&again)->setText(folder() + "dir.d/new.htm");
            QTest::keyClick(nameBox(&again), Qt::Key_Return);
            QCOMPARE(again.result(), int(QDialog::Accepted));
            QCOMPARE(m_info.FileName, folder() + "dir.d/new.htm");
        }
    }

    // The dot decides: a click on "sub" leaves the name box alone, while "dir.d" is taken into it
    // like a file name. Neither click opens the folder or closes the dialog.
    void clickingTakesFileNamesButNotFoldersWithoutADot()
    {
        FileDialog dialog(m_info);
        dialog.show();
        clickEntry(list(&dialog), "sub", false);
        QVERIFY(nameBox(&dialog)->text().isEmpty());
        clickEntry(list(&dialog), "a.htm", false);
        QCOMPARE(nameBox(&dialog)->text(), QString("a.htm"));
        QCOMPARE(m_info.FileNames, folder() + "a.htm");
        clickEntry(list(&dialog), "dir.d", false);
        QCOMPARE(nameBox(&dialog)->text(), QString("dir.d"));
        QVERIFY(dialog.isVisible());
    }

    void doubleClickingAFileAccepts()
    {
        FileDialog dialog(m_info);
        dialog.show();
        clickEntry(list(&dialog), "B.HTM", true);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(m_info.FileName, folder() + "B.HTM");
    }

    void doubleClickingAFolderOpensItAndThePathBoxFollows()
    {
        FileDialog dialog(m_info);
        dialog.show();
        clickEntry(list(&dialog), "sub", true);
        QVERIFY(dialog.isVisible());
        QCOMPARE(list(&dialog)->Directory(), folder() + "sub/");
        QCOMPARE(child<PathComboBox>(&dialog, "cbDir")->Path(), folder() + "sub/");
        QCOMPARE(m_info.Folder, folder() + "sub/");
        QTRY_COMPARE(shownNames(list(&dialog)), QStringList({"..", "inner.htm"}));

        // The entry ".." must lead back to the parent itself, not to a path that ends in "sub/..".
        clickEntry(list(&dialog), "..", true);
        QCOMPARE(child<PathComboBox>(&dialog, "cbDir")->Path(), folder());
    }

    // Above "/" is one more level, the computer, whose path is the empty string and whose single
    // entry is "/". Going up from there changes nothing.
    void upOneLevelEndsAtTheComputer()
    {
        m_info.Folder = "/";
        FileDialog dialog(m_info);
        auto *up = child<QToolButton>(&dialog, "sbUp");
        up->click();
        QCOMPARE(list(&dialog)->Directory(), QString());
        QCOMPARE(child<PathComboBox>(&dialog, "cbDir")->Path(), QString());
        QCOMPARE(m_info.Folder, QString());
        QTRY_COMPARE(shownNames(list(&dialog)), QStringList({"/"}));
        up->click(); // nothing above the computer
        QCOMPARE(list(&dialog)->Directory(), QString());
    }

    // Neither "gone" nor "deeper" exists, so the search climbs two levels to folder() and stores
    // this in m_info in place of the missing path.
    void aMissingFolderShowsTheNearestOneAbove()
    {
        m_info.Folder = folder() + "gone/deeper/";
        FileDialog dialog(m_info);
        QCOMPARE(list(&dialog)->Directory(), folder());
        QCOMPARE(m_info.Folder, folder());
    }

    void theViewMenuSwitchesTheListAndShowingStartsWithList()
    {
        FileDialog dialog(m_info);
        dialog.show();
        auto *details = dialog.findChild<QAction *>("puDetails");
        details->trigger();
        QCOMPARE(list(&dialog)->viewStyle(), FileListView::vsReport);
        QVERIFY(!dialog.findChild<QAction *>("puList")->isChecked());
        dialog.findChild<QAction *>("puTiles")->trigger();
        QCOMPARE(list(&dialog)->viewStyle(), FileListView::vsIcon);
        QVERIFY(!details->isChecked());

        // The view style is not carried over: the first dialog was left on icons, yet a new one
        // starts with the list, and with the name box focused.
        FileDialog next(m_info);
        next.show();
        QCOMPARE(list(&next)->viewStyle(), FileListView::vsList);
        QVERIFY(next.findChild<QAction *>("puList")->isChecked());
        QCOMPARE(next.focusWidget(), nameBox(&next));
    }

    void tabOrderRunsFromTheNameBoxToThePathBox()
    {
        FileDialog dialog(m_info);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QList<QWidget *> order;
        QWidget *widget = nameBox(&dialog);
        for (int i = 0; i < 6; ++i) {
            order << widget;
            // The focus chain is a ring of all the window's widgets, including those Tab skips.
            // Widgets that refuse Tab or are hidden are passed over, which leaves the stops a user
            // meets.
            do
                widget = widget->nextInFocusChain();
            while (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisible());
        }
        const QList<QWidget *> expected = {nameBox(&dialog),
                                           child<QWidget>(&dialog, "cbFilters"),
                                           child<QWidget>(&dialog, "btnOK"),
                                           child<QWidget>(&dialog, "btnCancel"),
                                           list(&dialog)->view(),
                                           child<QWidget>(&dialog, "cbDir")};
        QCOMPARE(order, expected);
    }

    void enterInTheNameBoxIsOkAndEscapeIsCancel_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("inList");
        // -1 cannot be mistaken for a real outcome, because QDialog::Rejected is 0 and
        // QDialog::Accepted is 1.
        QTest::addColumn<int>("result"); // -1: the dialog stays open
        QTest::newRow("Enter on a file")
            << "a.htm" << int(Qt::Key_Return) << false << int(QDialog::Accepted);
        QTest::newRow("Enter on no file") << "missing.htm" << int(Qt::Key_Return) << false << -1;
        QTest::newRow("Escape") << "a.htm" << int(Qt::Key_Escape) << false
                                << int(QDialog::Rejected);
        QTest::newRow("Escape in the list")
            << "a.htm" << int(Qt::Key_Escape) << true << int(QDialog::Rejected);
    }
    void enterInTheNameBoxIsOkAndEscapeIsCancel()
    {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(bool, inList);
        QFETCH(int, result);
        FileDialog dialog(m_info);
        dialog.show();
        // Key events and focus depend on the active window, so typing waits until the dialog is
        // the active one.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClicks(nameBox(&dialog), typed);
        QWidget *target = inList ? static_cast<QWidget *>(list(&dialog)->view()) : nameBox(&dialog);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(dialog.isVisible(), result == -1);
        if (result == -1) {
            QVERIFY(nameBox(&dialog)->text().isEmpty()); // refused as OK refuses it
        } else {
            QCOMPARE(dialog.result(), result);
            if (result == QDialog::Accepted)
                QCOMPARE(m_info.FileName, folder() + "a.htm");
        }
    }

    // A keyboard-only user: the arrows take a file's name as a click does, Enter opens a
    // folder or the file, Backspace goes up, and the path box follows.
    void theListOpensFoldersAndFilesFromTheKeyboard()
    {
        FileDialog dialog(m_info);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        FileListView *files = list(&dialog);
        QAbstractItemView *view = files->view();
        view->setFocus();
        // Moves to an entry by Home and then Down, so the entries on the way become current one
        // after another, with the same effect on the name box as for a user. The limit of 10 steps
        // is more than the six entries of the test folder and ends the loop if the name is never
        // reached.
        const auto highlight = [&](const QString &name) {
            QTRY_VERIFY(files->indexOfName(name).isValid());
            QTest::keyClick(view, Qt::Key_Home);
            for (int i = 0; i < 10 && view->currentIndex().data().toString() != name; ++i)
                QTest::keyClick(view, Qt::Key_Down);
            QCOMPARE(view->currentIndex().data().toString(), name);
        };
        auto *pathBox = child<PathComboBox>(&dialog, "cbDir");

        highlight("sub");
        // "dir.d" was passed on the way and taken, as a click takes it; "sub" is not.
        QCOMPARE(nameBox(&dialog)->text(), QString("dir.d"));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(files->Directory(), folder() + "sub/");
        QCOMPARE(pathBox->Path(), folder() + "sub/");
        QCOMPARE(m_info.Folder, folder() + "sub/");
        highlight("inner.htm");
        QCOMPARE(nameBox(&dialog)->text(), QString("inner.htm"));
        QCOMPARE(m_info.FileName, folder() + "sub/inner.htm");

        QTest::keyClick(view, Qt::Key_Backspace);
        QCOMPARE(files->Directory(), folder());
        QCOMPARE(pathBox->Path(), folder());
        highlight("a.htm");
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(m_info.FileName, folder() + "a.htm");
    }

    void aFolderThatCannotBeReadIsRefusedWithTheReason()
    {
        QVERIFY(QDir(folder()).mkdir("locked"));
        QVERIFY(QFile::setPermissions(folder() + "locked", {}));
        // Without its permissions the folder could not be cleaned up as usual. The guard is
        // declared before asOwner and so runs after it: the thread first regains its powers, then
        // the folder is unlocked, even when a check fails midway.
        const auto unlock = qScopeGuard([this] {
            QFile::setPermissions(folder() + "locked",
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        const OwnerPermissionsOnly asOwner;
        QVERIFY(asOwner.holds());
        FileDialog dialog(m_info);
        dialog.show();
        QStringList said;
        // One call answers one box, so it is repeated before each of the two steps that should
        // bring up the warning.
        const auto answerWarning = [&said] {
            onNextModal<QMessageBox>([&said](QMessageBox *box) {
                said << box->text();
                box->accept();
            });
        };
        answerWarning();
        clickEntry(list(&dialog), "locked", true);
        answerWarning();
        child<PathComboBox>(&dialog, "cbDir")->SetPath(folder() + "locked");
        // Two equal messages are expected, one for the double click and one for the path box, so
        // both ways in give the same reason. After both refusals the list, the path box and m_info
        // still agree on the old folder.
        QCOMPARE(said, QStringList(2, "cannot open folder locked: permission denied"));
        QCOMPARE(list(&dialog)->Directory(), folder());
        QCOMPARE(child<PathComboBox>(&dialog, "cbDir")->Path(), folder());
        QCOMPARE(m_info.Folder, folder());
        QTRY_VERIFY(list(&dialog)->indexOfName("..").isValid()); // the list is still there
    }

    void detailsColumnsFitTheirContentsAndTheUserCanResizeThem()
    {
        // The long name needs a wider name column than the other entries do, so a fixed width
        // would be caught.
        writeBytes(folder() + "acchoreographies of the second book.htm", {});
        FileDialog dialog(m_info);
        dialog.show();
        dialog.findChild<QAction *>("puDetails")->trigger();
        QAbstractItemView *view = list(&dialog)->view(); // sizeHintForColumn is public here
        auto *details = qobject_cast<QTreeView *>(view);
        QVERIFY(details);
        QTRY_VERIFY(
            list(&dialog)->indexOfName("acchoreographies of the second book.htm").isValid());
        for (int column = 0; column < 4; ++column) {
            QCOMPARE(details->header()->sectionResizeMode(column), QHeaderView::Interactive);
            // The widths are fitted after the entries arrive, so the check is repeated until the
            // column is at least as wide as its contents ask for. The message gives both numbers.
            QTRY_VERIFY2(details->header()->sectionSize(column) >= view->sizeHintForColumn(column),
                         qPrintable(QString("column %1: %2 of %3")
                                        .arg(column)
                                        .arg(details->header()->sectionSize(column))
                                        .arg(view->sizeHintForColumn(column))));
        }
    }

    void everyViewShowsFolderAndFileIcons()
    {
        FileDialog dialog(m_info);
        dialog.show();
        FileListView *files = list(&dialog);
        QTRY_VERIFY(files->indexOfName("sub").isValid() && files->indexOfName("a.htm").isValid());
        for (auto style : {FileListView::vsIcon, FileListView::vsSmallIcon, FileListView::vsList,
                           FileListView::vsReport}) {
            files->setViewStyle(style);
            const QAbstractItemView *view = files->view();
            // A view without an icon size of its own returns an invalid size, for which no pixmap
            // could be drawn; 16 by 16 stands in.
            const QSize size = view->iconSize().isValid() ? view->iconSize() : QSize(16, 16);
            const auto icon = [&](const char *name) {
                return files->indexOfName(name)
                    .data(Qt::DecorationRole)
                    .value<QIcon>()
                    .pixmap(size);
            };
            QVERIFY(!icon("sub").isNull());
            QVERIFY(!icon("a.htm").isNull());
            // Pixmaps have no comparison by content, so the images are compared. This catches a
            // view that draws one general icon for both kinds.
            QVERIFY(icon("sub").toImage() != icon("a.htm").toImage());
        }
    }

    void executeReturnsTwoForCancelAndTheCloseBoxAndOneForOk()
    {
        // The answer is registered first because ExecuteFileDialog does not return until its
        // dialog has closed.
        answerNextModal([](QWidget *d) { d->findChild<QPushButton *>("btnCancel")->click(); });
        QCOMPARE(ExecuteFileDialog(m_info), mrCancel);
        answerNextModal([](QWidget *d) { d->close(); });
        QCOMPARE(ExecuteFileDialog(m_info), mrCancel);
        m_info.Mode = SaveMode;
        m_info.FileName = "x.htm";
        answerNextModal([](QWidget *d) { d->findChild<QPushButton *>("btnOK")->click(); });
        QCOMPARE(ExecuteFileDialog(m_info), mrOk);
        QCOMPARE(m_info.FileName, folder() + "x.htm");

        // Mode is still SaveMode here, so emptying OpenFilters is enough to get mrCancel in save
        // mode as well. No answer is registered, so a dialog that did appear would hold up the
        // test.
        m_info.OpenFilters.clear();
        QCOMPARE(ExecuteFileDialog(m_info), mrCancel); // shows nothing
    }

    // The choice is kept even though the run ends without OK. Entry 1 is stored as 2 and comes
    // back as entry 1. Save mode has its own number, so it still starts with the first filter.
    void theFilterChosenInOneRunIsPreselectedInTheNext()
    {
        answerNextModal([](QWidget *d) {
            chooseFilter(d, 1);
            d->close();
        });
        QCOMPARE(ExecuteFileDialog(m_info), mrCancel);
        QCOMPARE(m_info.OpenFilterIndex, 2);
        FileDialog open(m_info);
        QCOMPARE(child<QComboBox>(&open, "cbFilters")->currentIndex(), 1);
        QCOMPARE(open.windowTitle(), QString("Open HTML"));
        m_info.Mode = SaveMode;
        FileDialog save(m_info);
        QCOMPARE(save.windowTitle(), QString("Save As HTM"));
    }

    void newFolderAsksANameAndRefusesAnExistingOne()
    {
        FileDialog dialog(m_info);
        dialog.show();
        auto *newFolder = child<QToolButton>(&dialog, "sbNewFolder");
        answerNextModal([](QWidget *w) {
            auto *input = qobject_cast<QInputDialog *>(w);
            QVERIFY(input);
            input->setTextValue("Chapters");
            input->accept();
        });
        newFolder->click();
        QVERIFY(QFileInfo(folder() + "Chapters").isDir());

        QString refusal;
        answerNextModal([&refusal](QWidget *w) {
            qobject_cast<QInputDialog *>(w)->setTextValue("sub");
            qobject_cast<QInputDialog *>(w)->accept();
            // The refusal appears after the name dialog has closed, so its answer is registered
            // from inside the first answer, while the click on the button is still being handled.
            answerNextModal([&refusal](QWidget *box) {
                refusal = qobject_cast<QMessageBox *>(box)->text();
                box->close();
            });
        });
        newFolder->click();
        QCOMPARE(refusal, QString("A folder or file named \"sub\" already exists."));
        // The refused name belongs to a folder with a file in it, which must still be there.
        QVERIFY(QFileInfo(folder() + "sub/inner.htm").exists());
    }

    void deleteFromTheContextMenuAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("kept");
        QTest::newRow("No keeps the file") << int(QMessageBox::No) << true;
        QTest::newRow("Yes deletes it") << int(QMessageBox::Yes) << false;
    }
    void deleteFromTheContextMenuAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, kept);
        FileDialog dialog(m_info);
        dialog.show();
        FileListView *files = list(&dialog);
        // Before the entry is listed its index is invalid and its rectangle empty, so the position
        // taken below would miss it.
        QTRY_VERIFY(files->indexOfName("a.htm").isValid());
        QString question;
        answerNextModal([&question, answer](QWidget *popup) {
            auto *menu = qobject_cast<QMenu *>(popup);
            QVERIFY(menu);
            // "Delete" is expected at the end of the menu. Adding an entry after it makes the text
            // check fail before the wrong entry is clicked.
            QAction *remove = menu->actions().last();
            QCOMPARE(remove->text(), QString("Delete"));
            // The answer to the question is registered before the click on "Delete", since that
            // click opens the box.
            answerNextModal([&question, answer](QWidget *box) {
                auto *messageBox = qobject_cast<QMessageBox *>(box);
                question = messageBox->text();
                messageBox->button(QMessageBox::StandardButton(answer))->click();
            });
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(remove).center());
        });
        const QPoint at = files->view()->visualRect(files->indexOfName("a.htm")).center();
        // Sends the signal that a right click would cause, at a point in the view's own
        // coordinates. It returns after the menu and the question are done, so the text and the
        // file can be checked at once.
        emit files->view()->customContextMenuRequested(at);
        QCOMPARE(question, QString("Delete \"a.htm\"?"));
        QCOMPARE(QFile::exists(folder() + "a.htm"), kept);
    }
};

// Widgets need a full QApplication, which this main creates.
QTEST_MAIN(TestFileDialog)
#include "tst_filedialog.moc"
