#!/usr/bin/env bash
# Takes the README's screenshots under Xvfb, on a fresh demo database in a copy of the
# program folder: ShopMain with two of its docked list windows (sales with the lines of
# the current sale, and who owes what), its goods list, and PosDesk selling a scanned
# barcode.
#   bash scripts/screenshots.sh [build folder] [output folder]
# With WJ_SHOTS_PGPORT set (and WJ_SHOTS_PGHOST, WJ_SHOTS_PGDATABASE, WJ_SHOTS_PGUSER,
# defaults 127.0.0.1, shop, postgres) the programs run on that PostgreSQL server instead.
# Needs Xvfb, xdotool and ImageMagick's import (installed when missing, as root).
set -eu
BUILD=${1:-build}
OUT=${2:-docs/screenshots}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
case "$OUT" in /*) ;; *) OUT="$ROOT/$OUT" ;; esac
case "$BUILD" in /*) ;; *) BUILD="$ROOT/$BUILD" ;; esac
[ -x "$BUILD/bin/ShopMain" ] || { echo "build first: make build"; exit 1; }

missing=()
for p in xvfb xdotool imagemagick; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

WORK=$(mktemp -d /tmp/wjshots.XXXX)
cp -r "$BUILD/bin" "$WORK/bin"
rm -rf "$WORK/bin/data"
mkdir -p "$OUT"
DISPLAY_NO=""
for n in $(seq 120 160); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { DISPLAY_NO=$n; break; }
done
[ -n "$DISPLAY_NO" ] || { echo "no free X display"; exit 1; }
export DISPLAY=":$DISPLAY_NO" QT_QPA_PLATFORM=xcb
Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
APP=""
cleanup() {
  [ -n "$APP" ] && kill "$APP" 2>/dev/null || true
  kill "$XVFB" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
sleep 1
PASSWORD=demo1234
if [ -n "${WJ_SHOTS_PGPORT:-}" ]; then
  python3 - "$WORK/bin/sys/WjOptions.ini" <<PY
import re, sys
path = sys.argv[1]
text = open(path, encoding='utf-8').read()
text = re.sub(r'(?m)^TAG=.*$', 'TAG=1', text, count=1)
for key, value in (('Host', '${WJ_SHOTS_PGHOST:-127.0.0.1}'), ('Port', '$WJ_SHOTS_PGPORT'),
                   ('Database', '${WJ_SHOTS_PGDATABASE:-shop}'), ('User', '${WJ_SHOTS_PGUSER:-postgres}')):
    text = re.sub(r'(?m)^%s=.*$' % key, '%s=%s' % (key, value), text, count=1)
open(path, 'w', encoding='utf-8').write(text)
PY
fi

# Sets the item ShopMain opens at start (the navigation file's [开始启动]).
start_item() {
  python3 - "$WORK/bin/sys/SYS_WJQX.ini" "$1" "$2" <<'PY'
import re, sys
path, header, item = sys.argv[1], sys.argv[2], sys.argv[3]
text = open(path, encoding='utf-8').read()
text = re.sub(r'(\[开始启动\]\nHeaderIndex=)[^\n]*\nItem=[^\n]*', r'\g<1>%s\nItem=%s' % (header, item), text)
open(path, 'w', encoding='utf-8').write(text)
PY
}
wait_window() {
  xdotool search --sync --onlyvisible --name "$1" >/dev/null 2>&1 &
  local w=$!
  for _ in $(seq 1 60); do
    kill -0 "$w" 2>/dev/null || return 0
    sleep 0.5
  done
  kill "$w" 2>/dev/null || true
  echo "window \"$1\" did not show"; return 1
}
shop() {
  (cd "$WORK/bin" && ./ShopMain >/dev/null 2>&1) &
  APP=$!
  wait_window "操作员登录"
  sleep 1
}
login_first() {  # the first login: no password yet, then the new one twice
  xdotool key Return; sleep 1.5
  xdotool type --delay 40 "$PASSWORD"; xdotool key Tab
  xdotool type --delay 40 "$PASSWORD"; xdotool key Return
}
login() {
  xdotool type --delay 40 "$PASSWORD"; xdotool key Return
}
stop_app() { kill "$APP" 2>/dev/null || true; wait "$APP" 2>/dev/null || true; APP=""; sleep 1; }

# 1. 销售管理 with "明细资料" ticked and the second sale chosen.
start_item 1 销售管理
shop; login_first; sleep 4
xdotool mousemove 1108 65 click 1; sleep 1
xdotool mousemove 400 137 click 1; sleep 1
import -window root "$OUT/shopmain-sales.png"
stop_app

# 2. 应收款管理: who owes what, and the open documents of the client.
start_item 2 应收款管理
shop; login; sleep 4
xdotool mousemove 1108 65 click 1; sleep 1
import -window root "$OUT/shopmain-receivables.png"
stop_app

# 3. 商品档案: the goods list with type, units, prices and stock.
start_item 0 商品档案
shop; login; sleep 4
import -window root "$OUT/shopmain-goods.png"
stop_app

# 4. PosDesk: a scanned barcode on the ticket.
(cd "$WORK/bin" && ./PosDesk >/dev/null 2>&1) &
APP=$!
wait_window "操作员登录"; sleep 1
login; sleep 4
xdotool type --delay 30 "6901234500073"; xdotool key Return; sleep 1
xdotool type --delay 30 "6901234500073"; xdotool key Return; sleep 1
import -window root "$OUT/posdesk.png"
stop_app
echo "screenshots in $OUT"
