#pragma once

#include "app/run/status_line.hpp"
#include "engine/fs/file_system.hpp"
#include "engine/journal/run_journal.hpp"
#include "engine/run/run_host.hpp"
#include "engine/run/run_outcome.hpp"
#include "engine/run/run_request.hpp"
#include "engine/run/time_text.hpp"

#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace tondril {

class ControlHold;
class FolderListBox;
class DriveComboBox;
class EditMenu;
class FileListBox;
class FolderReader;
class HelpViewer;
class OptionsMenu;
struct NameChoices;
class PreviewWindow;
class RunWorker;
class StartNumberScrollBar;

// The one window of Tondril: drive, folder and file lists, the filter mask, the rename
// pattern, the start number, the backup switch, OK and the status line. It is what a
// rename run works through.
//
// Each control has a fixed object name, by which the tests and the benchmarks find it:
//   Form1               the window itself
//   DriveComboBox1      driveList_          DirectoryListBox1   folderList_
//   FileListBox1        fileList_           Edit1               patternEdit_
//   Edit2               filterEdit_         Edit3               statusBox_ (statusLine_ paints it)
//   Button1             okButton_           ScrollBar1          startNumberBar_
//   Panel1              startNumberPanel_   CheckBox1           backupOffCheckBox_
//   Label1              filterLabel_        Label2              patternLabel_
//   Label3              backupOffLabel_     Label4              startNumberLabel_
//   MainMenu1           the menu bar        File1, Help1        fileMenu_, helpMenu_
//   Quit1               quitAction_         Instruction1        helpAction_
//   EditMenu            editMenu_, with its UndoRename1, Redo1 and Preview1
//   OptionsMenu         optionsMenu_        ChoicesInEffect     choicesInEffect_
//   FolderReader        reader_, which reads the folder for both lists
class MainWindow : public QMainWindow, public RunHost {
    Q_OBJECT

public:
    // The file system outlives the window; every list, run and menu reaches files through it.
    // The file system is shared with the folder reads, since a read that a volume holds
    // may outlive the window.
    MainWindow(std::shared_ptr<FileSystem> fileSystem, QString helpFile, QWidget* parent = nullptr);
    ~MainWindow() override;

    // What a rename run, or the preview, reads of the window.
    [[nodiscard]] RunRequest runRequest() const;

    // The help window, once Help > Instruction has opened it; null before.
    [[nodiscard]] HelpViewer* helpViewer() const { return helpViewer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls(QWidget* canvas);
    void describeControls();
    void createMenu();

    void applyFilter();
    // Until the lists are full, nothing can run on them: OK and the Edit menu wait.
    void holdWhileReading(bool reading);
    void showFailure(Failure failure);
    void showStartNumber(int number);
    // OK, and Edit > Undo Rename and Redo, which give the last run's files their names
    // back: one run of moves at a time, then the boxes that tell what it left.
    void runMoves(const std::function<tondril::RunOutcome()>& moves);
    // The boxes that tell what the run just ended left.
    void tellRun();
    void showHelp();
    void quit();
    void showPreview();
    // The Options menu's choices: kept for the next start, shown beside the menu bar.
    void keepChoices(const NameChoices& choices);
    void showChoices();

    // What a run of moves tells the window: its steps in the status line.
    void phaseBegun(RunPhase phase, std::size_t count) override;
    void step(std::string_view from, std::string_view to) override;
    void fileMoved(std::string_view from, std::string_view to, KeptReason kept,
                   Failure failure) override;
    void runEnded(const RunOutcome& outcome) override;
    // What a run of moves needs of the window.
    void runFileSteps(const std::function<void()>& steps) override;
    void setOkEnabled(bool enabled) override;
    void showBusyCursor() override;
    void restoreCursor() override;
    void rereadLists(FileLines lines) override;

    FileSystem& fileSystem_;
    TimeSettings timeSettings_;
    QString helpFile_;
    FolderReader* reader_; // owned by the window

    DriveComboBox* driveList_ = nullptr;
    FolderListBox* folderList_ = nullptr;
    FileListBox* fileList_ = nullptr;
    QLineEdit* patternEdit_ = nullptr;
    QLineEdit* filterEdit_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QLineEdit* statusBox_ = nullptr;
    StatusLine* statusLine_ = nullptr; // owned by statusBox_
    StatusTexts statusTexts_;          // only the file steps' thread uses it
    std::unique_ptr<RunWorker> worker_;
    std::unique_ptr<ControlHold> settingsHold_; // the run's settings, as they are during it
    StartNumberScrollBar* startNumberBar_ = nullptr;
    QLabel* startNumberPanel_ = nullptr;
    QCheckBox* backupOffCheckBox_ = nullptr;
    QLabel* filterLabel_ = nullptr;
    QLabel* patternLabel_ = nullptr;
    QLabel* backupOffLabel_ = nullptr;
    QLabel* startNumberLabel_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QAction* quitAction_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QAction* helpAction_ = nullptr;
    HelpViewer* helpViewer_ = nullptr;
    EditMenu* editMenu_ = nullptr;
    OptionsMenu* optionsMenu_ = nullptr;
    QLabel* choicesInEffect_ = nullptr; // beside the menu bar, while a choice is on
    PreviewWindow* preview_ = nullptr;  // made when first asked for

    bool running_ = false;
    // The outcome of the run just ended, told once the lists are full again.
    std::optional<RunOutcome> untold_;
    bool readingCursor_ = false;  // the busy cursor of a read under way
    bool closeRequested_ = false; // during a run, which the close waits for
    bool askingToQuit_ = false;   // whether to give up a stalled run
};

} // namespace tondril
