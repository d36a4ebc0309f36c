#!/bin/sh
# Korvalink VPN helper. Runs as root through sudo; the only code of Korvalink that does.
#   start GEO_FOLDER PROGRAM_PID  (configuration on standard input)
#   stop
PATH=/usr/bin:/bin:/usr/sbin:/sbin
export PATH
trap '' HUP
D=$(cd "$(dirname "$0")" && pwd -P)
S="$D/korvalink"

stop_core() {
  pkill -x korvalink-xray
  i=0
  while pgrep -x korvalink-xray >/dev/null; do
    i=$((i + 1))
    # A core that ignores TERM gets KILL after about ten seconds.
    if [ "$i" -ge 50 ]; then pkill -9 -x korvalink-xray; fi
    sleep 0.2
  done
}

case "$1" in
start)
  [ -d "$2" ] || exit 2
  case "$3" in '' | *[!0-9]*) exit 2 ;; esac
  mkdir -p -m 700 "$S"
  C="$S/xray-$$.json"
  (umask 077 && cat >"$C")
  # Re-parse and re-write the configuration: nothing that lets the core touch files or open
  # control sockets as root, no log files, pure ASCII.
  R=$(@OSASCRIPT@ -l JavaScript - "$C" <<'JS'
ObjC.import('Foundation');
function lower(s) {
  return s.replace(/[A-Z]/g, function (c) { return String.fromCharCode(c.charCodeAt(0) + 32); });
}
function run(argv) {
  var text = $.NSString.stringWithContentsOfFileEncodingError(argv[0], $.NSUTF8StringEncoding, null);
  var config = JSON.parse(ObjC.unwrap(text));
  var forbidden = false;
  var lastKey = null;
  function walk(value) {
    if (value === null || typeof value !== 'object') return;
    var keys = Array.isArray(value) ? value.map(function (v, i) { return String(i); }) : Object.keys(value);
    keys.forEach(function (k) {
      var v = value[k];
      var l = lower(k);
      var t = typeof v === 'string' ? lower(v.trim()) : '';
      if (/[^\x20-\x7e]/.test(k) || l === 'api' ||
          (l === 'listen' && (t.charAt(0) === '/' || t.charAt(0) === '@')) ||
          t === 'domainsocket' || t === 'unix' || t === 'ds') {
        forbidden = true;
        lastKey = k;
      }
      walk(v);
    });
  }
  walk(config);
  if (forbidden || config === null || typeof config !== 'object' || Array.isArray(config))
    throw new Error('forbidden ' + lastKey);
  config.log = {access: 'none', error: '', loglevel: 'warning', dnsLog: false};
  return JSON.stringify(config).replace(/[\u007f-\uffff]/g, function (c) {
    return '\\u' + ('000' + c.charCodeAt(0).toString(16)).slice(-4);
  });
}
JS
)
  if [ $? -ne 0 ] || [ -z "$R" ]; then
    rm -f "$C"
    exit 3
  fi
  (umask 077 && printf '%s\n' "$R" >"$C")
  stop_core
  XRAY_LOCATION_ASSET="$2" "$D/korvalink-xray" run -c "$C" </dev/null >"$S/xray.log" 2>&1 &
  X=$!
  # Watchdog: the core never outlives the program (or itself) by more than a second.
  (
    while kill -0 "$X" 2>/dev/null && kill -0 "$3" 2>/dev/null; do sleep 1; done
    kill -TERM "$X" 2>/dev/null
    rm -f "$C"
  ) </dev/null >/dev/null 2>&1 &
  exit 0
  ;;
stop)
  stop_core
  exit 0
  ;;
*)
  exit 2
  ;;
esac
