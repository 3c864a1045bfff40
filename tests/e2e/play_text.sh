#!/usr/bin/env bash
# The client executable end to end, the way `make play` runs it: the sample content published
# with `lumo-pack sample` into a fresh folder, lumo-server on a free loopback port with a key
# of its own making, and `lumo play --text --script` from a fresh data folder with the key in
# its environment only. Checks the printed panels, the exit status, and that the SDK key is
# left in the clear neither in the data folder nor in the output (the in-process tests look
# for the passwords and sessions too, which this script cannot know).
#
# usage: play_text.sh LUMO LUMO_SERVER LUMO_PACK DATA_DIR
set -euo pipefail
lumo=$1
lumoServer=$2
lumoPack=$3
sourceData=$4

work=$(mktemp -d)
server=""
cleanup()
{
  if [[ -n "$server" ]]; then
    kill -TERM "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail()
{
  echo "FAIL: $*" >&2
  for file in "$work/out" "$work/data/client.log" "$work/server/server.log"; do
    if [[ -f "$file" ]]; then
      echo "--- $file (last 40 lines)" >&2
      tail -n 40 "$file" >&2
    fi
  done
  exit 1
}

"$lumoPack" sample --data "$sourceData" --out "$work/content" >"$work/pack.log" 2>&1 || {
  cat "$work/pack.log" >&2
  fail "lumo-pack sample"
}

mkdir -p "$work/server"
env -u LUMO_SDK_KEY "$lumoServer" --data "$work/server" --content "$work/content" --port 0 \
  --port-file "$work/port" --log-file >"$work/server.out" 2>/dev/null &
server=$!
for _ in $(seq 200); do
  [[ -s "$work/port" ]] && break
  kill -0 "$server" 2>/dev/null || fail "lumo-server ended at start"
  sleep 0.05
done
[[ -s "$work/port" ]] || fail "lumo-server gave no port"
port=$(cat "$work/port")
key=$(cat "$work/server/sdk.key")
[[ ${#key} -ge 16 ]] || fail "no SDK key was made"

# The first start: the login panel, then the account window's guest login, then the game
# login (the login panel closes and the logo panel shows the table load), the main city with
# the park and the help over it; the help closed, the application paused and back, which
# polls the travel state at once.
cat >"$work/script" <<SCRIPT
until LoginPanel 60
frames 10
show QuorAccountManager
tap guestBtn
until LogoPanel 60
until GameUIHelp 60
show GameUIPark
tap HelpClose
frames 10
pause
wait 0.5
resume
wait 1
quit
SCRIPT

status=0
LUMO_SDK_KEY="$key" timeout 150 "$lumo" play --text --server "http://127.0.0.1:$port" \
  --data "$work/data" --assets "$work/content/packaged" --set meta.QuorSdkKey=env:LUMO_SDK_KEY \
  --script "$work/script" >"$work/out" 2>&1 || status=$?
[[ $status -eq 0 ]] || fail "lumo play ended with status $status"

grep -q '^panels: .*LoginPanel' "$work/out" || fail "no panels: line shows LoginPanel"
grep -q '^panels: .*LoginPanel.*QuorAccountManager/Window' "$work/out" ||
  fail "no panels: line shows the login panel with the account window"
# The window's tree, as `show` prints it.
grep -q '^ *guestBtn \[button\]' "$work/out" || fail "the account window shows no guest button"
if grep -q '^tap: ' "$work/out"; then
  fail "a button could not be tapped"
fi
# The guest's SDK login and the game server's acceptance of its session, as the server saw them.
grep -q 'POST /sdk/QuickLogin.php: ok' "$work/server/server.log" ||
  fail "no guest login reached the SDK server"
grep -q 'POST /Login.php: ok' "$work/server/server.log" || fail "the game server accepted no login"
# The main city opens on the park, with the help over it on this first start.
grep '^panels: ' "$work/out" | grep 'GameUIPark' | grep 'GameUIHelp' | grep -q 'MainCity' ||
  fail "no panels: line shows the main city with the park and the help"
grep -q 'Clover1' "$work/out" || fail "the park shows no clover"
grep '^panels: ' "$work/out" | tail -n 1 | grep 'GameUIPark' | grep -qv 'GameUIHelp' ||
  fail "the park is not left alone once the help is closed"
grep '^panels: ' "$work/out" | tail -n 1 | grep -qv 'LoginPanel' || fail "the login panel is still open at the end"
# Back from the background, the main city asks for the travel state at once.
grep -q 'POST /TravelUpdate.php: ok' "$work/server/server.log" || fail "no travel poll after the pause"

# The second start of the same installation logs the guest in from the history: no help.
cat >"$work/script2" <<SCRIPT
until LoginPanel 60
frames 10
tap loginBtn1
until GameUIPark 60
frames 30
quit
SCRIPT
status=0
LUMO_SDK_KEY="$key" timeout 150 "$lumo" play --text --server "http://127.0.0.1:$port" \
  --data "$work/data" --assets "$work/content/packaged" --set meta.QuorSdkKey=env:LUMO_SDK_KEY \
  --script "$work/script2" >"$work/out2" 2>&1 || status=$?
[[ $status -eq 0 ]] || { cp "$work/out2" "$work/out"; fail "the second lumo play ended with status $status"; }
grep '^panels: ' "$work/out2" | grep 'GameUIPark' | grep -q 'MainCity' ||
  { cp "$work/out2" "$work/out"; fail "the second start shows no main city"; }
if grep '^panels: ' "$work/out2" | grep -q 'GameUIHelp'; then
  cp "$work/out2" "$work/out"
  fail "the second start shows the help again"
fi

leaks=$(grep -rlF -- "$key" "$work/out" "$work/out2" "$work/data" || true)
[[ -z "$leaks" ]] || fail "the SDK key is in the clear in: ${leaks//"$work"\//}"
echo "panels lines:"
grep '^panels: ' "$work/out" "$work/out2"
echo "ok"
