#include "app/shared/byte_text.hpp"

namespace tondril {

QString displayText(std::string_view bytes) {
    // The toolkit's decoder takes a leading byte-order mark for a mark of the encoding and
    // drops it; in a name it is a character like any other. The marks are counted off and
    // put back, so the rest still goes through the fast decoder.
    static constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    qsizetype marks = 0;
    while (bytes.starts_with(byteOrderMark)) {
        bytes.remove_prefix(byteOrderMark.size());
        ++marks;
    }
    QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (marks > 0) {
        text.prepend(QString(marks, QChar(0xFEFF)));
    }
    return text;
}

std::string bytesOf(const QString& text) {
    return text.toUtf8().toStdString();
}

} // namespace tondril
