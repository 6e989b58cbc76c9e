#!/usr/bin/env bash
# Makes the fixtures of tests/base/{gzip,crc32,sha1}_test.cpp with the standard tools, so the tests
# compare our gzip, CRC-32 and SHA-1 with independent implementations. Run it from anywhere; it
# rewrites the files beside it. The outputs are committed; the tests never run the tools themselves
# (except the native test that hands our output to `gzip -d`).
set -euo pipefail
cd "$(dirname "$0")"

# A small capture-like JSON text, the same on every run.
python3 - <<'PY'
import json, random
rng = random.Random(20261228)
frames = 1500
t = 0.0
frame_ms, cpu, gpu, stamps = [], [], [], []
for i in range(frames):
    ft = round(rng.gauss(6.9, 0.8) + (30 if i % 400 == 399 else 0), 3)
    t += ft / 1000
    frame_ms.append(ft)
    cpu.append(round(ft * rng.uniform(0.55, 0.9), 3))
    gpu.append(round(ft * rng.uniform(0.7, 0.98), 3))
    stamps.append(round(t, 4))
capture = {"id": "20261228_203000", "name": "Partida en Dústbowl", "game": "cod.exe",
           "frames": {"frametime_ms": frame_ms, "cpu_busy_ms": cpu, "gpu_busy_ms": gpu, "t_s": stamps},
           "context": {"gpu": "NVIDIA GeForce RTX 4070", "driver": "566.36", "hz": 165}}
open("capture_sample.json", "w", encoding="utf-8").write(
    json.dumps(capture, ensure_ascii=False, separators=(",", ":")))
# Bytes that do not compress: gzip stores them in a stored block.
open("noise.bin", "wb").write(bytes(rng.getrandbits(8) for _ in range(3000)))
PY
printf 'hola' > short.txt

gzip -6 -n -c capture_sample.json > capture_sample.json.gz        # no name, no time
cp capture_sample.json capture_named.json
touch -d '2026-12-28 20:30:00 UTC' capture_named.json
gzip -6 -c capture_named.json > capture_named.json.gz             # FNAME and MTIME
rm capture_named.json
gzip -1 -n -c capture_sample.json > capture_fast.json.gz
gzip -9 -n -c capture_sample.json > capture_best.json.gz
gzip -6 -n -c short.txt > short.txt.gz                            # a fixed-Huffman block
gzip -6 -n -c noise.bin > noise.bin.gz                            # a stored block
# Two members: the text cut in two, each half compressed on its own.
head -c 20000 capture_sample.json | gzip -6 -n -c > two_members.json.gz
tail -c +20001 capture_sample.json | gzip -6 -n -c >> two_members.json.gz

# SHA-1 digests by sha1sum: the FIPS 180-4 examples, the padding edges and the sample.
sha1_line() { printf '%s %s\n' "$1" "$(sha1sum | cut -c1-40)"; }
{
  printf '' | sha1_line empty
  printf 'abc' | sha1_line abc
  printf 'abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq' | sha1_line two_blocks
  head -c 55 /dev/zero | tr '\0' 'a' | sha1_line a55
  head -c 56 /dev/zero | tr '\0' 'a' | sha1_line a56
  head -c 64 /dev/zero | tr '\0' 'a' | sha1_line a64
  head -c 1000000 /dev/zero | tr '\0' 'a' | sha1_line a1000000
  sha1_line capture_sample.json < capture_sample.json
  sha1_line noise.bin < noise.bin
} > sha1sums.txt
