#!/usr/bin/env bash
# make play: runs the client from the build tree with its data folder under the user's
# data directory. The text front end reads commands from the terminal (try "show UI Root"
# or "quit"); Ctrl-C ends the run cleanly.
set -euo pipefail
build=${1:-build}
data="${XDG_DATA_HOME:-$HOME/.local/share}/lumo"
mkdir -p "$data"
echo "lumo: data folder $data; type commands (show PATH, tap PATH, call CLASS.METHOD, quit)"
exec "$build/apps/lumo" play --text --data "$data" --assets "$build/assets"
