#pragma once

#include <QMetaObject>
#include <QPalette>
#include <QPointer>
#include <vector>

class QAbstractButton;
class QAction;
class QAbstractSlider;
class QLineEdit;
class QWidget;

namespace tondril {

// Keeps the window's settings as they are while a run is on, whatever reaches them. The
// user's events are dropped (RunInputFilter), but assistive technology sets text, values
// and toggles through the accessibility interfaces, which take no notice of a read-only or
// disabled control. Held, a text box is read-only and the other controls are disabled, so
// that screen readers say they take no input, each drawn as it was; whatever change still
// comes is undone at once. The menu's actions it holds are disabled, so that neither a key
// nor a reader opens a window over the run. Released, every control is as before, the
// focus included.
class ControlHold {
public:
    ControlHold(std::vector<QLineEdit*> boxes, std::vector<QAbstractButton*> switches,
                std::vector<QAbstractSlider*> sliders);
    ~ControlHold();
    ControlHold(const ControlHold&) = delete;
    ControlHold& operator=(const ControlHold&) = delete;

    // Menu actions held from the next hold() on.
    void holdActions(std::vector<QAction*> actions);

    void hold();
    void release();

private:
    // Disables a control without changing its look, keeping what release() restores.
    void disable(QWidget& control);

    std::vector<QLineEdit*> boxes_;
    std::vector<QAbstractButton*> switches_;
    std::vector<QAbstractSlider*> sliders_;
    std::vector<QAction*> actions_;
    bool held_ = false;
    std::vector<QMetaObject::Connection> keepers_;
    // What each disabled control had before: its own palette, if it had one.
    struct Disabled {
        QWidget* control;
        bool ownPalette;
        QPalette palette;
    };
    std::vector<Disabled> disabled_;
    std::vector<std::pair<QAction*, bool>> disabledActions_; // each with whether it was enabled
    QPointer<QWidget> focus_; // the disabled control that had the focus, if one had it
};

} // namespace tondril
