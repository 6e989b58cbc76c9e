// What Windows PowerShell 5.1, the one every Windows 10 and 11 has, does not run, what reads
// differently on a Windows in another language, and JSON whose keys come in no fixed order. Each rule
// looks at the parsed script and says what it found; the grammar already refuses `??`, `??=`, `?.`,
// `?[]` and the ternary operator as syntax.

// Cmdlets that came with PowerShell 6 or 7, or that 5.1 has only from a module it does not ship.
export const newerCmdlets = new Map([
  ["join-string", "Join-String"],
  ["get-error", "Get-Error"],
  ["test-json", "Test-Json"],
  ["convertfrom-markdown", "ConvertFrom-Markdown"],
  ["show-markdown", "Show-Markdown"],
  ["get-markdownoption", "Get-MarkdownOption"],
  ["set-markdownoption", "Set-MarkdownOption"],
  ["get-uptime", "Get-Uptime"],
  ["remove-alias", "Remove-Alias"],
  ["remove-service", "Remove-Service"],
  ["start-threadjob", "Start-ThreadJob"],
  ["get-securerandom", "Get-SecureRandom"],
  ["convertto-clixml", "ConvertTo-CliXml"],
  ["convertfrom-clixml", "ConvertFrom-CliXml"],
  ["get-pslocalizeddata", "Get-PSLocalizedData"],
  ["pwsh", "pwsh (PowerShell 7)"],
  ["pwsh.exe", "pwsh (PowerShell 7)"],
]);

// Parameters that 5.1's cmdlets lack, by cmdlet; a name matches any unambiguous start of the parameter,
// as PowerShell takes it.
export const newerParameters = new Map([
  ["foreach-object", ["Parallel", "ThrottleLimit", "TimeoutSeconds", "UseNewRunspace", "AsJob"]],
  ["convertfrom-json", ["AsHashtable", "Depth", "NoEnumerate", "DateKind"]],
  ["convertto-json", ["AsArray", "EnumsAsStrings", "EscapeHandling"]],
  ["get-content", ["AsByteStream"]],
  ["set-content", ["AsByteStream"]],
  ["add-content", ["AsByteStream"]],
  [
    "invoke-webrequest",
    ["SkipCertificateCheck", "SkipHttpErrorCheck", "StatusCodeVariable", "ResponseHeadersVariable", "Authentication", "Token", "NoProxy", "Resume", "SslProtocol", "MaximumRetryCount", "RetryIntervalSec", "Form", "HttpVersion", "ConnectionTimeoutSeconds", "OperationTimeoutSeconds", "SkipHeaderValidation", "AllowUnencryptedAuthentication", "PreserveAuthorizationOnRedirect", "CustomMethod", "PreserveHttpMethodOnRedirect", "UnixSocket"],
  ],
  [
    "invoke-restmethod",
    ["SkipCertificateCheck", "SkipHttpErrorCheck", "StatusCodeVariable", "ResponseHeadersVariable", "Authentication", "Token", "NoProxy", "Resume", "SslProtocol", "MaximumRetryCount", "RetryIntervalSec", "Form", "HttpVersion", "ConnectionTimeoutSeconds", "OperationTimeoutSeconds", "SkipHeaderValidation", "AllowUnencryptedAuthentication", "PreserveAuthorizationOnRedirect", "CustomMethod", "PreserveHttpMethodOnRedirect", "UnixSocket", "FollowRelLink", "MaximumFollowRelLink"],
  ],
  ["test-connection", ["TargetName", "TcpPort", "Ping", "Traceroute", "MtuSize", "Repeat", "IPv4", "IPv6", "ResolveDestination", "Detailed"]],
  ["get-date", ["UnixTimeSeconds", "AsUTC"]],
  ["split-path", ["LeafBase", "Extension"]],
  ["join-path", ["AdditionalChildPath"]],
  ["sort-object", ["Top", "Bottom", "Stable"]],
  ["select-string", ["Raw", "NoEmphasis"]],
  ["select-object", ["SkipIndex"]],
  ["start-process", ["Environment"]],
  ["get-childitem", ["FollowSymlink"]],
  ["new-item", ["SkipSymlink"]],
  ["out-file", ["NoNewline_"]],
  ["get-command", ["UseFuzzyMatching", "FuzzyMinimumDistance", "UseAbbreviationExpansion"]],
  ["get-process", ["IncludeUserName_"]],
]);

// Encodings by name that 5.1 does not know.
const newerEncodings = /^(utf8NoBOM|utf8BOM|ansi|latin1)$/i;
const encodingCmdlets = new Set(["out-file", "set-content", "add-content", "get-content", "export-csv", "import-csv", "select-string", "tee-object"]);

// Variables that exist only in PowerShell 6 or 7.
export const newerVariables = new Set(["iswindows", "islinux", "ismacos", "iscorecli", "iscoreclr", "psstyle", "psnativecommanduseerroractionpreference", "psnativecommandargumentpassing"]);

// Names of groups and accounts that Windows translates: "Administradores" on a Spanish Windows. Use SIDs.
export const localisedAccounts = /^['"]?(?:BUILTIN\\|NT AUTHORITY\\|NT-AUTORITÄT\\)?(Administrators|Users|Everyone|Guests|Authenticated Users|Power Users|Remote Desktop Users|Network Service|Local Service|Administradores|Usuarios|Todos|Invitados)['"]?$/i;

// Windows' own command-line tools print their labels in the language of the system.
export const nativeTools = new Set(["sc", "sc.exe", "powercfg", "powercfg.exe", "netsh", "netsh.exe", "ipconfig", "ipconfig.exe", "systeminfo", "systeminfo.exe", "schtasks", "schtasks.exe", "net", "net.exe", "whoami", "whoami.exe", "bcdedit", "bcdedit.exe", "wmic", "wmic.exe", "tasklist", "tasklist.exe", "driverquery", "driverquery.exe", "w32tm", "w32tm.exe", "manage-bde", "manage-bde.exe", "vssadmin", "vssadmin.exe", "fsutil", "fsutil.exe", "route", "route.exe", "arp", "arp.exe", "getmac", "getmac.exe", "dism", "dism.exe", "pnputil", "pnputil.exe", "quser", "query"]);
const textReaders = new Set(["select-string", "where-object", "where", "?", "foreach-object", "%", "foreach", "out-string"]);

const lower = (text) => text.toLowerCase();

function walk(node, visit) {
  visit(node);
  for (let i = 0; i < node.childCount; ++i) walk(node.child(i), visit);
}

function parameterOf(node) {
  return node.text.replace(/^-/, "").replace(/:.*$/s, "");
}

// A parameter as written matches a parameter name when it starts it (PowerShell's abbreviations).
const matchesParameter = (written, name) => written.length > 0 && name.replace(/_$/, "").toLowerCase().startsWith(written.toLowerCase()) && (written.length >= 3 || written.toLowerCase() === name.toLowerCase());

function commandParts(command) {
  const nameNode = command.childForFieldName("command_name");
  const elements = command.childForFieldName("command_elements");
  const name = nameNode ? lower(nameNode.text) : "";
  const parts = [];
  if (elements) {
    for (let i = 0; i < elements.namedChildCount; ++i) {
      const element = elements.namedChild(i);
      if (element.type === "command_argument_sep") continue;
      parts.push(element);
    }
  }
  return { name, nameNode, parts };
}

// A plain hashtable keeps its keys in the order of their hashes: turned into JSON, an object of two or
// more keys comes out in an order no reader can count on. `[ordered]@{…}` keeps the written order.
function isOrderedCast(node) {
  const cast = node.parent?.parent;
  return cast?.type === "cast_expression" && /^\[\s*ordered\s*\]$/i.test(cast.child(0)?.text ?? "");
}

function unorderedTablesIntoJson(chain, add) {
  const commands = chain.namedChildren.filter((child) => child.type === "command");
  if (!commands.some((command) => commandParts(command).name === "convertto-json")) return;
  for (const fed of chain.namedChildren) {
    if (fed.type === "command" && commandParts(fed).name === "convertto-json") continue;
    walk(fed, (node) => {
      if (node.type !== "hash_literal_expression" || isOrderedCast(node)) return;
      const body = node.namedChildren.find((child) => child.type === "hash_literal_body");
      const entries = body ? body.namedChildren.filter((child) => child.type === "hash_entry").length : 0;
      if (entries >= 2) add(node, "a hashtable of several keys turned into JSON gives them in no fixed order: write [ordered]@{…}");
    });
  }
}

// The findings of one parsed script: {line, what}, lines counted in the script.
export function findings(tree) {
  const found = [];
  const add = (node, what) => found.push({ line: node.startPosition.row + 1, what });
  const usesWeb = [];
  let setsTls12 = false;
  walk(tree.rootNode, (node) => {
    // The grammar wants a blank after the comma of `-Class Display,Net`; PowerShell does not.
    if (node.isMissing && (node.type === "command_argument_sep" || node.parent?.type === "command_argument_sep")) return;
    if (node.type === "ERROR" || node.isMissing) {
      add(node, `does not parse: ${JSON.stringify(node.text.slice(0, 60))}`);
      return;
    }
    if (node.type === "pipeline_chain_tail") add(node, "`&&` or `||` between pipelines: PowerShell 7 only");
    if (node.type === "pipeline_chain") unorderedTablesIntoJson(node, add);
    if (node.type === "variable") {
      const name = lower(node.text.replace(/^[$@]\{?/, "").replace(/\}$/, "").replace(/^(global|script|local|private):/, ""));
      if (newerVariables.has(name)) add(node, `$${name} exists only in PowerShell 6 and later`);
    }
    if (/tls12/i.test(node.type === "member_access" || node.type === "type_literal" ? node.text : "")) setsTls12 = true;
    if ((node.type === "string_literal" || node.type === "generic_token") && localisedAccounts.test(node.text.trim())) {
      add(node, `${node.text.trim()} is called otherwise on a Windows in another language: use its SID`);
    }
    if (node.type !== "command") return;
    const { name, parts } = commandParts(node);
    if (newerCmdlets.has(name)) add(node, `${newerCmdlets.get(name)} is not in Windows PowerShell 5.1`);
    const parameters = parts.filter((part) => part.type === "command_parameter").map(parameterOf);
    for (const written of parameters) {
      for (const newer of newerParameters.get(name) ?? []) {
        if (matchesParameter(written, newer)) add(node, `${name} -${newer.replace(/_$/, "")} is not in Windows PowerShell 5.1`);
      }
    }
    if (encodingCmdlets.has(name)) {
      parts.forEach((part, i) => {
        if (part.type === "command_parameter" && matchesParameter(parameterOf(part), "Encoding")) {
          const value = /:/.test(part.text) ? part.text.replace(/^[^:]*:/, "") : parts[i + 1]?.text ?? "";
          if (newerEncodings.test(value.replace(/['"]/g, ""))) add(node, `-Encoding ${value} is not in Windows PowerShell 5.1`);
        }
      });
    }
    if (name === "join-path") {
      const positional = parts.filter((part, i) => part.type !== "command_parameter" && parts[i - 1]?.type !== "command_parameter");
      if (positional.length > 2) add(node, "Join-Path with more than two paths needs PowerShell 6");
    }
    if (name === "invoke-webrequest" || name === "iwr" || name === "invoke-restmethod" || name === "irm") {
      usesWeb.push(node);
      if (!parameters.some((p) => matchesParameter(p, "UseBasicParsing"))) {
        add(node, `${name} without -UseBasicParsing fails on a Windows whose Internet Explorer was never set up`);
      }
    }
    if (nativeTools.has(name)) {
      // Its printed text read by patterns: the labels change with the language of Windows.
      const pipeline = node.parent;
      const readers = [];
      for (let i = 0; pipeline && i < pipeline.namedChildCount; ++i) {
        const next = pipeline.namedChild(i);
        if (next.type === "command" && next.startIndex > node.startIndex) readers.push(commandParts(next).name);
      }
      let read = readers.some((reader) => textReaders.has(reader));
      for (let up = node.parent, steps = 0; up && steps < 12 && !read; up = up.parent, ++steps) {
        read = /-(match|notmatch|like|notlike|split|replace)\b/i.test(up.text);
        if (up.type === "statement_list") break;
      }
      if (read) add(node, `the text ${name} prints is read by pattern: it is in the language of Windows`);
    }
  });
  if (usesWeb.length && !setsTls12) {
    add(usesWeb[0], "web requests without TLS 1.2 switched on: Windows PowerShell 5.1 may offer only older TLS");
  }
  return found;
}
