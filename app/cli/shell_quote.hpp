#pragma once

#include <string>
#include <string_view>

namespace tondril {

// A file name as `ls --quoting-style=shell-escape` writes it in the user's locale: as it
// is when a shell would read it back unchanged, otherwise quoted, with the bytes that are
// not printable written as $'\ooo'; unlike ls, a "{" with a "}" after it is quoted too,
// so that bash's brace expansion cannot change the name. A shell reads the result back as
// the name's bytes.
[[nodiscard]] std::string shellQuoted(std::string_view name);

} // namespace tondril
