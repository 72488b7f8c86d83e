/*
 * Polls every 10 ms from its construction for the application's active modal window: a message box
 * has its text, title and icon recorded and its OK button clicked, and any other modal window is
 * noted in texts by object name and closed.
 */
#include "app/tests/modal_box_closer.hpp"

#include <QAbstractButton>
#include <QApplication>

ModalBoxCloser::ModalBoxCloser() {
    connect(&timer_, &QTimer::timeout, this, &ModalBoxCloser::poll);
    timer_.start(10);
}

void ModalBoxCloser::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
        return;
    }
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        texts << box->text();
        captions << box->windowTitle();
        icons << box->icon();
        box->button(QMessageBox::Ok)->click();
        return;
    }
    texts << QStringLiteral("unexpected modal window: %1").arg(modal->objectName());
    modal->close();
}
