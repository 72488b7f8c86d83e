// libFuzzer entry for the rename rule; built only with TONDRIL_FUZZ (clang).
#include "engine/fuzz/rename_rule_invariants.hpp"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string broken = tondril::checkRenameRule(data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "rename rule invariant broken: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
