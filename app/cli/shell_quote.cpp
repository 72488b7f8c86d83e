/*
 * Writes a name so that a shell reads back its bytes, in one of three forms chosen after one scan
 * of the name. The scan steps a character at a time by the locale's multibyte rules and gathers
 * four flags: every character printable, every one bare, any single quote, and any byte that
 * double quotes still treat as special. A bare name comes back as it is; a printable name with a
 * single quote and nothing special goes in double quotes; every other name is single-quoted with
 * escapes.
 */
#include "app/cli/shell_quote.hpp"

#include <cwchar>
#include <cwctype>

namespace tondril {
namespace {

// The length of the printable character at the start of text; 0 when it is not one.
std::size_t printableLength(std::string_view text) {
    // Callers pass a non-empty view, since front() is read before any check. In ASCII, bytes from
    // space up to but not including DEL count as printable.
    const auto first = static_cast<unsigned char>(text.front());
    if (first < 0x80) {
        return first >= 0x20 && first != 0x7f ? 1 : 0;
    }
    std::mbstate_t state{};
    wchar_t character = 0;
    // A fresh state each call decodes the character from its own first byte. mbrtowc gives 0 for a
    // NUL and a value wrapped past text.size() for a bad or cut-off sequence, and both count as
    // not printable.
    const std::size_t length = std::mbrtowc(&character, text.data(), text.size(), &state);
    if (length == 0 || length > text.size() || !std::iswprint(static_cast<wint_t>(character))) {
        return 0;
    }
    return length;
}

// The bytes a shell reads as themselves outside quotes; "#" and "~" only after the first.
bool bareAscii(unsigned char byte, bool first) {
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
        (byte >= '0' && byte <= '9')) {
        return true;
    }
    switch (byte) {
    case '%':
    case '+':
    case ',':
    case '-':
    case '.':
    case '/':
    case ':':
    case '@':
    case ']':
    case '_':
    case '{':
    case '}':
        return true;
    // A shell reads # as a comment and ~ as a home folder only at the start of a word.
    case '#':
    case '~':
        return !first;
    default:
        return false;
    }
}

bool specialInDoubleQuotes(unsigned char byte) {
    return byte == '"' || byte == '$' || byte == '`' || byte == '\\' || byte == '!';
}

void appendEscaped(std::string& out, unsigned char byte) {
    out.push_back('\\');
    switch (byte) {
    case '\a':
        out.push_back('a');
        return;
    case '\b':
        out.push_back('b');
        return;
    case '\f':
        out.push_back('f');
        return;
    case '\n':
        out.push_back('n');
        return;
    case '\r':
        out.push_back('r');
        return;
    case '\t':
        out.push_back('t');
        return;
    case '\v':
        out.push_back('v');
        return;
    default:
        // Three octal digits of the byte, high bits first: 0xff gives 3, 7, 7, so \377.
        out.push_back(static_cast<char>('0' + (byte >> 6)));
        out.push_back(static_cast<char>('0' + ((byte >> 3) & 7)));
        out.push_back(static_cast<char>('0' + (byte & 7)));
    }
}

} // namespace

std::string shellQuoted(std::string_view name) {
    // An empty name is never bare, so it comes out as ''.
    bool bare = !name.empty();
    bool printable = true;
    bool singleQuote = false;
    bool specialInDouble = false;
    for (std::size_t at = 0; at < name.size();) {
        const auto byte = static_cast<unsigned char>(name[at]);
        const std::size_t length = printableLength(name.substr(at));
        printable = printable && length > 0;
        // A byte from 0x80 up has already passed the printable check as part of a locale
        // character, so it stays bare.
        bare = bare && length > 0 && (byte >= 0x80 || bareAscii(byte, at == 0));
        singleQuote = singleQuote || byte == '\'';
        specialInDouble = specialInDouble || specialInDoubleQuotes(byte);
        // A byte that starts no printable character is passed over alone, so each such byte is
        // escaped on its own.
        at += length > 0 ? length : 1;
    }
    // ls leaves braces bare, but bash would expand {a,b} and {1..3}. A brace alone is a
    // word of bash's own, which ls quotes too.
    if (const std::size_t open = name.find('{'); open != std::string_view::npos) {
        bare = bare && name.find('}', open) == std::string_view::npos;
    }
    bare = bare && name != "{" && name != "}";
    std::string quoted;
    quoted.reserve(name.size() + 2);
    if (bare) {
        quoted.assign(name);
        return quoted;
    }
    // For example it's becomes "it's", while it's$ goes to the single-quoted form.
    if (printable && singleQuote && !specialInDouble) {
        quoted.push_back('"');
        quoted.append(name);
        quoted.push_back('"');
        return quoted;
    }
    // Within single quotes, a quote is written as '\'' and a byte that is not printable
    // as $'\ooo', between two quoted stretches.
    quoted.push_back('\'');
    // inEscape is true while the output is inside a $'...' stretch. For a, newline, b the steps
    // give 'a, then 'a'$', then 'a'$'\n, then 'a'$'\n'', then 'a'$'\n''b, and with the closing
    // quote 'a'$'\n''b'. A name that starts with such a byte begins with an empty ''.
    bool inEscape = false;
    for (std::size_t at = 0; at < name.size();) {
        const auto byte = static_cast<unsigned char>(name[at]);
        const std::size_t length = printableLength(name.substr(at));
        if (length == 0) {
            if (!inEscape) {
                quoted.append("'$'");
                inEscape = true;
            }
            appendEscaped(quoted, byte);
            ++at;
            continue;
        }
        if (inEscape) {
            quoted.append("''");
            inEscape = false;
        }
        if (byte == '\'') {
            quoted.append("'\\''");
        } else {
            quoted.append(name.substr(at, length));
        }
        at += length;
    }
    // This quote also closes a $' stretch when the name ends in escaped bytes.
    quoted.push_back('\'');
    return quoted;
}

} // namespace tondril
