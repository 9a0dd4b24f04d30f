#!/usr/bin/env bash
# A private CUPS server for the print tests: its own configuration, spool, socket and logs in
# a temporary folder, so it neither uses nor disturbs the system's server or another run.
#   cups_server.sh start        starts it; prints dir=..., socket=..., queue=... and out=...
#   cups_server.sh stop DIR     stops it and removes everything start made
# The queue prints through cups-pdf into DIR/out. cups-pdf reads a queue's settings only from
# /etc/cups/cups-pdf-QUEUE.conf, so that one file is written there and removed at stop.
# The queue turns pages into PostScript with pdftocairo, which keeps the text of Chinese fonts
# readable in the PDF cups-pdf writes (the default renderer loses it).
# Needs root (cupsd and the cups-pdf backend run as root).
set -uo pipefail

start() {
  local d q
  d=$(mktemp -d /tmp/km-cups.XXXXXX) || return 1
  q="kmtest${d##*.}"
  mkdir -p "$d/root/ppd" "$d/spool/tmp" "$d/state" "$d/cache" "$d/log" "$d/out"
  chmod 0755 "$d" "$d/root" "$d/root/ppd" "$d/state" "$d/cache" "$d/log"
  chgrp lp "$d/spool" "$d/spool/tmp"
  chmod 0710 "$d/spool"
  chmod 1770 "$d/spool/tmp"
  chmod 1777 "$d/out"
  cat > "$d/root/cups-files.conf" <<CONF
ServerRoot $d/root
RequestRoot $d/spool
TempDir $d/spool/tmp
StateDir $d/state
CacheDir $d/cache
ServerBin /usr/lib/cups
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
ErrorLog $d/log/error_log
AccessLog $d/log/access_log
PageLog $d/log/page_log
User lp
Group lp
SystemGroup root lpadmin
FileDevice No
CONF
  cat > "$d/root/cupsd.conf" <<CONF
Listen $d/cups.sock
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  setsid /usr/sbin/cupsd -f -c "$d/root/cupsd.conf" -s "$d/root/cups-files.conf" \
    >"$d/log/stdout" 2>&1 </dev/null &
  echo $! > "$d/cupsd.pid"
  export CUPS_SERVER=$d/cups.sock
  local i up=0
  for i in $(seq 1 150); do
    if [ -S "$d/cups.sock" ] && lpstat -r >/dev/null 2>&1; then
      up=1
      break
    fi
    kill -0 "$(cat "$d/cupsd.pid")" 2>/dev/null || break
    sleep 0.1
  done
  if [ "$up" != 1 ]; then
    echo "cupsd did not start:" >&2
    cat "$d/log/stdout" "$d/log/error_log" >&2 2>/dev/null
    stop "$d"
    return 1
  fi
  printf 'Out %s\nAnonDirName %s\nLabel 1\n' "$d/out" "$d/out" > "/etc/cups/cups-pdf-$q.conf"
  echo "$q" > "$d/queue"
  if ! lpadmin -p "$q" -E -v "cups-pdf:/$q" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
         -o media=A4 -o pdftops-renderer-default=pdftocairo 2>"$d/log/lpadmin" ||
     ! cupsenable "$q" || ! cupsaccept "$q"; then
    echo "cannot add the PDF queue:" >&2
    cat "$d/log/lpadmin" "$d/log/error_log" >&2 2>/dev/null
    stop "$d"
    return 1
  fi
  echo "dir=$d"
  echo "socket=$d/cups.sock"
  echo "queue=$q"
  echo "out=$d/out"
}

stop() {
  local d=$1 pid i
  case "$d" in /tmp/km-cups.*) ;; *) echo "not a test server folder: $d" >&2; return 1 ;; esac
  if [ -f "$d/cupsd.pid" ]; then
    pid=$(cat "$d/cupsd.pid")
    kill "$pid" 2>/dev/null
    for i in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null
  fi
  [ -f "$d/queue" ] && rm -f "/etc/cups/cups-pdf-$(cat "$d/queue").conf"
  rm -rf "$d"
}

case "${1:-}" in
  start) start ;;
  stop) stop "${2:?folder}" ;;
  *) echo "usage: $0 start | stop DIR" >&2; exit 2 ;;
esac
