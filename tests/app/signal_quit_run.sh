#!/bin/sh
# A long headless run ends cleanly on SIGINT and on SIGTERM, as a quit does: within moments, with
# exit status 0, its state dump written and the store record saved.
#   signal_quit_run.sh LOTBREAK WORK_FOLDER
exe=$1
work=$2
for sig in INT TERM; do
    run="$work/$sig"
    rm -rf "$run"
    mkdir -p "$run"
    "$exe" --headless --frames 100000000 --seed 1 --data-dir "$run/data" --dump "$run/state.json" >"$run/log" 2>&1 &
    pid=$!
    # Into the frames: the first one starts the initialiser's services.
    tries=0
    # (-s: the log may not be there yet, and a "no such file" line would break the output's lines.)
    until grep -qs "ColorDebug => Inited" "$run/log"; do
        tries=$((tries + 1))
        if [ $tries -gt 600 ]; then echo "SIG$sig: the run never started"; kill -KILL $pid; exit 1; fi
        sleep 0.1
    done
    sleep 1
    kill -$sig $pid
    tries=0
    while kill -0 $pid 2>/dev/null; do
        tries=$((tries + 1))
        if [ $tries -gt 300 ]; then echo "SIG$sig: still running 30 s after the signal"; kill -KILL $pid; exit 1; fi
        sleep 0.1
    done
    wait $pid
    status=$?
    if [ $status -ne 0 ]; then echo "SIG$sig: exit status $status"; cat "$run/log"; exit 1; fi
    if ! grep -q '"frame"' "$run/state.json" 2>/dev/null; then echo "SIG$sig: no state dump"; exit 1; fi
    if [ ! -s "$run/data/StoreData.dat" ]; then echo "SIG$sig: the store record was not saved"; exit 1; fi
    echo "SIG$sig: ended cleanly"
done
