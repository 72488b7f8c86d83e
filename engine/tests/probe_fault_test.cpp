#include "engine/fs/posix_file_system.hpp"
#include "engine/run/run_forecast.hpp"
#include "engine/tests/support/run_fixture.hpp"
#include "engine/tests/support/temp_folder.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tondril {
namespace {

// The real file system with one of its looks at files, volumes and the current folder
// made to fail, as no real one fails on demand.
class BlindProbe : public PosixFileSystem {
public:
    enum Probe { nothing, identity, volume, listing, folder };

    BlindProbe(Probe probe, std::string hidden = {}) : probe_(probe), hidden_(std::move(hidden)) {}

    std::optional<FileIdentity> identityOf(const std::string& name) override {
        return probe_ == identity && name == hidden_ ? std::nullopt
                                                     : PosixFileSystem::identityOf(name);
    }
    std::optional<FileMarks> marksOf(const std::string& name) override {
        return probe_ == identity && name == hidden_ ? std::nullopt
                                                     : PosixFileSystem::marksOf(name);
    }
    VolumeFacts volumeFactsOf(const std::string& folder) override {
        if (probe_ != volume) {
            return PosixFileSystem::volumeFactsOf(folder);
        }
        VolumeFacts shortNames; // as a volume that takes names of 6 bytes at most says
        shortNames.nameLimit = 6;
        return shortNames;
    }
    ListResult listFolder(const std::string& path) override {
        if (probe_ == listing) {
            return {{}, {}, failureFromErrno(EIO)};
        }
        return PosixFileSystem::listFolder(path);
    }
    std::optional<WorkFolder> currentFolder() override {
        return probe_ == folder ? std::nullopt : PosixFileSystem::currentFolder();
    }

private:
    Probe probe_;
    std::string hidden_;
};

std::vector<ForecastLine> foresee(FileSystem& fileSystem, const std::vector<std::string>& lines) {
    const FolderFacts facts = FolderFacts::ofCurrentFolder(fileSystem);
    const PreparedPattern pattern = preparePattern("#-*");
    RunForecast forecast(fileSystem, facts, pattern, 1);
    std::vector<ForecastLine> foreseen;
    for (const std::string& line : lines) {
        foreseen.push_back(forecast.next(line));
    }
    return foreseen;
}

// A look that fails reads, in the preview and the dry run, as the folder it stands for: a
// name that cannot be looked up as one that is not there (while the listing still gave it,
// as for a file removed between the two), a listing cut short as a folder without the
// names it did not give, and a volume's facts as that volume's.
TEST(ProbeFault, AForecastReadsAFailedLookAsTheFolderItStandsFor) {
    struct Case {
        const char* name;
        BlindProbe::Probe probe;
        const char* hidden;
        std::vector<std::string> files;
        std::vector<KeptReason> kept;
        bool caseTwin;
    };
    const std::vector<Case> cases = {
        {"nothing fails",
         BlindProbe::nothing,
         "",
         {"x.jpg", "1-x.jpg"},
         {KeptReason::taken},
         false},
        {"a new name's file",
         BlindProbe::identity,
         "1-x.jpg",
         {"x.jpg", "1-x.jpg"},
         {KeptReason::none},
         true},
        {"an old name's file", BlindProbe::identity, "x.jpg", {"x.jpg"}, {KeptReason::gone}, false},
        {"the folder's listing",
         BlindProbe::listing,
         "",
         {"x.jpg", "1-X.JPG"},
         {KeptReason::none},
         false},
        {"the volume's facts", BlindProbe::volume, "", {"x.jpg"}, {KeptReason::tooLong}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempFolder folder;
        for (const std::string& file : c.files) {
            test::writeFile(file, file);
        }
        BlindProbe blind(c.probe, c.hidden);
        const std::vector<ForecastLine> foreseen = foresee(blind, {"x.jpg"});
        ASSERT_EQ(foreseen.size(), c.kept.size());
        EXPECT_EQ(foreseen[0].kept, c.kept[0]);
        EXPECT_EQ(foreseen[0].caseTwin, c.caseTwin);
    }
    // The real state each fault stands for says the same: without the name, it is free.
    const test::TempFolder folder;
    test::createFiles({"x.jpg"});
    PosixFileSystem posix;
    EXPECT_EQ(foresee(posix, {"x.jpg"})[0].kept, KeptReason::none);
}

class CurrentFolderFault : public ::testing::Test, public test::RunFixture {};

// A current folder that cannot be asked is one that is gone: the run keeps no journal for
// it, and its undo finds no run, as once the folder was removed.
TEST_F(CurrentFolderFault, LeavesNoRunToUndo) {
    keepJournals();
    test::createFiles({"a.txt"});
    host.selectAll({"a.txt"});
    BlindProbe blind(BlindProbe::folder);
    fileSystem = &blind;
    run();
    EXPECT_TRUE(std::filesystem::exists("1-a.txt"));
    fileSystem = &posix;
    EXPECT_FALSE(undo().ran);
    test::createFiles({"b.txt"});
    host.selectAll({"b.txt"});
    run();
    fileSystem = &blind;
    EXPECT_FALSE(undo().ran);
    fileSystem = &posix;
    EXPECT_TRUE(undo().ran);
}

} // namespace
} // namespace tondril
