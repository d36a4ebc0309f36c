#!/usr/bin/env python3
"""Writes Korvalink's animated emoji: small vector Lottie animations, gzipped to assets/emoji/<name>.tgs.

Run from anywhere: python3 tools/emoji/make_emoji.py. The output is committed; rerun after changes.
"""
import gzip
import json
import math
import pathlib

FPS = 30
FRAMES = 60  # two-second loops
OUT = pathlib.Path(__file__).resolve().parents[2] / "assets" / "emoji"


def rgb(hex_colour):
    value = int(hex_colour.lstrip("#"), 16)
    return [((value >> 16) & 255) / 255, ((value >> 8) & 255) / 255, (value & 255) / 255, 1]


def static(value):
    return {"a": 0, "k": value}


def animated(*keys):
    """keys: (frame, value) pairs; eased in and out, the last one holds."""
    frames = []
    for index, (frame, value) in enumerate(keys):
        value = value if isinstance(value, list) else [value]
        key = {"t": frame, "s": value}
        if index < len(keys) - 1:
            key["i"] = {"x": [0.45] * len(value), "y": [1] * len(value)}
            key["o"] = {"x": [0.55] * len(value), "y": [0] * len(value)}
        frames.append(key)
    return {"a": 1, "k": frames}


def path(points, closed=True):
    zero = [[0, 0] for _ in points]
    return {"ty": "sh", "ks": static({"c": closed, "v": points, "i": zero, "o": zero})}


def ellipse(cx, cy, w, h=None, size=None):
    return {"ty": "el", "p": static([cx, cy]), "s": size or static([w, h if h is not None else w])}


def rect(cx, cy, w, h, r=0):
    return {"ty": "rc", "p": static([cx, cy]), "s": static([w, h]), "r": static(r)}


def fill(colour, opacity=100):
    return {"ty": "fl", "c": static(rgb(colour)), "o": opacity if isinstance(opacity, dict) else static(opacity), "r": 1}


def stroke(colour, width, opacity=100):
    return {"ty": "st", "c": static(rgb(colour)), "o": static(opacity), "w": static(width), "lc": 2, "lj": 2}


def trim(start, end):
    return {"ty": "tm", "s": start if isinstance(start, dict) else static(start),
            "e": end if isinstance(end, dict) else static(end), "o": static(0), "m": 1}


def group(*items, position=(0, 0), anchor=(0, 0), scale=None, rotation=None, opacity=None):
    transform = {"ty": "tr", "p": static(list(position)), "a": static(list(anchor)),
                 "s": scale or static([100, 100]), "r": rotation or static(0), "o": opacity or static(100)}
    return {"ty": "gr", "it": list(items) + [transform]}


def layer(name, shapes, position=None, scale=None, rotation=None, opacity=None, index=1):
    return {
        "ddd": 0, "ind": index, "ty": 4, "nm": name, "sr": 1, "ao": 0, "bm": 0,
        "ip": 0, "op": FRAMES, "st": 0,
        "ks": {
            "o": opacity or static(100),
            "r": rotation or static(0),
            "p": position or static([50, 50, 0]),
            "a": static([50, 50, 0]),
            "s": scale or static([100, 100, 100]),
        },
        "shapes": shapes,
    }


def pulse(low=96, high=106):
    return animated((0, [low, low, 100]), (30, [high, high, 100]), (60, [low, low, 100]))


def sway(angle):
    return animated((0, -angle), (30, angle), (60, -angle))


def bob(distance):
    return animated((0, [50, 50 - distance, 0]), (30, [50, 50 + distance, 0]), (60, [50, 50 - distance, 0]))


def animation(name, layers):
    """layers: listed bottom first; Lottie draws its first layer on top."""
    layers = list(reversed(layers))
    for index, item in enumerate(layers):
        item["ind"] = index + 1
    return {"v": "5.7.4", "fr": FPS, "ip": 0, "op": FRAMES, "w": 100, "h": 100, "nm": name,
            "ddd": 0, "assets": [], "layers": layers}


def arc_points(cx, cy, r, start_deg, end_deg, steps=12):
    points = []
    for i in range(steps + 1):
        a = math.radians(start_deg + (end_deg - start_deg) * i / steps)
        points.append([round(cx + r * math.cos(a), 2), round(cy + r * math.sin(a), 2)])
    return points


def emoji():
    # No glow of its own: every place that shows the bolt draws the disc behind it.
    yield "bolt", animation("bolt", [
        layer("bolt", [group(path([[58, 8], [24, 56], [46, 56], [38, 92], [76, 40], [53, 40], [62, 8]]),
                             fill("#FFC83D"), stroke("#FF9F1C", 3))], scale=pulse(94, 106), rotation=sway(4)),
    ])
    yield "down", animation("down", [
        layer("arrow", [group(rect(50, 34, 16, 40, 6), fill("#8FB3FF")),
                        group(path([[26, 52], [74, 52], [50, 82]]), fill("#8FB3FF"), stroke("#6D8CFF", 2))],
              position=bob(5)),
    ])
    yield "globe", animation("globe", [
        layer("sphere", [group(ellipse(50, 50, 78), fill("#2E8BFF"), stroke("#9FD0FF", 3))]),
        layer("meridian", [group(ellipse(50, 50, 0, 0, size=animated((0, [10, 78]), (30, [70, 78]), (60, [10, 78]))),
                                 stroke("#CFE7FF", 3, 80))]),
        layer("equator", [group(path([[12, 50], [88, 50]], closed=False), stroke("#CFE7FF", 3, 80)),
                          group(path([[20, 30], [80, 30]], closed=False), stroke("#CFE7FF", 2, 60)),
                          group(path([[20, 70], [80, 70]], closed=False), stroke("#CFE7FF", 2, 60))]),
    ])
    yield "hourglass", animation("hourglass", [
        layer("glass", [group(path([[28, 14], [72, 14], [54, 50], [72, 86], [28, 86], [46, 50]]),
                              fill("#2A2F55"), stroke("#FBBF24", 4)),
                        group(path([[36, 22], [64, 22], [50, 44]]), fill("#FBBF24", animated((0, 100), (45, 20), (60, 100)))),
                        group(path([[50, 60], [64, 78], [36, 78]]), fill("#FBBF24", animated((0, 20), (45, 100), (60, 20))))],
              rotation=animated((0, 0), (45, 0), (60, 180))),
    ])
    yield "laptop", animation("laptop", [
        layer("laptop", [group(rect(50, 44, 64, 42, 5), fill("#2A2F55"), stroke("#A3ABCF", 3)),
                         group(rect(50, 44, 54, 32, 2), fill("#4F7CFF", animated((0, 55), (30, 100), (60, 55)))),
                         group(rect(50, 72, 82, 8, 4), fill("#A3ABCF"))]),
    ])
    yield "lock", animation("lock", [
        layer("shackle", [group(path(arc_points(50, 44, 16, 180, 360), closed=False), stroke("#A3ABCF", 7))],
              position=animated((0, [50, 46, 0]), (20, [50, 40, 0]), (40, [50, 50, 0]), (60, [50, 46, 0]))),
        layer("body", [group(rect(50, 62, 50, 38, 8), fill("#FBBF24"), stroke("#E8A317", 3)),
                       group(ellipse(50, 60, 9), fill("#7A4B00")),
                       group(rect(50, 68, 4, 10, 2), fill("#7A4B00"))]),
    ])
    yield "phone", animation("phone", [
        layer("phone", [group(rect(50, 50, 40, 74, 9), fill("#2A2F55"), stroke("#A3ABCF", 3)),
                        group(rect(50, 48, 32, 56, 4), fill("#4F7CFF", animated((0, 60), (30, 100), (60, 60)))),
                        group(ellipse(50, 82, 5), fill("#A3ABCF"))],
              rotation=sway(6)),
    ])
    yield "shield", animation("shield", [
        layer("shield", [group(path([[50, 10], [84, 22], [80, 56], [50, 90], [20, 56], [16, 22]]),
                               fill("#34D399"), stroke("#1FA97A", 3)),
                         group(path([[34, 50], [46, 62], [68, 38]], closed=False), stroke("#FFFFFF", 7),
                               trim(0, animated((0, 0), (24, 100), (60, 100))))],
              scale=pulse(96, 104)),
    ])
    yield "sync", animation("sync", [
        layer("arrows", [group(path(arc_points(50, 50, 28, 200, 340), closed=False), stroke("#4F7CFF", 8)),
                         group(path([[76, 30], [82, 44], [68, 44]]), fill("#4F7CFF")),
                         group(path(arc_points(50, 50, 28, 20, 160), closed=False), stroke("#8FB3FF", 8)),
                         group(path([[24, 70], [18, 56], [32, 56]]), fill("#8FB3FF"))],
              rotation=animated((0, 0), (60, 360))),
    ])


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, data in emoji():
        text = json.dumps(data, separators=(",", ":")).encode()
        # A fixed timestamp keeps the files byte-identical between runs.
        (OUT / f"{name}.tgs").write_bytes(gzip.compress(text, mtime=0))
        print(f"{name}.tgs: {len(text)} bytes of JSON")


if __name__ == "__main__":
    main()
