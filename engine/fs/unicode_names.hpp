#pragma once

#include <string>
#include <string_view>

// What Unicode tells of names, as volumes take them: which spellings are one name, and
// which bytes are names at all.
namespace tondril {

// Which spellings of a name a volume takes for one name.
enum class CaseFolding : unsigned char {
    none,  // none but the name itself
    ascii, // A-Z and a-z alone: FAT
    // Unicode's simple case folding of every letter: ext4's casefold, a FUSE volume of
    // no known kind that folds case, and the volumes a folder may be copied to.
    unicode,
    // The up-case tables of exFAT and NTFS, as mkfs.exfat and mkntfs write them: a letter
    // of the basic plane and its simple upper case are one where each is the other's, and
    // Unicode had both by 5.0 (exFAT) or 5.1 (NTFS); exFAT's takes a final sigma for a
    // sigma too. So Kelvin's K, the long s, a dotless i and the micro sign keep their own
    // names, as do the letters of later versions.
    exfat,
    ntfs,
};

// Which byte strings a volume takes as names.
enum class NameBytes : unsigned char {
    any,
    utf8, // UTF-8 alone: exFAT (exfat-fuse garbles a folder given an overlong form)
    // UTF-8, and UTF-16's lone surrogates written as UTF-8 would write them: ntfs-3g
    utf8OrSurrogates,
};

// The name in one case, as a folding of that kind compares it: two names with one folded
// form are one name. Bytes that are not UTF-8 stay as they are.
[[nodiscard]] std::string foldedCase(CaseFolding folding, std::string_view name);

// The name with every letter in its other case: upper for lower, lower for upper and title.
[[nodiscard]] std::string otherCase(std::string_view name);

// Whether a name is made of bytes of that kind.
[[nodiscard]] bool takesBytes(NameBytes bytes, std::string_view name);

} // namespace tondril
