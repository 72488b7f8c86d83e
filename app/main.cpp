#include "app/cli/command_line.hpp"
#include "app/cli/command_line_run.hpp"
#include "app/shared/error_box.hpp"
#include "app/tondril_config.hpp"
#include "app/window/help_viewer.hpp"
#include "app/window/main_window.hpp"
#include "app/window/no_display_message.hpp"
#include "app/window/toolkit_translations.hpp"
#include "engine/fs/posix_file_system.hpp"
#include "engine/run/failure_report.hpp"

#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <unistd.h>

namespace {

QtMessageHandler toolkitHandler = nullptr;
bool starting = true;

// Without a display the toolkit aborts with advice that does not apply here; say plainly
// what is missing and end with a failure status instead.
[[noreturn]] void reportNoDisplay() {
    std::fputs(tondril::noDisplayMessage().c_str(), stderr);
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

QIcon windowIcon() {
    QIcon bundled;
    for (const int size : {16, 24, 48}) {
        bundled.addFile(QStringLiteral(":/icons/tondril-%1.png").arg(size));
    }
    return QIcon::fromTheme(QStringLiteral("tondril"), bundled);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("Tondril"));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(tondril::config::version));
    const tondril::CommandLine commandLine = tondril::parseCommandLine(argc, argv);
    if (commandLine.exitStatus) {
        return *commandLine.exitStatus;
    }
    if (commandLine.headless) {
        return tondril::runCommandLine(*commandLine.headless);
    }
    if (!mayHaveDisplay()) {
        reportNoDisplay();
    }
    toolkitHandler = qInstallMessageHandler(startupMessages);
    QApplication application(argc, argv);
    starting = false;
    tondril::installToolkitTranslations(application);
    QGuiApplication::setDesktopFileName(QString::fromUtf8(tondril::config::desktopEntry));
    QApplication::setWindowIcon(windowIcon());

    // A folder given to start in is entered as the folder list enters one; one that cannot
    // be entered is reported, and the window opens where it would have without it.
    if (commandLine.folder) {
        tondril::PosixFileSystem fileSystem;
        if (const tondril::Failure failure = fileSystem.setCurrentFolder(*commandLine.folder);
            failure != tondril::Failure::none) {
            tondril::showErrorBox(nullptr, tondril::failureText(failure));
        }
    }
    tondril::MainWindow window(QString::fromUtf8(tondril::config::helpFile));
    window.setWindowIconText(QCoreApplication::applicationName());
    window.show();
    const int result = QApplication::exec();
    if (tondril::HelpViewer* help = window.helpViewer()) {
        help->close();
    }
    return result;
}
