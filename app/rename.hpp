#pragma once

#include "app/status_line.hpp"
#include "engine/fs/posix_file_system.hpp"
#include "engine/run_host.hpp"
#include "engine/run_journal.hpp"
#include "engine/time_text.hpp"

#include <QMainWindow>
#include <QString>
#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

namespace tondril {
class DirectoryListBox;
class DriveComboBox;
class EditMenu;
class FileListBox;
class HelpViewer;
class PreviewWindow;
class StartNumberScrollBar;
} // namespace tondril

// The one window of Tondril: drive, folder and file lists, the filter mask, the rename
// pattern, the start number, the backup switch, OK and the status line. It is what a
// rename run works through.
class TForm1 : public QMainWindow, public tondril::RunHost {
    Q_OBJECT

public:
    explicit TForm1(QString helpFile, QWidget* parent = nullptr);
    ~TForm1() override;

    bool BackupEnabled = true;

    tondril::DriveComboBox* DriveComboBox1;
    tondril::DirectoryListBox* DirectoryListBox1;
    tondril::FileListBox* FileListBox1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPushButton* Button1;
    QLineEdit* Edit3;
    tondril::StartNumberScrollBar* ScrollBar1;
    QLabel* Panel1;
    QCheckBox* CheckBox1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QMenuBar* MainMenu1;
    QMenu* File1;
    QAction* Quit1;
    QMenu* Help1;
    QAction* Instruction1;

    // The help window, once Help > Instruction has opened it; null before.
    [[nodiscard]] tondril::HelpViewer* helpViewer() const { return helpViewer_; }

public Q_SLOTS:
    void FormCreate();
    void Edit2KeyUp();
    void ScrollBar1Change(int position);
    void CheckBox1Click();
    void Button1Click();
    void Quit1Click();
    void Instruction1Click();
    // Edit > Undo Rename and Redo: a run that gives the last run's files their names back.
    void undoRun(tondril::JournalKind kind);
    void showPreview();

public:
    // What a rename run needs of the window.
    int selectedCount() const override;
    int lineCount() const override;
    std::string_view line(int index) const override;
    bool isSelected(int index) const override;
    std::string patternText() const override;
    int startNumber() const override;
    bool backupEnabled() const override { return BackupEnabled; }
    std::string journalFolder() const override;
    void runFileSteps(const std::function<void()>& steps) override;
    void setStatusLine(std::string_view text, tondril::StatusPaint paint) override;
    void setOkEnabled(bool enabled) override;
    void showBusyCursor() override;
    void restoreCursor() override;
    void rereadFolderList() override;
    bool rereadFileList(tondril::FileLines lines) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls(QWidget* canvas);
    void describeControls();
    void createMenu();

    tondril::PosixFileSystem fileSystem_;
    tondril::TimeSettings timeSettings_;
    QString helpFile_;
    tondril::HelpViewer* helpViewer_ = nullptr;
    tondril::StatusLine* statusLine_ = nullptr; // owned by Edit3
    bool running_ = false;
    bool closeRequested_ = false; // during a run, which the close waits for
    tondril::EditMenu* editMenu_ = nullptr;
    tondril::PreviewWindow* preview_ = nullptr; // made when first asked for
};
