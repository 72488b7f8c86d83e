/*
 * Shows text, converted by displayText, in a modal critical box and returns once the user closes
 * it.
 */
#include "app/error_box.hpp"

#include "app/byte_text.hpp"

#include <QCoreApplication>
#include <QMessageBox>

namespace tondril {

void showErrorBox(QWidget* parent, const std::string& text) {
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), displayText(text),
                    QMessageBox::Ok, parent);
    box.setObjectName("ErrorBox");
    box.exec();
}

} // namespace tondril
