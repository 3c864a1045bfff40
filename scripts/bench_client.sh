#!/usr/bin/env bash
# make bench-client: what one frame of the whole running client costs while it idles at the login
# panel. The sample content is published with `lumo-pack sample` into a fresh folder, lumo-server
# runs on a free loopback port, and `lumo play --text` (real clock) waits for the login panel,
# then idles for SECONDS (20 by default). The client's `cpu` command reports its frame count and
# the CPU time of its process (user + system, getrusage) at both ends of the idle span; the result
# is the CPU time spent in the span divided by the frames run in it. The process's /proc stat
# (clock ticks, coarser) is read at the same two moments as a cross-check.
#
# Beside it, over the same span, runs the reference: lumo_frame_wait, a loop that does nothing
# but wait for its next frame the way the client's loop does, at the same rate. What the system
# charges for waking a process 45 times a second is in both figures (on a virtual machine it
# can be tens of microseconds a wake-up); the difference is the client's own work per frame.
#
# usage: bench_client.sh BUILD_DIR [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build}" && pwd)
seconds=${2:-20}
budget=50

work=$(mktemp -d)
server=""
client=""
reference=""
cleanup()
{
  for pid in "$reference" "$client" "$server"; do
    if [[ -n "$pid" ]]; then
      kill -TERM "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$work"
}
trap cleanup EXIT
fail()
{
  echo "bench-client: $*" >&2
  for file in "$work/out" "$work/data/client.log"; do
    if [[ -f "$file" ]]; then
      echo "--- $file (last 20 lines)" >&2
      tail -n 20 "$file" >&2
    fi
  done
  exit 1
}

"$build/apps/lumo-pack" sample --data "$root/data" --out "$work/content" >"$work/pack.log" 2>&1 ||
  fail "lumo-pack sample failed: $(tail -n 5 "$work/pack.log")"
mkdir -p "$work/server"
env -u LUMO_SDK_KEY "$build/apps/lumo-server" --data "$work/server" --content "$work/content" --port 0 \
  --port-file "$work/port" >"$work/server.out" 2>"$work/server.log" &
server=$!
for _ in $(seq 200); do
  [[ -s "$work/port" ]] && break
  kill -0 "$server" 2>/dev/null || fail "lumo-server ended at start"
  sleep 0.05
done
[[ -s "$work/port" ]] || fail "lumo-server gave no port"
port=$(cat "$work/port")

cat >"$work/script" <<SCRIPT
until LoginPanel 60
frames 45
cpu
wait $seconds
cpu
quit
SCRIPT

# The CPU time of a process from /proc, in clock ticks (user + system).
ticks()
{
  awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"
}

LUMO_SDK_KEY="$(cat "$work/server/sdk.key")" "$build/apps/lumo" play --text --server "http://127.0.0.1:$port" \
  --data "$work/data" --assets "$work/content/packaged" --set meta.QuorSdkKey=env:LUMO_SDK_KEY \
  --script "$work/script" >"$work/out" 2>&1 &
client=$!

# Reads the client's output as it comes; at each `cpu` line the /proc ticks are taken too.
procTicks=()
seen=0
deadline=$((SECONDS + seconds + 120))
while ((seen < 2)); do
  ((SECONDS < deadline)) || fail "the client did not report its CPU time in time"
  kill -0 "$client" 2>/dev/null || fail "the client ended before it reported its CPU time"
  count=$(grep -c "^cpu: " "$work/out" 2>/dev/null || true)
  if ((count > seen)); then
    procTicks+=("$(ticks "$client")")
    seen=$count
    if ((seen == 1)); then
      "$build/bench/lumo_frame_wait" "$seconds" 45 >"$work/reference" &
      reference=$!
    fi
  fi
  sleep 0.01
done
wait "$client" || fail "lumo play ended with an error"
client=""
wait "$reference" || fail "the frame wait reference failed"
reference=""
read -r refFrames refMicros < <(sed -E 's/^frame wait: ([0-9]+) frames, ([0-9]+) us$/\1 \2/' "$work/reference")

mapfile -t lines < <(grep '^cpu: ' "$work/out")
read -r frames0 micros0 < <(sed -E 's/^cpu: frame ([0-9]+), ([0-9]+) us$/\1 \2/' <<<"${lines[0]}")
read -r frames1 micros1 < <(sed -E 's/^cpu: frame ([0-9]+), ([0-9]+) us$/\1 \2/' <<<"${lines[1]}")
frames=$((frames1 - frames0))
((frames > 0)) || fail "no frames ran while idle"
tick=$(getconf CLK_TCK)
awk -v f="$frames" -v us="$((micros1 - micros0))" -v t="$((procTicks[1] - procTicks[0]))" -v hz="$tick" \
  -v s="$seconds" -v budget="$budget" -v rf="$refFrames" -v rus="$refMicros" 'BEGIN {
    perFrame = us / f
    reference = rus / rf
    printf "client idle at the login panel: %d frames in %d s (%.1f fps)\n", f, s, f / s
    printf "  CPU (getrusage)   %6.1f us/frame (%d us in all)\n", perFrame, us
    printf "  CPU (/proc stat)  %6.1f us/frame (%d ticks of %d per s)\n", t * 1e6 / hz / f, t, hz
    printf "  frame wait alone  %6.1f us/frame (lumo_frame_wait, %d frames, same span)\n", reference, rf
    printf "  client own work   %6.1f us/frame\n", perFrame - reference
    printf "  budget %d us/frame: %s in all, %s for its own work\n", budget,
      perFrame <= budget ? "within" : "over", perFrame - reference <= budget ? "within" : "over"
  }'
