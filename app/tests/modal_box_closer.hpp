#pragma once

#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

// Watches for modal windows while a test runs: records the text of every message box and
// presses its OK; any other modal window is recorded and closed, so a test fails instead
// of hanging.
class ModalBoxCloser : public QObject {
    Q_OBJECT

public:
    ModalBoxCloser();

    QStringList texts; // the texts of the message boxes, in order
    QStringList captions;
    QList<QMessageBox::Icon> icons;

private:
    void poll();

    QTimer timer_;
};
