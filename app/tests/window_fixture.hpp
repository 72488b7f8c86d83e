#pragma once

#include "app/lists/drive_combo_box.hpp"
#include "app/lists/file_list_box.hpp"
#include "app/lists/folder_list_box.hpp"
#include "app/lists/folder_reader.hpp"
#include "app/window/main_window.hpp"
#include "app/window/start_number_scroll_bar.hpp"
#include "engine/fs/posix_file_system.hpp"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A fresh folder with the given files, made the current folder, and the window opened
// in it as the program opens it, its lists full, on the real file system.
class WindowFixture {
public:
    explicit WindowFixture(const QStringList& files = {});
    ~WindowFixture();

    // Waits until the lists are full: the folder opened last or the mask typed last is read.
    void waitForLists() const;
    // Reads both lists again, as the end of a run does, and waits until they are full.
    void rereadLists() const;

    [[nodiscard]] QString path(const QString& name) const { return folder_.filePath(name); }
    [[nodiscard]] QStringList fileLines() const;
    [[nodiscard]] QStringList folderLines() const;
    void selectAllFiles() const;
    // Presses OK as a click does; returns once the run and its boxes are over.
    void pressOk() const;

    tondril::MainWindow& form() { return *form_; }
    // The window as a rename run sees it.
    tondril::RunHost& host() { return *form_; }

    // The window's controls by their roles. Their object names stand here alone, and
    // window_test proves them.
    [[nodiscard]] tondril::DriveComboBox* driveList() const {
        return control<tondril::DriveComboBox>("DriveComboBox1");
    }
    [[nodiscard]] tondril::FolderListBox* folderList() const {
        return control<tondril::FolderListBox>("DirectoryListBox1");
    }
    [[nodiscard]] tondril::FileListBox* fileList() const {
        return control<tondril::FileListBox>("FileListBox1");
    }
    [[nodiscard]] QLineEdit* patternEdit() const { return control<QLineEdit>("Edit1"); }
    [[nodiscard]] QLineEdit* filterEdit() const { return control<QLineEdit>("Edit2"); }
    [[nodiscard]] QLineEdit* statusLine() const { return control<QLineEdit>("Edit3"); }
    [[nodiscard]] QPushButton* okButton() const { return control<QPushButton>("Button1"); }
    [[nodiscard]] tondril::StartNumberScrollBar* startNumberBar() const {
        return control<tondril::StartNumberScrollBar>("ScrollBar1");
    }
    [[nodiscard]] QLabel* startNumberPanel() const { return control<QLabel>("Panel1"); }
    [[nodiscard]] QCheckBox* backupOffCheckBox() const { return control<QCheckBox>("CheckBox1"); }
    [[nodiscard]] QLabel* filterLabel() const { return control<QLabel>("Label1"); }
    [[nodiscard]] QLabel* patternLabel() const { return control<QLabel>("Label2"); }
    [[nodiscard]] QLabel* backupOffLabel() const { return control<QLabel>("Label3"); }
    [[nodiscard]] QLabel* startNumberLabel() const { return control<QLabel>("Label4"); }
    [[nodiscard]] QMenuBar* menuBar() const { return control<QMenuBar>("MainMenu1"); }
    [[nodiscard]] QMenu* fileMenu() const { return control<QMenu>("File1"); }
    [[nodiscard]] QMenu* helpMenu() const { return control<QMenu>("Help1"); }
    [[nodiscard]] QAction* quitAction() const { return control<QAction>("Quit1"); }
    [[nodiscard]] QAction* helpAction() const { return control<QAction>("Instruction1"); }
    [[nodiscard]] QAction* undoAction() const { return control<QAction>("UndoRename1"); }
    [[nodiscard]] QAction* redoAction() const { return control<QAction>("Redo1"); }
    [[nodiscard]] QAction* previewAction() const { return control<QAction>("Preview1"); }
    [[nodiscard]] tondril::FolderReader* reader() const {
        return control<tondril::FolderReader>("FolderReader");
    }

    // The control of that object name; a missing one ends the test.
    template <typename Control> [[nodiscard]] Control* control(const char* name) const {
        auto* found = form_->findChild<Control*>(QString::fromLatin1(name));
        if (found == nullptr) {
            qFatal("the window has no control named %s of that kind", name);
        }
        return found;
    }

private:
    QTemporaryDir folder_;
    std::unique_ptr<tondril::MainWindow> form_;
};

void writeFile(const QString& path, const QByteArray& content);
[[nodiscard]] QByteArray readFile(const QString& path);
