#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace brevlin {

class FileListView;
class PathComboBox;

// What the file dialog is asked for, with the numbers the design gives the two modes.
enum FileDialogMode : int
{
    OpenMode = 1,
    SaveMode = 2,
};

// How a modal dialog ended, with the design's numbers.
enum ModalResult : int
{
    mrOk = 1,
    mrCancel = 2,
};

// The request to and the answer of the file dialog. It outlives each run, so the filter
// chosen in one run is the current one of the next run in the same mode.
struct FileDialogInfo
{
    FileDialogMode Mode = OpenMode; // any other value is taken as OpenMode
    QString FileName;               // in: the name proposed in save mode; out: the chosen full path
    QString FileNames;              // the full path of the file last taken from the list
    QString Folder; // in: the folder shown first (empty: the first root); follows the list
    bool MultiSelect = false;
    QString OpenFilters;     // lines "caption|description|mask" joined by CR LF
    int OpenFilterIndex = 0; // 1-based line of OpenFilters; below 1 is taken as 1
    QString SaveFilters;
    int SaveFilterIndex = 0; // 1-based line of SaveFilters
};

// The record as the program starts it: the open and save filter texts for HTM, HTML and text
// documents, both indexes 1.
FileDialogInfo ProgramFileDialogInfo();

// The folder part of a full path: up to and including its last "/"; empty without one.
QString FolderPart(const QString &path);

// The file-name part of a full path: what follows its last "/".
QString NamePart(const QString &path);

// Runs the file dialog modally over `info`: mrOk when the user accepted a file
// (`info.FileName` then holds its full path), mrCancel when the user cancelled or closed the
// window, and also mrCancel at once, showing nothing, when either filter text is empty.
ModalResult ExecuteFileDialog(FileDialogInfo &info, QWidget *parent = nullptr);

// The program's own open and save dialog. It works on the record it is given while it runs;
// ExecuteFileDialog is the usual way to run it. Enter in the name box is OK, Escape is Cancel.
class FileDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FileDialog(FileDialogInfo &info, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void ebFilenameChange();
    void lbFilesClick();
    void lbFilesDblClick();
    void lbFilesMouseUp();
    void cbDirChange();
    void sbUpClick();
    void sbNewFolderClick();
    void sbViewsClick();
    void cbFiltersChange(int index);
    void btnOKClick();
    void btnCancelClick();

private:
    void buildControls();
    // Takes the one selected entry of the list into the name box when it is a file name
    // (holds a dot and is not ".."); true when it was taken.
    bool takeSelectedItem();
    bool isSaveMode() const { return m_info.Mode == SaveMode; }

    FileDialogInfo &m_info;
    std::vector<std::string> m_openLines;
    std::vector<std::string> m_saveLines;

    QLabel *Label1;
    PathComboBox *cbDir;
    QToolButton *sbUp;
    QToolButton *sbNewFolder;
    QToolButton *sbViews;
    FileListView *lbFiles;
    QLabel *Label2;
    QLineEdit *ebFilename;
    QLabel *Label3;
    QComboBox *cbFilters;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QMenu *PopupMenu1;
};

} // namespace brevlin
