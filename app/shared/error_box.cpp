/*
 * Both functions go through showBox, which builds a modal message box titled with the application
 * name and decodes the byte text with displayText. It blocks in exec until the box is closed.
 */
#include "app/shared/error_box.hpp"

#include "app/shared/byte_text.hpp"

#include <QCoreApplication>
#include <QMessageBox>

namespace tondril {

namespace {

void showBox(QWidget* parent, QMessageBox::Icon icon, const char* name, const std::string& text) {
    QMessageBox box(icon, QCoreApplication::applicationName(), displayText(text), QMessageBox::Ok,
                    parent);
    // The object name tells the two kinds apart.
    box.setObjectName(QString::fromLatin1(name));
    box.exec();
}

} // namespace

void showErrorBox(QWidget* parent, const std::string& text) {
    showBox(parent, QMessageBox::Critical, "ErrorBox", text);
}

void showInformationBox(QWidget* parent, const std::string& text) {
    showBox(parent, QMessageBox::Information, "InformationBox", text);
}

} // namespace tondril
