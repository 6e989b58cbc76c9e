#!/usr/bin/env python3
"""Writes py_json_cases.json: what Python's json module, repr() and str() make of a set of values.

The JSON tests compare the project's reader and writers with it. Run it again (python3
tests/base/data/make_py_json_cases.py) only when the cases change; the output is committed and the
tests never run Python.
"""
import json
import math
import pathlib
import random
import struct

rng = random.Random(20261228)


def bits(x):
    return struct.pack(">d", x).hex()


def float_cases():
    values = [0.0, -0.0, 1.0, 100.0, 0.5, 0.1, 0.0001, 0.00001, 0.00012, 2e-7, 123.456, 1e15, 1e16, 1.5e16,
              1e100, 5e-324, 1.7976931348623157e308, 2.2250738585072014e-308, 9007199254740993.0, 0.3,
              1 / 3, 2 / 3, 60.0, 144.0, 1e-4, 9.999999999999999e-05, 9999999999999998.0, 1e22, 1e23]
    values += [10.0 ** k for k in range(-30, 31)]
    values += [2.0 ** k for k in range(-1074, 1024, 7)]
    values += [rng.uniform(-1e6, 1e6) for _ in range(400)]
    values += [round(rng.uniform(0, 1000), rng.randrange(0, 6)) for _ in range(400)]
    values += [float(rng.randrange(0, 10 ** 17)) for _ in range(200)]
    values += [rng.randrange(1, 10 ** 6) * 10.0 ** rng.randrange(-330, 300) for _ in range(400)]
    while len(values) < 2000:
        x = struct.unpack(">d", rng.getrandbits(64).to_bytes(8, "big"))[0]
        if math.isfinite(x):
            values.append(x)
    return [[bits(x), repr(x)] for x in values if math.isfinite(x)]


SPECIAL = ['"', "\\", "/", "\b", "\t", "\n", "\f", "\r", "\x00", "\x1f", "\x7f", "ñ", "€", "😀", "𝄞", "\u2028",
           "\ufeff", "'", " ", "a", "Z", "0"]


def random_text():
    parts = []
    for _ in range(rng.randrange(0, 8)):
        pick = rng.random()
        if pick < 0.5:
            parts.append(rng.choice(SPECIAL))
        elif pick < 0.8:
            parts.append(chr(rng.randrange(0x20, 0x7f)))
        else:
            code = rng.randrange(0xa0, 0x10ffff)
            if 0xd800 <= code <= 0xdfff:
                code = 0x4e2d
            parts.append(chr(code))
    return "".join(parts)


def random_value(depth):
    pick = rng.random()
    if depth > 3 or pick < 0.5:
        kind = rng.randrange(7)
        if kind == 0:
            return None
        if kind == 1:
            return rng.random() < 0.5
        if kind == 2:
            return rng.randrange(-2 ** 63, 2 ** 64)
        if kind == 3:
            return rng.randrange(-1000, 1000)
        if kind == 4:
            return rng.choice([rng.uniform(-1e3, 1e3), float(rng.randrange(-100, 100)), rng.random() * 1e-6,
                               rng.random() * 1e20])
        return random_text()
    if pick < 0.75:
        return [random_value(depth + 1) for _ in range(rng.randrange(0, 5))]
    return {random_text(): random_value(depth + 1) for _ in range(rng.randrange(0, 5))}


def plain(value):
    """Whether the project's repr rules give Python's repr for the value (no quote, backslash or
    character that Python's repr would escape)."""
    if isinstance(value, str):
        return all(c.isprintable() and c not in "'\"\\" for c in value)
    if isinstance(value, list):
        return all(plain(v) for v in value)
    if isinstance(value, dict):
        return all(plain(k) and plain(v) for k, v in value.items())
    return True


def tree_ready(value):
    """Whether Python's indent=1 ASCII text is also the tree's text (no exponent, no U+007F)."""
    if isinstance(value, float):
        return "e" not in repr(value)
    if isinstance(value, str):
        return "\x7f" not in value
    if isinstance(value, list):
        return all(tree_ready(v) for v in value)
    if isinstance(value, dict):
        return all(tree_ready(k) and tree_ready(v) for k, v in value.items())
    return True


def dump_cases():
    values = [
        {"a": [1, 2.0, "x"]}, [], {}, [[]], [{}], 60, 60.0, -0.0, "ñ\t\x1f\x7f", {"k": None}, [1, 1.5], "it's",
        ["it's"], {"x": float("1e16"), "y": 1e-5, "z": [True, False, None]}, 18446744073709551615,
        -9223372036854775808, "", {"": ""}, {"nested": {"deeper": {"deepest": [1, [2, [3]]]}}},
        "😀 𝄞 €", {"ñandú": "Campaña"},
    ]
    values += [random_value(0) for _ in range(200)]
    cases = []
    for value in values:
        case = {
            "text": json.dumps(value),
            "compact": json.dumps(value, ensure_ascii=False, separators=(",", ":")),
            "spaced": json.dumps(value, ensure_ascii=False),
            "indented": json.dumps(value, ensure_ascii=False, indent=2),
            "exact": str(value) if plain(value) else None,
            "tree": json.dumps(value, indent=1) if tree_ready(value) else None,
        }
        cases.append(case)
    return cases


def verdict_cases():
    """Texts with Python's verdict on them. Left out on purpose, as the project's reader differs there:
    lone surrogates (refused), NaN and Infinity (read only when asked), numbers beyond a double."""
    texts = ["", " ", "[", "]", "[1,]", "[,1]", "{,}", '{"a"}', '{"a":}', '{"a":1,}', '{"a" 1}', "{1:2}", "[1 2]",
             "01", "-01", "1.", ".1", "-", "--1", "+1", "1e", "1e+", "1E5", "1.5e-3", "-0", "0.0", "tru", "true",
             "TRUE", "nul", "null ", " null", "[null]x", "{}{}", '"\\x"', '"\\u12"', '"\\u12G4"', '"\\uD83D\\uDE00"',
             '"\\/"', '"a\\tb"', '"a\\u0000b"', '"a\tb"', '"a\nb"', '"\\', '"abc', '["\\""]', "\f[]", "[]\v",
             "\u00a0[]", "[1,\u20002]", '{"a":[{"b":[]}]}', "[" * 50 + "]" * 50, "[" * 50 + "]" * 49, "1 2",
             "[1,2]\n", "[1,2]\r\n", "\t{}", '["\\u00f1", "\u00f1"]', "'a'", "[0x10]", "[1_0]", "[Infinityx]"]
    cases = []
    for text in texts:
        try:
            json.loads(text)
            ok = True
        except ValueError:
            ok = False
        cases.append([text, ok])
    return cases


def main():
    fixture = {"floats": float_cases(), "dumps": dump_cases(), "verdicts": verdict_cases()}
    out = pathlib.Path(__file__).with_name("py_json_cases.json")
    lines = []
    for name, cases in fixture.items():
        rows = ",\n".join(json.dumps(case) for case in cases)
        lines.append(f'"{name}": [\n{rows}\n]')
    out.write_text("{\n" + ",\n".join(lines) + "\n}\n", encoding="utf-8")


main()
