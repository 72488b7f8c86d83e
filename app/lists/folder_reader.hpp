#pragma once

#include "app/shared/locale_order.hpp"
#include "engine/fs/file_system.hpp"
#include "engine/fs/name_list.hpp"
#include "engine/rule/rule_limits.hpp"
#include "engine/run/run_host.hpp"

#include <QObject>
#include <cstdint>
#include <memory>
#include <string>

namespace tondril {

// What one read of a folder gives both lists, sorted as the lists show them.
struct FolderRead {
    std::string folder;
    bool withSubfolders = false; // a folder opened; otherwise the file list read again
    // Both lists read again for the folder they show, after a run: a folder that cannot be
    // entered then leaves no lines, which would be renamed in another folder.
    bool again = false;
    bool keepFiles = false; // the file list keeps its lines; files is not read
    // The folder could not be entered; nothing else is set and the current folder stays.
    Failure enterFailure = Failure::none;
    NameList files;
    NameList subfolders;
    Failure listFailure = Failure::none; // the listing was cut short
};

// Enters and reads folders on a worker thread, so that the window's thread never waits on
// a volume: it opens the folder, makes it the current folder, lists it once for both
// lists, filters and sorts, and hands the outcome to the window's thread. A new read
// cancels the one under way, whose outcome is dropped. A read held by a volume that does
// not answer keeps its thread alone; the next read starts on a thread of its own, and the
// held one, should its volume ever answer, ends without touching the current folder.
class FolderReader : public QObject {
    Q_OBJECT

public:
    // The reads share the file system: a read held by a volume may outlive the reader.
    explicit FolderReader(std::shared_ptr<FileSystem> fileSystem, QObject* parent = nullptr);
    ~FolderReader() override;
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    // Opens the folder for both lists, with the mask of the last read.
    void readFolder(const std::string& folder);
    // Reads the file list again with this mask; a folder read under way goes on with it.
    void readFiles(const std::string& mask);
    // Reads both lists again for the folder they show, as after a run; with keep the file
    // list's lines stay.
    void readAgain(FileLines lines);
    // The order the files are sorted in, from the next read on.
    void setOrder(NameOrder order);
    [[nodiscard]] NameOrder order() const { return order_; }

    // Whether a read is under way: until it ends the lists are not full.
    [[nodiscard]] bool reading() const { return reading_; }
    // Whether that read is a folder's opening.
    [[nodiscard]] bool opening() const { return reading_ && withSubfolders_; }

Q_SIGNALS:
    void readingChanged(bool reading);
    // The read's folder has listed this many names, which are now sorted.
    void listed(std::size_t count);
    // The read's volume has not answered for a while: it may never answer.
    void waitingForDrive();
    void finished(const std::shared_ptr<tondril::FolderRead>& read);

public:
    // What the reader shares with its reads, which may outlive it.
    struct Shared;

private:
    void start();
    void finish(std::uint64_t id, const std::shared_ptr<FolderRead>& read);

    std::shared_ptr<FileSystem> fileSystem_;
    std::shared_ptr<Shared> shared_;
    std::uint64_t current_ = 0;
    std::string folder_;        // of the read under way, or of the last one
    std::string enteredFolder_; // the folder last entered
    std::string mask_{defaultFilter};
    NameOrder order_ = NameOrder::name;
    bool withSubfolders_ = false;
    bool again_ = false;
    bool keepFiles_ = false;
    bool reading_ = false;
};

} // namespace tondril
