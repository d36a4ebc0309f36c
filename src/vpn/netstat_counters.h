#pragma once

#include <QString>
#include <optional>
#include <utility>

using NetstatCounters = std::pair<qint64, qint64>; // input bytes, output bytes

// The tunnel interface's byte counters from macOS "netstat -ibn -I utun123" output: its
// link-level line, counted from the end so the address column may be there or not. Nothing
// when no line qualifies (the interface does not exist).
std::optional<NetstatCounters> parseNetstatCounters(const QString &netstatOutput);
