# Shell helpers for running the window under a private X server; source this file.

# Starts Xvfb on a display it chooses itself, exports DISPLAY and sets xserver to its
# process.
start_x_server() {
    local numberFile
    numberFile=$(mktemp)
    unset DISPLAY
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$numberFile" >/dev/null 2>&1 &
    xserver=$!
    local _
    for _ in $(seq 100); do
        [ -z "${DISPLAY:-}" ] && [ -s "$numberFile" ] && export DISPLAY=:$(head -n 1 "$numberFile")
        if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
            rm -f "$numberFile"
            return 0
        fi
        sleep 0.1
    done
    rm -f "$numberFile"
    echo "Xvfb did not start" >&2
    return 1
}

# Prints the id of the first window whose name matches the pattern, waiting up to 10 s.
wait_for_window() {
    local window _
    for _ in $(seq 100); do
        window=$(xdotool search --name "$1" 2>/dev/null | head -n 1) || true
        [ -n "$window" ] && { echo "$window"; return 0; }
        sleep 0.1
    done
    return 1
}
