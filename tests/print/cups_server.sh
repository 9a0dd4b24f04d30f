#!/usr/bin/env bash
# A private CUPS server for the print test: its own configuration, spool, socket and logs in a
# temporary folder, so it neither touches nor depends on the system's server.
#   source cups_server.sh; cups_start; ...; cups_stop
# After cups_start: CUPS_SERVER points at the private socket, KM_CUPS_DIR is the folder and
# KM_CUPS_QUEUE a PDF queue (cups-pdf) whose output goes to $KM_CUPS_DIR/out.

cups_start() {
  KM_CUPS_DIR=$(mktemp -d /tmp/km-cups.XXXXXX)
  local d=$KM_CUPS_DIR
  mkdir -p "$d/root/ppd" "$d/spool/tmp" "$d/state" "$d/cache" "$d/log" "$d/out"
  chmod 0755 "$d" "$d/root" "$d/root/ppd" "$d/state" "$d/cache" "$d/log"
  chgrp lp "$d/spool" "$d/spool/tmp" 2>/dev/null || true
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
  /usr/sbin/cupsd -f -c "$d/root/cupsd.conf" -s "$d/root/cups-files.conf" >"$d/log/stdout" 2>&1 &
  KM_CUPS_PID=$!
  export CUPS_SERVER=$d/cups.sock
  local i
  for i in $(seq 1 100); do
    if [ -S "$d/cups.sock" ] && lpstat -r >/dev/null 2>&1; then
      break
    fi
    if ! kill -0 "$KM_CUPS_PID" 2>/dev/null; then
      echo "cupsd did not start:" >&2
      cat "$d/log/stdout" "$d/log/error_log" >&2 2>/dev/null
      return 1
    fi
    sleep 0.1
  done
  if ! lpstat -r >/dev/null 2>&1; then
    echo "cupsd does not answer on $CUPS_SERVER" >&2
    cat "$d/log/error_log" >&2 2>/dev/null
    return 1
  fi
  # cups-pdf reads the output folder from a per-queue file beside its main configuration.
  KM_CUPS_QUEUE=kmtest$$
  export KM_CUPS_QUEUE KM_CUPS_DIR
  printf 'Out %s\nAnonDirName %s\nLabel 1\nLogDir %s\nTitlePref 1\n' "$d/out" "$d/out" \
    "$d/log" > "/etc/cups/cups-pdf-$KM_CUPS_QUEUE.conf"
  lpadmin -p "$KM_CUPS_QUEUE" -E -v "cups-pdf:/$KM_CUPS_QUEUE" \
    -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd || return 1
  cupsenable "$KM_CUPS_QUEUE" && cupsaccept "$KM_CUPS_QUEUE" || return 1
}

cups_stop() {
  if [ -n "${KM_CUPS_PID:-}" ]; then
    kill "$KM_CUPS_PID" 2>/dev/null || true
    wait "$KM_CUPS_PID" 2>/dev/null || true
  fi
  [ -n "${KM_CUPS_QUEUE:-}" ] && rm -f "/etc/cups/cups-pdf-$KM_CUPS_QUEUE.conf"
  [ -n "${KM_CUPS_DIR:-}" ] && rm -rf "$KM_CUPS_DIR"
  unset CUPS_SERVER KM_CUPS_PID
}
