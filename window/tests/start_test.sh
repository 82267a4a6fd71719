#!/usr/bin/env bash
# The built program as a user starts it: without a display it says so plainly; under an X
# server its window maps with its caption.
set -u
program=$1
fail() { echo "FAIL: $*"; exit 1; }

out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>&1)
[ $? -eq 1 ] || fail "without a display the exit code is not 1"
grep -q "Keine grafische Anzeige gefunden" <<<"$out" || fail "no plain message without a display: $out"

out=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:987 "$program" 2>&1)
[ $? -eq 1 ] || fail "with an unreachable display the exit code is not 1"
grep -q "Keine grafische Anzeige gefunden" <<<"$out" || fail "no plain message for an unreachable display: $out"

# shellcheck disable=SC2016
xvfb-run -a -s "-screen 0 800x600x24" bash -c '
    "$1" & pid=$!
    for _ in $(seq 50); do
        if xwininfo -root -tree | grep -q "\"Berechnungen zum Einsatz der Serie 317-ICs\""; then
            size=$(xwininfo -name "Berechnungen zum Einsatz der Serie 317-ICs" | awk "/Width:/{w=\$2} /Height:/{h=\$2} END{print w \"x\" h}")
            kill $pid
            [ "$size" = 473x277 ] || { echo "FAIL: client area $size"; exit 1; }
            echo "window mapped, client area $size"
            exit 0
        fi
        sleep 0.1
    done
    kill $pid
    echo "FAIL: the window did not map"; exit 1
' _ "$program"
