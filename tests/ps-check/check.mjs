#!/usr/bin/env node
// Every PowerShell script of the program, read as Windows PowerShell 5.1 would read it (./dev test runs
// this): the .ps1 files and the scripts written in the C++ sources must parse and must not use what
// only PowerShell 6 or 7 has, nor what reads differently on a Windows in another language, nor print
// JSON whose keys come in no fixed order.
//   node tests/ps-check/check.mjs            checks the project
//   node tests/ps-check/check.mjs --self     checks the rules against scripts that break each of them
import path from "node:path";
import { fileURLToPath } from "node:url";
import Parser from "tree-sitter";
import PowerShell from "tree-sitter-powershell/bindings/node/index.js";
import { findings } from "./rules.mjs";
import { allScripts } from "./sources.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../..");

const parser = new Parser();
parser.setLanguage(PowerShell);

// tree-sitter's buffer defaults to 32 KiB; a longer script is passed by pieces.
const parse = (text) => parser.parse((index) => (index < text.length ? text.slice(index, index + 16384) : null));

// A piece of a script that the code closes itself (`"$letters=@("` followed by what it appends) is
// looked at for newer constructs but not parsed alone.
function opensMore(text) {
  let depth = 0;
  for (const c of text.replace(/'[^']*'/g, "''")) {
    if ("({[".includes(c)) ++depth;
    if (")}]".includes(c)) --depth;
  }
  return depth > 0;
}

// Windows PowerShell 5.1 reads a .ps1 file without a byte-order mark in the ANSI code page, so a script
// that -File runs garbles its Spanish texts unless it is ASCII or starts with the UTF-8 mark. The
// scripts built into the program travel as UTF-16 and need none.
function encodingFindings(script) {
  if (script.bom !== false || !script.file.startsWith("scripts/") || !/[^\x00-\x7f]/.test(script.text)) return [];
  return [{ line: 1, what: "has non-ASCII text but no UTF-8 byte-order mark: Windows PowerShell 5.1 reads it as ANSI" }];
}

export function checkScript(script) {
  const tree = parse(script.text);
  const found = [...encodingFindings(script), ...findings(tree)];
  const fragment = opensMore(script.text);
  return found
    .filter((f) => !(fragment && f.what.startsWith("does not parse")))
    .map((f) => ({ ...f, file: script.file, line: script.line + f.line - 1 }));
}

// Scripts that each break one rule, so that a rule that stopped finding anything is noticed.
const selfCases = [
  ["$a = $b ?? 'x'", "does not parse"],
  ["$a = $ok ? 1 : 2", "does not parse"],
  ["$n = $p?.Name", "does not parse"],
  ["Get-Item x && Write-Output y", "`&&`"],
  ["1..3 | ForEach-Object -Parallel { $_ }", "-Parallel"],
  ["$x = '{}' | ConvertFrom-Json -AsHashtable", "-AsHashtable"],
  ["$x | ConvertFrom-Json -Depth 5", "-Depth"],
  ["$list | Join-String -Separator ','", "Join-String"],
  ["Get-Error", "Get-Error"],
  ["if ($IsWindows) { 1 }", "$iswindows"],
  ["Join-Path $env:TEMP 'a' 'b'", "Join-Path with more"],
  ["'x' | Out-File a.txt -Encoding utf8NoBOM", "-Encoding"],
  ["Get-Content a.bin -AsByteStream", "-AsByteStream"],
  ["[Net.ServicePointManager]::SecurityProtocol = [Net.SecurityProtocolType]::Tls12; Invoke-WebRequest -Uri $u -OutFile $f", "-UseBasicParsing"],
  ["Invoke-RestMethod -Uri $u -UseBasicParsing", "TLS 1.2"],
  ["Add-LocalGroupMember -Group 'Administrators' -Member $u", "SID"],
  ["$state = sc.exe query wuauserv | Select-String 'STATE'", "language of Windows"],
  ["if ((powercfg /list) -match 'Alto rendimiento') { 1 }", "language of Windows"],
  ["@{ when = $w; age = 5 } | ConvertTo-Json -Compress", "no fixed order"],
  ["Get-Service | ForEach-Object { @{ n = $_.Name; s = [string]$_.Status } } | ConvertTo-Json", "no fixed order"],
  ["function f {", "does not parse", { fragment: false }],
];

function selfCheck() {
  let failed = 0;
  for (const [text, expected] of selfCases) {
    const found = findings(parse(text));
    if (!found.some((f) => f.what.includes(expected))) {
      ++failed;
      console.error(`ps-check: the rule for ${expected} missed: ${text}`);
    }
  }
  if (!checkScript({ file: "scripts/a.ps1", line: 1, text: "Write-Output 'año'", bom: false }).length) {
    ++failed;
    console.error("ps-check: the rule for a shipped script without its byte-order mark missed");
  }
  const clean = "[Net.ServicePointManager]::SecurityProtocol = [Net.SecurityProtocolType]::Tls12\n$r = Invoke-RestMethod -Uri $u -UseBasicParsing\n$p = Join-Path $env:TEMP 'a'\nGet-CimInstance Win32_Process | Where-Object { $_.Name -like 'a*' } | ConvertTo-Json -Depth 3\n[ordered]@{ ok = $true; err = $m } | ConvertTo-Json -Compress\n@{ ok = $true } | ConvertTo-Json -Compress";
  for (const f of findings(parse(clean))) {
    ++failed;
    console.error(`ps-check: a sound script was flagged: line ${f.line}: ${f.what}`);
  }
  return failed;
}

function main() {
  if (process.argv.includes("--self")) {
    const failed = selfCheck();
    console.error(failed ? `ps-check: ${failed} rules failed their own cases` : `ps-check: ${selfCases.length} rule cases hold`);
    process.exitCode = failed ? 1 : 0;
    return;
  }
  const scripts = allScripts(root);
  const problems = scripts.flatMap(checkScript);
  for (const problem of problems) console.error(`${problem.file}:${problem.line}: ${problem.what}`);
  const files = new Set(scripts.map((s) => s.file)).size;
  console.error(`ps-check: ${scripts.length} scripts in ${files} files, ${problems.length} problems`);
  process.exitCode = problems.length ? 1 : 0;
}

main();
