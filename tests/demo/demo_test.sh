#!/usr/bin/env bash
# Runs scripts/demo on the built programs three times, ended each time another way
# (Tarn is killed, Ctrl+C, the terminal closes): each run starts its own server, and
# once it has ended no process of it and no listener of it is left. Then, in a network
# namespace of its own where something else holds the server's port, a demo left on
# that loopback stops with its message and a non-zero status, and starts no Tarn.
# With --quit-in-tarn, on an X server (tests/platform_gtk/run-on-xvfb), one run ends as
# the operator ends it: log-out in the console, then Quit on the log-in page and OK;
# Tarn ends by itself with status 0, and so does the demo, leaving nothing behind.
#   demo_test.sh BIN_FOLDER [--port-taken | --quit-in-tarn]
set -euo pipefail
bin=$(realpath "$1")
source_dir=$(realpath "$(dirname "$0")/../..")

if [ "${2:-}" = "--quit-in-tarn" ] && [ -z "${CORVANE_DEMO_TEST_DISPLAY:-}" ]; then
  # Tarn, in the demo's network namespace, does not see the abstract socket of the X
  # server that run-on-xvfb starts here: it connects through the socket file in
  # /tmp/.X11-unix. X servers of other network namespaces (another run of the suite)
  # pick the same display numbers and replace that file, so a mount namespace of this
  # test's own gives that folder to this test's X server alone.
  export CORVANE_DEMO_TEST_DISPLAY=1
  x_server=("$source_dir/tests/platform_gtk/run-on-xvfb" bash "$0" "$@")
  if [ "$(id -u)" -eq 0 ]; then private=(unshare -m); else private=(unshare -rm); fi
  if "${private[@]}" true 2>/dev/null; then
    mkdir -p /tmp/.X11-unix
    exec "${private[@]}" sh -c 'mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix && exec "$@"' sh "${x_server[@]}"
  fi
  echo "   no mount namespace can be made here: the X server's socket file is shared" >&2
  exec "${x_server[@]}"
fi

work=$(mktemp -d --tmpdir corvane-demo-test.XXXXXX)
demo=""
group=""
tarn=""
demo_net=""
demo_user=""
demo_net_inode=""

# The demo makes a network namespace of its own, so its listeners and any process it
# leaves there cannot be seen from this script's. Once Tarn runs in it, a descriptor of
# this script holds it, so it can still be looked into after every process of the demo
# has gone, also one that left the demo's process group.
hold_demo_namespace() {
  local pid=$1
  exec {demo_net}<"/proc/$pid/ns/net" || fail "Tarn ended before its namespace could be held"
  demo_net_inode=$(stat -L -c %i "/proc/$$/fd/$demo_net")
  # A user who is not root gets a user namespace with it, which nsenter must enter too.
  if [ "$(stat -L -c %i "/proc/$pid/ns/user")" != "$(stat -L -c %i /proc/self/ns/user)" ]; then
    exec {demo_user}<"/proc/$pid/ns/user"
  fi
}
release_demo_namespace() {
  [ -z "$demo_user" ] || exec {demo_user}<&-
  [ -z "$demo_net" ] || exec {demo_net}<&-
  demo_net=""
  demo_user=""
  demo_net_inode=""
}
# Where no namespace could be made the demo shares this script's, and only its own
# ports and its process group tell what is its.
demo_has_own_namespace() { [ "$demo_net_inode" != "$(stat -L -c %i /proc/self/ns/net)" ]; }
in_demo_namespace() {
  local enter=(--net="/proc/$$/fd/$demo_net")
  [ -z "$demo_user" ] || enter=(--user="/proc/$$/fd/$demo_user" --preserve-credentials "${enter[@]}")
  nsenter "${enter[@]}" "$@"
}
demo_listeners() {
  if demo_has_own_namespace; then
    in_demo_namespace ss -ltunpH
  else
    ss -ltnH | grep -E '127\.0\.0\.1:(23000|80) ' || true
  fi
}
processes_in_demo_namespace() {
  demo_has_own_namespace || return 0
  stat -L -c '%i %n' /proc/[0-9]*/ns/net 2>/dev/null |
    awk -v net="$demo_net_inode" '$1 == net { split($2, path, "/"); print path[3] }'
}
no_listener() { [ -z "$(demo_listeners)" ]; }
no_process_in_namespace() { [ -z "$(processes_in_demo_namespace)" ]; }

cleanup() {
  [ -z "$group" ] || kill -- -"$group" 2>/dev/null || true
  # The demo's own ending comes first: a second signal would cut its clean-up short.
  if [ -n "$demo" ]; then
    wait_for 30 demo_ended || true
    wait "$demo" 2>/dev/null || true
  fi
  if [ -n "$demo_net_inode" ]; then
    processes_in_demo_namespace | xargs -r kill 2>/dev/null || true
  fi
  release_demo_namespace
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

# Starts the demo in a process group of its own, as a terminal's foreground job is
# (Ctrl+C and the terminal's hang-up reach the whole group), and holds its namespace
# once Tarn runs.
start_demo() {
  local output=$1
  "$source_dir/scripts/demo" "$bin" >"$output" 2>&1 &
  demo=$!
  group=$demo
  wait_for 60 running tarn || { cat "$output" >&2; fail "Tarn did not start"; }
  running corvane-peer || fail "no server of this demo runs"
  grep -q "did not start" "$output" && fail "the demo's server did not start"
  tarn=$(pids_of tarn | head -n 1)
  hold_demo_namespace "$tarn"
}

# Waits for the demo to end and takes its status.
status=""
await_demo() {
  wait_for 60 demo_ended || fail "the demo did not end"
  status=0
  wait "$demo" || status=$?
  demo=""
}

# Nothing of the ended demo is left: no process of its group, no listener and no
# process in its namespace.
expect_nothing_left() {
  wait_for 10 nothing_left || fail "left running"
  wait_for 10 no_listener || fail "a listener is left: $(demo_listeners)"
  wait_for 10 no_process_in_namespace ||
    fail "left running in the demo's namespace: $(ps -o pid=,args= -p "$(processes_in_demo_namespace | paste -sd,)")"
  release_demo_namespace
}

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

if [ "${2:-}" = "--quit-in-tarn" ]; then
  # Tarn runs WebKit: the same type-check exception as the desktop tests'.
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}suppressions=$source_dir/tests/webkit-ubsan.supp"
  read -r screen_width _ < <(xdotool getdisplaygeometry)

  # Tarn's windows named as its log-in window and main window are. The log-in window
  # is made at start and kept; the main window's X window is made when it first shows,
  # so of the two the log-in window has the lower id.
  tarn_windows() { xdotool search --all "$@" --pid "$tarn" --name '^Corvane$' 2>/dev/null | sort -n; }
  login_window() { tarn_windows | head -n 1; }
  shown_window() { tarn_windows --onlyvisible | head -n 1; }
  logged_in() {
    local shown
    shown=$(shown_window)
    [ -n "$shown" ] && [ "$shown" != "$(login_window)" ]
  }
  login_shown() { [ -n "$(login_window)" ] && [ "$(shown_window)" = "$(login_window)" ]; }
  # A shown window of Tarn besides the log-in and main windows: the question.
  box=""
  question_shown() {
    box=$(xdotool search --all --onlyvisible --pid "$tarn" 2>/dev/null |
      grep -vxF -e "$(login_window)" -e "$(shown_window)" | head -n 1 || true)
    [ -n "$box" ]
  }
  # The question's OK: the first of two buttons of the 800 x 450 box, 130 pixels left
  # of its middle and 355 down.
  answer_ok() {
    wait_for 30 question_shown || fail "no question showed"
    xdotool mousemove --window "$box" 270 355 click 1
  }

  echo "== the demo, ended as the operator does: log-out, Quit, OK"
  start_demo "$work/quit.out"
  wait_for 120 logged_in ||
    fail "the demo did not log in; Tarn's windows: $(tarn_windows | paste -sd' '), shown: $(shown_window)"
  # The header's log-out button, at the main window's right end.
  xdotool mousemove --window "$(shown_window)" $((screen_width - 46)) 45 click 1
  answer_ok
  wait_for 30 login_shown || fail "the log-in page did not come back"
  # The log-in page's Quit, the power button at its header's right end.
  xdotool mousemove --window "$(login_window)" $((screen_width - 40)) 40 click 1
  answer_ok
  # Tarn ends by itself: nothing here signals it, and the demo ends only after it.
  await_demo
  [ "$status" -eq 0 ] || fail "the demo, and so Tarn, ended with status $status"
  expect_nothing_left
  echo "   ended with status $status, nothing left"
  exit 0
fi

export CORVANE_BACKEND=headless
for ending in tarn-killed ctrl-c terminal-closes; do
  echo "== the demo, ended as: $ending"
  start_demo "$work/$ending.out"
  case $ending in
    tarn-killed) kill -TERM $(pids_of tarn) ;;
    ctrl-c) kill -INT -- -"$demo" ;;
    terminal-closes) kill -HUP -- -"$demo" ;;
  esac
  await_demo
  expect_nothing_left
  echo "   ended with status $status, nothing left"
done

echo "== a server that cannot listen"
if unshare -n true 2>/dev/null; then
  unshare -n bash "$0" "$1" --port-taken
else
  echo "   skipped: no network namespace can be made here"
fi
