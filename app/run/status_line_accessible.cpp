/*
 * Installs a factory so that the toolkit's accessibility layer describes each StatusLineBox as a
 * read-only status bar. It then answers text questions by reading the wrapped QLineEdit directly.
 * describeStatusLineBoxes installs the factory once per process, and the factory builds an
 * interface only for the status box's own class. Every selection, cursor and character query is
 * passed on to the box, with offsets counted in the QString's UTF-16 units.
 */
#include "app/run/status_line_accessible.hpp"

#include "app/run/status_line.hpp"

#include <QLineEdit>

namespace tondril {
namespace {

// Asked for each class of an object from its own up; the toolkit's own factory, asked
// first, knows QLineEdit but not the status box's class.
QAccessibleInterface* statusLineFactory(const QString& className, QObject* object) {
    auto* box = qobject_cast<StatusLineBox*>(object);
    // An interface is made only when the asked name is the box's own class; for any other object
    // or class name, null lets the toolkit answer as usual.
    if (box == nullptr || className != QLatin1String(StatusLineBox::staticMetaObject.className())) {
        return nullptr;
    }
    return new StatusLineAccessible(box);
}

} // namespace

StatusLineAccessible::StatusLineAccessible(QLineEdit* box)
    : QAccessibleWidget(box, QAccessible::StatusBar) {}

void StatusLineAccessible::describeStatusLineBoxes() {
    // The function-local static runs the lambda on the first call only, so later boxes never
    // install the factory twice.
    static const bool installed = [] {
        QAccessible::installFactory(statusLineFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QLineEdit* StatusLineAccessible::box() const {
    // The constructor takes a QLineEdit, so the wrapped widget is one.
    return static_cast<QLineEdit*>(widget());
}

QAccessible::State StatusLineAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // The box is marked read-only and not editable whatever the base reports, while its text stays
    // selectable.
    state.readOnly = true;
    state.editable = false;
    state.selectableText = true;
    return state;
}

QString StatusLineAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Value) {
        return box()->text();
    }
    return QAccessibleWidget::text(kind);
}

void* StatusLineAccessible::interface_cast(QAccessible::InterfaceType type) {
    // This object is both the widget interface and the text interface, so it hands out itself.
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

void StatusLineAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    // A line box has one selection at most; any other index, or no selection, gives 0 to 0.
    if (selectionIndex == 0 && box()->hasSelectedText()) {
        *startOffset = box()->selectionStart();
        *endOffset = box()->selectionEnd();
    }
}

int StatusLineAccessible::selectionCount() const {
    return box()->hasSelectedText() ? 1 : 0;
}

void StatusLineAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void StatusLineAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        box()->deselect();
    }
}

void StatusLineAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) {
        // The box takes a start and a length: offsets 3 and 7 select the 4 characters from 3.
        box()->setSelection(startOffset, endOffset - startOffset);
    }
}

int StatusLineAccessible::cursorPosition() const {
    return box()->cursorPosition();
}

void StatusLineAccessible::setCursorPosition(int position) {
    box()->setCursorPosition(position);
}

QString StatusLineAccessible::text(int startOffset, int endOffset) const {
    return box()->text().mid(startOffset, endOffset - startOffset);
}

int StatusLineAccessible::characterCount() const {
    return static_cast<int>(box()->text().size());
}

QRect StatusLineAccessible::characterRect(int offset) const {
    const QString text = box()->text();
    // An offset outside the text gets an empty rectangle.
    if (offset < 0 || offset >= text.size()) {
        return {};
    }
    // A line box keeps two pixels between its contents' edge and its text.
    constexpr int textIndent = 2;
    const QLineEdit& line = *box();
    const int left = line.contentsRect().left() + line.textMargins().left() + textIndent;
    const QFontMetrics metrics = line.fontMetrics();
    // x is the text's left edge plus the width of the text before offset; the top centres the
    // font, e.g. (24 - 16) / 2 = 4.
    const QRect local(left + metrics.horizontalAdvance(text.left(offset)),
                      (line.height() - metrics.height()) / 2,
                      metrics.horizontalAdvance(text.at(offset)), metrics.height());
    return {line.mapToGlobal(local.topLeft()), local.size()};
}

int StatusLineAccessible::offsetAtPoint(const QPoint& point) const {
    // The point arrives in screen coordinates and is mapped into the box before asking.
    return box()->cursorPositionAt(box()->mapFromGlobal(point));
}

void StatusLineAccessible::scrollToSubstring(int startIndex, int /*endIndex*/) {
    box()->setCursorPosition(startIndex);
}

QString StatusLineAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    return {};
}

} // namespace tondril
