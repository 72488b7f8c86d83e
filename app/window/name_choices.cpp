/*
 * Turns the Options menu's choices into short phrases, one for each choice set away from its
 * default, always in the order: file order, digits, extension case, find and replace.
 */
#include "app/window/name_choices.hpp"

#include "app/shared/byte_text.hpp"

namespace tondril {

QStringList choicesInEffect(const NameChoices& choices) {
    QStringList said;
    if (choices.order == NameOrder::natural) {
        said << QStringLiteral("natural order");
    }
    // digitsOfLargest is tested first; any other value of 1 or less adds nothing, so 4 gives "4
    // digits" and 1 gives no phrase.
    if (choices.names.digits == digitsOfLargest) {
        said << QStringLiteral("zeros to the largest number");
    } else if (choices.names.digits > 1) {
        said << QStringLiteral("%1 digits").arg(choices.names.digits);
    }
    switch (choices.names.extensionCase) {
    case ExtensionCase::keep:
        break;
    case ExtensionCase::lower:
        said << QStringLiteral("extension in lower case");
        break;
    case ExtensionCase::upper:
        said << QStringLiteral("extension in upper case");
        break;
    }
    // An empty find text means no replacing, whatever replaceWith holds.
    if (!choices.names.find.empty()) {
        said << QStringLiteral("\"%1\" replaced by \"%2\"")
                    .arg(displayText(choices.names.find), displayText(choices.names.replaceWith));
    }
    return said;
}

} // namespace tondril
