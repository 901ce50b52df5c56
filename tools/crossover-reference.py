#!/usr/bin/python3
# Writes tests/Model/crossoverreference.h: the magnitude of the textbook analog low-pass
# prototypes (Butterworth, Bessel normalised to -3 dB at the cut-off, Linkwitz-Riley as two
# cascaded Butterworth filters of half the order), computed with scipy.signal from the whole
# transfer function, not from second-order sections. Also prints the Bessel section table the
# curve code carries. Run from the repository root; neither the build nor the tests need it.
import numpy as np
from scipy import signal

STEPS = 66  # x = 2^(k/6), k = -STEPS .. STEPS: 11 octaves either side of the cut-off


def zpk(kind, n):
    if kind == "butterworth":
        return signal.buttap(n)
    if kind == "bessel":
        return signal.besselap(n, norm="mag")
    z, p, k = signal.buttap(n // 2)
    return np.concatenate([z, z]), np.concatenate([p, p]), k * k


def response_db(kind, n):
    z, p, k = zpk(kind, n)
    x = 2.0 ** (np.arange(-STEPS, STEPS + 1) / 6.0)
    _, h = signal.freqs_zpk(z, p, k, x)
    return 20.0 * np.log10(np.abs(h))


rows = []
for kind, orders in (("butterworth", range(1, 9)), ("bessel", range(1, 9)),
                     ("linkwitz", range(2, 9, 2))):
    for n in orders:
        rows.append((kind, n, response_db(kind, n)))

out = []
out.append("#pragma once")
out.append("")
out.append("// Magnitude in dB of the textbook analog low-pass prototypes at x = f / fc = 2^(k/6),")
out.append("// k = -66 .. 66, computed once from the whole transfer functions with scipy.signal")
out.append("// (buttap; besselap with norm='mag', -3 dB at the cut-off; Linkwitz-Riley as buttap(n/2)")
out.append("// squared, -6 dB at the cut-off) by tools/crossover-reference.py. The high-pass of the")
out.append("// same prototype (s -> 1/s) has at x the low-pass value at 1/x, that is at -k.")
out.append("")
out.append("namespace crossoverref {")
out.append("")
out.append("constexpr int Steps = %d; // per side" % STEPS)
out.append("constexpr int PointCount = 2 * Steps + 1;")
out.append("")
out.append("struct Prototype")
out.append("{")
out.append("    int characteristic; // 0 Butterworth, 1 Bessel, 2 Linkwitz-Riley")
out.append("    int order;          // 1..8, 6 dB per octave each")
out.append("    double db[PointCount];")
out.append("};")
out.append("")
out.append("constexpr Prototype Prototypes[] = {")
index = {"butterworth": 0, "bessel": 1, "linkwitz": 2}
for kind, n, db in rows:
    out.append("    {%d, %d, {" % (index[kind], n))
    vals = ["%.5f" % v for v in db]
    line = "        "
    for v in vals:
        piece = v + ", "
        if len(line) + len(piece) > 99:
            out.append(line.rstrip())
            line = "        "
        line += piece
    out.append(line.rstrip())
    out.append("    }},")
out.append("};")
out.append("")
out.append("} // namespace crossoverref")
with open("tests/Model/crossoverreference.h", "w") as f:
    f.write("\n".join(out) + "\n")

for n in range(1, 9):
    _, p, _ = signal.besselap(n, norm="mag")
    secs = []
    for r in sorted(p, key=lambda r: -abs(r)):
        if abs(r.imag) < 1e-12:
            secs.append("{%.10f, 0}" % abs(r))
        elif r.imag > 0:
            secs.append("{%.10f, %.10f}" % (abs(r), abs(r) / (-2.0 * r.real)))
    print("order %d: %s" % (n, ", ".join(secs)))
