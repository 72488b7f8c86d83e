#pragma once

#include <QValidator>

class QLineEdit;

namespace tondril {

// Holds a box to at most limit characters as the user sees them; an edit that would go
// beyond is refused whole. A box's own maximum length counts UTF-16 units, so an emoji
// would count twice there.
class CharacterLimit : public QValidator {
    Q_OBJECT

public:
    CharacterLimit(int limit, QObject* parent);

    [[nodiscard]] int limit() const noexcept { return limit_; }
    State validate(QString& text, int& position) const override;

private:
    int limit_;
};

// Gives the box that limit.
void limitCharacters(QLineEdit& box, int limit);

} // namespace tondril
