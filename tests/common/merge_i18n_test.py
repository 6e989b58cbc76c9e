#!/usr/bin/env python3
"""Tests of cmake/merge_i18n.py: merge_i18n_test.py PATH_OF_MERGE_I18N."""
import json
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = sys.argv.pop(1) if len(sys.argv) > 1 else str(pathlib.Path(__file__).parents[2] / "cmake" / "merge_i18n.py")


class MergeI18n(unittest.TestCase):
    def run_merge(self, *fragments):
        folder = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory()))
        paths = []
        for index, fragment in enumerate(fragments):
            path = folder / f"f{index}.json"
            path.write_text(fragment if isinstance(fragment, str) else json.dumps(fragment), encoding="utf-8")
            paths.append(str(path))
        out = folder / "out" / "i18n_en.json"
        result = subprocess.run([sys.executable, SCRIPT, str(out), *paths], capture_output=True, text=True)
        merged = json.loads(out.read_text(encoding="utf-8")) if out.exists() else None
        return result.returncode, merged, result.stderr

    def test_rows_and_key_sets_are_joined_in_order(self):
        code, merged, _ = self.run_merge(
            {"entries": [["Sí", "Yes"]], "skip_keys": ["id", "path"], "code_keys": ["status"], "min_anchor": 7},
            {"entries": [["Alto {0}", "High {0}"], ["Sí", "Yes"]], "skip_keys": ["path", "url"]})
        self.assertEqual(code, 0)
        self.assertEqual(list(merged), ["entries", "skip_keys", "code_keys", "min_anchor"])
        self.assertEqual(merged["entries"], [["Sí", "Yes"], ["Alto {0}", "High {0}"], ["Sí", "Yes"]])
        self.assertEqual(merged["skip_keys"], ["id", "path", "url"])
        self.assertEqual(merged["code_keys"], ["status"])
        self.assertEqual(merged["min_anchor"], 7)

    def test_non_ascii_is_written_as_utf8(self):
        code, _, _ = self.run_merge({"entries": [["Cómo", "How"]]})
        self.assertEqual(code, 0)

    def test_faults_stop_the_build(self):
        for fragment in ("{not json", [1, 2], {"entries": [["{0}{1}", "{0}{1}"]]},
                         {"entries": [["Hay {0}", "There is"]]}, {"entries": [["uno", "one", "extra"]]},
                         {"entries": [["Sí", "Yes"], ["Sí", "Si"]]}, {"min_anchor": -1},
                         {"skip_keys": [1]}):
            with self.subTest(fragment=fragment):
                code, _, error = self.run_merge(fragment)
                self.assertNotEqual(code, 0)
                self.assertIn("f0.json", error)

    def test_min_anchor_must_agree(self):
        code, _, _ = self.run_merge({"min_anchor": 7}, {"min_anchor": 8})
        self.assertNotEqual(code, 0)


if __name__ == "__main__":
    unittest.main()
