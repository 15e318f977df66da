#!/bin/sh
# Runs a command with DISPLAY naming an Xvfb of its own, which ends with the command; the exit
# status is the command's. Xvfb chooses a free display number itself (-displayfd: it takes
# the number's lock file, which no other server can take then) and reports it once it accepts
# connections, so the command connects to this server alone, whatever other X servers start
# beside it.
#
#   with-xvfb.sh <command> [<argument>...]
set -eu

work=$(mktemp -d "${TMPDIR:-/tmp}/ko-xvfb-XXXXXX")
xvfb=

stop()
{
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2> /dev/null || true
        wait "$xvfb" 2> /dev/null || true
    fi
    rm -rf "$work"
}
trap stop EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The number arrives as a line once the server listens; a server that fails closes the pipe
# with nothing written.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3> "$work/display" > /dev/null 2>&1 &
xvfb=$!
number=
read -r number < "$work/display" || true

case $number in
    '' | *[!0-9]*)
        echo "with-xvfb.sh: Xvfb did not start (is the package xvfb installed?)" >&2
        exit 1 ;;
esac

status=0
DISPLAY=":$number" "$@" || status=$?
exit "$status"
