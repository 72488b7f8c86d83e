/*
 * Checks that name options (digit padding, extension case, find and replace) give, on disk, the
 * same names the rename rule works out, and that undo brings the old names back. Each case sets
 * the fixture's host (selected files, pattern, options, start number), calls run(), and then
 * compares the files against the names from preparePattern and nameOfLine. The second test also
 * asks a RunForecast what it expects before the run, and checks that the run's kept names and its
 * report agree with the forecast.
 */
#include "engine/run/run_forecast.hpp"
#include "engine/run/run_report.hpp"
#include "engine/tests/support/folder_snapshot.hpp"
#include "engine/tests/support/run_fixture.hpp"

#include "engine/rule/rename_rule.hpp"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>

namespace tondril {
namespace {

using test::createFiles;
using test::filesIn;
using test::readFile;

class NameOptionsRun : public ::testing::Test, protected test::RunFixture {
protected:
    // keepJournals() is called in the constructor, so it is set before any test body runs.
    NameOptionsRun() { keepJournals(); }
};

// The thirteen forms are indexed in step with each Case's firstNames, so forms[i] must line up
// with firstNames[i].
constexpr std::array<const char*, 13> forms{"*ab",  "ab*",  "#",    "#ab", "ab#",  "*#", "*#ab",
                                            "*ab#", "ab*#", "ab#*", "#*",  "#*ab", "#-*"};

// Each choice alone and all together, over the thirteen forms: three lines numbered from
// 9, the first of which is written out here (the others must be what the rule gives). The
// files on disk after the run are the rule's names, and after its undo the old ones.
TEST_F(NameOptionsRun, GivesTheRulesNamesOnDiskAndUndoGivesThemBack) {
    struct Case {
        NameOptions options;
        std::array<const char*, 13> firstNames; // of IMG_x.JPG, form by form
    };
    const Case cases[] = {
        {{.digits = digitsOfLargest},
         {"IMG_xab.JPG", "abIMG_x.JPG", "09.JPG", "09ab.JPG", "ab09.JPG", "IMG_x09.JPG",
          "IMG_x09ab.JPG", "IMG_xab09.JPG", "abIMG_x09.JPG", "ab09IMG_x.JPG", "09IMG_x.JPG",
          "09IMG_xab.JPG", "09-IMG_x.JPG"}},
        {{.extensionCase = ExtensionCase::lower},
         {"IMG_xab.jpg", "abIMG_x.jpg", "9.jpg", "9ab.jpg", "ab9.jpg", "IMG_x9.jpg", "IMG_x9ab.jpg",
          "IMG_xab9.jpg", "abIMG_x9.jpg", "ab9IMG_x.jpg", "9IMG_x.jpg", "9IMG_xab.jpg",
          "9-IMG_x.jpg"}},
        {{.find = "IMG_", .replaceWith = ""},
         {"xab.JPG", "abx.JPG", "9.JPG", "9ab.JPG", "ab9.JPG", "x9.JPG", "x9ab.JPG", "xab9.JPG",
          "abx9.JPG", "ab9x.JPG", "9x.JPG", "9xab.JPG", "9-x.JPG"}},
        {{.digits = digitsOfLargest,
          .extensionCase = ExtensionCase::lower,
          .find = "IMG_",
          .replaceWith = ""},
         {"xab.jpg", "abx.jpg", "09.jpg", "09ab.jpg", "ab09.jpg", "x09.jpg", "x09ab.jpg",
          "xab09.jpg", "abx09.jpg", "ab09x.jpg", "09x.jpg", "09xab.jpg", "09-x.jpg"}},
    };
    // One name with an extension, one with none and one with two dots. Each file is expected to
    // hold its old name as content, which is what the check at 279 reads.
    const std::array<std::string, 3> oldNames{"IMG_x.JPG", "README", "a.tar.gz"};
    int folder = 0;
    for (const Case& c : cases) {
        for (std::size_t form = 0; form < forms.size(); ++form) {
            SCOPED_TRACE(std::string(forms[form]) + " with " + c.firstNames[form]);
            // Every case and form pair gets a fresh folder, from "case 1" to "case 52" (4 cases ×
            // 13 forms), so no names are left over from an earlier pass.
            const std::string work = "case " + std::to_string(++folder);
            std::filesystem::create_directory(work);
            const test::InFolder inWork(work);
            createFiles({oldNames[0], oldNames[1], oldNames[2]});
            const auto before = filesIn(".");
            host.selectAll({oldNames[0], oldNames[1], oldNames[2]});
            host.pattern = forms[form];
            host.nameOptions = c.options;
            host.start = 9;
            run();
            // Prepared with the same form, options and line count (3) that the host was given, so
            // nameOfLine below yields the names the run should have used.
            const PreparedPattern pattern = preparePattern(forms[form], c.options, 3);
            EXPECT_EQ(nameOfLine(pattern, 9, 0, oldNames[0]).newName, c.firstNames[form]);
            for (std::size_t index = 0; index < oldNames.size(); ++index) {
                // Finding the old name as the content of the new file shows that each file was
                // moved to the name meant for it.
                EXPECT_EQ(readFile(nameOfLine(pattern, 9, index, oldNames[index]).newName),
                          oldNames[index]);
            }
            EXPECT_EQ(outcome.moved, 3U);
            EXPECT_EQ(undo().moved, 3U);
            // The folder listing after undo must equal the one taken before the run.
            EXPECT_EQ(filesIn("."), before);
        }
    }
}

// A replacement that leaves an empty name, "." or ".." keeps the file's name, foreseen and
// in the run alike, and the report says why; the other files are renamed and undone.
TEST_F(NameOptionsRun, KeepsANameTheReplacementEmpties) {
    // With "x" replaced by ".": "IMG" stays "IMG", "x" becomes ".", "xx" becomes "..", and "xy"
    // becomes ".y".
    createFiles({"IMG", "x", "xx", "xy"});
    const auto before = filesIn(".");
    host.selectAll({"IMG", "x", "xx", "xy"});
    host.pattern = "*";
    host.nameOptions = {.find = "x", .replaceWith = "."};
    const PreparedPattern pattern = preparePattern("*", host.nameOptions, 4);
    const FolderFacts facts = FolderFacts::ofCurrentFolder(posix);
    RunForecast forecast(posix, facts, pattern, 1);
    std::vector<KeptReason> foreseen;
    for (const char* name : {"IMG", "x", "xx", "xy"}) {
        // Asked in selection order, so the reasons line up with the names in the expected vector
        // below.
        foreseen.push_back(forecast.next(name).kept);
    }
    EXPECT_EQ(foreseen, (std::vector<KeptReason>{KeptReason::unchanged, KeptReason::noName,
                                                 KeptReason::noName, KeptReason::none}));
    run();
    EXPECT_EQ(readFile(".y"), "xy");
    EXPECT_EQ(readFile("x"), "x");
    EXPECT_EQ(readFile("xx"), "xx");
    // Three kept names: IMG (unchanged), then x and xx (noName), in that order.
    ASSERT_EQ(outcome.keptNames.size(), 3U);
    EXPECT_EQ(outcome.keptNames[1].reason, KeptReason::noName);
    EXPECT_EQ(outcome.keptNames[2].reason, KeptReason::noName);
    EXPECT_EQ(keptText(KeptReason::noName, RunKind::forecast), "the replaced text leaves no name");
    EXPECT_EQ(runReport(outcome), "1 file kept its name because the name does not change: "
                                  "IMG \u2192 IMG\n2 files kept their names because the replaced "
                                  "text leaves no name: x \u2192 ., xx \u2192 ..");
    // Only ".y" was moved, so undo moves exactly one file back.
    EXPECT_EQ(undo().moved, 1U);
    EXPECT_EQ(filesIn("."), before);
    // An empty name, which no move is even tried for.
    host.selectAll({"IMG"});
    host.nameOptions = {.find = "IMG", .replaceWith = ""};
    run();
    ASSERT_EQ(outcome.keptNames.size(), 1U);
    EXPECT_EQ(outcome.keptNames[0].reason, KeptReason::noName);
    EXPECT_EQ(filesIn("."), before);
}

} // namespace
} // namespace tondril
