# Shell helpers for running the window under a private X server; source this file.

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
        [ -z "${DISPLAY:-}" ] && [ -s "$numberFile" ] && export DISPLAY=:$(head -n 1 "$numberFile")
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

# Prints the id of the first window whose name matches the pattern, waiting up to 30 s
# (a loaded machine starts slowly). With a second argument, the process that should show
# it: when it ends first, its end and the server's messages are told and the wait fails.
wait_for_window() {
    local window _
    for _ in $(seq 300); do
        window=$(xdotool search --name "$1" 2>/dev/null | head -n 1) || true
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
