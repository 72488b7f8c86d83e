/*
 * Counts grapheme clusters by stepping a boundary finder forward from the start, one count per
 * boundary it reaches.
 */
#include "app/shared/user_characters.hpp"

#include <QTextBoundaryFinder>

namespace tondril {

qsizetype userCharacters(QStringView text) {
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype count = 0;
    while (boundaries.toNextBoundary() != -1) {
        ++count;
    }
    return count;
}

} // namespace tondril
