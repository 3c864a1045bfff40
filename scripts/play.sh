#!/usr/bin/env bash
# make play: publishes the sample content into the user's data folder (once, and again when
# data/ or the packer changed), starts lumo-server on a free loopback port, and runs the client
# against it: in a window when a display is there ($DISPLAY or $WAYLAND_DISPLAY), with the text
# front end otherwise; LUMO_FRONT_END=text or =window chooses. Arguments after the build
# folder go to the client (e.g. --script FILE). The server stops when the client ends.
#
# Data folder ($XDG_DATA_HOME/lumo or ~/.local/share/lumo):
#   prefs.sqlite, client.log, ...   the client's own files
#   content/                        what `lumo-pack sample` publishes; content/packaged is the
#                                   client's packaged assets folder
#   server/                         the server's database, its SDK key (sdk.key, 0600) and log
#   visitor.key                     the visitor password of this installation (0600), made once
#
# The SDK key and the visitor password reach the client through its environment only (never a
# command line, which any user can read with ps, and never the terminal).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build}" && pwd)
shift || true
data="${XDG_DATA_HOME:-$HOME/.local/share}/lumo"
content="$data/content"
serverData="$data/server"
mkdir -p "$data" "$serverData"

# What the published content is made from: every file under data/ and the packer itself.
fingerprint=$(
  cd "$root"
  find data -type f -print0 | sort -z | xargs -0 sha256sum
  sha256sum "$build/apps/lumo-pack"
)
fingerprint=$(sha256sum <<<"$fingerprint" | cut -d' ' -f1)
if [[ ! -f "$content/.sources" || "$(cat "$content/.sources")" != "$fingerprint" ]]; then
  echo "lumo: publishing the sample content into $content"
  # Published beside the old folder and swapped in, so a failed run leaves the old one intact.
  rm -rf "$content.new"
  if ! "$build/apps/lumo-pack" sample --data "$root/data" --out "$content.new" >"$data/pack.log" 2>&1; then
    cat "$data/pack.log" >&2
    exit 1
  fi
  echo "$fingerprint" >"$content.new/.sources"
  rm -rf "$content"
  mv "$content.new" "$content"
fi

# Visitor accounts are keyed by the device; the password the client sends with them is a
# client setting, kept here rather than in a file of the source tree.
visitorKey="$data/visitor.key"
if [[ ! -s "$visitorKey" ]]; then
  # No pipe into head: under pipefail the writer's SIGPIPE would end the script.
  visitor=$(head -c 48 /dev/urandom | base64 | LC_ALL=C tr -dc 'A-Za-z0-9')
  (umask 077 && printf '%s' "${visitor:0:6}" >"$visitorKey.new" && mv "$visitorKey.new" "$visitorKey")
fi

portFile="$serverData/port"
rm -f "$portFile"
# A key in the caller's environment would win over the kept key file: make play uses the file.
env -u LUMO_SDK_KEY "$build/apps/lumo-server" --data "$serverData" --content "$content" --port 0 \
  --port-file "$portFile" >"$serverData/server.out" 2>"$serverData/server.log" &
server=$!
stopServer()
{
  kill -TERM "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
}
trap stopServer EXIT

for _ in $(seq 100); do
  [[ -s "$portFile" ]] && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "lumo: the server did not start; its log:" >&2
    cat "$serverData/server.log" >&2
    exit 1
  fi
  sleep 0.1
done
if [[ ! -s "$portFile" ]]; then
  echo "lumo: the server gave no port within 10 s; see $serverData/server.log" >&2
  exit 1
fi
port=$(cat "$portFile")

echo "lumo: server http://127.0.0.1:$port (log $serverData/server.log), data folder $data"
frontEnd=${LUMO_FRONT_END:-}
if [[ -z "$frontEnd" ]]; then
  frontEnd=text
  [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]] && frontEnd=window
fi
if [[ "$frontEnd" == window ]]; then
  echo "lumo: the game opens in a window: the mouse is your finger, Esc is back; close it to end"
else
  echo "lumo: type commands (show PATH, tap PATH, call CLASS.METHOD, quit); Ctrl-C ends the run"
fi
status=0
LUMO_SDK_KEY="$(cat "$serverData/sdk.key")" LUMO_VISITOR_PASSWORD="$(cat "$visitorKey")" \
  "$build/apps/lumo" play "--$frontEnd" "$@" \
  --server "http://127.0.0.1:$port" --data "$data" --assets "$content/packaged" \
  --set meta.QuorSdkKey=env:LUMO_SDK_KEY || status=$?
exit "$status"
