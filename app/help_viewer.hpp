#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace tondril {

// A small help window owned by the main window. It takes the two requests the program
// makes of it: show the contents of a help file, and run a help macro, of which it knows
// JumpID("file","topic"), a jump to the anchor of that name. It reports a help file that
// cannot be read in its own window. Esc and Ctrl+W close it.
class HelpViewer : public QWidget {
    Q_OBJECT

public:
    explicit HelpViewer(QWidget* owner);

    // True when the viewer took the request, also when it reports a missing file.
    bool showContents(const QString& helpFile);
    bool runMacro(const QString& macro);

    [[nodiscard]] QTextBrowser* browser() const { return browser_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void placeBesideOwner();

    QTextBrowser* browser_;
};

} // namespace tondril
