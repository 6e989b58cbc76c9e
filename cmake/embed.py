#!/usr/bin/env python3
"""Writes a C++ source and header that hold a file's bytes: embed.py FILE OUT_DIR NAME NAMESPACE."""
import pathlib
import sys

source, out_dir, name, namespace = sys.argv[1:5]
data = pathlib.Path(source).read_bytes()
out = pathlib.Path(out_dir)
out.mkdir(parents=True, exist_ok=True)
header = f"""#pragma once
#include <string_view>
namespace {namespace} {{
std::string_view {name}();
}}
"""
rows = ",".join(str(b) for b in data)
body = f"""#include "embedded/{name}.h"
namespace {namespace} {{
namespace {{
constexpr unsigned char kBytes[] = {{{rows}{',' if data else ''}0}};
}}
std::string_view {name}() {{ return {{reinterpret_cast<const char*>(kBytes), {len(data)}}}; }}
}}
"""
for path, text in ((out / f"{name}.h", header), (out / f"{name}.cpp", body)):
    if not path.exists() or path.read_text() != text:
        path.write_text(text)
