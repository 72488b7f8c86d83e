# Shell helpers for running the window under a private X server; source this file.

# Starts Xvfb on a free display, exports DISPLAY and sets xserver to its process.
start_x_server() {
    local number
    for number in $(seq 200 20 399); do
        [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] || break
    done
    export DISPLAY=:$number
    Xvfb "$DISPLAY" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
    xserver=$!
    local _
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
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
