#pragma once

#include "app/window/name_choices.hpp"

#include <QMenu>

class QAction;
class QActionGroup;

namespace tondril {

// The Options menu: leading zeros, the extension's case and the file list's order, each
// a group of entries with the one in effect checked, and Find and Replace, checked while a
// text is replaced, set in a small dialog. Clear All Options goes back to the program
// without a choice.
class OptionsMenu : public QMenu {
    Q_OBJECT

public:
    explicit OptionsMenu(QWidget* parent);

    [[nodiscard]] const NameChoices& choices() const { return choices_; }
    // Shows these choices as checked, without telling of a change.
    void setChoices(const NameChoices& choices);

Q_SIGNALS:
    // The user chose: every entry shows the new choices already.
    void choicesChanged(const tondril::NameChoices& choices);

private:
    QActionGroup* addGroup(const QString& title, const char* name);
    void choose(const NameChoices& choices);
    void askFindAndReplace();

    NameChoices choices_;
    QActionGroup* digits_;
    QActionGroup* extension_;
    QActionGroup* order_;
    QAction* findAndReplace_;
};

} // namespace tondril
