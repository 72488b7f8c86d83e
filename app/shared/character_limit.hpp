#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

namespace tondril {

// Holds a box to at most limit characters as the user sees them. A box's own maximum
// length counts UTF-16 units, so an emoji would count twice there. An edit that would go
// beyond is refused, and what fits of the text it put in comes in at once after it as an
// edit of its own: a long paste keeps its first characters, as typing would, and Ctrl+Z
// takes it back. (A text the box cut itself would lose the box's undo history.)
class CharacterLimit : public QValidator {
    Q_OBJECT

public:
    CharacterLimit(int limit, QLineEdit& box);

    [[nodiscard]] int limit() const noexcept { return limit_; }
    // "at most 10 characters": what the box says once it is full.
    [[nodiscard]] QString limitText() const;
    State validate(QString& text, int& position) const override;

private:
    int limit_;
    QLineEdit* box_;
    QString accepted_; // the box's text before the edit at hand
};

// Gives the box that limit; once an edit of the user's fills the box, or goes beyond,
// the box says so under itself.
void limitCharacters(QLineEdit& box, int limit);

} // namespace tondril
