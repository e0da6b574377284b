"""Turns Google Benchmark JSON files into the table docs/PERFORMANCE.md carries: nanoseconds per
stereo sample (medians) and, in brackets, the ratio to the pass-through VST3 at the same
block size."""
import json
import platform
import sys

BLOCK_SIZES = (32, 64, 512, 4096)
MEMORY_RATES = (48000, 192000)
COLUMNS = (
    ("copy", "floor.copy/{}"),
    ("ring floor", "floor.ring/{}"),
    ("pass-through VST3", "passThrough.vst3/{}"),
    ("VST3 steady", "zanther.vst3/steady/{}"),
    ("VST3 crossfade", "zanther.vst3/crossfade/{}"),
    ("processBlock steady", "zanther.processBlock/steady/{}"),
    ("processBlock crossfade", "zanther.processBlock/crossfade/{}"),
    ("engine steady", "zanther.engine/steady/{}"),
    ("engine crossfade", "zanther.engine/crossfade/{}"),
)


def medians(paths):
    figures, context = {}, {}
    for path in paths:
        with open(path) as file:
            report = json.load(file)
        context = report.get("context", context)
        for entry in report["benchmarks"]:
            if entry.get("aggregate_name", "median") == "median":
                name = entry.get("run_name", entry["name"]).split("/iterations:")[0]
                figures[name] = entry
    return figures, context


def ns_per_sample(entry):
    return 1.0e9 / entry["items_per_second"]


def main(paths):
    figures, context = medians(paths)
    print(f"Machine: {context.get('num_cpus', '?')} CPUs at {context.get('mhz_per_cpu', '?')} MHz, "
          f"{platform.system()} {platform.machine()}; date {context.get('date', '?')}")
    print()
    print("ns per stereo sample (ratio to the pass-through VST3)")
    print()
    print("| block | " + " | ".join(title for title, _ in COLUMNS) + " |")
    print("|---" * (len(COLUMNS) + 1) + "|")

    for size in BLOCK_SIZES:
        reference = figures.get(f"passThrough.vst3/{size}")
        cells = []
        for _, name in COLUMNS:
            entry = figures.get(name.format(size))
            if entry is None:
                cells.append("-")
                continue
            cost = ns_per_sample(entry)
            ratio = f" ({cost / ns_per_sample(reference):.1f} ×)" if reference else ""
            cells.append(f"{cost:.2f}{ratio}")
        print(f"| {size} | " + " | ".join(cells) + " |")

    print()
    for subject in ("passThrough", "zanther"):
        create = figures.get(f"{subject}.vst3.createInstance")
        parts = []
        if create:
            parts.append(f"instance created in {create['real_time']:.2f} {create['time_unit']}")
        for rate in MEMORY_RATES:
            memory = figures.get(f"{subject}.vst3.memory/{rate}")
            if memory:
                parts.append(f"{memory['residentBytesPerInstance'] / 1048576:.2f} MiB resident per instance "
                             f"at {rate // 1000} kHz")
        if parts:
            print(f"- {subject} VST3: " + ", ".join(parts))

    editor = figures.get("zanther.editor.open")
    if editor:
        print(f"- editor opened and first painted in {editor['real_time']:.2f} {editor['time_unit']}")


if __name__ == "__main__":
    main(sys.argv[1:])
