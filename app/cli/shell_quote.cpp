#include "app/cli/shell_quote.hpp"

#include <cstdio>
#include <cwchar>
#include <cwctype>

namespace tondril {
namespace {

// The length of the printable character at the start of text; 0 when it is not one.
std::size_t printableLength(std::string_view text) {
    std::mbstate_t state{};
    wchar_t character = 0;
    const std::size_t length = std::mbrtowc(&character, text.data(), text.size(), &state);
    if (length == 0 || length > text.size() || !std::iswprint(static_cast<wint_t>(character))) {
        return 0;
    }
    return length;
}

bool safeAscii(char byte, bool first) {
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
    case '=':
    case '@':
    case '_':
    case '^':
        return true;
    case '#':
    case '~':
        return !first;
    default:
        return false;
    }
}

std::string escaped(unsigned char byte) {
    switch (byte) {
    case '\a':
        return "\\a";
    case '\b':
        return "\\b";
    case '\f':
        return "\\f";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    case '\v':
        return "\\v";
    default: {
        char octal[5];
        std::snprintf(octal, sizeof octal, "\\%03o", byte);
        return octal;
    }
    }
}

} // namespace

std::string shellQuoted(std::string_view name) {
    bool plain = !name.empty();
    bool printable = true;
    bool singleQuote = false;
    bool specialInDouble = false;
    for (std::size_t at = 0; at < name.size();) {
        const auto byte = static_cast<unsigned char>(name[at]);
        if (byte >= 0x80) {
            const std::size_t length = printableLength(name.substr(at));
            printable = printable && length > 0;
            plain = plain && length > 0;
            at += length > 0 ? length : 1;
            continue;
        }
        printable = printable && byte >= 0x20 && byte != 0x7f;
        plain = plain && safeAscii(static_cast<char>(byte), at == 0);
        singleQuote = singleQuote || byte == '\'';
        specialInDouble = specialInDouble || byte == '"' || byte == '$' || byte == '`' ||
                          byte == '\\' || byte == '!';
        ++at;
    }
    if (plain) {
        return std::string(name);
    }
    if (printable && singleQuote && !specialInDouble) {
        return "\"" + std::string(name) + "\"";
    }
    std::string quoted = "'";
    bool inEscape = false;
    for (std::size_t at = 0; at < name.size();) {
        const auto byte = static_cast<unsigned char>(name[at]);
        const std::size_t length =
            byte >= 0x80 ? printableLength(name.substr(at)) : (byte >= 0x20 && byte != 0x7f);
        if (length == 0) {
            quoted.append(inEscape ? "" : "'$'").append(escaped(byte));
            inEscape = true;
            ++at;
            continue;
        }
        if (inEscape) {
            quoted.append("''");
            inEscape = false;
        }
        quoted.append(byte == '\'' ? std::string("'\\''") : std::string(name.substr(at, length)));
        at += length;
    }
    quoted.push_back('\'');
    return quoted;
}

} // namespace tondril
