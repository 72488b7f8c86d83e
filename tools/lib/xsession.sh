# shellcheck shell=bash
# Shell helpers for running the window under a private X server; source this file. It
# brings the verdicts of every shell test along.

# shellcheck source=SCRIPTDIR/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

# Runs the calling script again under a session bus of its own, as a desktop has one, or
# where dbus-run-session is missing, under none. Either way the program never reaches the
# bus of the user's session nor autolaunches one (dbus-x11 would start a daemon that
# outlives the test, and that strace -f would wait for). Call it first, with the script's
# arguments; it returns in the script that runs under the bus.
#
# The bus has a runtime folder of its own: the accessibility bus puts its socket there, or
# without one at ~/.cache/at-spi/bus, where tests running at once would take each other's.
with_private_session_bus() { # ARGUMENTS...
    [ "${TONDRIL_SESSION_BUS:-}" = private ] && return 0
    if command -v dbus-run-session >/dev/null; then
        local runtime status=0
        runtime=$(mktemp -d)
        XDG_RUNTIME_DIR=$runtime TONDRIL_SESSION_BUS=private dbus-run-session -- "$0" "$@" ||
            status=$?
        rm -rf "$runtime"
        exit "$status"
    fi
    export DBUS_SESSION_BUS_ADDRESS=disabled:
}

# Starts Xvfb on a display it chooses itself, exports DISPLAY and sets xserver to its
# process and xserver_log to its messages. -noreset keeps the server from resetting when
# its last client leaves: without it, a program that connects just as the readiness check
# disconnects finds the server gone ("could not connect to display").
start_x_server() {
    local numberFile
    numberFile=$(mktemp)
    xserver_log=$(mktemp)
    unset DISPLAY
    Xvfb -displayfd 3 -noreset -screen 0 800x600x24 -nolisten tcp 3>"$numberFile" >"$xserver_log" 2>&1 &
    xserver=$!
    local _
    for _ in $(seq 300); do
        kill -0 "$xserver" 2>/dev/null || break
        if [ -z "${DISPLAY:-}" ] && [ -s "$numberFile" ]; then
            DISPLAY=:$(head -n 1 "$numberFile")
            export DISPLAY
        fi
        if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
            rm -f "$numberFile"
            return 0
        fi
        sleep 0.1
    done
    rm -f "$numberFile"
    echo "Xvfb did not start:" >&2
    cat "$xserver_log" >&2
    return 1
}

# Prints the id of the first viewable window whose name matches the pattern, waiting up to
# 30 s (a loaded machine starts slowly); hidden ones do not count, since the toolkit names
# helper windows such as a list's drop-down after the program. With a second argument,
# the process that should show it: when it ends first, its end and the server's messages
# are told and the wait fails.
wait_for_window() {
    local window _
    for _ in $(seq 300); do
        window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        [ -n "$window" ] && { echo "$window"; return 0; }
        if [ -n "${2:-}" ] && ! kill -0 "$2" 2>/dev/null; then
            echo "the program ended before its window appeared; the X server said:" >&2
            cat "${xserver_log:-/dev/null}" >&2
            return 1
        fi
        sleep 0.1
    done
    return 1
}

# Starts openbox on the server and sets wm to its process; with "thick", under a theme of
# openbox's own look whose title bar is 37 pixels high. Its files go into the folder given.
start_openbox() { # FOLDER [thick]
    local home="$1/openbox-home" config=()
    if [ "${2:-}" = thick ]; then
        local theme="$home/.themes/Thick/openbox-3"
        mkdir -p "$theme"
        { cat /usr/share/themes/Clearlooks/openbox-3/themerc 2>/dev/null || true
          echo "padding.height: 4"; } >"$theme/themerc"
        cat >"$home/thick.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme><name>Thick</name>
    <font place="ActiveWindow"><name>DejaVu Sans</name><size>17</size></font>
    <font place="InactiveWindow"><name>DejaVu Sans</name><size>17</size></font>
  </theme>
</openbox_config>
XML
        config=(--config-file "$home/thick.xml")
    fi
    mkdir -p "$home"
    HOME="$home" openbox "${config[@]}" >"$home/openbox.log" 2>&1 &
    # shellcheck disable=SC2034 # for the caller, who ends it
    wm=$!
    wait_until 30 openbox_ready && return 0
    echo "openbox did not start:" >&2
    cat "$home/openbox.log" >&2
    return 1
}
# Ready once the root names a check window that exists: a window manager that has just
# ended may leave its stale name behind.
openbox_ready() {
    local check
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
    [ -n "$check" ] && xprop -id "$check" _NET_WM_NAME 2>/dev/null | grep -q Openbox
}

# Prints the frame extents of a window once the window manager has framed it: left,
# right, top, bottom.
frame_extents() { # WINDOW
    wait_until 30 framed "$1"
}
framed() { # WINDOW
    local frame
    frame=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ' ')
    [ -n "$frame" ] && echo "$frame"
}

# Prints where a window's client area stands and how large it is: x, y, width, height.
client_geometry() { # WINDOW
    xwininfo -id "$1" | sed -n 's/.*Absolute upper-left [XY]: *//p; s/^ *Width: *//p; s/^ *Height: *//p' |
        tr '\n' ' '
}

# Places on the window's canvas of controls, below the menu bar: OK across the window's
# width, the pattern box, and the file list's line N (13 pixels a line).
# shellcheck disable=SC2034 # for the callers
ok_button=(200 352)
# shellcheck disable=SC2034
pattern_box=(330 15)
file_line_y() { # N
    echo $((31 + 2 + 13 * $1 + 6))
}

# Clicks a place of the canvas, with a key held down meanwhile when one is given. The
# canvas is 370 pixels high; the menu bar takes what the window has beyond that, which
# depends on the font.
click_in_window() { # WINDOW X Y [KEY]
    local height
    height=$(xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: [0-9]*x//p')
    if [ -n "${4:-}" ]; then xdotool keydown "$4"; fi
    xdotool mousemove --window "$1" "$2" $(($3 + height - 370)) click 1
    if [ -n "${4:-}" ]; then xdotool keyup "$4"; fi
}
