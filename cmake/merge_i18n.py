#!/usr/bin/env python3
"""Merges the folders' translation fragments into the one i18n_en.json that is embedded.

merge_i18n.py OUT FRAGMENT...

Each fragment is a JSON object in the table's own format: `entries`, a list of
[Spanish, English] rows, and optionally `skip_keys`, `code_keys` and `min_anchor`. Rows are taken in
the fragments' order (folder order), key lists are joined without repeats, and `min_anchor` must
agree where it is given. A row whose Spanish text is only placeholders, whose English text uses other
placeholder numbers, or whose Spanish text is listed again with another English text stops the build.
"""
import json
import pathlib
import re
import sys

PLACEHOLDER = re.compile(r"\{([0-9]+)\}")


def fail(path, message):
    sys.exit(f"{path}: {message}")


def main():
    out = pathlib.Path(sys.argv[1])
    entries, skip_keys, code_keys = [], [], []
    min_anchor = None
    english_of = {}
    for name in sys.argv[2:]:
        path = pathlib.Path(name)
        try:
            fragment = json.loads(path.read_text(encoding="utf-8"))
        except (OSError, ValueError) as error:
            fail(path, f"not a JSON text: {error}")
        if not isinstance(fragment, dict):
            fail(path, "not a JSON object")
        for index, row in enumerate(fragment.get("entries", [])):
            if not (isinstance(row, list) and len(row) == 2 and all(isinstance(x, str) for x in row)):
                fail(path, f"row {index} is not a pair of texts")
            spanish, english = row
            if not PLACEHOLDER.sub("", spanish):
                fail(path, f"row {index} has no literal text: {spanish!r}")
            if set(PLACEHOLDER.findall(spanish)) != set(PLACEHOLDER.findall(english)):
                fail(path, f"row {index} fills other placeholders in English: {spanish!r}")
            if english_of.get(spanish, english) != english:
                fail(path, f"row {index} gives {spanish!r} another English text")
            english_of[spanish] = english
            entries.append(row)
        for key, merged in (("skip_keys", skip_keys), ("code_keys", code_keys)):
            for word in fragment.get(key, []):
                if not isinstance(word, str):
                    fail(path, f"{key} holds a value that is not a text")
                if word not in merged:
                    merged.append(word)
        if "min_anchor" in fragment:
            value = fragment["min_anchor"]
            if not isinstance(value, int) or value < 0 or (min_anchor is not None and value != min_anchor):
                fail(path, "min_anchor is not the one non-negative integer of the table")
            min_anchor = value
    document = {"entries": entries, "skip_keys": skip_keys, "code_keys": code_keys,
                "min_anchor": 7 if min_anchor is None else min_anchor}
    text = json.dumps(document, ensure_ascii=False, indent=0) + "\n"
    out.parent.mkdir(parents=True, exist_ok=True)
    if not out.exists() or out.read_text(encoding="utf-8") != text:
        out.write_text(text, encoding="utf-8")


main()
