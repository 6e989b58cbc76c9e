// Where the program's PowerShell is: the .ps1 files, and the scripts written as string literals in the
// C++ sources. A script in C++ is a run of adjacent literals (raw literals included) that reads as
// PowerShell; a run that is the template of fmt::format has its fields filled with a quoted word first.
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import path from "node:path";

export function trackedFiles(root, patterns) {
  const listed = execFileSync("git", ["ls-files", "-co", "--exclude-standard", "--", ...patterns], { cwd: root, encoding: "utf8" });
  return listed.split("\n").filter(Boolean);
}

const simpleEscapes = { n: "\n", t: "\t", r: "\r", "\\": "\\", '"': '"', "'": "'", "?": "?", a: "\x07", b: "\b", f: "\f", v: "\v", 0: "\0" };

function unescape(body) {
  return body.replace(/\\(x[0-9a-fA-F]+|u[0-9a-fA-F]{4}|[0-7]{1,3}|.)/gs, (all, code) => {
    if (code[0] === "x") return String.fromCharCode(Number.parseInt(code.slice(1), 16));
    if (code[0] === "u" && code.length === 5) return String.fromCharCode(Number.parseInt(code.slice(1), 16));
    if (/^[0-7]+$/.test(code) && code !== "0") return String.fromCharCode(Number.parseInt(code, 8));
    return simpleEscapes[code] ?? code;
  });
}

// The runs of adjacent string literals of a C++ text, each with its line and the code just before it.
export function literalRuns(text) {
  const runs = [];
  let current = null;
  let i = 0;
  let line = 1;
  const lineAt = (index) => text.slice(0, index).split("\n").length;
  const close = () => {
    if (current) runs.push(current);
    current = null;
  };
  while (i < text.length) {
    const c = text[i];
    if (c === "\n") ++line;
    if (c === "/" && text[i + 1] === "/") {
      const end = text.indexOf("\n", i);
      i = end < 0 ? text.length : end;
      continue;
    }
    if (c === "/" && text[i + 1] === "*") {
      const end = text.indexOf("*/", i + 2);
      line += text.slice(i, end).split("\n").length - 1;
      i = end < 0 ? text.length : end + 2;
      continue;
    }
    if (c === "'") {
      // A character literal, or a digit separator (1'000), which has no closing quote of its own.
      const literal = text.slice(i).match(/^'(\\.|[^'\\\n])'/);
      i += literal ? literal[0].length : 1;
      continue;
    }
    const raw = text.slice(i).match(/^(?:u8|u|U|L)?R"([^(\s]{0,16})\(/);
    if (raw && (i === 0 || !/\w/.test(text[i - 1]))) {
      const terminator = `)${raw[1]}"`;
      const start = i + raw[0].length;
      const end = text.indexOf(terminator, start);
      const value = text.slice(start, end);
      if (!current) current = { line: lineAt(i), before: text.slice(Math.max(0, i - 80), i), value: "" };
      current.value += value;
      line += value.split("\n").length - 1;
      i = end + terminator.length;
      continue;
    }
    const plain = text.slice(i).match(/^(?:u8|u|U|L)?"((?:\\.|[^"\\\n])*)"/);
    if (plain && (i === 0 || !/\w/.test(text[i - 1]) || /(u8|u|U|L)$/.test(text.slice(0, i)))) {
      if (!current) current = { line: lineAt(i), before: text.slice(Math.max(0, i - 80), i), value: "" };
      current.value += unescape(plain[1]);
      i += plain[0].length;
      continue;
    }
    // "…'" + value + "'…": one script with the value put in.
    const joined = current && text.slice(i).match(/^\+\s*([^;"{}]+?)\s*\+\s*(?=(?:u8|u|U|L)?R?")/);
    if (joined && !joined[1].includes("+")) {
      current.value += /['"]$/.test(current.value) ? "x" : "'x'";
      i += joined[0].length;
      continue;
    }
    if (!/\s/.test(c)) close();
    ++i;
  }
  close();
  return runs;
}

// A cmdlet (Verb-Noun), a variable or a pipeline into a script block: PowerShell, not a message.
const looksLikePowerShell = (text) =>
  /\b(Get|Set|New|Remove|Add|Stop|Start|Test|Where|ForEach|Select|Sort|Out|ConvertTo|ConvertFrom|Import|Export|Invoke|Register|Unregister|Disable|Enable|Join|Split|Resolve|Write|Measure|Restart|Checkpoint|Clear|Copy|Move|Rename)-[A-Z][A-Za-z]+\b/.test(
    text,
  ) || /\$[A-Za-z_{][\w:]*\s*=|\|\s*%\s*\{|\$_\b/.test(text);

// fmt's "{}", "{0}" and "{:x}" fields become a quoted word; "{{" and "}}" become single braces.
// Inside single quotes a field is a word; elsewhere a quoted word.
function fillTemplate(text) {
  return text.replace(/\{\{|\}\}|\{\d*(?::[^}]*)?\}/g, (field, at) => {
    if (field === "{{") return "{";
    if (field === "}}") return "}";
    const quotes = (text.slice(0, at).match(/'/g) ?? []).length;
    return quotes % 2 === 1 ? "x" : "'x'";
  });
}

// The scripts of a C++ file, with where they are.
export function cppScripts(root, file) {
  const text = readFileSync(path.join(root, file), "utf8");
  if (!/powershell/i.test(text)) return [];
  const scripts = [];
  for (const run of literalRuns(text)) {
    if (!looksLikePowerShell(run.value)) continue;
    const template = /fmt::format\s*\(\s*$|format_to\s*\(\s*[^,]+,\s*$/.test(run.before) || /\{\{|\}\}/.test(run.value);
    scripts.push({ file, line: run.line, text: template ? fillTemplate(run.value) : run.value });
  }
  return scripts;
}

export function allScripts(root) {
  const scripts = [];
  for (const file of trackedFiles(root, ["*.ps1", "*.psm1"])) {
    if (file.includes("node_modules")) continue;
    const text = readFileSync(path.join(root, file), "utf8");
    scripts.push({ file, line: 1, text: text.replace(/^\uFEFF/, ""), bom: text.startsWith("\uFEFF") });
  }
  for (const file of trackedFiles(root, ["libs/*.cpp", "libs/*.h", "src/*.cpp", "src/*.h"])) scripts.push(...cppScripts(root, file));
  return scripts;
}
