#!/usr/bin/env python3
"""Writes text_cases.json for stats_test.cpp, rounding_test.cpp and utf8_test.cpp: what Python
gives for fmt_number's rule, round(), the population standard deviation and UTF-8 decoding with
replacement. python3 make_text_cases.py > text_cases.json
"""
import json
import math
import random
import sys

rng = random.Random(3109)


def fmt_number(x):
    if abs(x) < 1e15 and x == int(x):
        return str(int(x))
    return ("%.6f" % x).rstrip("0").rstrip(".")


def neumaier(values):
    s = c = 0.0
    for x in values:
        t = s + x
        c += (s - t) + x if abs(s) >= abs(x) else (x - t) + s
        s = t
    return s + c if math.isfinite(c) and c != 0.0 else s


def mean_stdev(values):
    n = len(values)
    mean = neumaier(values) / n
    d = neumaier([x - mean for x in values])
    q = neumaier([(x - mean) * (x - mean) for x in values])
    return math.sqrt(max(q - d * d / n, 0.0) / n)


def some_double():
    kind = rng.randrange(6)
    if kind == 0:
        return float(rng.randint(-10**16, 10**16))
    if kind == 1:
        return rng.randint(-10**7, 10**7) / 8.0  # exact halves and eighths
    if kind == 2:
        return rng.uniform(-1e-5, 1e-5)
    if kind == 3:
        return rng.randint(-10**9, 10**9) / 1e6 + 5e-7  # near the sixth decimal's ties
    if kind == 4:
        return rng.uniform(-1e20, 1e20)
    return rng.uniform(-1000, 1000)


numbers = [some_double() for _ in range(3000)] + [0.5, 1.5, 2.5, -2.5, 1e15, 999999999999999.0, 4e-7, -4e-7, 0.125]
series = [[rng.gauss(16.7, rng.choice([0.1, 3.0, 40.0])) for _ in range(rng.randint(1, 200))] for _ in range(60)]
series += [[1e16, 1.0, -1e16], [2, 4, 4, 4, 5, 5, 7, 9], [1e300, 1e300]]

utf8 = []
pieces = [b"a", b"\xc3\xb1", b"\xe2\x82\xac", b"\xf0\x9f\x98\x80", b"\x80", b"\xc3", b"\xe2\x82", b"\xf0\x9f",
          b"\xed\xa0\x80", b"\xc0\xaf", b"\xe0\x80\xaf", b"\xf4\x90\x80\x80", b"\xff", b"\xf8\x88", b"\xbf\xbf"]
for _ in range(800):
    data = b"".join(rng.choice(pieces) for _ in range(rng.randint(1, 8)))
    utf8.append([data.hex(), [ord(c) for c in data.decode("utf-8", "replace")]])

document = {
    "fmt_number": [[x, fmt_number(x)] for x in numbers],
    "round_half_even": [[x, float(round(x))] for x in numbers if abs(x) < 1e300],
    "mean_stdev": [[values, mean_stdev(values)] for values in series],
    "utf8_replace": utf8,
}
json.dump(document, sys.stdout, indent=0)
sys.stdout.write("\n")
