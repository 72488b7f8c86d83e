/*
 * Builds the message printed when no window could open. It probes whether a Wayland compositor
 * accepts a connection on its socket, and whether the toolkit's platforms folder holds a Wayland
 * plugin. Only when the socket answers and the plugin is missing does the message name the
 * package; every other case gives the line about no display.
 */
#include "app/window/no_display_message.hpp"

#include <QDir>
#include <QLibraryInfo>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tondril {
namespace {

// The package of Debian that holds the toolkit's Wayland plugin.
constexpr const char* waylandPluginPackage = "qt6-wayland";

// WAYLAND_DISPLAY names a socket in XDG_RUNTIME_DIR, or gives its absolute path.
std::string waylandSocketPath() {
    // Example: WAYLAND_DISPLAY "wayland-0" with XDG_RUNTIME_DIR "/run/x" gives "/run/x/wayland-0";
    // without a runtime folder the path is empty, which waylandAnswers takes as no display.
    const QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty() || name.startsWith('/')) {
        return name.toStdString();
    }
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    return runtime.isEmpty() ? std::string() : runtime.toStdString() + '/' + name.toStdString();
}

bool waylandAnswers() {
    const std::string path = waylandSocketPath();
    sockaddr_un address{};
    // sun_path must hold the path and its terminating zero, hence >= rather than >; a longer path
    // counts as not answering.
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        return false;
    }
    // A successful connect is the whole test; the socket is closed right away either way.
    const bool connected =
        ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return connected;
}

bool waylandPluginInstalled() {
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                         QStringLiteral("/platforms"));
    // Any file matching libqwayland-*.so in the platforms folder counts as the plugin.
    return !platforms.entryList({QStringLiteral("libqwayland-*.so")}, QDir::Files).isEmpty();
}

} // namespace

std::string noDisplayMessage() {
    if (waylandAnswers() && !waylandPluginInstalled()) {
        return "tondril: the Wayland display " + waylandSocketPath() +
               " answers, but the toolkit's Wayland plugin is not installed (it comes with the "
               "package " +
               waylandPluginPackage + "), and there is no X display to use instead\n";
    }
    return "tondril: there is no display to open the window on "
           "(DISPLAY and WAYLAND_DISPLAY are unset or cannot be reached)\n";
}

} // namespace tondril
