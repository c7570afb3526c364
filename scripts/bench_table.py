#!/usr/bin/env python3
"""Prints the table of scripts/bench from Google Benchmark JSON files: each row a measure, ours,
the peer or baseline it is held against, the ratio, and the aim."""
import json
import sys

results = {}
for path in sys.argv[1:]:
    with open(path) as f:
        for run in json.load(f)["benchmarks"]:
            # The median of repeated benchmarks, or the one run of the others.
            if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
                continue
            name = run.get("run_name", run["name"])
            results[name] = run


def find(prefix):
    for name, run in results.items():
        if name == prefix or name.startswith(prefix + "/"):
            return run
    return None


def value(prefix, counter=None):
    """A counter of the benchmark named `prefix`, or its real time in its own unit."""
    run = find(prefix)
    if run is None:
        return None
    if counter is None:
        return run["real_time"]
    return run.get(counter)


def cell(number, digits=2):
    if number is None:
        return "-"
    if abs(number) >= 1000:
        return f"{number:,.0f}".replace(",", " ")
    return f"{number:.{digits}f}"


rows = []


def ratio_row(measure, ours, peer, peer_name, aim, unit):
    ratio = ours / peer if ours is not None and peer not in (None, 0) else None
    rows.append((measure, cell(ours) + " " + unit, f"{peer_name} {cell(peer)} {unit}" if peer_name else "",
                 cell(ratio), aim))


def figure_row(measure, number, unit, aim):
    rows.append((measure, cell(number) + " " + unit, "", "", aim))


for curve in ("linear", "elastic", "back"):
    ours = value(f"TweenStep/ours/{curve}", "time_per_tween_step")
    ours = None if ours is None else ours * 1e9
    tweeny = value(f"TweenStep/tweeny/{curve}", "time_per_tween_step")
    tweeny = None if tweeny is None else tweeny * 1e9
    baseline = value(f"TweenStep/baseline/{curve}", "time_per_tween_step")
    baseline = None if baseline is None else baseline * 1e9
    ratio_row(f"tween step, {curve}", ours, tweeny, "tweeny", "<= 0.35 x tweeny", "ns")
    ratio_row(f"tween step, {curve}", ours, baseline, "hand-written", "<= 1.6 x baseline", "ns")
start = value("TweenStart/ours", "time_per_start")
ratio_row("tween start", None if start is None else start * 1e9,
          None if value("TweenStart/tweeny", "time_per_start") is None
          else value("TweenStart/tweeny", "time_per_start") * 1e9, "tweeny", "<= 25 ns", "ns")
figure_row("heap allocations per tween start", value("TweenStart/ours", "allocations_per_start"), "", "0")
figure_row("heap allocations per tween pass", value("TweenStep/ours/linear", "allocations_per_pass"), "", "0")
for coins in (0, 100):
    # Ours and raw Bullet stepped in turn in one loop; the separate pair where that one is missing.
    together = f"BM_PhysicsStepLotVsRawBullet/coins:{coins}"
    if find(together) is not None:
        ratio_row(f"physics step, lot with {coins} coins", value(together, "ours_ns_per_step"),
                  value(together, "raw_ns_per_step"), "raw Bullet", "<= 1.15 x raw", "ns")
    else:
        ratio_row(f"physics step, lot with {coins} coins", value(f"BM_PhysicsStepLot/coins:{coins}", "ns_per_step"),
                  value(f"BM_PhysicsStepLotRawBullet/coins:{coins}", "ns_per_step"), "raw Bullet", "<= 1.15 x raw",
                  "ns")
idle = find("BM_HeadlessIdleFrame")
figure_row("headless idle frame, largest level",
           None if idle is None else idle["real_time"] * {"ns": 1e-3, "us": 1.0, "ms": 1e3}[idle["time_unit"]], "us",
           "<= 8 us")
figure_row("heap allocations per idle frame", value("BM_HeadlessIdleFrame", "allocations_per_frame"), "", "0")
figure_row("bot on the largest level", value("BM_HeadlessPlayWithBot", "frames_per_second"), "frames/s", ">= 60 000")
figure_row("heap allocations per bot frame", value("BM_HeadlessPlayWithBot", "allocations_per_frame"), "", "<= 0.2")
for name, run in sorted(results.items()):
    if name.startswith("BM_SolverProveShortest/"):
        level = name.split("/")[1]
        figure_row(f"solver, level index {level}: time", run["real_time"], run["time_unit"], "<= 1 s")
        figure_row(f"solver, level index {level}: peak memory", run.get("peak_MB"), "MB", "<= 100 MB")
for name, run in sorted(results.items()):
    if name.startswith("BM_HintSearchLargestLevel/"):
        quarters = name.split("/")[1]
        figure_row(f"hint on the largest lot, {quarters}/4 played", run["real_time"], run["time_unit"], "<= 100 ms")
figure_row("hint, every level and position: slowest", value("BM_HintSearchEveryLevel", "slowest_ms"), "ms",
           "<= 100 ms")
figure_row("solver, every level: slowest", value("BM_SolverProveEveryLevel", "slowest_ms"), "ms", "<= 1000 ms")
figure_row("solver, every level: largest peak", value("BM_SolverProveEveryLevel", "largest_peak_MB"), "MB",
           "<= 100 MB")
for width, height, aim in ((1080, 1920, "<= 250 MB"), (540, 960, "<= 150 MB")):
    figure_row(f"windowed resident peak, {width} x {height}",
               value(f"BM_PeakMemoryLargestLevel/{width}/{height}", "peak_MB"), "MB", aim)
figure_row("windowed game's own heap, 1080 x 1920", value("BM_RenderedFrameLargestLevel/1080/1920", "game_heap_MB"),
           "MB", "<= 50 MB")
for width, height in ((1080, 1920), (540, 960)):
    figure_row(f"rendered frame, main-thread CPU, {width} x {height}",
               value(f"BM_RenderedFrameLargestLevel/{width}/{height}", "main_cpu_ms"), "ms", "<= 3 ms")
figure_row("start-up to the first frame, in process", value("BM_StartupToFirstFrameInProcess"), "ms", "<= 200 ms")
figure_row("launch to the first frame, new process", value("BM_LaunchToFirstFrame"), "ms", "")

header = ("measure", "ours", "against", "ratio", "aim")
widths = [max(len(str(row[i])) for row in rows + [header]) for i in range(len(header))]
print(" | ".join(h.ljust(w) for h, w in zip(header, widths)))
print("-|-".join("-" * w for w in widths))
for row in rows:
    print(" | ".join(str(c).ljust(w) for c, w in zip(row, widths)))
