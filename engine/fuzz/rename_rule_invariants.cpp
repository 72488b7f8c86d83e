#include "engine/fuzz/rename_rule_invariants.hpp"

#include "engine/rule/rename_rule.hpp"

#include <algorithm>
#include <string_view>

namespace tondril {
namespace {

bool folderCanHold(std::string_view name) {
    return !name.empty() && name.size() <= 255 && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

} // namespace

std::string checkRenameRule(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return {};
    }
    const std::size_t patternLength = std::min<std::size_t>({data[0] % 11u, size - 1});
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string_view pattern = bytes.substr(0, patternLength);
    const std::string_view oldName = bytes.substr(patternLength, 255);

    const PreparedPattern prepared = preparePattern(pattern);
    for (const std::int32_t counter : {1, 7, 999999}) {
        const std::string newName = nameOfLine(prepared, counter, 0, oldName).newName;
        if (!folderCanHold(oldName)) {
            continue; // no folder holds such a name: only "does not crash" applies
        }
        if (newName.empty()) {
            return "empty new name";
        }
        if (newName.find('/') != std::string::npos) {
            return "new name holds /";
        }
        if (newName.find('\0') != std::string::npos) {
            return "new name holds NUL";
        }
        if (newName == "." || newName == "..") {
            return "new name is " + newName;
        }
    }
    return {};
}

} // namespace tondril
