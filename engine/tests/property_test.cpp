// Many seeded random runs on real folders, each checked against a model of what a run
// must do: every byte kept, no file replaced, every copy equal to its file, nothing
// outside the folder touched, and every step told in order.
#include "engine/rule/rename_rule.hpp"
#include "engine/tests/support/folder_snapshot.hpp"
#include "engine/tests/support/journalling_host.hpp"
#include "engine/tests/support/run_fixture.hpp"
#include "engine/tests/support/temp_folder.hpp"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <sys/stat.h>

namespace tondril {
namespace {

using test::backupFolder;
using test::filesIn;

unsigned environmentNumber(const char* name, unsigned fallback) {
    const char* value = std::getenv(name);
    return value != nullptr ? static_cast<unsigned>(std::strtoul(value, nullptr, 10)) : fallback;
}

// Names that collide under the usual patterns: numbers, numbered names, names without a
// dot, several dots, spaces and bytes that are not UTF-8.
std::string randomName(std::mt19937& random) {
    static const char* const heads[] = {"1",     "2",   "3",           "7",    "10",
                                        "a",     "ab",  "1-",          "2-",   "1-a",
                                        "photo", "a b", "caf\xc3\xa9", "\xff", "x?"};
    static const char* const tails[] = {"",      "",       ".txt", ".txt",  ".jpg", ".tar.gz",
                                        "a.txt", "-a.txt", ".",    " .txt", ".\xfe"};
    const auto pick = [&](const auto& list) {
        return std::string(
            list[std::uniform_int_distribution<std::size_t>(0, std::size(list) - 1)(random)]);
    };
    return pick(heads) + pick(tails);
}

std::string randomPattern(std::mt19937& random) {
    static const std::string alphabet = "#*.-ab ;:/\\?";
    // Short patterns ("#", "*#", "#-*") are both the common ones and those that collide.
    const std::size_t longest = random() % 2 == 0 ? 3 : 10;
    std::string pattern(std::uniform_int_distribution<std::size_t>(1, longest)(random), ' ');
    for (char& c : pattern) {
        c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
    }
    return pattern;
}

struct Scenario {
    std::map<std::string, std::string> files; // name to content
    std::map<std::string, mode_t> modes;
    std::vector<std::string> folders;
    test::JournallingHost host;
};

Scenario makeScenario(unsigned seed) {
    std::mt19937 random(seed);
    Scenario scenario;
    const int fileCount = std::uniform_int_distribution<int>(1, 60)(random);
    for (int i = 0; i < fileCount; ++i) {
        const std::string name = randomName(random);
        scenario.files[name] = "content of " + name + " in case " + std::to_string(seed);
        constexpr mode_t modes[] = {0400, 0600, 0640, 0644, 0755};
        scenario.modes[name] = modes[random() % std::size(modes)];
    }
    for (int i = std::uniform_int_distribution<int>(0, 3)(random); i > 0; --i) {
        const std::string name = randomName(random);
        if (!scenario.files.contains(name)) {
            scenario.folders.push_back(name);
        }
    }
    // The lines a file list could show: every file, some twice, now and then one that has
    // gone since the list was read.
    test::RecordingHost& host = scenario.host;
    for (const auto& [name, content] : scenario.files) {
        host.lines.push_back(name);
        if (random() % 10 == 0) {
            host.lines.push_back(name);
        }
    }
    if (random() % 8 == 0) {
        host.lines.push_back("gone.txt");
    }
    const unsigned selectPercent = std::uniform_int_distribution<unsigned>(0, 100)(random);
    for (std::size_t i = 0; i < host.lines.size(); ++i) {
        host.selected.push_back(random() % 100 < selectPercent);
    }
    host.pattern = randomPattern(random);
    host.start = random() % 4 == 0 ? std::uniform_int_distribution<int>(1, 999999)(random)
                                   : std::uniform_int_distribution<int>(1, 12)(random);
    host.backup = random() % 2 == 0;
    return scenario;
}

struct Expected {
    std::map<std::string, std::string> files;
    std::map<std::string, std::string> copies;
    std::vector<std::string> told;
    std::string box;
};

// What a run must leave: renames one by one in list order, each failing only where the
// old name is gone or the new name is taken.
Expected model(const Scenario& scenario) {
    const test::RecordingHost& host = scenario.host;
    Expected expected{scenario.files, {}, {}, {}};
    if (host.selectedCount() == 0) {
        return expected;
    }
    std::set<std::string> taken(scenario.folders.begin(), scenario.folders.end());
    if (host.backup) {
        taken.insert(backupFolder);
        for (std::size_t i = 0; i < host.lines.size(); ++i) {
            if (host.selected[i]) {
                const std::string& name = host.lines[i];
                expected.told.push_back("backup " + name + " -> " + backupFolder);
                if (!scenario.files.contains(name)) {
                    expected.box = "Datei nicht gefunden.";
                } else if (expected.copies.contains(name)) {
                    expected.box = "E/A-Fehler 183."; // a copy never replaces the first
                } else {
                    expected.copies[name] = scenario.files.at(name);
                }
            }
        }
    }
    const PreparedPattern pattern = preparePattern(host.pattern);
    // The model counts for itself: the running number moves on after every selected line
    // of a numbering pattern.
    std::int32_t counter = host.start;
    for (std::size_t i = 0; i < host.lines.size(); ++i) {
        if (!host.selected[i]) {
            continue;
        }
        const std::string& name = host.lines[i];
        const RenameResult result = nameOfLine(pattern, counter, 0, name);
        expected.told.push_back("rename " + name + " -> " + result.newName);
        if (expected.files.contains(name) && !expected.files.contains(result.newName) &&
            !taken.contains(result.newName)) {
            auto node = expected.files.extract(name);
            node.key() = result.newName;
            expected.files.insert(std::move(node));
        }
        counter += result.counterAdvances ? 1 : 0;
    }
    expected.told.emplace_back("ended");
    return expected;
}

class Property : public ::testing::Test, protected test::RunFixture {};

TEST_F(Property, RandomRunsKeepEveryByteAndReplaceNothing) {
    const unsigned firstSeed = environmentNumber("TONDRIL_PROPERTY_SEED", 1);
    const unsigned cases = environmentNumber("TONDRIL_PROPERTY_CASES", 400);
    for (unsigned seed = firstSeed; seed < firstSeed + cases && !HasFailure(); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " (TONDRIL_PROPERTY_SEED=" +
                     std::to_string(seed) + " TONDRIL_PROPERTY_CASES=1 replays it)");
        Scenario scenario = makeScenario(seed);
        const Expected expected = model(scenario);

        test::TempFolder sandbox;
        test::writeFile("outside.txt", "outside");
        std::filesystem::create_directory("work");
        {
            const test::InFolder inWork("work");
            for (const auto& [name, content] : scenario.files) {
                test::writeFile(name, content);
                ASSERT_EQ(::chmod(name.c_str(), scenario.modes.at(name)), 0);
            }
            for (const std::string& name : scenario.folders) {
                std::filesystem::create_directory(name);
                test::writeFile(name + "/inside", name);
            }

            host = scenario.host;
            run();

            SCOPED_TRACE("pattern \"" + host.pattern + "\"");
            EXPECT_EQ(filesIn("."), expected.files);
            for (const std::string& name : scenario.folders) {
                EXPECT_EQ(test::readFile(name + "/inside"), name);
            }
            if (host.backup && host.selectedCount() > 0) {
                // Every copy under its own name, none left half-made, each as private as its
                // file and writable by its owner.
                EXPECT_EQ(filesIn(backupFolder), expected.copies);
                for (const auto& [name, content] : expected.copies) {
                    struct stat copy {};
                    ASSERT_EQ(::stat((backupFolder + "/" + name).c_str(), &copy), 0);
                    EXPECT_EQ(copy.st_mode & 07777, scenario.modes.at(name) | 0600) << name;
                }
            } else {
                EXPECT_FALSE(test::exists(backupFolder));
            }
            EXPECT_EQ(host.told, expected.told);
            EXPECT_EQ(host.boxText, expected.box);
        }
        EXPECT_EQ(filesIn("."), (std::map<std::string, std::string>{{"outside.txt", "outside"}}));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 2);
    }
}

} // namespace
} // namespace tondril
