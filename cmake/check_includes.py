#!/usr/bin/env python3
"""Checks that every folder includes only itself and the folders listed before it in CMakeLists.txt."""
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent
listed = re.search(r"set\(VQ_FOLDERS(.*?)\)", (root / "CMakeLists.txt").read_text(), re.S)[1].split()
rank = {folder: index for index, folder in enumerate(listed)}
by_name = {folder.split("/")[1]: folder for folder in listed}
include = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/', re.M)

faults = []
for folder in listed:
    for path in sorted((root / folder).glob("*.[ch]*")):
        for name in include.findall(path.read_text(errors="replace")):
            target = by_name.get(name)
            if target is None:
                if name != "embedded":
                    faults.append(f"{path.relative_to(root)}: includes unknown folder '{name}'")
            elif rank[target] > rank[folder]:
                faults.append(f"{path.relative_to(root)}: includes {target}, which comes after {folder}")
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
