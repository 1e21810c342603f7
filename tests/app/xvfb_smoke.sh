#!/usr/bin/env bash
# Starts the real program on a virtual X server, waits for its top-level window titled
# "Ralvane" (or "NAME — Ralvane" when a FILE is given on its command line), then closes it with
# SIGTERM (handled as the window's close box) and checks that the program ends by itself with
# exit status 0. Usage: xvfb_smoke.sh PATH-TO-RALVANE [FILE]
set -euo pipefail
program=$1
file=${2:-}
title=Ralvane
if [ -n "$file" ]; then
  title="$(basename "$file") — Ralvane"
fi
for tool in Xvfb xwininfo; do
  command -v "$tool" >/dev/null || { echo "missing $tool (bash scripts/deps.sh test)"; exit 1; }
done
unset QT_QPA_PLATFORM
# Settings the program remembers go to a folder of this run's own.
work=$(mktemp -d)
export XDG_CONFIG_HOME="$work"
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT

# The server picks a free display itself and says which (-displayfd), so that runs side by side
# cannot take the same one.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
for _ in $(seq 1 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

bash -s "$program" "$title" "$file" <<'INNER'
set -u
if [ -n "$3" ]; then "$1" "$3" & else "$1" & fi
pid=$!
found=
for _ in $(seq 1 100); do
  # A mapped top-level window with exactly that title and the window's width.
  if xwininfo -root -children 2>/dev/null | grep -qF "\"$2\": (\"ralvane\" \"Ralvane\")  584x"; then
    found=yes
    break
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
if [ -z "$found" ]; then
  echo "no window titled $2 appeared"
  xwininfo -root -tree
  kill -KILL "$pid" 2>/dev/null
  exit 1
fi
kill -TERM "$pid"
for _ in $(seq 1 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
if kill -0 "$pid" 2>/dev/null; then
  echo "the program did not end after its window was closed"
  kill -KILL "$pid"
  exit 1
fi
wait "$pid"
status=$?
echo "window appeared and closed; exit status $status"
exit "$status"
INNER
