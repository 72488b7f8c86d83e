#pragma once

#include "engine/fs/file_system.hpp"
#include "engine/journal/run_journal.hpp"
#include "engine/run/run_outcome.hpp"

#include <QMenu>
#include <string>

class QAction;

namespace tondril {

// The Edit menu: Undo Rename (Ctrl+Z) and Redo (Ctrl+Shift+Z), each enabled when the
// current folder's journal is of its kind, and Preview (F5).
class EditMenu : public QMenu {
    Q_OBJECT

public:
    // The file system outlives the menu.
    EditMenu(FileSystem& fileSystem, std::string stateFolder, QWidget* parent);

    // Holds Undo Rename, Redo and Preview while the file list is not full.
    void holdRuns(bool held);

public Q_SLOTS:
    // Looks at the journal of the process's current folder.
    void updateForCurrentFolder();

Q_SIGNALS:
    // Undo Rename (undo) or Redo (redo).
    void giveBackRequested(tondril::RunKind kind);
    void previewRequested();

private:
    FileSystem& fileSystem_;
    std::string stateFolder_;
    QAction* undo_;
    QAction* redo_;
    QAction* preview_;
    bool held_ = false;
};

} // namespace tondril
