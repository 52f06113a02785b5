#!/bin/sh
# The test run's own X display: `start STATE_FOLDER` starts Xvfb on a free display number and
# writes that number to STATE_FOLDER/display once the server accepts clients; `stop STATE_FOLDER`
# ends that server (only the one started here). The server does not reset when its last client
# leaves, so a window test's next window never finds it refusing clients.
set -eu
state=$2
case $1 in
start)
    mkdir -p "$state"
    rm -f "$state/display" "$state/display.part" "$state/pid"
    # Detached, with no pipe of the test run open, so that the run does not wait for it.
    setsid Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp -noreset \
        3>"$state/display.part" </dev/null >/dev/null 2>&1 &
    echo $! >"$state/pid"
    tries=0
    while [ ! -s "$state/display.part" ]; do
        tries=$((tries + 1))
        if [ $tries -gt 200 ] || ! kill -0 "$(cat "$state/pid")" 2>/dev/null; then
            echo "Xvfb did not start" >&2
            exit 1
        fi
        sleep 0.05
    done
    mv "$state/display.part" "$state/display"
    echo "test display :$(cat "$state/display")"
    ;;
stop)
    if [ -s "$state/pid" ]; then
        kill "$(cat "$state/pid")" 2>/dev/null || true
        rm -f "$state/pid" "$state/display"
    fi
    ;;
esac
