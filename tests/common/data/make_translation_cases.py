#!/usr/bin/env python3
"""Writes translation_cases.json: texts and their English by a second, plain Python
version of the translation rules, for translation_test.cpp to compare with. Run it again after changing the
table or the texts: python3 make_translation_cases.py > translation_cases.json

The table and the text pieces use ASCII, ñ, á and the middle dot only, where Python's character
classes agree with the Unicode properties the program uses.
"""
import json
import random
import re
import sys

ENTRIES = [
    ["Menos jalones: {0} % menos tirones notorios por minuto.", "Fewer hitches: {0} % fewer noticeable stutters per minute."],
    ["Cuadros de {0} ms o más (lo normal fue {1} ms); el peor duró {2} ms. Por origen: {3}.",
     "Frames of {0} ms or more (normal was {1} ms); the worst lasted {2} ms. By source: {3}."],
    [" (monitor {0})", " (monitor {0})"],
    ["Desconocido", "Unknown"], ["Sin datos", "No data"], ["Listo", "Done"], ["Alto", "High"], ["Bajo", "Low"],
    ["Sí", "Yes"], ["GPU", "GPU"], [" y ", " and "], ["Driver NVIDIA", "NVIDIA driver"],
    ["Temperatura de {0}", "{0} temperature"], ["{0} de {1}", "{1}'s {0}"], ["Perfil {0}", "Profile {0}"],
    ["Uso de {0} alto", "High {0} use"], ["Red lenta", "Slow network"],
]
MIN_ANCHOR = 7
SPACE = set("\t\n\x0b\x0c\r\x1c\x1d\x1e\x1f \x85\xa0\u1680\u2028\u2029\u202f\u205f\u3000") | {chr(c) for c in range(0x2000, 0x200B)}


def is_space(c): return c in SPACE
def is_letter(c): return c.isalpha()
def is_alnum(c): return c.isalpha() or c.isnumeric()
def is_lower(c): return c.islower()
def is_upper(c): return c.isupper()


def cut(text):
    pieces, numbers, piece, i = [], [], "", 0
    while i < len(text):
        m = re.match(r"\{([0-9]+)\}", text[i:])
        if m:
            pieces.append(piece)
            piece = ""
            numbers.append(int(m.group(1)))
            i += len(m.group(0))
        else:
            piece += text[i]
            i += 1
    pieces.append(piece)
    return pieces, numbers


def trim(text):
    a, b = 0, len(text)
    while a < b and is_space(text[a]): a += 1
    while b > a and is_space(text[b - 1]): b -= 1
    return text[a:b]


english_of, order = {}, []
for spanish, english in ENTRIES:
    if spanish not in english_of: order.append(spanish)
    english_of[spanish] = english
templates, exact, prefix, anchors = [], {}, {}, []
for spanish in order:
    pieces, numbers = cut(spanish)
    count = sum(len(p) for p in pieces)
    pos = len(templates)
    templates.append((pieces, numbers, english_of[spanish], count))
    if not numbers: exact[spanish] = english_of[spanish]
    else: prefix.setdefault(pieces[0][:4] if len(pieces[0]) >= 4 else "", []).append(pos)
    if trim(pieces[0]) and trim(pieces[-1]) and len(trim("".join(pieces))) >= MIN_ANCHOR:
        longest = max(pieces, key=len)  # max keeps the first of equals
        anchors.append((longest, pos, count))
for key in prefix: prefix[key].sort(key=lambda p: -templates[p][3])
anchors.sort(key=lambda a: -a[2])
cache = {}


def match(chars, start, pieces, whole):
    if not chars.startswith(pieces[0], start): return None

    def rest(i, frm):
        if i == len(pieces):
            return ([], frm) if (not whole or frm == len(chars)) else None
        piece = pieces[i]
        at = frm
        while True:
            at = chars.find(piece, at)
            if at < 0: return None
            last = i + 1 == len(pieces)
            if last and whole and at + len(piece) != len(chars):
                at += 1
                continue
            sub = rest(i + 1, at + len(piece))
            if sub is not None: return ([(frm, at)] + sub[0], sub[1])
            at += 1

    r = rest(1, start + len(pieces[0]))
    return None if r is None else (r[1], r[0])


def fill(t, chars, spans):
    pieces, numbers, english, _ = t
    score = 0
    for i, (a, b) in enumerate(spans):
        value = chars[a:b]
        if b - a >= 3:
            value, s = translate(value)
            score += s
        english = english.replace("{%d}" % numbers[i], value)
    return english, score


def translate(text):
    if text in cache: return cache[text]
    result = uncached(text)
    cache[text] = result
    return result


def uncached(text):
    n = len(text)
    if n < 2 or not any(is_letter(c) for c in text): return text, 0
    if text in exact: return exact[text], n
    best = [text, 0]

    def keep(t, s):
        if s > best[1]: best[0], best[1] = t, s

    for pos in prefix.get(text[:4], []) + prefix.get("", []):
        t = templates[pos]
        if t[3] == 0 and len(t[1]) < 2: continue
        m = match(text, 0, t[0], True)
        if m is None: continue
        en, s = fill(t, text, m[1])
        keep(en, t[3] + s)
        if best[1] == n: return tuple(best)
    core = trim(text)
    if core != text and core:
        a = text.index(core[0]) if False else len(text) - len(text.lstrip("".join(SPACE)))
        lead, tail = text[:a], text[a + len(core):]
        en, s = translate(core)
        keep(lead + en + tail, s + n - len(core))
    if n >= 4 and text.endswith(".") and len(text) - len(text.rstrip(".")) <= 8:
        en, s = translate(text[:-1])
        if s > 0: keep(en if en.endswith(".") else en + ".", s + 1)
    if is_lower(text[0]) and is_lower(text[1]) and text[0].upper() != text[0]:
        en, s = translate(text[0].upper() + text[1:])
        if s > 0 and en:
            caps = (not is_lower(en[0])) and (is_upper(en[0]) if len(en) == 1 else
                                              (False if is_lower(en[1]) else (True if is_upper(en[1]) else is_upper(en[0]))))
            keep(en if caps else en[0].lower() + en[1:], s)
    if best[1] + 1 < n:
        done = 0
        for atext, pos, count in anchors:
            if done == 4 or best[1] + 1 >= n: break
            if count >= n or atext not in text: continue
            t = templates[pos]
            s0 = text.find(t[0][0])
            while s0 >= 0:
                m = match(text, s0, t[0], False)
                if m is None:
                    s0 = text.find(t[0][0], s0 + 1)
                    continue
                e = m[0]
                if (s0 > 0 and is_alnum(text[s0 - 1]) and is_alnum(text[s0])) or (s0 == 0 and e == n) or \
                        (e < n and is_alnum(text[e - 1]) and is_alnum(text[e])):
                    s0 = text.find(t[0][0], max(e, s0 + 1))
                    continue
                left = translate(text[:s0]) if s0 > 0 else ("", 0)
                right = translate(text[e:]) if e < n else ("", 0)
                en, s = fill(t, text, m[1])
                keep(left[0] + en + right[0], left[1] + count + s + right[1])
                done += 1
                break
        out, score, found, h, k = "", 0, False, 0, 0
        while k < n:
            c, e = text[k], k
            if c in ".;" and k + 1 < n and is_space(text[k + 1]):
                e = k + 1
                while e < n and is_space(text[e]): e += 1
            elif is_space(c) and (lambda r: r + 1 < n and text[r] == "\u00b7" and is_space(text[r + 1]))(
                    next((j for j in range(k, n) if not is_space(text[j])), n)):
                e = next((j for j in range(k, n) if not is_space(text[j])), n) + 1
                while e < n and is_space(text[e]): e += 1
            elif c == "\n":
                while e < n and text[e] == "\n": e += 1
            elif c in ",:" and k + 1 < n and is_space(text[k + 1]):
                e = k + 1
                while e < n and is_space(text[e]): e += 1
            if e == k:
                k += 1
                continue
            found = True
            seg = translate(text[h:k]) if k > h else ("", 0)
            out += seg[0] + text[k:e]
            score += seg[1]
            h = k = e
        if found:
            seg = translate(text[h:]) if n > h else ("", 0)
            keep(out + seg[0], score + seg[1])
    return tuple(best)


PARTS = ["Alto", "alto", "Bajo", "bajo", "Sin datos", "sin datos", "Desconocido", "Listo", ".", ". ", ", ", ": ",
         " · ", "\n\n", "\n", " ", "  ", "12", "ñ", "Menos jalones: ", " % menos tirones notorios por minuto.",
         "Temperatura de ", "GPU", " y ", "x", "driver NVIDIA", "ms", " de ", "Perfil ", "Uso de ", " alto",
         "Red lenta", "red lenta", "Cuadros de ", " ms o más (lo normal fue ", " ms); el peor duró ",
         " ms. Por origen: ", "ás", "; ", "Sí", "·"]
rng = random.Random(2113)
texts = []
while len(texts) < 600:
    text = "".join(rng.choice(PARTS) for _ in range(rng.randint(1, 9)))
    if text not in texts: texts.append(text)
cases = [[text, translate(text)[0]] for text in texts]
json.dump({"entries": ENTRIES, "min_anchor": MIN_ANCHOR, "cases": cases}, sys.stdout, ensure_ascii=False, indent=0)
sys.stdout.write("\n")
