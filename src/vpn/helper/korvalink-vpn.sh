#!/bin/sh
# Korvalink VPN helper. Runs as root through sudo; the only code of Korvalink that does.
#   start GEO_FOLDER PROGRAM_PID  (configuration on standard input)
#   stop
PATH=/usr/bin:/bin:/usr/sbin:/sbin
export PATH
trap '' HUP
D=$(cd "$(dirname "$0")" && pwd -P)
S="$D/korvalink"
P="$S/xray.pid"

# Whether process $1 runs (not a zombie) and is a core: a number reused by another process
# after the core ended is never signalled.
is_core() {
  st=$(ps -p "$1" -o stat= 2>/dev/null | tr -d ' ')
  [ -n "$st" ] && [ "${st#Z}" = "$st" ] || return 1
  c=$(ps -p "$1" -o comm= 2>/dev/null)
  [ "${c##*/}" = korvalink-xray ]
}

# The core this helper started, while it runs: only the recorded process is ever signalled,
# whatever else carries the name.
core_pid() {
  [ -f "$P" ] || return 1
  X=$(cat "$P")
  case "$X" in '' | *[!0-9]*) return 1 ;; esac
  is_core "$X" && echo "$X"
}

# Ends the recorded core: TERM, KILL after about ten seconds, and gives up (exit status 1)
# after fifteen.
stop_core() {
  X=$(core_pid) || { rm -f "$P"; return 0; }
  kill -TERM "$X" 2>/dev/null
  i=0
  while is_core "$X"; do
    i=$((i + 1))
    if [ "$i" -ge 50 ]; then kill -KILL "$X" 2>/dev/null; fi
    if [ "$i" -ge 75 ]; then return 1; fi
    sleep 0.2
  done
  rm -f "$P"
}

case "$1" in
start)
  [ -d "$2" ] || exit 2
  case "$3" in '' | *[!0-9]*) exit 2 ;; esac
  # Process 0 and 1 would keep the watchdog waiting for ever.
  [ "$3" -gt 1 ] 2>/dev/null || exit 2
  # shellcheck disable=SC2174 # only the state folder itself is ours to make private
  mkdir -p -m 700 "$S"
  C="$S/xray-$$.json"
  (umask 077 && cat >"$C")
  # Re-parse and re-write the configuration: nothing that lets the core touch files or open
  # control sockets as root, no log files, no keys the core would read differently, pure ASCII.
  R=$(env -i PATH="$PATH" @OSASCRIPT@ -l JavaScript - "$C" <<'JS'
ObjC.import('Foundation');
function lower(s) {
  return s.replace(/[A-Z]/g, function (c) { return String.fromCharCode(c.charCodeAt(0) + 32); });
}
function run(argv) {
  var text = $.NSString.stringWithContentsOfFileEncodingError(argv[0], $.NSUTF8StringEncoding, null);
  var config = JSON.parse(ObjC.unwrap(text));
  var forbidden = false;
  var lastKey = null;
  function walk(value, parent) {
    if (value === null || typeof value !== 'object') return;
    var list = Array.isArray(value);
    var keys = list ? value.map(function (v, i) { return String(i); }) : Object.keys(value);
    var seen = Object.create(null);
    keys.forEach(function (k) {
      var v = value[k];
      var l = lower(k);
      var t = typeof v === 'string' ? lower(v.trim()) : '';
      // The core matches keys without regard to case: a second spelling of a key, or of
      // "log", would be read where this check does not look.
      var twice = !list && (seen[l] === true || (l === 'log' && k !== 'log'));
      seen[l] = true;
      // Root's core never listens on, nor connects to, a local socket, and serves no metrics.
      var socketPath = t.charAt(0) === '/' || t.charAt(0) === '@';
      if (/[^\x20-\x7e]/.test(k) || l === 'api' || twice ||
          ((l === 'listen' || l === 'dest') && socketPath) || (parent === 'metrics' && l === 'listen') ||
          t === 'domainsocket' || t === 'unix' || t === 'ds') {
        forbidden = true;
        lastKey = k;
      }
      walk(v, list ? parent : l);
    });
  }
  walk(config, '');
  if (forbidden || config === null || typeof config !== 'object' || Array.isArray(config))
    throw new Error('forbidden ' + lastKey);
  config.log = {access: 'none', error: '', loglevel: 'warning', dnsLog: false};
  return JSON.stringify(config).replace(/[\u007f-\uffff]/g, function (c) {
    return '\\u' + ('000' + c.charCodeAt(0).toString(16)).slice(-4);
  });
}
JS
)
  # shellcheck disable=SC2181 # the status of the multi-line validation above
  if [ $? -ne 0 ] || [ -z "$R" ]; then
    rm -f "$C"
    exit 3
  fi
  (umask 077 && printf '%s\n' "$R" >"$C")
  if ! stop_core; then
    rm -f "$C"
    exit 4
  fi
  XRAY_LOCATION_ASSET="$2" "$D/korvalink-xray" run -c "$C" </dev/null >"$S/xray.log" 2>&1 &
  X=$!
  (umask 077 && echo "$X" >"$P")
  # Watchdog: the core never outlives the program (or itself) by more than a second, or by
  # about ten when it ignores TERM.
  (
    while kill -0 "$X" 2>/dev/null && kill -0 "$3" 2>/dev/null; do sleep 1; done
    is_core "$X" && kill -TERM "$X"
    rm -f "$C"
    i=0
    while is_core "$X" && [ "$i" -lt 50 ]; do sleep 0.2; i=$((i + 1)); done
    is_core "$X" && kill -KILL "$X"
    [ "$(cat "$P" 2>/dev/null)" = "$X" ] && rm -f "$P"
  ) </dev/null >/dev/null 2>&1 &
  exit 0
  ;;
stop)
  stop_core || exit 4
  exit 0
  ;;
*)
  exit 2
  ;;
esac
