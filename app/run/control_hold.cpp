/*
 * hold() makes each text box read-only and disables each button and slider through disable(). It
 * also connects a keeper to each that writes back the value the control had when held; held
 * actions are disabled, and their former state is saved. release() disconnects every keeper and
 * puts back read-only flags, enabled states, palettes, action states and the focus. Both return at
 * once when already in the state asked for, and the destructor releases, so a hold never outlives
 * its object.
 */
#include "app/run/control_hold.hpp"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QLineEdit>

namespace tondril {

ControlHold::ControlHold(std::vector<QLineEdit*> boxes, std::vector<QAbstractButton*> switches,
                         std::vector<QAbstractSlider*> sliders)
    : boxes_(std::move(boxes)), switches_(std::move(switches)), sliders_(std::move(sliders)) {}

ControlHold::~ControlHold() {
    release();
}

void ControlHold::holdActions(std::vector<QAction*> actions) {
    actions_ = std::move(actions);
}

void ControlHold::hold() {
    if (held_) {
        return;
    }
    held_ = true;
    for (QLineEdit* box : boxes_) {
        box->setReadOnly(true);
        keepers_.push_back(
            QObject::connect(box, &QLineEdit::textChanged, box, [box, text = box->text()] {
                if (box->text() != text) {
                    box->setText(text);
                }
            }));
    }
    for (QAbstractButton* control : switches_) {
        disable(*control);
        keepers_.push_back(QObject::connect(
            control, &QAbstractButton::toggled, control,
            [control, checked = control->isChecked()] { control->setChecked(checked); }));
    }
    for (QAbstractSlider* control : sliders_) {
        disable(*control);
        keepers_.push_back(
            QObject::connect(control, &QAbstractSlider::valueChanged, control,
                             [control, value = control->value()] { control->setValue(value); }));
    }
    for (QAction* action : actions_) {
        disabledActions_.emplace_back(action, action->isEnabled());
        action->setEnabled(false);
        // A menu that looks at its entries as it opens enables none of them meanwhile.
        keepers_.push_back(QObject::connect(action, &QAction::enabledChanged, action,
                                            [action] { action->setEnabled(false); }));
    }
}

void ControlHold::disable(QWidget& control) {
    // Saved before the palette is changed below, so release() gets back the palette the control
    // had.
    disabled_.push_back({&control, control.testAttribute(Qt::WA_SetPalette), control.palette()});
    // Drawn as an enabled control is: the run shows in the status line and OK alone.
    if (control.hasFocus()) {
        focus_ = &control; // a disabled control gives its focus away
    }
    QPalette palette = control.palette();
    // Copies every Active brush into the Disabled group, so the disabled control draws as an
    // enabled one.
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto colourRole = static_cast<QPalette::ColorRole>(role);
        palette.setBrush(QPalette::Disabled, colourRole,
                         palette.brush(QPalette::Active, colourRole));
    }
    control.setPalette(palette);
    control.setEnabled(false);
}

void ControlHold::release() {
    if (!held_) {
        return;
    }
    held_ = false;
    for (const QMetaObject::Connection& keeper : keepers_) {
        QObject::disconnect(keeper);
    }
    keepers_.clear();
    for (QLineEdit* box : boxes_) {
        box->setReadOnly(false);
    }
    for (const Disabled& control : disabled_) {
        control.control->setEnabled(true);
        // A control that had no palette of its own gets an empty one, so that it inherits its
        // parent's again.
        control.control->setPalette(control.ownPalette ? control.palette : QPalette());
    }
    disabled_.clear();
    for (const auto& [action, enabled] : disabledActions_) {
        action->setEnabled(enabled);
    }
    disabledActions_.clear();
    // focus_ is a QPointer, so a control destroyed meanwhile leaves it null and is skipped.
    if (focus_ != nullptr) {
        focus_->setFocus();
        focus_ = nullptr;
    }
}

} // namespace tondril
