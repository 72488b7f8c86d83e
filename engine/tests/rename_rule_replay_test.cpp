// Replays the rename rule fuzzer's corpus, so that every case it ever found stays fixed.
#include "engine/fuzz/rename_rule_invariants.hpp"
#include "engine/tests/support/temp_folder.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace tondril {
namespace {

TEST(RenameRuleCorpus, EveryCaseKeepsTheInvariants) {
    int cases = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TONDRIL_FUZZ_CORPUS)) {
        const std::string input = test::readFile(entry.path().string());
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(
            checkRenameRule(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()), "");
        ++cases;
    }
    EXPECT_GT(cases, 0);
}

} // namespace
} // namespace tondril
