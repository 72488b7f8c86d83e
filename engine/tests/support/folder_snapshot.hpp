#pragma once

#include <map>
#include <string>

namespace tondril::test {

// The regular files directly in a folder, name to content.
[[nodiscard]] std::map<std::string, std::string> filesIn(const std::string& folder);

} // namespace tondril::test
