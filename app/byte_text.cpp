/*
 * Converts between byte strings and Qt text as UTF-8, for one name or a list of them, so that file
 * names can be shown and typed text turned back into bytes.
 */
#include "app/byte_text.hpp"

namespace tondril {

QString displayText(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string bytesOf(const QString& text) {
    return text.toUtf8().toStdString();
}

std::vector<QString> displayTexts(const std::vector<std::string>& names) {
    std::vector<QString> texts;
    texts.reserve(names.size());
    for (const std::string& name : names) {
        texts.push_back(displayText(name));
    }
    return texts;
}

} // namespace tondril
