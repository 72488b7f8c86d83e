#include "app/cli/command_line.hpp"
#include "app/cli/command_line_run.hpp"
#include "app/lists/volume_probe.hpp"
#include "app/shared/error_box.hpp"
#include "app/shared/large_blocks.hpp"
#include "app/tondril_config.hpp"
#include "app/window/answering_home.hpp"
#include "app/window/help_viewer.hpp"
#include "app/window/main_window.hpp"
#include "app/window/no_display_message.hpp"
#include "app/window/toolkit_translations.hpp"
#include "engine/fs/posix_file_system.hpp"
#include "engine/run/failure_report.hpp"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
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

// Enters a folder as a chosen drive's folder is entered: only once its volume has answered
// in time, so that a volume that has stopped answering cannot keep the window from opening.
tondril::Failure enter(tondril::FileSystem& fileSystem, const std::string& folder) {
    if (!tondril::answersWithin(folder, tondril::volumeAnswerLimit)) {
        return tondril::failureFromErrno(ETIMEDOUT);
    }
    return fileSystem.setCurrentFolder(folder);
}

// Makes the folder the window starts in the current one: the folder given, or else the
// current one. When that cannot be entered, a folder given leaves the current one as it
// was; one whose volume does not answer, or a current folder that cannot be entered, gives
// way to the home folder (or the root, when that does not answer either). Gives the text
// of the box that names the folder that could not be entered.
std::optional<std::string> enterStartFolder(const std::optional<std::string>& given) {
    std::string unentered = given.value_or(std::string());
    if (!given) {
        std::error_code unknown; // the kernel keeps the path: asking for it asks no volume
        unentered = std::filesystem::current_path(unknown).string();
    }
    tondril::PosixFileSystem fileSystem;
    const tondril::Failure failure = enter(fileSystem, given ? *given : ".");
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
        if (enter(fileSystem, folder) == tondril::Failure::none) {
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
    if (commandLine.call) {
        return tondril::runCommandLine(*commandLine.call);
    }
    if (!mayHaveDisplay()) {
        reportNoDisplay();
    }
    const std::unique_ptr<QTemporaryDir> standInHome = tondril::standInForSilentHomeFolders();
    toolkitHandler = qInstallMessageHandler(startupMessages);
    QApplication application(argc, argv);
    starting = false;
    tondril::installToolkitTranslations(application);
    QGuiApplication::setDesktopFileName(QString::fromUtf8(tondril::config::desktopEntry));
    QApplication::setWindowIcon(windowIcon());

    const std::optional<std::string> unentered = enterStartFolder(commandLine.folder);
    tondril::MainWindow window(QString::fromUtf8(tondril::config::helpFile));
    window.setWindowIconText(QCoreApplication::applicationName());
    window.show();
    if (unentered) {
        tondril::showErrorBox(&window, *unentered);
    }
    if (standInHome) {
        tondril::showInformationBox(&window, tondril::silentHomeText);
    }
    const int result = QApplication::exec();
    if (tondril::HelpViewer* help = window.helpViewer()) {
        help->close();
    }
    return result;
}
