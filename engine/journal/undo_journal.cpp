/*
 * Tells, for an undo, which files on disk are still the ones a journal's run renamed, and builds
 * the journal that stands after the undo. RunFiles::lookup notes each file's marks by identity,
 * and isRunsFile and movedBack read only those notes, so a file must be looked up first.
 * journalAfterUndo then keeps the files still out, or turns the journal's kind round.
 */
#include "engine/journal/undo_journal.hpp"

namespace tondril {

std::optional<FileIdentity> RunFiles::lookup(const std::string& name) {
    const std::optional<FileMarks> marks = fileSystem_.marksOf(name);
    if (!marks) {
        return std::nullopt;
    }
    // A later lookup that yields the same identity replaces the marks noted before.
    seen_.insert_or_assign(marks->identity, *marks);
    return marks->identity;
}

bool RunFiles::isRunsFile(const JournalEntry& entry, FileIdentity file) const {
    const auto found = seen_.find(file);
    if (found == seen_.end()) {
        return false;
    }
    const FileMarks& marks = found->second;
    if (marks.link != entry.link || (!marks.link && !marks.regular)) {
        return false;
    }
    // Where the journal recorded any marks, those decide; else only inode and time do.
    if (entry.born != 0 || entry.hasGeneration || entry.stamp != FileStamp{}) {
        return sameFileAs(recordedMarks(entry), marks, volume_, madeAt_);
    }
    if (volume_.stableInodes && marks.identity.inode != entry.file.inode) {
        return false;
    }
    // With madeAt 1000, a file born at 1200 is another that took the run's number.
    return (marks.born != 0 ? marks.born : marks.stamp.modified) <= madeAt_;
}

JournalEntry RunFiles::movedBack(const JournalEntry& entry, FileIdentity file) const {
    // A file never looked up gets no stamp or marks.
    JournalEntry back{entry.newName, entry.oldName, file, entry.link, {}};
    if (const auto found = seen_.find(file); found != seen_.end()) {
        const FileMarks& marks = found->second;
        back.stamp = marks.stamp;
        back.born = marks.born;
        back.generation = marks.generation;
        back.hasGeneration = marks.hasGeneration;
    }
    return back;
}

RunJournal journalAfterUndo(const RunJournal& undone, const std::vector<JournalEntry>& made,
                            std::vector<JournalEntry> stillOut, std::uint64_t startedAt) {
    RunJournal after{undone.kind,       undone.folder, undone.folderIdentity, {},
                     undone.folderBorn, undone.madeAt, undone.givenBack,      undone.volume,
                     undone.inVolume};
    after.givenBack.insert(after.givenBack.end(), made.begin(), made.end());
    if (stillOut.empty()) {
        // The given-back moves, older first, become the entries of the opposite kind.
        after.kind = undone.kind == JournalKind::rename ? JournalKind::undo : JournalKind::rename;
        after.entries = std::move(after.givenBack);
        after.givenBack.clear();
        // Every file it holds was there when the undo began.
        after.madeAt = startedAt;
        return after;
    }
    after.entries = std::move(stillOut);
    return after;
}

} // namespace tondril
