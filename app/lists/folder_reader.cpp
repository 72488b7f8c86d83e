#include "app/lists/folder_reader.hpp"

#include "app/shared/locale_order.hpp"
#include "engine/fs/file_listing.hpp"

#include <QTimer>
#include <atomic>
#include <cerrno>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

namespace tondril {

// What the reader and its reads share; a read may outlive the reader.
struct FolderReader::Shared {
    std::mutex lock;
    std::uint64_t latest = 0;               // the read whose outcome counts
    FolderReader* receiver = nullptr;       // null once the reader has gone
    std::atomic<std::uint64_t> answered{0}; // the last read whose volume has answered
    // Held while a read makes its folder current, so that the current folder is always
    // that of the latest read to get there.
    std::timed_mutex entering;

    [[nodiscard]] bool stale(std::uint64_t id) {
        const std::lock_guard guard(lock);
        return latest != id;
    }
    // Hands a step of the read to the reader on the window's thread, if it is still there.
    template <typename Step> void post(Step step) {
        const std::lock_guard guard(lock);
        if (receiver != nullptr) {
            QMetaObject::invokeMethod(receiver, std::move(step), Qt::QueuedConnection);
        }
    }
};

namespace {

struct Request {
    std::uint64_t id = 0;
    std::string folder;
    std::string mask;
    bool withSubfolders = false;
    bool again = false;
    bool keepFiles = false;
    NameOrder order = NameOrder::name;
};

// The whole read, on the worker's thread.
void readOnWorker(FileSystem& fileSystem, const std::shared_ptr<FolderReader::Shared>& shared,
                  const Request& request, const std::function<void(std::size_t)>& listed,
                  const std::function<void(std::shared_ptr<FolderRead>)>& finished) {
    auto outcome = std::make_shared<FolderRead>();
    outcome->folder = request.folder;
    outcome->withSubfolders = request.withSubfolders;
    outcome->again = request.again;
    outcome->keepFiles = request.keepFiles;
    OpenResult opened = fileSystem.openFolder(request.folder);
    Failure failure = opened.failure;
    if (failure == Failure::none) {
        std::unique_lock entering(shared->entering, std::defer_lock);
        if (!entering.try_lock_for(volumeAnswerLimit)) {
            failure = failureFromErrno(ETIMEDOUT); // another read is held in entering
        } else if (shared->stale(request.id)) {
            return;
        } else {
            failure = fileSystem.enterFolder(opened.file);
        }
    }
    shared->answered = request.id;
    if (failure != Failure::none) {
        outcome->enterFailure = failure;
        finished(std::move(outcome));
        return;
    }
    ListResult entries = fileSystem.listFolderIn(opened.file);
    opened.file = FileHandle();
    if (shared->stale(request.id)) {
        return;
    }
    listed(entries.names.size());
    outcome->listFailure = entries.failure;
    const NameList subfolders = request.withSubfolders ? subfoldersOf(entries) : NameList();
    const NameList files =
        request.keepFiles ? NameList() : filesByMask(std::move(entries), request.mask);
    // The sorts are the read's long part: a read gone stale meanwhile goes no further.
    if (shared->stale(request.id)) {
        return;
    }
    outcome->subfolders = inLocaleOrder(subfolders);
    if (shared->stale(request.id)) {
        return;
    }
    outcome->files = inLocaleOrder(files, request.order);
    finished(std::move(outcome));
}

} // namespace

FolderReader::FolderReader(std::shared_ptr<FileSystem> fileSystem, QObject* parent)
    : QObject(parent), fileSystem_(std::move(fileSystem)), shared_(std::make_shared<Shared>()) {
    shared_->receiver = this;
}

FolderReader::~FolderReader() {
    const std::lock_guard guard(shared_->lock);
    shared_->receiver = nullptr;
    shared_->latest = 0; // every read under way is dropped
}

void FolderReader::readFolder(const std::string& folder) {
    folder_ = folder;
    withSubfolders_ = true;
    again_ = false;
    keepFiles_ = false;
    start();
}

void FolderReader::readFiles(const std::string& mask) {
    mask_ = mask;
    withSubfolders_ = withSubfolders_ && reading_; // an opening under way goes on
    again_ = again_ && reading_;
    keepFiles_ = false; // the lines of the new mask
    start();
}

void FolderReader::readAgain(FileLines lines) {
    withSubfolders_ = true;
    again_ = true;
    keepFiles_ = lines == FileLines::keep;
    start();
}

void FolderReader::setOrder(NameOrder order) {
    order_ = order;
}

void FolderReader::start() {
    const std::uint64_t id = ++current_;
    {
        const std::lock_guard guard(shared_->lock);
        shared_->latest = id;
    }
    const Request request{id, folder_, mask_, withSubfolders_, again_, keepFiles_, order_};
    const std::shared_ptr<Shared> shared = shared_;
    const auto listed = [shared, id](std::size_t count) {
        shared->post([shared, id, count] {
            if (FolderReader* reader = shared->receiver;
                reader != nullptr && reader->current_ == id) {
                Q_EMIT reader->listed(count);
            }
        });
    };
    const auto finished = [shared, id](std::shared_ptr<FolderRead> outcome) {
        shared->post([shared, id, outcome = std::move(outcome)] {
            if (FolderReader* reader = shared->receiver) {
                reader->finish(id, outcome);
            }
        });
    };
    if (!reading_) {
        reading_ = true;
        Q_EMIT readingChanged(true);
    }
    QTimer::singleShot(volumeAnswerLimit, this, [this, id] {
        if (current_ == id && reading_ && shared_->answered != id) {
            Q_EMIT waitingForDrive();
        }
    });
    try {
        std::thread([fileSystem = fileSystem_, shared, request, listed, finished] {
            readOnWorker(*fileSystem, shared, request, listed, finished);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the folder is read here, as it always was.
        readOnWorker(*fileSystem_, shared_, request, listed, finished);
    }
}

void FolderReader::finish(std::uint64_t id, const std::shared_ptr<FolderRead>& read) {
    if (id != current_) {
        return;
    }
    if (read->enterFailure == Failure::none) {
        enteredFolder_ = read->folder;
    } else if (read->withSubfolders) {
        folder_ = enteredFolder_; // the lists stay on the folder they show
    }
    withSubfolders_ = false;
    again_ = false;
    keepFiles_ = false;
    reading_ = false;
    Q_EMIT finished(read);
    Q_EMIT readingChanged(false);
}

} // namespace tondril
