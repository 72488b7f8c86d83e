#include "app/cli/command_line.hpp"
#include "app/cli/command_line_run.hpp"
#include "app/shared/error_box.hpp"
#include "app/shared/large_blocks.hpp"
#include "app/tondril_config.hpp"
#include "app/window/answering_home.hpp"
#include "app/window/ending_signals.hpp"
#include "app/window/help_viewer.hpp"
#include "app/window/main_window.hpp"
#include "app/window/no_display_message.hpp"
#include "app/window/toolkit_translations.hpp"
#include "engine/fs/posix_file_system.hpp"
#include "engine/run/run_report.hpp"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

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

// Makes the folder the window starts in the current one: the folder given, or else the
// current one. When that cannot be entered, a folder given leaves the current one as it
// was; one whose volume does not answer, or a current folder that cannot be entered, gives
// way to the home folder (or the root, when that does not answer either). Gives the text
// of the box that names the folder that could not be entered. Each folder is entered only
// once its volume has answered, so that one that has stopped answering cannot keep the
// window from opening.
std::optional<std::string> enterStartFolder(tondril::FileSystem& fileSystem,
                                            const std::optional<std::string>& given) {
    const std::string unentered = given ? *given : fileSystem.currentFolderPath();
    const tondril::Failure failure = enterAnswering(fileSystem, given ? *given : ".");
    if (failure == tondril::Failure::none) {
        return std::nullopt;
    }
    std::vector<std::string> instead;
    if (given && failure != tondril::failureFromErrno(ETIMEDOUT)) {
        instead.emplace_back(".");
    }
    instead.push_back(QFile::encodeName(QDir::homePath()).toStdString());
    instead.emplace_back("/");
    for (const std::string& folder : instead) {
        if (enterAnswering(fileSystem, folder) == tondril::Failure::none) {
            break;
        }
    }
    return unentered + ": " + tondril::failureText(failure);
}

} // namespace

int main(int argc, char* argv[]) {
    tondril::giveLargeBlocksBack();
    QCoreApplication::setApplicationName(QStringLiteral("Tondril"));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(tondril::config::version));
    const tondril::CommandLine commandLine = tondril::parseCommandLine(argc, argv);
    if (commandLine.exitStatus) {
        return *commandLine.exitStatus;
    }
    // The one file system of the program: every part reaches files through it.
    // Shared, since a folder read that a volume holds may outlive the window.
    const auto sharedFileSystem = std::make_shared<tondril::PosixFileSystem>();
    tondril::FileSystem& fileSystem = *sharedFileSystem;
    if (commandLine.call) {
        return tondril::runCommandLine(*commandLine.call, fileSystem);
    }
    if (!mayHaveDisplay()) {
        reportNoDisplay();
    }
    const tondril::SilentFolders silentFolders = tondril::standInForSilentHomeFolders(fileSystem);
    toolkitHandler = qInstallMessageHandler(startupMessages);
    QApplication application(argc, argv);
    starting = false;
    tondril::installToolkitTranslations(application);
    QGuiApplication::setDesktopFileName(QString::fromUtf8(tondril::config::desktopEntry));
    QApplication::setWindowIcon(windowIcon());

    const std::optional<std::string> unentered = enterStartFolder(fileSystem, commandLine.folder);
    tondril::MainWindow window(sharedFileSystem, QString::fromUtf8(tondril::config::helpFile));
    window.setWindowIconText(QCoreApplication::applicationName());
    tondril::closeOnEndingSignals(window);
    window.show();
    if (unentered) {
        tondril::showErrorBox(&window, *unentered);
    }
    if (silentFolders.standIn) {
        tondril::showInformationBox(&window, tondril::silentFoldersText(silentFolders));
    }
    const int result = QApplication::exec();
    if (tondril::HelpViewer* help = window.helpViewer()) {
        help->close();
    }
    return result;
}
