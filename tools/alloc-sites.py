#!/usr/bin/env python3
"""Names the callers behind the allocation sites the benchmark binary prints.

  cmake -S . -B build/prof -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-g1
  cmake --build build/prof -j8 --target outpost_bench
  OUTPOST_ALLOC_SITES=1 build/prof/bench/outpost_bench --benchmark_filter=Autoplay 2>sites.txt
  tools/alloc-sites.py build/prof/bench/outpost_bench sites.txt [TOP]

Each section's allocations are summed by the first frame that is not the standard library,
the JSON library or the engine's generic containers (World look-ups, Codec, Registry), so a
line names the code that asked. -g1 gives file and line numbers; a plain release build
gives function names only.
"""
import collections
import re
import subprocess
import sys

GENERIC = ("core/World.h", "core/World.cpp", "core/WorldState.h", "core/Codec", "core/Registry", "core/Entity.h",
           "/usr/include")


def symbolise(binary, offsets):
    names = {}
    for off in offsets:
        # A return address: step back into the call instruction.
        out = subprocess.run(["addr2line", "-C", "-f", "-i", "-e", binary, hex(int(off, 16) - 1)],
                             capture_output=True, text=True).stdout.strip().split("\n")
        names[off] = [(out[i], out[i + 1].split("../../")[-1]) for i in range(0, len(out) - 1, 2)]
    return names


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    binary, path = sys.argv[1], sys.argv[2]
    top = int(sys.argv[3]) if len(sys.argv) > 3 else 30
    text = open(path).read()
    pc = re.compile(r"outpost_bench\(\+(0x[0-9a-f]+)\)")
    for section in text.split("allocation sites (")[1:]:
        title = section.split(")")[0]
        names = symbolise(binary, sorted(set(pc.findall(section))))
        callers = collections.Counter()
        for site in section.split("\n-- ")[1:]:
            lines = site.split("\n")
            frames = [f for line in lines[1:] for m in [pc.search(line)] if m for f in names[m.group(1)]]
            caller = "?"
            for function, where in frames:
                if "outpost::" in function and not any(g in where for g in GENERIC):
                    caller = f"{function.split('(')[0]} [{where}]"
                    break
            callers[caller] += int(lines[0])
        print(f"== {title}")
        for caller, count in callers.most_common(top):
            print(f"{count:8d}  {caller}")


if __name__ == "__main__":
    main()
