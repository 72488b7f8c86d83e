#pragma once

#include <string>
#include <string_view>

namespace tondril {

// A file name as `ls --quoting-style=shell-escape` writes it in the user's locale: as it
// is when a shell would read it back unchanged, otherwise quoted, with the bytes that are
// not printable written as $'\ooo'. A shell reads the result back as the name's bytes.
[[nodiscard]] std::string shellQuoted(std::string_view name);

} // namespace tondril
