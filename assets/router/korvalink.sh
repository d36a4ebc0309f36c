#!/bin/sh /etc/rc.common
# shellcheck disable=SC3044 # enable and disable come from rc.common
# Korvalink VPN for the whole home network, run by OpenWrt's init system.
#
# The desktop client installs this file as /etc/init.d/korvalink and drives it over SSH:
#   check    what stands in the way: foreign=, nft=, overlay_kb=, mem_kb=, pkg=
#   setup    installs the proxy core and curl; creates /etc/korvalink
#   refresh  fetches the configuration from /etc/korvalink/url as router /etc/korvalink/hwid;
#            on failure prints http= (000: no answer) and msg=
#   trial    switches the VPN on and arms an undo that restores direct internet unless
#            "confirm" comes within KORVALINK_TRIAL_SECONDS (120 s)
#   state    rules=1 while the traffic rules are in force, trial=1 while the undo is armed
#   confirm  makes the trial permanent (also across reboots)
#   remove   takes everything off again and deletes /etc/korvalink
# Answers are key=value lines. Nothing read from the network is ever run as shell code.

# Read by /etc/rc.common, which sources this file.
# shellcheck disable=SC2034
START=99
# shellcheck disable=SC2034
STOP=10
# shellcheck disable=SC2034
EXTRA_COMMANDS="check setup refresh trial state confirm remove undo_later"

KL_DIR=/etc/korvalink
KL_RUN=/var/run/korvalink
KL_SELF=/etc/init.d/korvalink
KL_SOCKS_PORT=10808
KL_REDIR_PORT=10809
KL_DNS_PORT=10853
KL_TABLE=korvalink

say() { printf '%s=%s\n' "$1" "$2"; }

# The firmware's package manager: opkg, or apk on newer OpenWrt.
package_manager() {
	if command -v opkg >/dev/null 2>&1; then echo opkg
	elif command -v apk >/dev/null 2>&1; then echo apk
	else echo none
	fi
}

# Another VPN that our rules would fight with.
foreign_vpn() {
	for name in passwall passwall2 openclash podkop sing-box v2raya xray ssclash shadowsocks-libev mihomo; do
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

# Installs the packages that are missing; remembers which, so "remove" takes only those.
setup() {
	if ! mkdir -p "$KL_DIR" || ! chmod 700 "$KL_DIR"; then
		echo "cannot create $KL_DIR"
		return 1
	fi
	missing=""
	command -v xray >/dev/null 2>&1 || missing="$missing xray-core"
	command -v curl >/dev/null 2>&1 || missing="$missing curl"
	[ -n "$missing" ] || return 0
	case $(package_manager) in
	opkg)
		opkg update 2>&1 || { echo "opkg update failed"; return 1; }
		# shellcheck disable=SC2086 # a list of package names
		opkg install $missing 2>&1 || { echo "opkg install failed:$missing"; return 1; }
		;;
	apk)
		apk update 2>&1 || { echo "apk update failed"; return 1; }
		# shellcheck disable=SC2086
		apk add $missing 2>&1 || { echo "apk add failed:$missing"; return 1; }
		;;
	*)
		echo "no package manager"
		return 1
		;;
	esac
	echo "$missing" >"$KL_DIR/installed"
}

# A value from the service's answer, accepted only when it is plain text of these characters.
clean_value() {
	case $1 in
	'' | *[!A-Za-z0-9._:/-]*) return 1 ;;
	esac
	printf '%s' "$1"
}

refresh() {
	url=$(cat "$KL_DIR/url" 2>/dev/null)
	hwid=$(cat "$KL_DIR/hwid" 2>/dev/null)
	case $url in
	https://* | http://*) ;;
	*) say http 0; say msg ""; return 1 ;;
	esac
	body="$KL_DIR/answer"
	rm -f "$body"
	code=$(curl -sS -g -m 60 -o "$body" -w '%{http_code}' -H "X-Hwid: $hwid" -- "$url" 2>/dev/null)
	[ -n "$code" ] || code=000
	if [ "$code" != 200 ]; then
		say http "$code"
		[ -s "$body" ] && say msg "$(head -c 500 "$body" | tr -d '\r' | head -n 1)"
		rm -f "$body"
		return 1
	fi
	server="" port="" uuid="" flow="" sni="" pbk="" sid=""
	while IFS='=' read -r key value; do
		value=$(printf '%s' "$value" | tr -d '\r')
		case $key in
		KL_SERVER) server=$(clean_value "$value") ;;
		KL_PORT) port=$(clean_value "$value") ;;
		KL_UUID) uuid=$(clean_value "$value") ;;
		KL_FLOW) flow=$(clean_value "$value") ;;
		KL_SNI) sni=$(clean_value "$value") ;;
		KL_PBK) pbk=$(clean_value "$value") ;;
		KL_SID) sid=$(clean_value "$value") ;;
		esac
	done <"$body"
	rm -f "$body"
	case $port in '' | *[!0-9]*) port="" ;; esac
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
    {"tag": "dns", "listen": "0.0.0.0", "port": $KL_DNS_PORT, "protocol": "dokodemo-door",
     "settings": {"address": "1.1.1.1", "port": 53, "network": "udp"}}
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
	mv "$KL_DIR/xray.json.new" "$KL_DIR/xray.json"
	echo "$server" >"$KL_DIR/server"
}

# The traffic rules: the LAN's TCP to the proxy core, its DNS to the core's resolver; the
# router's own traffic and the VPN server itself go out directly.
rules_on() {
	server=$(cat "$KL_DIR/server" 2>/dev/null)
	rules="$KL_RUN/rules.nft"
	cat >"$rules" <<RULES
table inet $KL_TABLE {
	chain prerouting {
		type nat hook prerouting priority dstnat - 5; policy accept;
		iifname != "br-lan" return
		ip daddr { 0.0.0.0/8, 10.0.0.0/8, 127.0.0.0/8, 169.254.0.0/16, 172.16.0.0/12, 192.168.0.0/16, 224.0.0.0/4, 240.0.0.0/4 } return
		ip daddr $server return
		udp dport 53 redirect to :$KL_DNS_PORT
		tcp dport 53 redirect to :$KL_DNS_PORT
		meta l4proto tcp redirect to :$KL_REDIR_PORT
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

core_running() {
	pid=$(cat "$KL_RUN/xray.pid" 2>/dev/null)
	[ -n "$pid" ] && kill -0 "$pid" 2>/dev/null
}

core_on() {
	core_running && return 0
	(trap '' HUP; exec xray run -c "$KL_DIR/xray.json") </dev/null >/dev/null 2>&1 &
	echo $! >"$KL_RUN/xray.pid"
	# A core that cannot run its configuration ends at once: give it a moment to do so, so
	# that it is never reported as running.
	sleep 1
	core_running || { rm -f "$KL_RUN/xray.pid"; echo "the core stopped at once"; return 1; }
}

core_off() {
	pid=$(cat "$KL_RUN/xray.pid" 2>/dev/null)
	[ -n "$pid" ] && kill "$pid" 2>/dev/null
	rm -f "$KL_RUN/xray.pid"
	return 0
}

vpn_on() {
	[ -s "$KL_DIR/xray.json" ] || { echo "no configuration"; return 1; }
	mkdir -p "$KL_RUN"
	core_on && rules_on
}

vpn_off() {
	rules_off
	core_off
}

trial() {
	mkdir -p "$KL_RUN"
	token=$(date +%s)$$
	echo "$token" >"$KL_RUN/trial"
	# Armed before anything changes, deaf to the SSH session's hang-up: it outlives the client.
	(trap '' HUP; exec "$KL_SELF" undo_later "$token") </dev/null >/dev/null 2>&1 &
	vpn_on || { vpn_off; rm -f "$KL_RUN/trial"; return 1; }
}

# The trial's undo: unless confirmed (the token gone) in time, back to direct internet.
undo_later() {
	sleep "${KORVALINK_TRIAL_SECONDS:-120}"
	[ "$(cat "$KL_RUN/trial" 2>/dev/null)" = "$1" ] || return 0
	vpn_off
	rm -f "$KL_RUN/trial"
	logger -t korvalink "trial not confirmed: direct internet restored" 2>/dev/null
	return 0
}

state() {
	if nft list table inet "$KL_TABLE" >/dev/null 2>&1 && core_running; then say rules 1; else say rules 0; fi
	if [ -e "$KL_RUN/trial" ]; then say trial 1; else say trial 0; fi
}

confirm() {
	rm -f "$KL_RUN/trial"
	touch "$KL_DIR/confirmed"
	enable # rc.common's: started again at boot
	say confirmed 1
}

start() {
	[ -e "$KL_DIR/confirmed" ] || return 0
	vpn_on
}

stop() {
	vpn_off
}

remove() {
	rm -f "$KL_RUN/trial"
	vpn_off
	disable 2>/dev/null
	installed=$(cat "$KL_DIR/installed" 2>/dev/null)
	if [ -n "$installed" ]; then
		# shellcheck disable=SC2086 # a list of package names
		case $(package_manager) in
		opkg) opkg remove $installed >/dev/null 2>&1 ;;
		apk) apk del $installed >/dev/null 2>&1 ;;
		esac
	fi
	rm -rf "$KL_DIR" "$KL_RUN"
	rm -f "$KL_SELF"
	[ ! -e "$KL_DIR" ]
}
