#!/usr/bin/env python3
"""Start-up, memory and CPU of the program next to a bare Qt Quick window, in one run.

Runs under the X server and development service that scripts/bench starts. Every figure is a
median over several launches and is given as a ratio to the bare window measured in the same
run (CPU shares are absolute: the bare window's own is printed beside them). Prints a table and
writes the same figures as JSON.
"""
import argparse
import json
import os
import select
import statistics
import subprocess
import tempfile
import time
import urllib.request

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime + stime


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    raise RuntimeError("no VmRSS")


class Program:
    """A launched program whose output lines are awaited; ended by its process id."""

    def __init__(self, argv, env):
        self.started = time.monotonic()
        self.process = subprocess.Popen(argv, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True)
        self.pid = self.process.pid
        self.fd = self.process.stdout.fileno()  # read raw: a buffered reader hides lines from select
        self.buffer = b""
        self.pending = []
        self.output = []

    def _lines(self, timeout):
        """Complete lines printed within `timeout` seconds; None once the program ended."""
        ready, _, _ = select.select([self.fd], [], [], max(0.0, timeout))
        if not ready:
            return []
        chunk = os.read(self.fd, 65536)
        if not chunk:
            return None
        self.buffer += chunk
        *lines, self.buffer = self.buffer.split(b"\n")
        return [line.decode(errors="replace").strip() for line in lines]

    def wait_for(self, line, timeout=60):
        """Seconds from launch until the program printed `line`."""
        deadline = time.monotonic() + timeout
        while self.pending or time.monotonic() < deadline:
            if not self.pending:
                lines = self._lines(deadline - time.monotonic())
                if lines is None:
                    raise RuntimeError(f"{line!r} never came: the program ended, saying:\n" + "\n".join(self.output[-20:]))
                now = time.monotonic() - self.started
                self.pending = [(text, now) for text in lines]
                continue
            text, at = self.pending.pop(0)
            self.output.append(text)
            if text == line:
                return at
        raise RuntimeError(f"{line!r} never came within {timeout} s; it said:\n" + "\n".join(self.output[-20:]))

    def send(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()

    def drain(self):
        """Reads what the program printed so far, so it never blocks on a full pipe."""
        while (lines := self._lines(0)):
            self.pending += [(text, time.monotonic() - self.started) for text in lines]

    def end(self):
        self.process.kill()
        self.process.wait()


def quiet_cpu(program, seconds):
    """Share of one core the program used over `seconds`, in per cent."""
    program.drain()
    before = cpu_seconds(program.pid)
    time.sleep(seconds)
    program.drain()
    return (cpu_seconds(program.pid) - before) * 100 / seconds


def quiet(argv, environment, ready, commands, seconds):
    """CPU share over a quiet stretch, visible and then hidden, after the commands set a state."""
    program = Program(argv, environment)
    try:
        program.wait_for(ready)
        for index, command in enumerate(commands):
            if index:
                time.sleep(1)  # the screen the previous command opened is there
            program.send(command)
        time.sleep(11)  # past the ten idle seconds after which the clocks rest
        visible = quiet_cpu(program, seconds)
        program.send("hide")
        time.sleep(2)
        return visible, quiet_cpu(program, seconds)
    finally:
        program.end()


def come_back(host, environment):
    """One launch past the welcome page, so later launches are a returning user's."""
    warm = Program(host, environment)
    try:
        warm.wait_for("first frame")
        warm.send("onboarded")
        warm.wait_for("home drawn")
        time.sleep(3)  # the fresh profile is cached
        warm.send("quit")
        warm.process.wait(timeout=10)
    finally:
        warm.end()


def control(service, path, body=None):
    request = urllib.request.Request(service + path, data=json.dumps(body or {}).encode(), method="POST",
                                     headers={"Content-Type": "application/json"})
    with urllib.request.urlopen(request, timeout=5) as answer:
        return json.load(answer)


def endurance(host, environment, figures):
    """Weeks of use compressed: resident memory and live objects after each round (the first
    is the warm-up), and their growth from the end of the warm-up to the end."""
    program = Program(host, environment)
    try:
        program.wait_for("first frame")
        program.send("onboarded")
        program.wait_for("home drawn")
        started = time.monotonic()
        program.send("endure")
        program.wait_for("endurance done", timeout=3600)
        rounds = [dict(pair.split("=") for pair in line.split()[3:]) for line in program.output
                  if line.startswith("endurance round")]
        program.send("quit")
        program.process.wait(timeout=60)
    finally:
        program.end()
    rss = [int(r["rss_kb"]) for r in rounds]
    heap = [int(r["heap_kb"]) for r in rounds]
    objects = [int(r["objects"]) for r in rounds]
    figures["endurance_minutes"] = (time.monotonic() - started) / 60
    figures["endurance_rss_kb"] = rss
    figures["endurance_heap_kb"] = heap
    figures["endurance_objects"] = objects
    figures["endurance_rss_growth_mb"] = (rss[-1] - rss[0]) / 1024
    figures["endurance_heap_growth_mb"] = (heap[-1] - heap[0]) / 1024
    figures["endurance_objects_growth"] = objects[-1] - objects[0]


def print_endurance(f):
    print(f"\nEndurance ({f['endurance_minutes']:.1f} min: 500 connects, 2 000 syncs, 200 tours, 100 support messages,"
          f" 50 sign-ins, in 10 rounds)")
    print("  round      " + " ".join(f"{i + 1:>7}" for i in range(len(f["endurance_rss_kb"]))))
    print("  RSS, MB    " + " ".join(f"{kb / 1024:7.1f}" for kb in f["endurance_rss_kb"]))
    print("  heap, MB   " + " ".join(f"{kb / 1024:7.1f}" for kb in f["endurance_heap_kb"]))
    print("  objects    " + " ".join(f"{n:7d}" for n in f["endurance_objects"]))
    print(f"  growth after the warm-up: {f['endurance_rss_growth_mb']:+.2f} MB (goal ≤ 2), "
          f"{f['endurance_objects_growth']:+d} objects (goal 0); heap in use {f['endurance_heap_growth_mb']:+.2f} MB")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--service", required=True)
    parser.add_argument("--launches", type=int, default=5)
    parser.add_argument("--seconds", type=int, default=60, help="length of each quiet-CPU measurement")
    parser.add_argument("--json", required=True)
    parser.add_argument("--only", choices=["endurance", "connecting"], help="only this part")
    args = parser.parse_args()
    env = dict(os.environ, KORVALINK_REPORT_FIRST_FRAME="1")
    bare = [f"{args.bin}/bare_window"]
    floor = [f"{args.bin}/library_floor"]
    app = [f"{args.bin}/Korvalink"]
    host = [f"{args.bin}/bench_host"]
    token = control(args.service, "/control/session")["token"]
    signed_in = dict(env, KORVALINK_BENCH_TOKEN=token)
    figures = {}
    if args.only == "endurance":
        endurance(host, signed_in, figures)
        print_endurance(figures)
        return
    if args.only == "connecting":
        come_back(host, signed_in)
        visible, hidden = quiet(host, signed_in, "home drawn", ["state connecting"], args.seconds)
        print(f"connecting: visible {visible:.2f}, hidden {hidden:.2f} (% of one core over {args.seconds} s)")
        return

    def launches(run):
        return [run() for _ in range(args.launches)]

    # Launch to first frame and memory 20 s later, signed out; bare window and program in turn.
    def start_and_settle(argv):
        program = Program(argv, env)
        try:
            first = program.wait_for("first frame")
            cpu = cpu_seconds(program.pid)
            time.sleep(max(0.0, 20 - (time.monotonic() - program.started)))
            program.drain()
            return first, cpu, rss_mb(program.pid)
        finally:
            program.end()

    runs = launches(lambda: (start_and_settle(bare), start_and_settle(app), start_and_settle(floor)))
    for index, name in enumerate(["bare", "app", "floor"]):
        figures[f"{name}_first_frame_ms"] = statistics.median(r[index][0] for r in runs) * 1000
        figures[f"{name}_cpu_to_first_frame_s"] = statistics.median(r[index][1] for r in runs)
        figures[f"{name}_rss_20s_mb"] = statistics.median(r[index][2] for r in runs)

    # A returning user: stored session and cached profile, "/me" answering only after 5 s.
    come_back(host, signed_in)
    control(args.service, "/control/fault", {"path": "/api/app/v1/me", "delay_ms": 5000})

    def home_from_cache():
        program = Program(host, signed_in)
        try:
            return program.wait_for("home drawn")
        finally:
            program.end()

    try:
        figures["app_home_from_cache_ms"] = statistics.median(launches(home_from_cache)) * 1000
    finally:
        control(args.service, "/control/reset")

    # Memory after every tab and the server chooser.
    def after_tour():
        program = Program(host, signed_in)
        try:
            program.wait_for("home drawn")
            program.send("tour")
            program.wait_for("tour done")
            time.sleep(3)
            program.drain()
            return rss_mb(program.pid)
        finally:
            program.end()

    figures["app_rss_after_tour_mb"] = statistics.median(launches(after_tour))

    states = {"off": "state off", "connecting": "state connecting", "on": "state on", "error": "state error"}
    for name, command in states.items():
        figures[f"cpu_{name}_visible_pct"], figures[f"cpu_{name}_hidden_pct"] = quiet(host, signed_in, "home drawn", [command], args.seconds)
    with tempfile.TemporaryDirectory() as stranger:  # nobody signed in on this machine yet
        figures["cpu_tv_visible_pct"], figures["cpu_tv_hidden_pct"] = quiet(host, dict(env, HOME=stranger), "first frame",
                                                                         ["onboarded", "tv"], args.seconds)
    bare_program = Program(bare, env)
    try:
        bare_program.wait_for("first frame")
        time.sleep(11)
        figures["cpu_bare_visible_pct"] = quiet_cpu(bare_program, args.seconds)
    finally:
        bare_program.end()

    endurance(host, signed_in, figures)

    build = subprocess.run([f"{args.bin}/bench_config_build"], capture_output=True, text=True, check=True).stdout
    figures["config_build_1mb_ms"] = float(build.split(":")[1].split()[0])
    orb = subprocess.run([f"{args.bin}/bench_orb_frame"], capture_output=True, text=True, check=True).stdout
    for line in orb.splitlines():  # "orb frame 210: 2.468 ms"
        size, ms = line.removeprefix("orb frame ").split(":")
        figures[f"orb_frame_{size}_ms"] = float(ms.split()[0])

    f = figures
    ratios = {
        "first_frame": f["app_first_frame_ms"] / f["bare_first_frame_ms"],
        "cpu_to_first_frame": f["app_cpu_to_first_frame_s"] / max(f["bare_cpu_to_first_frame_s"], 1 / TICKS),
        "home_from_cache": f["app_home_from_cache_ms"] / f["bare_first_frame_ms"],
        "rss_20s": f["app_rss_20s_mb"] / f["bare_rss_20s_mb"],
        "rss_after_tour": f["app_rss_after_tour_mb"] / f["bare_rss_20s_mb"],
        "floor_first_frame": f["app_first_frame_ms"] / f["floor_first_frame_ms"],
        "floor_rss_20s": f["app_rss_20s_mb"] / f["floor_rss_20s_mb"],
        "floor_rss_after_tour": f["app_rss_after_tour_mb"] / f["floor_rss_20s_mb"],
    }
    goals = {"first_frame": 1.3, "home_from_cache": 1.6, "rss_20s": 1.4, "rss_after_tour": 1.6,
             "floor_first_frame": 1.2, "floor_rss_20s": 1.25, "floor_rss_after_tour": 1.4}
    rows = [
        ("launch → first frame", f"{f['app_first_frame_ms']:.0f} ms", f"{f['bare_first_frame_ms']:.0f} ms", "first_frame"),
        ("CPU until the first frame", f"{f['app_cpu_to_first_frame_s']:.2f} s", f"{f['bare_cpu_to_first_frame_s']:.2f} s", "cpu_to_first_frame"),
        ("launch → home tab from cache (/me 5 s late)", f"{f['app_home_from_cache_ms']:.0f} ms", f"{f['bare_first_frame_ms']:.0f} ms", "home_from_cache"),
        ("memory 20 s after start", f"{f['app_rss_20s_mb']:.1f} MB", f"{f['bare_rss_20s_mb']:.1f} MB", "rss_20s"),
        ("memory after every tab and the chooser", f"{f['app_rss_after_tour_mb']:.1f} MB", f"{f['bare_rss_20s_mb']:.1f} MB", "rss_after_tour"),
        ("against the libraries' floor:", "", "", None),
        ("  launch → first frame", f"{f['app_first_frame_ms']:.0f} ms", f"{f['floor_first_frame_ms']:.0f} ms", "floor_first_frame"),
        ("  memory 20 s after start", f"{f['app_rss_20s_mb']:.1f} MB", f"{f['floor_rss_20s_mb']:.1f} MB", "floor_rss_20s"),
        ("  memory after every tab and the chooser", f"{f['app_rss_after_tour_mb']:.1f} MB", f"{f['floor_rss_20s_mb']:.1f} MB", "floor_rss_after_tour"),
    ]
    print(f"\n{'Figure':<46} {'Korvalink':>11} {'Bare':>9} {'Ratio':>7} {'Goal':>6}")
    for label, ours, theirs, key in rows:
        if key is None:
            print(label)
            continue
        goal = f"≤{goals[key]}" if key in goals else ""
        print(f"{label:<46} {ours:>11} {theirs:>9} {ratios[key]:>6.2f}× {goal:>6}")
    print(f"\nQuiet CPU over {args.seconds} s (% of one core; goals: visible ≤ 0.5, hidden ≤ 0.1;"
          f" bare window visible {f['cpu_bare_visible_pct']:.2f})")
    for name in list(states) + ["tv"]:
        print(f"  {name:<11} visible {f[f'cpu_{name}_visible_pct']:5.2f}   hidden {f[f'cpu_{name}_hidden_pct']:5.2f}")
    print(f"\nConfiguration from a 1 MB subscription: {f['config_build_1mb_ms']:.2f} ms per build (goal ≤ 5)")
    print(f"Connecting orb, painting one frame: {f['orb_frame_210_ms']:.2f} ms at 210 px, {f['orb_frame_440_ms']:.2f} ms at 440 px"
          " (the television's); at 60 frames a second")
    print_endurance(figures)
    with open(args.json, "w") as out:
        json.dump({"launches": args.launches, "quiet_seconds": args.seconds, "figures": figures, "ratios": ratios},
                  out, indent=2)
    print(f"\nFigures written to {args.json}")


if __name__ == "__main__":
    main()
