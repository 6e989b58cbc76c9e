#!/usr/bin/env python3
"""The inventory of the program's Spanish texts, held against the translation table.

text_inventory.py TRANSLATOR TABLE [--list]

Every string literal of the C++ sources in libs/ and src/ is read (the embedded pages and scripts are
files of their own and are not), with the literals C++ joins and the `+` chains that compose a text at
run time taken as one template. A literal is a text a player can meet when it is Spanish (a letter
only Spanish has, a short word only Spanish has, a word only the Spanish side of TABLE, of the manual
or of the page's word lists uses, or a Spanish ending no English word of theirs has) and it stands
where a text goes: not a code (a-z, digits and "_" only, the form the table keeps under its code
keys) or one token of names and marks ("en-US", "/api/x"), not a file name, path, pattern, time
format or script, not an argument of a log line, a thread's name or a fatal stop, and without its
English written beside it (`english ? "..." : "..."`, `{"...", "..."}`), which the language flag
chooses. Placeholders ("{}", "{0}", "{:.1f}") are filled with a number, which the table passes through
as it does at run time. TRANSLATOR (the native `vq_translate_texts`) translates each with the
program's own table and tells how many of its letters the table accounts for; a text with a letter
left over, other than of a name or an abbreviation (NvAPI_Initialize, OneDrive, GPU), or whose English
still holds one of its words that is neither a name nor English, is untranslated or half-translated,
and the check fails with each one's place.

What stays Spanish on purpose is listed, with the reason, in text_inventory_exempt.json beside this
script: by text, or by file for a window that has no language of its own. An exemption that matches
nothing any more fails the check too, so the list cannot outgrow the sources.
"""
import json
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
EXEMPT = pathlib.Path(__file__).with_name("text_inventory_exempt.json")
FOLDERS = ("libs", "src")

# ---------------------------------------------------------------------------------------------------
# Reading C++: tokens, with adjacent string literals joined into one.

_RAW = re.compile(r'(?:u8|u|U|L)?R"([^()\\\s]{0,16})\(')
_IDENT = re.compile(r"[A-Za-z_][A-Za-z_0-9]*")
_NUMBER = re.compile(r"\.?[0-9](?:[0-9A-Za-z_.']|[eEpP][+-])*")
_PUNCTS = ("<<=", ">>=", "->*", "::", "->", "++", "--", "<<", ">>", "<=", ">=", "==", "!=", "&&", "||",
           "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "...")
_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "\\": "\\", '"': '"', "'": "'", "?": "?",
            "a": "\a", "b": "\b", "f": "\f", "v": "\v"}


def _unescape(body):
    out = []
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out.append(c)
            i += 1
            continue
        e = body[i + 1]
        if e == "x":
            m = re.match(r"[0-9A-Fa-f]+", body[i + 2:])
            out.append(chr(int(m[0], 16)))
            i += 2 + len(m[0])
        elif e in "uU":
            width = 4 if e == "u" else 8
            out.append(chr(int(body[i + 2:i + 2 + width], 16)))
            i += 2 + width
        else:
            out.append(_ESCAPES.get(e, e))
            i += 2
    # "\xC3\xA1" written byte by byte is UTF-8 once joined.
    text = "".join(out)
    if any(0x80 <= ord(ch) <= 0xFF for ch in text):
        try:
            text = text.encode("latin-1").decode("utf-8")
        except (UnicodeEncodeError, UnicodeDecodeError):
            pass
    return text


def tokens(source):
    """(kind, value, line) for kinds 'str', 'ident', 'num', 'punct'; comments and directives dropped."""
    out = []
    i, n, line = 0, len(source), 1
    at_line_start = True
    while i < n:
        c = source[i]
        if c == "\n":
            line += 1
            i += 1
            at_line_start = True
            continue
        if c in " \t\r\f\v":
            i += 1
            continue
        if source.startswith("//", i):
            j = source.find("\n", i)
            i = n if j < 0 else j
            continue
        if source.startswith("/*", i):
            j = source.find("*/", i + 2)
            j = n if j < 0 else j + 2
            line += source.count("\n", i, j)
            i = j
            continue
        if c == "#" and at_line_start:
            j = i
            while True:
                k = source.find("\n", j)
                if k < 0:
                    k = n
                    break
                if source[k - 1] == "\\":
                    j = k + 1
                    continue
                break
            line += source.count("\n", i, k)
            i = k
            continue
        at_line_start = False
        raw = _RAW.match(source, i)
        if raw and (i == 0 or not (source[i - 1].isalnum() or source[i - 1] == "_")):
            end = source.index(")" + raw[1] + '"', raw.end())
            _add_text(out, source[raw.end():end], line)
            line += source.count("\n", i, end)
            i = end + len(raw[1]) + 2
            continue
        if c == '"':
            j = i + 1
            while source[j] != '"':
                j += 2 if source[j] == "\\" else 1
            _add_text(out, _unescape(source[i + 1:j]), line)
            i = j + 1
            continue
        if c == "'":
            j = i + 1
            while source[j] != "'":
                j += 2 if source[j] == "\\" else 1
            out.append(("num", source[i:j + 1], line))
            i = j + 1
            continue
        if c.isdigit() or (c == "." and i + 1 < n and source[i + 1].isdigit()):
            m = _NUMBER.match(source, i)
            out.append(("num", m[0], line))
            i = m.end()
            continue
        m = _IDENT.match(source, i)
        if m:
            word = m[0]
            if word in ("u8", "u", "U", "L") and m.end() < n and source[m.end()] in "\"'":
                i = m.end()
                continue
            out.append(("ident", word, line))
            i = m.end()
            continue
        for punct in _PUNCTS:
            if source.startswith(punct, i):
                out.append(("punct", punct, line))
                i += len(punct)
                break
        else:
            out.append(("punct", c, line))
            i += 1
    return out


def _add_text(out, text, line):
    if out and out[-1][0] == "str":
        out[-1] = ("str", out[-1][1] + text, out[-1][2])
    else:
        out.append(("str", text, line))


# ---------------------------------------------------------------------------------------------------
# Where each literal stands: the calls around it, and the `+` chain it is part of.

# An operand of a `+` chain ends at these, outside brackets.
_CHAIN_STOPS = {"=", ",", ";", "?", ":", "<<", "&&", "||", "==", "!=", "return", "{", "}", "+=", "!",
                "case", "co_return", "throw", "<=", ">=", "->"}
_OPEN = {"(": ")", "[": "]", "{": "}"}
_CLOSE = {v: k for k, v in _OPEN.items()}


def _operand_start(toks, end):
    """The first token of the operand that ends at toks[end] (walking left)."""
    depth = 0
    i = end
    while i >= 0:
        kind, value, _ = toks[i]
        if kind == "punct" and value in _CLOSE:
            depth += 1
        elif kind == "punct" and value in _OPEN:
            if depth == 0:
                return i + 1
            depth -= 1
        elif depth == 0 and ((kind == "punct" and (value in _CHAIN_STOPS or value == "+")) or
                             (kind == "ident" and value in _CHAIN_STOPS)):
            return i + 1
        i -= 1
    return 0


def _operand_end(toks, start):
    """The last token of the operand that begins at toks[start] (walking right)."""
    depth = 0
    i = start
    while i < len(toks):
        kind, value, _ = toks[i]
        if kind == "punct" and value in _OPEN:
            depth += 1
        elif kind == "punct" and value in _CLOSE:
            if depth == 0:
                return i - 1
            depth -= 1
        elif depth == 0 and i > start and ((kind == "punct" and (value in _CHAIN_STOPS or value == "+")) or
                                          (kind == "ident" and value in _CHAIN_STOPS)):
            return i - 1
        i += 1
    return len(toks) - 1


def _is_plus(toks, i):
    return 0 <= i < len(toks) and toks[i][0] == "punct" and toks[i][1] == "+"


def _partners(toks, i):
    """The literal written beside toks[i] as its English version, if any: the first branch of a `?:`
    whose second branch it is (`english ? "..." : "..."`), or the second of a brace pair of two
    literals (`{"...", "..."}`)."""
    def punct(j, value):
        return 0 <= j < len(toks) and toks[j][0] == "punct" and toks[j][1] == value

    def text(j):
        return 0 <= j < len(toks) and toks[j][0] == "str"

    if punct(i - 1, ":") and text(i - 2) and punct(i - 3, "?"):
        return [toks[i - 2][1]]
    if punct(i - 1, "{") and punct(i + 1, ",") and text(i + 2) and punct(i + 3, "}"):
        return [toks[i + 2][1]]
    return []


def literals(source):
    """(line, text, calls, partners) for each literal or `+` chain: a chain's other operands become
    "{}"; `calls` names the calls around it, innermost last; `partners` are the literals beside it that
    may be its other language's version."""
    toks = tokens(source)
    found = []
    taken = set()
    calls = []
    for i, (kind, value, line) in enumerate(toks):
        if kind == "punct" and value in _OPEN:
            before = toks[i - 1] if i else None
            named = value == "(" and before and before[0] == "ident"
            calls.append(before[1] if named else value)
            continue
        if kind == "punct" and value in _CLOSE:
            if calls:
                calls.pop()
            continue
        if kind != "str" or i in taken:
            continue
        names = [c for c in calls if c not in _OPEN]
        if not (_is_plus(toks, i - 1) or _is_plus(toks, i + 1)):
            found.append((line, value, names, _partners(toks, i)))
            continue
        # The whole chain: walk left, then right, one operand at a time.
        start = i
        while _is_plus(toks, start - 1):
            start = _operand_start(toks, start - 2)
        parts = []
        j = start
        while True:
            end = _operand_end(toks, j)
            if end == j and toks[j][0] == "str":
                parts.append(toks[j][1])
                taken.add(j)
            else:
                parts.append(None)
            if not _is_plus(toks, end + 1):
                break
            j = end + 2
        text = "".join("{}" if part is None else part for part in parts)
        found.append((toks[start][2], text, names, []))
    return found


# ---------------------------------------------------------------------------------------------------
# Which literals are texts a player can meet.

# Calls whose literal arguments never reach a player: the program's logs, thread names, patterns,
# time formats and the text it reads from other programs.
QUIET_CALLS = {
    "log_line", "append_log_line", "update_log_line", "presentmon_log", "revision_log", "log",
    "log_status", "start_log_line", "write_log_lines", "log_acceptance",
    "start_detached_thread", "start_thread", "start_detached", "on_new_thread",
    "Pattern", "compile_or_stop", "format_local_time", "strftime", "ascii_iequals",
    "stop_program", "fprintf",
}

_PLACEHOLDER = re.compile(r"\{[0-9]*(?::[^{}]*)?\}")
_WORD = re.compile(r"[^\W\d_]+")
_SPANISH_LETTER = re.compile(r"[áéíóúñü¿¡]", re.I)
# Short words only Spanish has: a literal with one of them is a Spanish sentence.
_SPANISH_WORDS = set(
    "de del la las el los que por para con sin una unos unas se su sus tu tus es son hay ya al y "
    "está están más muy pero cuando desde hasta como también porque esta este estos esas eso".split())
_CODE = re.compile(r"[a-z0-9_]+")
# One token joined by the marks of names, options and addresses: "en-US", "ctrl+shift+o", "/api/x?y=1".
_TOKEN = re.compile(r"[-/]?[\w%{}]*(?:[-_+/.:?=&,\\]+[\w%{}]+)+[-_+/.:?=&,\\]*|[-/]\w+")
_PATTERN_MARK = re.compile(r"\(\?[imsx]|\\[dswbDSW]|\[\^|\[[0-9A-Z]-[0-9A-Z]\]")
_FILE = re.compile(r"\.(json|log|txt|csv|exe|dll|ps1|bat|cmd|cfg|ini|xml|md|html|pub|zip|gz|vqc|tmp)$", re.I)
_SCRIPT = re.compile(r"\$[A-Za-z_{(]|\|\s*Out-Null|\b(Get|Set|New|Remove|Start|Stop)-[A-Z][a-z]+")
_TIME_FORMAT = re.compile(r"%[A-Za-z]")


def passed_through(word, vocabulary):
    """A word the table may leave as it is: an identifier (NvAPI_DRS_SetSetting, OneDrive) or an
    abbreviation in capitals (GPU, DLSS, G-SYNC) that is not a Spanish word written in capitals."""
    if re.search(r"[_\d]", word) or re.search(r"[a-z][A-Z]|[A-Z]{2}[a-z]", word):
        return True
    return word.isupper() and len(word) >= 2 and not _SPANISH_LETTER.search(word) and \
        word.lower() not in vocabulary and word.lower() not in _SPANISH_WORDS


def required_letters(text, vocabulary):
    """The letters of a sample text that the table must account for."""
    words = re.findall(r"[\w]+", text)
    return sum(sum(c.isalpha() for c in w) for w in words if not passed_through(w, vocabulary))


def words_left_spanish(text, english, vocabulary):
    """The words of a sample text that its English still holds as they were, other than names,
    abbreviations and English words: the table counts letters, so a row that also takes in a name
    ("Driver NVIDIA") could otherwise make up for a word it left ("viejo")."""
    given = set(re.findall(r"\w+", text))
    return [word for word in re.findall(r"\w+", english)
            if word in given and re.search(r"[^\W\d_]{2}", word) and not passed_through(word, vocabulary) and
            word.lower() not in getattr(vocabulary, "english", ())]


def sample(text):
    """The text with its placeholders filled as the program fills them: with a number."""
    return _PLACEHOLDER.sub("12", text)


# The program's Spanish written elsewhere beside its English: the manual in both languages, and the
# page's word lists, each keyed by its Spanish text. A Spanish text with no row yet still shares its
# words with them, where the table alone would not know those words at all.
MANUALS = ("src/report/manual_es.md", "src/report/manual_en.md")
_PAGE_KEY = re.compile(r'^\s*(?:"((?:[^"\\]|\\.)*)"|([^\W\d]\w*))\s*:', re.M)
_PAGE_VALUE = re.compile(r':\s*"((?:[^"\\]|\\.)*)"|^\s*"((?:[^"\\]|\\.)*)",?\s*$', re.M)
# Endings of Spanish words that English words (of the English side, the English manual and the page's
# English) do not share: participles, gerunds, adjectives and nouns ("animados", "adaptativo",
# "limitante", "ranuras").
_SPANISH_ENDING = re.compile(
    r"(?:ados?|adas?|idos?|idas?|ivos?|ivas?|antes?|ando|iendo|mente|dad|dades|uras?)$")


class SpanishVocabulary(set):
    """The words only the Spanish side uses, and the English words that Spanish endings are held
    against."""

    def __init__(self, words, english):
        super().__init__(words)
        self.english = english

    def __contains__(self, lower):
        return super().__contains__(lower) or (
            len(lower) >= 6 and _SPANISH_ENDING.search(lower) is not None and lower not in self.english)


def _words(text, shortest=1):
    return {w.lower() for w in _WORD.findall(text) if len(w) >= shortest}


def spanish_vocabulary(table, root=None):
    """Words that only the Spanish side of the table uses, and, given the sources' root, those of the
    Spanish manual and the page's Spanish (three letters or more) that no English of theirs uses. The
    English manual names the tray's Spanish entries, so it takes no word from the table's side."""
    spanish, english = set(), set()
    # A letter alone ("u otras", "\\u0000") tells no language: the Spanish ones are in _SPANISH_WORDS.
    for row in table["entries"]:
        spanish.update(_words(row[0], 2))
        english.update(_words(row[1], 2))
    words = spanish - english
    if root is not None:
        spanish = _words((root / MANUALS[0]).read_text(encoding="utf-8"), 3)
        english.update(_words((root / MANUALS[1]).read_text(encoding="utf-8"), 3))
        for path in sorted((root / "ui").glob("*/*words_en.ts")):
            page = path.read_text(encoding="utf-8")
            for key in _PAGE_KEY.finditer(page):
                spanish.update(_words(key[1] or key[2] or "", 3))
            for value in _PAGE_VALUE.finditer(page):
                english.update(_words(value[1] or value[2] or "", 3))
        words |= spanish - english
    return SpanishVocabulary(words, english)


def is_spanish(text, vocabulary):
    """A word with a letter only Spanish has, a short word only Spanish has, a word only the Spanish
    side uses or one with a Spanish ending; short words in capitals are abbreviations (ES, DE, CON)."""
    for word in _WORD.findall(_PLACEHOLDER.sub(" ", text)):
        if word.isupper() and len(word) <= 3:
            continue
        lower = word.lower()
        if _SPANISH_LETTER.search(word) or lower in _SPANISH_WORDS or lower in vocabulary:
            return True
    return False


def is_english_prose(text, vocabulary):
    """Two words or more of letters, none of them Spanish: not a name, a unit or a key."""
    return len(re.findall(r"(?:^|\s)[^\W\d_]{2,}(?=[\s,.:;!?)]|$)", text)) >= 2 and not is_spanish(text, vocabulary)


def is_player_text(text, calls, partners, vocabulary):
    """Whether a literal is Spanish prose standing where a text goes, without its English beside it
    (the texts that choose their language by the language flag themselves)."""
    bare = text.strip()
    if _CODE.fullmatch(bare) or _TOKEN.fullmatch(bare) or _FILE.search(sample(bare)) or \
            _SCRIPT.search(text) or _TIME_FORMAT.search(text) or _PATTERN_MARK.search(text):
        return False
    if " " not in bare and not any(len(w) >= 2 for w in _WORD.findall(bare)):  # a letter alone
        return False
    if "\\" in bare and " " not in bare:  # a path or a registry key
        return False
    if any(name.split("::")[-1] in QUIET_CALLS for name in calls):
        return False
    if not is_spanish(text, vocabulary):
        return False
    return not any(is_english_prose(partner, vocabulary) for partner in partners)


def sources(root):
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in (".cpp", ".h"):
                yield path


def inventory(root, vocabulary):
    """{text: [place, ...]} of every player text of the sources."""
    found = {}
    for path in sources(root):
        where = path.relative_to(root).as_posix()
        for line, text, calls, partners in literals(path.read_text(encoding="utf-8")):
            if is_player_text(text, calls, partners, vocabulary):
                found.setdefault(text, []).append(f"{where}:{line}")
    return found


def read_exemptions():
    rows = json.loads(EXEMPT.read_text(encoding="utf-8"))
    for row in rows:
        if not row.get("why") or ("text" in row) == ("file" in row):
            sys.exit(f"{EXEMPT.name}: each exemption names a text or a file, and why: {row}")
    return rows


def exempt(text, places, rows):
    """The exemption that covers a text at all its places, if any."""
    for row in rows:
        if row.get("text") == text:
            return row
        if "file" in row and all(place.rsplit(":", 1)[0] == row["file"] for place in places):
            return row
    return None


def translate_all(translator, texts):
    """[(english, letters, letters the table accounts for)] of each sample text, in order."""
    lines = "".join(json.dumps(sample(text), ensure_ascii=False) + "\n" for text in texts)
    done = subprocess.run([translator], input=lines, capture_output=True, text=True, encoding="utf-8",
                          check=True)
    return [json.loads(line) for line in done.stdout.splitlines()]


def main():
    translator = sys.argv[1]
    merged = sys.argv[2]
    table = json.loads(pathlib.Path(merged).read_text(encoding="utf-8"))
    vocabulary = spanish_vocabulary(table, ROOT)
    found = inventory(ROOT, vocabulary)
    rows = read_exemptions()
    used = set()
    checked = {}
    for text, places in found.items():
        row = exempt(text, places, rows)
        if row is None:
            checked[text] = places
        else:
            used.add(id(row))
    faults = []
    results = translate_all(translator, list(checked))
    for (text, places), (english, letters, accounted) in zip(checked.items(), results):
        if accounted < required_letters(sample(text), vocabulary) or \
                words_left_spanish(sample(text), english, vocabulary):
            faults.append(f"{places[0]}: {json.dumps(text, ensure_ascii=False)} gives "
                          f"{json.dumps(english, ensure_ascii=False)}")
    for row in rows:
        if id(row) not in used:
            faults.append(f"{EXEMPT.name}: {row.get('text') or row.get('file')!r} is exempt but no longer found")
    if "--list" in sys.argv:
        for text, places in sorted(found.items(), key=lambda item: item[1][0]):
            print(f"{places[0]}: {json.dumps(text, ensure_ascii=False)}")
    for fault in sorted(faults):
        print(fault)
    print(f"text_inventory: {len(found)} texts a player can meet, {len(found) - len(checked)} exempt, "
          f"{len(faults)} without their English")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
