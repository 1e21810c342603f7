#!/usr/bin/env bash
# Closing the window while its file is still being read ends the program at once: the read is
# cancelled, not waited for. The file is a named pipe that nobody writes to, so the read would
# never end by itself. The window is closed with SIGTERM, which the program handles as its
# close box. Usage: close_during_read.sh PATH-TO-RALVANE
set -u
program=$1
work=$(mktemp -d)
export XDG_CONFIG_HOME="$work"
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkfifo "$work/slow.fa"
QT_QPA_PLATFORM=offscreen "$program" "$work/slow.fa" &
pid=$!
sleep 1
kill -0 "$pid" 2>/dev/null || { echo "the program ended before its window was closed"; exit 1; }
kill -TERM "$pid"
for _ in $(seq 1 50); do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    status=$?
    pid=
    [ "$status" -eq 0 ] || { echo "exit status $status"; exit 1; }
    echo "ended after its window was closed"
    exit 0
  fi
  sleep 0.1
done
echo "still running 5 s after its window was closed during a read"
exit 1
