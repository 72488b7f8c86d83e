#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace tondril {

// A small help window owned by the main window: it shows a help file at one of its topics
// (an anchor of the file) and reports a help file that cannot be read in its own window.
// Esc and Ctrl+W close it.
class HelpViewer : public QWidget {
    Q_OBJECT

public:
    explicit HelpViewer(QWidget* owner);

    void showTopic(const QString& helpFile, const QString& topic);

    [[nodiscard]] QTextBrowser* browser() const { return browser_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void placeBesideOwner();

    QTextBrowser* browser_;
};

} // namespace tondril
