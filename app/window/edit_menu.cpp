/*
 * Builds the Edit menu's three actions, which only emit signals for the owner to act on, and keeps
 * Undo Rename and Redo enabled to match the journal kind stored in the state folder for the
 * process's current folder. That check runs at construction, whenever the menu is about to show,
 * on each holdRuns call and whenever the owner calls updateForCurrentFolder. While held, both stay
 * off without the journal being read.
 */
#include "app/window/edit_menu.hpp"

#include "engine/fs/work_folder.hpp"
#include "engine/journal/state_folder.hpp"

namespace tondril {

EditMenu::EditMenu(FileSystem& fileSystem, std::string stateFolder, QWidget* parent)
    : QMenu(QStringLiteral("&Edit"), parent), fileSystem_(fileSystem),
      stateFolder_(std::move(stateFolder)) {
    setObjectName(QStringLiteral("EditMenu"));
    // Undo and Redo share one signal, told apart by their RunKind.
    undo_ = addAction(QStringLiteral("&Undo Rename"), this,
                      [this] { Q_EMIT giveBackRequested(RunKind::undo); });
    undo_->setObjectName(QStringLiteral("UndoRename1"));
    undo_->setShortcut(QKeySequence::Undo);
    redo_ = addAction(QStringLiteral("&Redo"), this,
                      [this] { Q_EMIT giveBackRequested(RunKind::redo); });
    redo_->setObjectName(QStringLiteral("Redo1"));
    redo_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    addSeparator();
    preview_ = addAction(QStringLiteral("&Preview"), this, &EditMenu::previewRequested);
    preview_->setObjectName(QStringLiteral("Preview1"));
    preview_->setShortcut(QKeySequence(Qt::Key_F5));
    // Another program may have renamed here since: look again whenever the menu opens.
    connect(this, &QMenu::aboutToShow, this, &EditMenu::updateForCurrentFolder);
    // Sets the enabled state at once, so the shortcuts are right before the menu has ever opened.
    updateForCurrentFolder();
}

// Releasing the hold reads the journal again rather than restoring the earlier state.
void EditMenu::holdRuns(bool held) {
    held_ = held;
    preview_->setEnabled(!held);
    updateForCurrentFolder();
}

void EditMenu::updateForCurrentFolder() {
    if (held_) {
        undo_->setEnabled(false);
        redo_->setEnabled(false);
        return;
    }
    const std::optional<WorkFolder> folder = currentFolderInItsVolume(fileSystem_);
    // With no current folder or an empty state folder path, kind is nullopt and both actions go
    // off; a rename journal enables Undo, an undo journal enables Redo.
    const std::optional<JournalKind> kind = folder && !stateFolder_.empty()
                                                ? journalKind(fileSystem_, stateFolder_, *folder)
                                                : std::nullopt;
    undo_->setEnabled(kind == JournalKind::rename);
    redo_->setEnabled(kind == JournalKind::undo);
}

} // namespace tondril
