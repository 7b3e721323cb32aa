#!/bin/sh
# A session played in a window (SDL's offscreen driver) and recorded, closed
# the way a desktop closes it (SIGTERM, which SDL turns into a quit), then run
# again headless: the replay ends in the state the window ended in.
# Usage: PlayRecording.sh <snowroll> <work dir>. Exit 77 (skipped) when this
# machine has no GL ES 3 for the window, except under CI.
game=$1
work=$2
mkdir -p "$work"
recording="$work/played.replay"
rm -f "$recording"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" play --prefs :memory: --seed 5 \
    --record "$recording" >"$work/play.log" 2>&1 &
pid=$!
# Closed once a few frames are on disk (or the window gave up), however slow the machine.
tries=0
while kill -0 "$pid" 2>/dev/null && [ "$tries" -lt 1200 ]; do
    if [ -s "$recording" ] && [ "$(grep -c '"dt"' "$recording")" -ge 30 ]; then break; fi
    sleep 0.1
    tries=$((tries + 1))
done
kill -TERM "$pid" 2>/dev/null
wait "$pid"
code=$?
if [ ! -s "$recording" ]; then
    cat "$work/play.log"
    if [ "$CI" != "true" ] && grep -q "window" "$work/play.log"; then
        echo "no window could open here: skipped"
        exit 77
    fi
    echo "the window wrote no recording (exit $code)"
    exit 1
fi
[ "$code" -eq 0 ] || { cat "$work/play.log"; echo "play exited with $code"; exit 1; }
ended=$(sed -n 's/.*"end":"\([^"]*\)".*/\1/p' "$recording")
[ -n "$ended" ] || { echo "the recording has no end state"; exit 1; }
frames=$(grep -c '"dt"' "$recording")
[ "$frames" -ge 30 ] || { echo "only $frames frames were recorded"; exit 1; }
replayed=$("$game" sim --replay "$recording" 2>"$work/replay.log" | sed -n 's/^replay: //p')
if [ "$replayed" != "$ended" ]; then
    cat "$work/replay.log"
    echo "the window ended in $ended, its replay in $replayed ($frames frames)"
    exit 1
fi
echo "$frames frames, both ended in $ended"
