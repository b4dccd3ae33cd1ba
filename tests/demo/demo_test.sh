#!/usr/bin/env bash
# Runs scripts/demo on the built programs three times, ended each time another way
# (Tarn ends, Ctrl+C, the terminal closes): each run starts its own server, and once
# it has ended no process of it and no listener of it is left. Then, in a network
# namespace of its own where something else holds the server's port, a demo left on
# that loopback stops with its message and a non-zero status, and starts no Tarn.
#   demo_test.sh BIN_FOLDER [--port-taken]
set -euo pipefail
bin=$(realpath "$1")
source_dir=$(realpath "$(dirname "$0")/../..")
export CORVANE_BACKEND=headless
work=$(mktemp -d --tmpdir corvane-demo-test.XXXXXX)
demo=""
group=""
cleanup() {
  [ -z "$group" ] || kill -- -"$group" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  for output in "$work"/*.out; do
    [ -f "$output" ] && { echo "-- $output:"; cat "$output"; } >&2
  done
  [ -z "$group" ] || pgrep -ag "$group" >&2 || true
  exit 1
}

# Polls a condition every 50 ms for at most $1 seconds.
wait_for() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# The demo's own processes: its process group (other tests may run these programs too).
pids_of() { pgrep -g "$group" -f "^$bin/$1( |$)" || true; }
running() { [ -n "$(pids_of "$1")" ]; }
demo_ended() { ! kill -0 "$demo" 2>/dev/null; }
nothing_left() { ! pgrep -g "$group" >/dev/null; }
# Listeners anywhere this test can see, in its own namespace and in the demo's.
no_listener() {
  ! ss -ltnH | grep -Eq '127\.0\.0\.1:(23000|80) '
}

# Each demo in a process group of its own, as a terminal's foreground job is: Ctrl+C and
# the terminal's hang-up reach the whole group.
set -m
if [ "${2:-}" = "--port-taken" ]; then
  ip link set lo up
  python3 -c '
import signal, socket
held = socket.socket()
held.bind(("127.0.0.1", 23000))
held.listen()
print("holding", flush=True)
signal.pause()' >"$work/holder.out" &
  holder=$!
  holding() { grep -qs holding "$work/holder.out"; }
  wait_for 10 holding || fail "the port could not be taken"
  set -m
  CORVANE_DEMO_NAMESPACE=1 "$source_dir/scripts/demo" "$bin" >"$work/taken.out" 2>&1 &
  demo=$!
  group=$demo
  ended=0
  wait_for 60 demo_ended || ended=$?
  status=0
  wait "$demo" || status=$?
  demo=""
  kill "$holder"
  wait "$holder" 2>/dev/null || true
  [ "$ended" -eq 0 ] || fail "the demo carried on without its server"
  [ "$status" -ne 0 ] || fail "the demo ended well without its server"
  grep -q "cannot listen on 127.0.0.1" "$work/taken.out" || fail "no message: $(cat "$work/taken.out")"
  grep -q "demo: the control server did not start" "$work/taken.out" || fail "no message of the demo"
  running tarn && fail "Tarn started without the demo's server"
  wait_for 10 nothing_left || fail "left running"
  echo "   stopped with status $status: $(head -n 1 "$work/taken.out")"
  exit 0
fi

for ending in tarn-ends ctrl-c terminal-closes; do
  echo "== the demo, ended as: $ending"
  "$source_dir/scripts/demo" "$bin" >"$work/$ending.out" 2>&1 &
  demo=$!
  group=$demo
  wait_for 60 running tarn || { cat "$work/$ending.out" >&2; fail "Tarn did not start"; }
  running corvane-peer || fail "no server of this demo runs"
  grep -q "did not start" "$work/$ending.out" && fail "the demo's server did not start"
  case $ending in
    tarn-ends) kill -TERM $(pids_of tarn) ;;
    ctrl-c) kill -INT -- -"$demo" ;;
    terminal-closes) kill -HUP -- -"$demo" ;;
  esac
  wait_for 60 demo_ended || fail "the demo did not end"
  status=0
  wait "$demo" || status=$?
  demo=""
  wait_for 10 nothing_left || fail "left running"
  no_listener || fail "a listener is left: $(ss -ltnH)"
  echo "   ended with status $status, nothing left"
done

echo "== a server that cannot listen"
if unshare -n true 2>/dev/null; then
  unshare -n bash "$0" "$1" --port-taken
else
  echo "   skipped: no network namespace can be made here"
fi
