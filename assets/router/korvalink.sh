#!/bin/sh /etc/rc.common
# shellcheck disable=SC3044 # enable and disable come from rc.common
# Korvalink VPN for the whole home network, run by OpenWrt's init system and procd.
#
# The desktop client installs this file as /etc/init.d/korvalink and drives it over SSH:
#   check    what stands in the way: foreign=, nft=, overlay_kb=, mem_kb=, pkg=
#   setup    installs the proxy core and curl; creates /etc/korvalink
#   refresh  fetches the configuration from /etc/korvalink/url as router /etc/korvalink/hwid;
#            on failure prints http= (000: no answer) and msg=
#   trial    switches the VPN on and arms an undo that restores direct internet unless
#            "confirm" comes within KORVALINK_TRIAL_SECONDS (120 s)
#   state    rules=1 while the traffic rules are in force, trial=1 while the undo is armed,
#            health= (ok, down, refused; empty before the first check), refused= (the
#            service's HTTP status when it turned the router away)
#   confirm  makes the trial permanent (also across reboots)
#   remove   takes everything off again, whatever step an earlier attempt stopped at
#   watch    procd runs it beside the core: keeps the home online (below)
# Answers are key=value lines. Nothing read from the network is ever run as shell code.
#
# What a device of the home gets while the VPN is on:
#   IPv4 TCP to the internet       through the tunnel (redirected to the core)
#   DNS, to the router or to any   answered by the router's dnsmasq, whose upstream is the
#   server on port 53              core's DNS inbound: names leave only through the tunnel,
#                                  local names (the router's, DHCP hosts) keep resolving
#   UDP 443 (QUIC)                 refused: browsers fall back to TCP, through the tunnel
#   other UDP (calls, games, VPNs) direct: a NAT redirect cannot carry UDP, and transparent
#                                  UDP proxying needs kernel modules a stock firmware lacks
#   IPv6 to the internet           refused (TCP reset, ICMPv6), so dual-stack devices use
#                                  IPv4 through the tunnel at once; never around it
#   IPv6 inside the home, IPv4 to  untouched
#   private ranges, the VPN server
# The router's own traffic goes out directly, except its name lookups (dnsmasq, as above).
#
# Health: procd restarts the core within seconds when it dies. The watch asks the check
# addresses (/etc/korvalink/check, one per line, written by the client) through the core's
# SOCKS port every KORVALINK_HEALTH_SECONDS (60). After KORVALINK_HEALTH_FAILS (2) failures
# in a row the rules and the resolver change come off and the home has direct internet
# ("fail open"); they come back with the next success. The configuration is fetched again
# every KORVALINK_REFRESH_SECONDS (a day), after three failures in a row, and hourly while
# the service refuses the router (402, 403, 410), which keeps direct internet meanwhile.
# Every such change goes to the system log (logger -t korvalink).

# Read by /etc/rc.common, which sources this file.
# shellcheck disable=SC2034
START=99
# shellcheck disable=SC2034
STOP=10
# shellcheck disable=SC2034
USE_PROCD=1
# shellcheck disable=SC2034
EXTRA_COMMANDS="check setup refresh trial state confirm remove undo_later watch"

KL_DIR=/etc/korvalink
KL_RUN=/var/run/korvalink
KL_SELF=/etc/init.d/korvalink
KL_SOCKS_PORT=10808
KL_REDIR_PORT=10809
KL_DNS_PORT=10853
KL_TABLE=korvalink
KL_LOCK=/var/run/korvalink.lock
KL_LAN=br-lan
# A router configuration is a few hundred bytes; anything far larger is not one.
KL_ANSWER_MAX=65536
KL_HOME4="0.0.0.0/8, 10.0.0.0/8, 100.64.0.0/10, 127.0.0.0/8, 169.254.0.0/16, 172.16.0.0/12, 192.168.0.0/16, 224.0.0.0/4, 240.0.0.0/4"
KL_HOME6="fc00::/7, fe80::/10, ff00::/8"

say() { printf '%s=%s\n' "$1" "$2"; }

# One change of the VPN's state at a time (a trial, its undo, a confirm, a removal, the
# watch's switch to or from direct internet). A holder that died leaves a stale lock, which
# the next one takes over; after a minute it goes ahead regardless.
lock() {
	tries=0
	until mkdir "$KL_LOCK" 2>/dev/null; do
		holder=$(cat "$KL_LOCK/pid" 2>/dev/null)
		if [ -n "$holder" ] && ! kill -0 "$holder" 2>/dev/null; then
			rm -rf "$KL_LOCK"
			continue
		fi
		tries=$((tries + 1))
		[ $tries -ge 60 ] && break
		sleep 1
	done
	echo $$ >"$KL_LOCK/pid"
}
unlock() { rm -rf "$KL_LOCK"; }
log() { logger -t korvalink "$*" 2>/dev/null; }

# The firmware's package manager: opkg, or apk on newer OpenWrt.
package_manager() {
	if command -v opkg >/dev/null 2>&1; then echo opkg
	elif command -v apk >/dev/null 2>&1; then echo apk
	else echo none
	fi
}

# The packages this script installed itself (a word each).
installed_by_us() { cat "$KL_DIR/installed" 2>/dev/null; }
ours() { installed_by_us | grep -qw -- "$1"; }

# Another VPN that our rules would fight with. The core we installed is never one.
foreign_vpn() {
	for name in passwall passwall2 openclash podkop sing-box v2raya xray ssclash shadowsocks-libev mihomo; do
		[ "$name" = xray ] && ours xray-core && continue
		if [ -x "/etc/init.d/$name" ] && "/etc/init.d/$name" enabled 2>/dev/null; then
			echo "$name"
			return
		fi
	done
	if command -v uci >/dev/null 2>&1; then
		proto=$(uci -q show network 2>/dev/null | sed -n -E "s/^network\.[^.]*\.proto='(wireguard|openvpn|amneziawg)'$/\1/p" | head -n 1)
		case $proto in
		wireguard) echo WireGuard ;;
		amneziawg) echo AmneziaWG ;;
		openvpn) echo OpenVPN ;;
		esac
	fi
}

check() {
	say foreign "$(foreign_vpn)"
	if command -v fw4 >/dev/null 2>&1 && command -v nft >/dev/null 2>&1; then say nft 1; else say nft 0; fi
	overlay=$(df -k /overlay 2>/dev/null | awk 'NR == 2 { print $4 }')
	[ -n "$overlay" ] || overlay=$(df -k / 2>/dev/null | awk 'NR == 2 { print $4 }')
	say overlay_kb "${overlay:-0}"
	say mem_kb "$(awk '/^MemTotal:/ { print $2 }' /proc/meminfo 2>/dev/null)"
	say pkg "$(package_manager)"
}

# The core package enables and starts a service of its own on install; ours runs the core.
quiet_package_core() {
	ours xray-core && [ -x /etc/init.d/xray ] || return 0
	/etc/init.d/xray stop >/dev/null 2>&1
	/etc/init.d/xray disable >/dev/null 2>&1
	return 0
}

# Installs the packages that are missing; remembers which (before installing, so a removal
# after any failure takes them again), so "remove" takes only those.
setup() {
	if ! mkdir -p "$KL_DIR" || ! chmod 700 "$KL_DIR"; then
		echo "cannot create $KL_DIR"
		return 1
	fi
	missing=""
	command -v xray >/dev/null 2>&1 || missing="$missing xray-core"
	command -v curl >/dev/null 2>&1 || missing="$missing curl"
	for package in $missing; do
		ours "$package" || echo "$package" >>"$KL_DIR/installed"
	done
	[ -n "$missing" ] || { quiet_package_core; return 0; }
	status=0
	case $(package_manager) in
	opkg)
		opkg update 2>&1 || { echo "opkg update failed"; return 1; }
		# shellcheck disable=SC2086 # a list of package names
		opkg install $missing 2>&1 || { echo "opkg install failed:$missing"; status=1; }
		;;
	apk)
		apk update 2>&1 || { echo "apk update failed"; return 1; }
		# shellcheck disable=SC2086
		apk add $missing 2>&1 || { echo "apk add failed:$missing"; status=1; }
		;;
	*)
		echo "no package manager"
		return 1
		;;
	esac
	quiet_package_core
	return $status
}

# A value from the service's answer, accepted only when it is plain text of these characters.
clean_value() {
	case $1 in
	'' | *[!A-Za-z0-9._:/-]*) return 1 ;;
	esac
	printf '%s' "$1"
}

is_ipv4() {
	case $1 in
	'' | *[!0-9.]* | *..* | .* | *.) return 1 ;;
	esac
	[ "$(printf '%s' "$1" | tr -cd . | wc -c)" -eq 3 ]
}

# Fetches the configuration into xray.json; prints http= and msg= when it cannot.
refresh() {
	url=$(cat "$KL_DIR/url" 2>/dev/null)
	hwid=$(cat "$KL_DIR/hwid" 2>/dev/null)
	case $url in
	https://* | http://*) ;;
	*) say http 0; say msg ""; return 1 ;;
	esac
	mkdir -p "$KL_RUN"
	body="$KL_RUN/answer" headers="$KL_RUN/answer.headers"
	rm -f "$body" "$headers"
	# The answer is cut after KL_ANSWER_MAX bytes (curl stops at the broken pipe).
	curl -sS -g -m 60 -D "$headers" -H "X-Hwid: $hwid" -- "$url" 2>/dev/null | head -c $((KL_ANSWER_MAX + 1)) >"$body"
	code=$(sed -n 's/^HTTP\/[0-9.]* \([0-9][0-9][0-9]\).*/\1/p' "$headers" 2>/dev/null | tail -n 1)
	[ -n "$code" ] || code=000
	size=$(wc -c <"$body")
	rm -f "$headers"
	if [ "$code" != 200 ] || [ "$size" -gt "$KL_ANSWER_MAX" ]; then
		say http "$code"
		[ "$code" != 200 ] && [ -s "$body" ] && say msg "$(head -c 500 "$body" | tr -d '\r' | head -n 1)"
		rm -f "$body"
		return 1
	fi
	server="" port="" uuid="" flow="" sni="" pbk="" sid="" dns=""
	while IFS='=' read -r key value || [ -n "$key" ]; do
		value=$(printf '%s' "$value" | tr -d '\r')
		case $key in
		KL_SERVER) server=$(clean_value "$value") ;;
		KL_PORT) port=$(clean_value "$value") ;;
		KL_UUID) uuid=$(clean_value "$value") ;;
		KL_FLOW) flow=$(clean_value "$value") ;;
		KL_SNI) sni=$(clean_value "$value") ;;
		KL_PBK) pbk=$(clean_value "$value") ;;
		KL_SID) sid=$(clean_value "$value") ;;
		KL_DNS) dns=$(clean_value "$value") ;;
		esac
		key=""
	done <"$body"
	rm -f "$body"
	case $port in '' | *[!0-9]*) port="" ;; esac
	is_ipv4 "$dns" || dns=1.1.1.1
	if [ -z "$server" ] || [ -z "$port" ] || [ -z "$uuid" ]; then
		say http "$code"
		return 1
	fi
	security=none
	[ -n "$pbk" ] && security=reality
	umask 077
	cat >"$KL_DIR/xray.json.new" <<CONFIG
{
  "log": {"loglevel": "warning"},
  "inbounds": [
    {"tag": "socks", "listen": "127.0.0.1", "port": $KL_SOCKS_PORT, "protocol": "socks", "settings": {"udp": true}},
    {"tag": "redirect", "listen": "0.0.0.0", "port": $KL_REDIR_PORT, "protocol": "dokodemo-door",
     "settings": {"network": "tcp", "followRedirect": true}, "sniffing": {"enabled": true, "destOverride": ["http", "tls"]}},
    {"tag": "dns", "listen": "127.0.0.1", "port": $KL_DNS_PORT, "protocol": "dokodemo-door",
     "settings": {"address": "$dns", "port": 53, "network": "tcp,udp"}}
  ],
  "outbounds": [
    {"tag": "proxy", "protocol": "vless",
     "settings": {"vnext": [{"address": "$server", "port": $port, "users": [{"id": "$uuid", "encryption": "none", "flow": "$flow"}]}]},
     "streamSettings": {"network": "tcp", "security": "$security",
                        "realitySettings": {"serverName": "$sni", "publicKey": "$pbk", "shortId": "$sid", "fingerprint": "chrome"}}},
    {"tag": "direct", "protocol": "freedom"}
  ]
}
CONFIG
	if ! xray run -test -c "$KL_DIR/xray.json.new" >/dev/null 2>&1; then
		rm -f "$KL_DIR/xray.json.new"
		say http "$code"
		return 1
	fi
	if cmp -s "$KL_DIR/xray.json.new" "$KL_DIR/xray.json"; then
		rm -f "$KL_DIR/xray.json.new"
	else
		mv "$KL_DIR/xray.json.new" "$KL_DIR/xray.json"
	fi
	echo "$server" >"$KL_DIR/server"
	rm -f "$KL_DIR/refused"
}

# The traffic rules: the LAN's TCP to the proxy core, its DNS to the router's resolver,
# QUIC and IPv6 to the internet refused; the home, the router and the VPN server go direct.
rules_on() {
	server=$(cat "$KL_DIR/server" 2>/dev/null)
	server_rule=""
	is_ipv4 "$server" && server_rule="ip daddr $server return"
	mkdir -p "$KL_RUN"
	rules="$KL_RUN/rules.nft"
	cat >"$rules" <<RULES
table inet $KL_TABLE {
	chain prerouting {
		type nat hook prerouting priority dstnat - 5; policy accept;
		iifname != "$KL_LAN" return
		meta nfproto ipv6 return
		ip daddr { $KL_HOME4 } return
		$server_rule
		udp dport 53 redirect to :53
		tcp dport 53 redirect to :53
		meta l4proto tcp redirect to :$KL_REDIR_PORT
	}
	chain forward {
		type filter hook forward priority filter - 5; policy accept;
		iifname != "$KL_LAN" return
		ip6 daddr { $KL_HOME6 } return
		meta nfproto ipv6 meta l4proto tcp reject with tcp reset
		meta nfproto ipv6 reject with icmpx type admin-prohibited
		ip daddr { $KL_HOME4 } return
		udp dport 443 reject
	}
}
RULES
	nft delete table inet "$KL_TABLE" 2>/dev/null
	nft -f "$rules"
}

rules_off() {
	nft delete table inet "$KL_TABLE" 2>/dev/null
	return 0
}

rules_present() { nft list table inet "$KL_TABLE" >/dev/null 2>&1; }

# The resolver: dnsmasq forwards to the core's DNS inbound instead of the provider's servers.
# Domain-specific servers stay; the VPN server's own name keeps the provider's servers, or
# the core could not find its server. dns.saved holds what to put back.
dns_on() {
	[ -e "$KL_DIR/dns.saved" ] && return 0
	command -v uci >/dev/null 2>&1 || return 0
	servers=$(uci -q get 'dhcp.@dnsmasq[0].server')
	{
		echo "noresolv=$(uci -q get 'dhcp.@dnsmasq[0].noresolv')"
		for entry in $servers; do echo "server=$entry"; done
	} >"$KL_DIR/dns.saved.new" && mv "$KL_DIR/dns.saved.new" "$KL_DIR/dns.saved" || return 1
	uci -q delete 'dhcp.@dnsmasq[0].server'
	for entry in $servers; do
		case $entry in /*) uci add_list "dhcp.@dnsmasq[0].server=$entry" ;; esac
	done
	server=$(cat "$KL_DIR/server" 2>/dev/null)
	if [ -n "$server" ] && ! is_ipv4 "$server"; then
		awk '$1 == "nameserver" { print $2 }' /tmp/resolv.conf.d/resolv.conf.auto /tmp/resolv.conf.auto 2>/dev/null |
			while read -r resolver; do uci add_list "dhcp.@dnsmasq[0].server=/$server/$resolver"; done
	fi
	uci add_list "dhcp.@dnsmasq[0].server=127.0.0.1#$KL_DNS_PORT"
	uci set 'dhcp.@dnsmasq[0].noresolv=1'
	uci commit dhcp
	/etc/init.d/dnsmasq restart >/dev/null 2>&1
	return 0
}

dns_off() {
	[ -e "$KL_DIR/dns.saved" ] || return 0
	uci -q delete 'dhcp.@dnsmasq[0].server'
	uci -q delete 'dhcp.@dnsmasq[0].noresolv'
	while IFS='=' read -r key value; do
		case $key in
		noresolv) [ -z "$value" ] || uci set "dhcp.@dnsmasq[0].noresolv=$value" ;;
		server) uci add_list "dhcp.@dnsmasq[0].server=$value" ;;
		esac
	done <"$KL_DIR/dns.saved"
	uci commit dhcp
	rm -f "$KL_DIR/dns.saved"
	/etc/init.d/dnsmasq restart >/dev/null 2>&1
	return 0
}

core_running() {
	pid=$(cat "$KL_RUN/xray.pid" 2>/dev/null)
	[ -n "$pid" ] && kill -0 "$pid" 2>/dev/null
}

# procd runs the core and the watch, each restarted within seconds when it dies (respawn:
# a run shorter than an hour counts as a crash, the next start comes 5 s later, never give up).
start_service() {
	[ -e "$KL_DIR/confirmed" ] || [ -e "$KL_RUN/trial" ] || return 0
	[ -s "$KL_DIR/xray.json" ] || { log "no configuration: not started"; return 1; }
	mkdir -p "$KL_RUN"
	rm -f "$KL_RUN/stopping"
	procd_open_instance core
	procd_set_param command xray run -c "$KL_DIR/xray.json"
	procd_set_param file "$KL_DIR/xray.json"
	procd_set_param pidfile "$KL_RUN/xray.pid"
	procd_set_param respawn 3600 5 0
	procd_close_instance
	procd_open_instance watch
	procd_set_param command "$KL_SELF" watch
	procd_set_param env KORVALINK_HEALTH_SECONDS="${KORVALINK_HEALTH_SECONDS:-60}" \
		KORVALINK_HEALTH_FAILS="${KORVALINK_HEALTH_FAILS:-2}" \
		KORVALINK_REFRESH_SECONDS="${KORVALINK_REFRESH_SECONDS:-86400}"
	procd_set_param respawn 3600 5 0
	procd_close_instance
}

stop_service() {
	mkdir -p "$KL_RUN" && touch "$KL_RUN/stopping"
	direct ""
}

# procd ends the watch only after stop_service, and a watch that was just then bringing the
# tunnel up may have put something back: tidy up once more after it is gone.
vpn_down() {
	stop >/dev/null 2>&1
	direct ""
}

# Asks the check addresses through the tunnel; a running core is all that can be known
# without them.
healthy() {
	core_running || return 1
	[ -s "$KL_DIR/check" ] || return 0
	while IFS= read -r address || [ -n "$address" ]; do
		case $address in
		http://* | https://*)
			curl -s -g -o /dev/null -m 10 --socks5-hostname "127.0.0.1:$KL_SOCKS_PORT" -- "$address" && return 0 ;;
		esac
	done <"$KL_DIR/check"
	return 1
}

health() { mkdir -p "$KL_RUN" && echo "$1" >"$KL_RUN/health"; }

# Through the tunnel: rules and resolver on (logged when that changes anything).
tunnel() {
	health ok
	[ -e "$KL_RUN/stopping" ] && return 0
	rules_present && return 0
	# The resolver first: once "state" says rules=1, names go through the tunnel too.
	if dns_on && rules_on; then
		log "tunnel works: the home goes through the VPN"
	else
		rules_off
		log "the traffic rules could not be loaded: direct internet"
	fi
}

# Direct internet; REASON goes to the log when that changes anything.
direct() {
	if rules_present || [ -e "$KL_DIR/dns.saved" ]; then
		rules_off
		dns_off
		[ -n "$1" ] && log "$1: direct internet"
	fi
	return 0
}

# Fetches the configuration again; a refusal keeps the home on direct internet.
refetch() {
	if answer=$(refresh); then
		log "configuration fetched again"
		"$KL_SELF" reload >/dev/null 2>&1 # procd restarts the core only when its file changed
		return 0
	fi
	code=$(printf '%s\n' "$answer" | sed -n 's/^http=//p' | head -n 1)
	case $code in
	402 | 403 | 410)
		[ "$(cat "$KL_DIR/refused" 2>/dev/null)" = "$code" ] || log "the service refused the router (HTTP $code)"
		echo "$code" >"$KL_DIR/refused"
		;;
	*) log "configuration not fetched (HTTP ${code:-000})" ;;
	esac
	return 1
}

watch() {
	interval=${KORVALINK_HEALTH_SECONDS:-60}
	limit=${KORVALINK_HEALTH_FAILS:-2}
	fails=0
	fetched=$(date +%s)
	[ -e "$KL_DIR/refused" ] && fetched=0
	tries=0
	while ! core_running && [ $tries -lt 10 ]; do sleep 1; tries=$((tries + 1)); done
	while :; do
		now=$(date +%s)
		since=$((now - fetched))
		if [ $since -ge "${KORVALINK_REFRESH_SECONDS:-86400}" ] || { [ -e "$KL_DIR/refused" ] && [ $since -ge 3600 ]; }; then
			refetch
			fetched=$now
		fi
		if [ -e "$KL_DIR/refused" ]; then
			health refused
			lock; direct "the service refuses the router"; unlock
		elif healthy; then
			fails=0
			lock; tunnel; unlock
		else
			fails=$((fails + 1))
			health down
			[ $fails -ge "$limit" ] && { lock; direct "the tunnel carries no traffic"; unlock; }
			if [ $fails -eq 3 ] || [ $((fails % 60)) -eq 0 ]; then
				refetch && fails=0
				fetched=$now
			fi
		fi
		sleep "$interval"
	done
}

vpn_on() {
	[ -s "$KL_DIR/xray.json" ] || { echo "no configuration"; return 1; }
	mkdir -p "$KL_RUN"
	vpn_down
	start
}

trial() {
	mkdir -p "$KL_RUN"
	token=$(date +%s)$$
	echo "$token" >"$KL_RUN/trial"
	# Not confirmed until the client has seen it work, whatever an earlier install had.
	rm -f "$KL_DIR/confirmed"
	disable 2>/dev/null
	# Armed before anything changes, deaf to the SSH session's hang-up: it outlives the client.
	(trap '' HUP; exec "$KL_SELF" undo_later "$token") </dev/null >/dev/null 2>&1 &
	echo $! >"$KL_RUN/undo.pid"
	log "trial started"
	lock
	vpn_on || { end_undo; vpn_down; unlock; return 1; }
	unlock
}

# The trial's undo: unless confirmed (the token gone) in time, back to direct internet.
undo_later() {
	sleep "${KORVALINK_TRIAL_SECONDS:-120}" &
	sleeper=$!
	trap 'kill "$sleeper" 2>/dev/null; exit 0' TERM
	wait "$sleeper"
	lock
	if [ "$(cat "$KL_RUN/trial" 2>/dev/null)" = "$1" ]; then
		rm -f "$KL_RUN/trial" "$KL_RUN/undo.pid"
		vpn_down
		log "trial not confirmed: direct internet restored"
	fi
	unlock
	return 0
}

# A pending undo has nothing left to do once the trial is confirmed or removed.
end_undo() {
	undo=$(cat "$KL_RUN/undo.pid" 2>/dev/null)
	rm -f "$KL_RUN/trial" "$KL_RUN/undo.pid"
	# undo.pid lives in /var/run (gone at boot) and goes with the undo, so it names the undo.
	[ -n "$undo" ] && kill "$undo" 2>/dev/null
	return 0
}

state() {
	if rules_present && core_running; then say rules 1; else say rules 0; fi
	if [ -e "$KL_RUN/trial" ]; then say trial 1; else say trial 0; fi
	say health "$(cat "$KL_RUN/health" 2>/dev/null)"
	say refused "$(cat "$KL_DIR/refused" 2>/dev/null)"
}

confirm() {
	lock
	end_undo
	touch "$KL_DIR/confirmed"
	enable # rc.common's: started again at boot
	log "confirmed"
	unlock
	say confirmed 1
}

remove() {
	lock
	end_undo
	rm -f "$KL_DIR/confirmed"
	vpn_down
	# A core an older version of this script started on its own (its pid file may be stale).
	core_running && grep -q xray "/proc/$pid/cmdline" 2>/dev/null && kill "$pid" 2>/dev/null
	disable 2>/dev/null
	installed=$(installed_by_us)
	if [ -n "$installed" ]; then
		# shellcheck disable=SC2086 # a list of package names
		case $(package_manager) in
		opkg) opkg remove $installed >/dev/null 2>&1 ;;
		apk) apk del $installed >/dev/null 2>&1 ;;
		esac
	fi
	rm -rf "$KL_DIR" "$KL_RUN"
	rm -f "$KL_SELF"
	log "removed"
	unlock
	[ ! -e "$KL_DIR" ]
}
