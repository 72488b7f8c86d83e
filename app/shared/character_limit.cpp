#include "app/shared/character_limit.hpp"

#include "app/shared/user_characters.hpp"

#include <QLineEdit>

namespace tondril {

CharacterLimit::CharacterLimit(int limit, QObject* parent) : QValidator(parent), limit_(limit) {}

QValidator::State CharacterLimit::validate(QString& text, int&) const {
    return userCharacters(text) <= limit_ ? Acceptable : Invalid;
}

void limitCharacters(QLineEdit& box, int limit) {
    box.setValidator(new CharacterLimit(limit, &box));
}

} // namespace tondril
