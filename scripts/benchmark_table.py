"""Turns Google Benchmark JSON files into the tables docs/PERFORMANCE.md carries: nanoseconds
per stereo sample (medians), and the ratios to the history floor and to the pass-through VST3
at the same block size and input."""
import json
import platform
import sys

BLOCK_SIZES = (32, 64, 512, 4096)
INPUTS = ("fresh", "repeated")
MEMORY_RATES = (48000, 192000)
PASS_THROUGH = "passThrough.vst3/{input}/{size}"
FLOOR = "historyFloor.vst3/{input}/{size}"
PRODUCT = (("steady", "zanther.vst3/steady/{input}/{size}"),
           ("crossfade", "zanther.vst3/crossfade/{input}/{size}"))
IN_PROCESS = (("processBlock steady", "zanther.processBlock/steady/{size}"),
              ("processBlock crossfade", "zanther.processBlock/crossfade/{size}"),
              ("engine steady", "zanther.engine/steady/{size}"),
              ("engine crossfade", "zanther.engine/crossfade/{size}"))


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


def ns_per_sample(figures, name):
    entry = figures.get(name)
    return 1.0e9 / entry["items_per_second"] if entry else None


def cell(cost):
    return "-" if cost is None else f"{cost:.2f}"


def ratio(cost, reference):
    return "-" if cost is None or not reference else f"{cost / reference:.2f} ×"


def print_hosted(figures, input_kind):
    print(f"Through JUCE's VST3 hosting, {input_kind} input: ns per stereo sample, and ratios")
    print()
    headings = ["block", "pass-through", "floor"]
    for title, _ in PRODUCT:
        headings += [title, f"{title} / floor", f"{title} / pass-through"]
    print("| " + " | ".join(headings) + " |")
    print("|---" * len(headings) + "|")

    for size in BLOCK_SIZES:
        pass_through = ns_per_sample(figures, PASS_THROUGH.format(input=input_kind, size=size))
        floor = ns_per_sample(figures, FLOOR.format(input=input_kind, size=size))
        cells = [str(size), cell(pass_through), cell(floor)]
        for _, name in PRODUCT:
            cost = ns_per_sample(figures, name.format(input=input_kind, size=size))
            cells += [cell(cost), ratio(cost, floor), ratio(cost, pass_through)]
        print("| " + " | ".join(cells) + " |")
    print()


def print_in_process(figures):
    if not any(figures.get(name.format(size=size)) for _, name in IN_PROCESS for size in BLOCK_SIZES):
        return
    print("In this process, repeated input: ns per stereo sample (ratio to the hosted floor)")
    print()
    print("| block | " + " | ".join(title for title, _ in IN_PROCESS) + " |")
    print("|---" * (len(IN_PROCESS) + 1) + "|")
    for size in BLOCK_SIZES:
        floor = ns_per_sample(figures, FLOOR.format(input="repeated", size=size))
        cells = []
        for _, name in IN_PROCESS:
            cost = ns_per_sample(figures, name.format(size=size))
            cells.append(cell(cost) + ("" if cost is None or not floor else f" ({cost / floor:.2f} ×)"))
        print(f"| {size} | " + " | ".join(cells) + " |")
    print()


def print_instances(figures):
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


def main(paths):
    figures, context = medians(paths)
    print(f"Machine: {context.get('num_cpus', '?')} CPUs at {context.get('mhz_per_cpu', '?')} MHz, "
          f"{platform.system()} {platform.machine()}; load {context.get('load_avg', '?')}; "
          f"date {context.get('date', '?')}")
    print()
    for input_kind in INPUTS:
        print_hosted(figures, input_kind)
    print_in_process(figures)
    print_instances(figures)


if __name__ == "__main__":
    main(sys.argv[1:])
