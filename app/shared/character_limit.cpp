/*
 * Limits a line box by the characters the user sees, through a validator that keeps the last
 * accepted text. Text within the limit passes. For an over-long edit, the validator works out
 * which span of accepted_ was replaced and keeps as many whole graphemes of the inserted part as
 * fit. It refuses the edit and queues that part as an insert of its own, which is validated again.
 */
#include "app/shared/character_limit.hpp"

#include "app/shared/user_characters.hpp"

#include <QLineEdit>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QToolTip>

namespace tondril {
namespace {

void sayLimit(QLineEdit& box, const CharacterLimit& limit) {
    QToolTip::showText(box.mapToGlobal(QPoint(0, box.height())), limit.limitText(), &box);
}

} // namespace

CharacterLimit::CharacterLimit(int limit, QLineEdit& box)
    : QValidator(&box), limit_(limit), box_(&box), accepted_(box.text()) {
    // Following every change, the queued insert included, keeps accepted_ equal to the shown text.
    connect(&box, &QLineEdit::textChanged, this, [this](const QString& text) { accepted_ = text; });
}

QString CharacterLimit::limitText() const {
    return QStringLiteral("at most %1 characters").arg(limit_);
}

QValidator::State CharacterLimit::validate(QString& text, int& position) const {
    if (userCharacters(text) <= limit_) {
        return Acceptable;
    }
    // The edit put text in before the cursor, in place of accepted_[start, end).
    const qsizetype tail = text.size() - position;
    // Example: accepted "abcd", "XYZ" pasted over "bc" gives "aXYZd", position 4, tail 1, end 3;
    // start stops at 1, added is "XYZ" and kept is "ad".
    const qsizetype end = accepted_.size() - tail;
    if (tail < 0 || end < 0 ||
        QStringView(text).sliced(position) != QStringView(accepted_).sliced(end)) {
        // A tail that differs is no single replacement before the cursor, so nothing is inserted.
        return Invalid;
    }
    qsizetype start = 0;
    while (start < std::min<qsizetype>(position, end) && text[start] == accepted_[start]) {
        ++start;
    }
    const QString added = text.sliced(start, position - start);
    const QString kept = accepted_.left(start) + accepted_.sliced(end);
    // As many of its first characters as fit.
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, added);
    qsizetype fits = 0;
    // Grapheme boundaries mean a character built of several units goes in whole or not at all.
    for (qsizetype next = boundaries.toNextBoundary(); next > 0;
         next = boundaries.toNextBoundary()) {
        QString candidate = kept;
        if (userCharacters(candidate.insert(start, added.left(next))) > limit_) {
            break;
        }
        fits = next;
    }
    if (fits > 0) {
        // The edit is deferred because the box is still validating; it reselects the replaced
        // span, then inserts.
        QTimer::singleShot(
            0, box_, [box = box_, start, replaced = end - start, part = added.left(fits)] {
                box->setCursorPosition(static_cast<int>(start));
                box->setSelection(static_cast<int>(start), static_cast<int>(replaced));
                box->insert(part);
            });
    }
    return Invalid;
}

void limitCharacters(QLineEdit& box, int limit) {
    auto* validator = new CharacterLimit(limit, box);
    box.setValidator(validator);
    box.setToolTip(validator->limitText());
    QObject::connect(&box, &QLineEdit::inputRejected, &box,
                     [&box, validator] { sayLimit(box, *validator); });
    QObject::connect(&box, &QLineEdit::textEdited, &box, [&box, validator](const QString& text) {
        // Using >= shows the message when the box is exactly full, too.
        if (userCharacters(text) >= validator->limit()) {
            sayLimit(box, *validator);
        }
    });
}

} // namespace tondril
