#include "app/help_viewer.hpp"
#include "app/rename.hpp"
#include "app/tondril_config.hpp"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

QtMessageHandler toolkitHandler = nullptr;
bool starting = true;

// Without a display the toolkit aborts with advice that does not apply here; say plainly
// what is missing and end with a failure status instead.
void reportNoDisplay() {
    std::fputs("tondril: there is no display to open the window on "
               "(DISPLAY and WAYLAND_DISPLAY are unset or cannot be reached)\n",
               stderr);
    std::fflush(stderr);
    ::_exit(1);
}

void startupMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg && starting) {
        reportNoDisplay();
    }
    toolkitHandler(type, context, text);
}

bool mayHaveDisplay() {
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char* argv[]) {
    if (!mayHaveDisplay()) {
        reportNoDisplay();
    }
    toolkitHandler = qInstallMessageHandler(startupMessages);
    QApplication application(argc, argv);
    starting = false;
    QApplication::setApplicationName(QStringLiteral("Tondril"));

    TForm1 Form1(QString::fromUtf8(tondril::config::helpFile));
    Form1.show();
    const int result = QApplication::exec();
    if (tondril::HelpViewer* help = Form1.helpViewer()) {
        help->close();
    }
    return result;
}
