/*
 * Builds the Options menu: three submenus of exclusive checkable entries, each entry carrying its
 * choice's value as integer data, plus a checkable Find and Replace entry and Clear All Options.
 * Each user action makes a changed copy of choices_ and passes it to choose. choose sets every
 * check mark from that copy and emits choicesChanged only when the value differs. setChoices sets
 * the marks without emitting, for a caller that loads choices kept from before.
 */
#include "app/window/options_menu.hpp"

#include "app/window/find_replace_dialog.hpp"

#include <QAction>
#include <QActionGroup>

namespace tondril {
namespace {

// Checks the entry of a group whose value is value.
void check(QActionGroup& group, int value) {
    // A value that matches no entry leaves the whole group unchecked.
    for (QAction* entry : group.actions()) {
        entry->setChecked(entry->data().toInt() == value);
    }
}

// An entry of the group's own submenu, which is the group's parent.
void addChoice(QActionGroup& group, const QString& text, const QString& name, int value) {
    // The group is the action's parent, while the submenu only shows it; the cast holds because
    // addGroup makes each group a child of its submenu.
    auto* entry = new QAction(text, &group);
    entry->setObjectName(name);
    entry->setCheckable(true);
    entry->setData(value);
    static_cast<QMenu*>(group.parent())->addAction(entry);
}

} // namespace

OptionsMenu::OptionsMenu(QWidget* parent) : QMenu(QStringLiteral("&Options"), parent) {
    setObjectName(QStringLiteral("OptionsMenu"));
    // Entry values go straight into NameOptions::digits: None is 1, the automatic width is
    // digitsOfLargest, and each fixed width from fewestFixedDigits to mostFixedDigits is its own
    // count.
    digits_ = addGroup(QStringLiteral("Leading &Zeros"), "LeadingZeros");
    addChoice(*digits_, QStringLiteral("&None"), QStringLiteral("DigitsNone"), 1);
    addChoice(*digits_, QStringLiteral("As the &Largest Number Needs"),
              QStringLiteral("DigitsAuto"), digitsOfLargest);
    for (int digits = fewestFixedDigits; digits <= mostFixedDigits; ++digits) {
        addChoice(*digits_, QStringLiteral("&%1 Digits").arg(digits),
                  QStringLiteral("Digits%1").arg(digits), digits);
    }
    extension_ = addGroup(QStringLiteral("&Extension"), "ExtensionCase");
    addChoice(*extension_, QStringLiteral("&As It Is"), QStringLiteral("ExtensionKeep"),
              static_cast<int>(ExtensionCase::keep));
    addChoice(*extension_, QStringLiteral("&lower case"), QStringLiteral("ExtensionLower"),
              static_cast<int>(ExtensionCase::lower));
    addChoice(*extension_, QStringLiteral("&UPPER CASE"), QStringLiteral("ExtensionUpper"),
              static_cast<int>(ExtensionCase::upper));
    order_ = addGroup(QStringLiteral("&Order"), "FileOrder");
    addChoice(*order_, QStringLiteral("By &Name"), QStringLiteral("OrderName"),
              static_cast<int>(NameOrder::name));
    addChoice(*order_, QStringLiteral("&Natural: 2 before 10"), QStringLiteral("OrderNatural"),
              static_cast<int>(NameOrder::natural));

    // Checkable only so that its mark shows whether a find text is set; choosing it opens the
    // dialog.
    findAndReplace_ =
        addAction(QStringLiteral("&Find and Replace..."), this, &OptionsMenu::askFindAndReplace);
    findAndReplace_->setObjectName(QStringLiteral("FindAndReplace"));
    findAndReplace_->setCheckable(true);
    addSeparator();
    QAction* clear =
        addAction(QStringLiteral("&Clear All Options"), this, [this] { choose(NameChoices{}); });
    clear->setObjectName(QStringLiteral("ClearOptions"));

    // Each handler changes one field of a copy, so the other choices survive: picking 4 Digits
    // keeps the order and the find text.
    connect(digits_, &QActionGroup::triggered, this, [this](QAction* entry) {
        NameChoices next = choices_;
        next.names.digits = entry->data().toInt();
        choose(next);
    });
    connect(extension_, &QActionGroup::triggered, this, [this](QAction* entry) {
        NameChoices next = choices_;
        next.names.extensionCase = static_cast<ExtensionCase>(entry->data().toInt());
        choose(next);
    });
    connect(order_, &QActionGroup::triggered, this, [this](QAction* entry) {
        NameChoices next = choices_;
        next.order = static_cast<NameOrder>(entry->data().toInt());
        choose(next);
    });
    // Puts the marks in line with the default choices_ before the menu is first shown.
    setChoices(choices_);
}

QActionGroup* OptionsMenu::addGroup(const QString& title, const char* name) {
    QMenu* submenu = addMenu(title);
    submenu->setObjectName(QString::fromLatin1(name));
    // Exclusive, so checking one entry unchecks the rest of its submenu.
    auto* group = new QActionGroup(submenu);
    group->setExclusive(true);
    return group;
}

void OptionsMenu::setChoices(const NameChoices& choices) {
    choices_ = choices;
    check(*digits_, choices.names.digits);
    check(*extension_, static_cast<int>(choices.names.extensionCase));
    check(*order_, static_cast<int>(choices.order));
    findAndReplace_->setChecked(!choices.names.find.empty());
}

void OptionsMenu::choose(const NameChoices& choices) {
    // Compared before setChoices overwrites choices_, or every choice would look unchanged.
    const bool changed = choices != choices_;
    setChoices(choices); // a checkable entry toggles itself when chosen: set it right again
    if (changed) {
        Q_EMIT choicesChanged(choices_);
    }
}

void OptionsMenu::askFindAndReplace() {
    // Undoes the toggle Qt applied to the checkable entry when it was triggered, so the mark still
    // shows the current find text while the dialog is open.
    setChoices(choices_);
    auto* dialog = new FindReplaceDialog(choices_.names, parentWidget());
    // The find and replace texts arrive together and go through choose like any other entry, so an
    // unchanged pair emits nothing.
    connect(dialog, &FindReplaceDialog::chosen, this, [this](std::string find, std::string with) {
        NameChoices next = choices_;
        next.names.find = std::move(find);
        next.names.replaceWith = std::move(with);
        choose(next);
    });
    dialog->open();
}

} // namespace tondril
