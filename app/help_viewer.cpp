/*
 * A separate top-level window parented to its owner; closing it does not count toward quitting the
 * application. showContents loads a file as HTML, or shows why it could not, and then brings the
 * window forward.
 */
#include "app/help_viewer.hpp"

#include <QFile>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QVBoxLayout>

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

bool HelpViewer::showContents(const QString& helpFile) {
    QFile file(helpFile);
    if (file.open(QIODevice::ReadOnly)) {
        browser_->setHtml(QString::fromUtf8(file.readAll()));
    } else {
        browser_->setPlainText(
            tr("The help file %1 cannot be read: %2").arg(helpFile, file.errorString()));
    }
    show();
    raise();
    activateWindow();
    return true;
}

bool HelpViewer::runMacro(const QString& macro) {
    // The first argument is matched but unused and may be empty, while the topic must not be:
    // JumpID("a.hlp","intro") scrolls to intro.
    static const QRegularExpression jumpId(
        QStringLiteral(R"re(^\s*JumpID\(\s*"[^"]*"\s*,\s*"([^"]+)"\s*\)\s*$)re"));
    const QRegularExpressionMatch match = jumpId.match(macro);
    if (!match.hasMatch()) {
        return false;
    }
    browser_->scrollToAnchor(match.captured(1));
    return true;
}

} // namespace tondril
