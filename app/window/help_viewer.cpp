#include "app/window/help_viewer.hpp"

#include <QFile>
#include <QKeyEvent>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>

namespace tondril {

HelpViewer::HelpViewer(QWidget* owner) : QWidget(owner, Qt::Window), browser_(new QTextBrowser) {
    setObjectName("HelpViewer");
    setWindowTitle(tr("Tondril Help"));
    setAttribute(Qt::WA_QuitOnClose, false);
    browser_->setObjectName("HelpText");
    browser_->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(560, 480);
}

void HelpViewer::showTopic(const QString& helpFile, const QString& topic) {
    QFile file(helpFile);
    const bool readable = file.open(QIODevice::ReadOnly);
    if (readable) {
        browser_->setHtml(QString::fromUtf8(file.readAll()));
    } else {
        browser_->setPlainText(
            tr("The help file %1 cannot be read: %2").arg(helpFile, file.errorString()));
    }
    if (!isVisible()) {
        placeBesideOwner();
    }
    show();
    raise();
    activateWindow();
    if (readable) {
        browser_->scrollToAnchor(topic);
    }
}

void HelpViewer::keyPressEvent(QKeyEvent* event) {
    // Esc closes it as it closes a dialog, Ctrl+W as it closes a document; the text passes
    // the keys it does not use on to here.
    if ((event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) ||
        event->matches(QKeySequence::Close)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Beside the main window where the screen has room, never on top of it at 0,0.
void HelpViewer::placeBesideOwner() {
    const QWidget* owner = parentWidget();
    if (owner == nullptr) {
        return;
    }
    const QRect ownerFrame = owner->frameGeometry();
    const QScreen* screen = owner->screen();
    const QRect room = screen != nullptr ? screen->availableGeometry() : QRect();
    QPoint place = ownerFrame.topRight() + QPoint(8, 0);
    if (room.isValid() && place.x() + width() > room.right()) {
        place.setX(std::max(room.left(), ownerFrame.left() - width() - 8));
    }
    move(place);
}

} // namespace tondril
