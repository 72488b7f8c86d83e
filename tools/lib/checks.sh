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
