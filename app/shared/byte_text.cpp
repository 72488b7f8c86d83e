#include "app/shared/byte_text.hpp"

namespace tondril {

QString displayText(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string bytesOf(const QString& text) {
    return text.toUtf8().toStdString();
}

} // namespace tondril
