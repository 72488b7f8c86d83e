# shellcheck shell=bash
# What every shell test shares: its verdicts and its check for the tools it needs. Source
# this file.

# Ends the test as failed; the files of the folder given to show_on_failure are listed
# after the reason, so that the log shows what the program left.
fail() {
    echo "FAIL: $*"
    if [ -n "${failure_folder:-}" ]; then
        ls -lR "$failure_folder"
    fi
    exit 1
}
show_on_failure() { # FOLDER
    failure_folder=$1
}

# Ends the test as skipped, saying why: CTest counts status 77 as a skip.
skip() {
    echo "SKIP: $*"
    exit 77
}

# Skips the test unless every tool named is installed.
need() { # TOOL...
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || skip "$tool is not installed"
    done
}

# Waits until COMMAND succeeds, trying ten times a second for up to SECONDS; fails when it
# never does. Give a loaded machine long limits: the wait ends as soon as the event comes.
wait_until() { # SECONDS COMMAND...
    local tries=$(($1 * 10)) _
    shift
    for _ in $(seq "$tries"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# Waits up to the given seconds (30 by default) for a process to end; fails when it has
# not.
wait_for_exit() { # PROCESS [SECONDS]
    wait_until "${2:-30}" process_ended "$1"
}
process_ended() { # PROCESS
    ! kill -0 "$1" 2>/dev/null
}

# Waits until PROCESS has mounted its volume on MOUNT, never looking at MOUNT itself (that
# would find the empty folder, or be held by the volume); fails, with the process's
# messages from LOG, when it ends first or the volume never comes.
wait_for_mount() { # MOUNT PROCESS LOG
    wait_until 60 mounted_or_ended "$1" "$2" || true
    grep -q " $1 " /proc/self/mountinfo || fail "the volume did not mount on $1: $(cat "$3")"
}
mounted_or_ended() { # MOUNT PROCESS
    grep -q " $1 " /proc/self/mountinfo || process_ended "$2"
}
