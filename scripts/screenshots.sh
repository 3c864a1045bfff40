#!/usr/bin/env bash
# make screenshots: make play's window under a virtual X display (Xvfb), driven by a script,
# saves each screen as a PNG in BUILD/xvfb-shots/: the logo screen, the account window, the
# login screen, the visitor notice, what follows a visitor login (the tables loading, then the
# main city with its help), and the city's screens: the park, its settings, the home, both
# views of the bag, the shop, the collection book and the mailbox. A data folder of its own is
# used and removed, so a player's is left alone.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build}" && pwd)
out="$build/xvfb-shots"
rm -rf "$out"
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

cat >"$data/shots.txt" <<EOF
frames 2
shot $out/1_logo.png
until LoginPanel 60
frames 45
shot $out/2_account_window.png
call QuorAccountManager.CloseTop
frames 30
shot $out/3_login.png
tap Visitor
frames 45
shot $out/4_visitor_notice.png
tap Camera/GameUIMessageBox/0/Bg/No
frames 8
shot $out/5_loading.png
frames 300
shot $out/6_after_login.png
tap HelpClose
frames 60
shot $out/7_park.png
tap ParkSet
frames 30
shot $out/8_settings.png
call GameUIPark.CloseSet
tap ParkHome
frames 30
shot $out/9_home.png
call GameUIBag.OpenOutBag
frames 30
shot $out/10_travel_bag.png
call GameUIBag.OpenBagIn
frames 30
shot $out/11_bag.png
call GameUIBag.CloseBag
call MainCity.CloseFunctionPanel
call GameUIShop.ButtonOpen
frames 30
shot $out/12_shop.png
call GameUIShop.ButtonClose
call GameUITujian.ButtonOpen
frames 60
shot $out/13_collection_book.png
call GameUITujian.ButtonClose
call GameUIEmail.ButtonOpen
frames 30
shot $out/14_mail.png
quit
EOF

XDG_DATA_HOME="$data" LUMO_FRONT_END=window \
  xvfb-run -a -s "-screen 0 1280x720x24" "$root/scripts/play.sh" "$build" --script "$data/shots.txt" \
  | grep -E '^(shot|tap|until|panels):' || true
ls "$out"
