// What the program sends, or a page type declares, that no page reads. The contract check holds what
// the page reads against what the program sends; this holds the other way round.
//  - Every member of a reply type (ui/shared/replies.ts and every type it names) that no page code
//    reads: found with the TypeScript compiler, a declaration or an object written by the page being
//    no read. A value handed to a place of another type (a call's own type for its reply, a component's
//    props, a cast) is read where that type's members are read.
//  - Every key of a recorded reply that the route's type does not declare.
// What stays unread on purpose is named, with its reason, in unread_exempt.txt beside this file: one
// line for a member, or for a whole block and everything in it. An exemption that matches nothing
// fails, so the file never outlives what it excuses.
import { readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import ts from "typescript";
import { keyOf } from "./check.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../..");
export const exemptFile = path.join(path.dirname(fileURLToPath(import.meta.url)), "unread_exempt.txt");

// The page's program: every source its tsconfig names, and the table.
export function pageProgram(ui = path.join(root, "ui"), table = path.join(ui, "shared/replies.ts")) {
  const host = { ...ts.sys, onUnRecoverableConfigFileDiagnostic() {} };
  const config = ts.getParsedCommandLineOfConfigFile(path.join(ui, "tsconfig.json"), {}, host);
  return { program: ts.createProgram([...config.fileNames, table], config.options), ui, table };
}

const isPageFile = (ui, fileName) =>
  fileName.startsWith(ui) && !fileName.includes("node_modules") && !/\.test\.tsx?$/.test(fileName) && !fileName.endsWith(".d.ts");

// The members of a value of this type by name, each with every symbol that declares it: the branches
// of a union merged, and the entries of a list or of a map (a `Record<string, T>`) under "*".
function membersOf(checker, type) {
  const members = new Map();
  const add = (name, symbol) => {
    if (!members.has(name)) members.set(name, []);
    members.get(name).push(symbol);
  };
  const visit = (t) => {
    if (t.isUnion()) return t.types.forEach(visit);
    if (checker.isArrayType(t) || checker.isTupleType(t)) {
      for (const item of checker.getTypeArguments(t)) add("*", item);
      return;
    }
    if (!(t.flags & ts.TypeFlags.Object) && !t.isIntersection()) return;
    for (const property of checker.getPropertiesOfType(t)) add(property.name, property);
    const index = checker.getIndexInfoOfType(t, ts.IndexKind.String);
    if (index) add("*", index.type);
  };
  visit(type);
  return members;
}

// The type a member holds: an entry's type is given as it is, a property's from its symbol.
const typeOfMember = (checker, member, at) => ("flags" in member && !("escapedName" in member) ? member : checker.getTypeOfSymbolAtLocation(member, at));

// The declarations the page reads, and for each declaration those whose reads stand for its own.
function readsOfPage(program, ui, table) {
  const checker = program.getTypeChecker();
  const { replies, repliesType } = repliesOf(program, table);
  const tableKeys = new Set(checker.getPropertiesOfType(repliesType).map((property) => property.name));
  const read = new Set();
  const standsFor = new Map();
  const markSymbol = (symbol) => {
    for (const declaration of symbol?.declarations ?? []) read.add(declaration);
  };
  const markNamed = (type, names) => {
    const members = membersOf(checker, type);
    for (const name of names) for (const symbol of members.get(name) ?? []) if ("escapedName" in symbol) markSymbol(symbol);
  };
  const literalNames = (type) =>
    (type.isUnion() ? type.types : [type]).filter((t) => t.isStringLiteral()).map((t) => t.value);
  // A value of type `from` handed to a place of type `to`: a read of a member of `to` is a read of
  // the same member of `from`, all the way down.
  const relate = (from, to, seen = new Set(), at) => {
    if (from === to || seen.has(`${from.id}>${to.id}`)) return;
    seen.add(`${from.id}>${to.id}`);
    if (untypedPlace(to)) {
      untypedFlows.push({ from, at });
      return;
    }
    const wanted = membersOf(checker, to);
    for (const [name, given] of membersOf(checker, from)) {
      const targets = wanted.get(name);
      if (!targets) continue;
      for (const source of given) {
        // Only the page's own types are followed, not the platform's.
        if ("escapedName" in source && !source.declarations?.some((d) => isPageFile(ui, d.getSourceFile().fileName))) continue;
        for (const target of targets) {
          if ("escapedName" in source && "escapedName" in target) {
            for (const declaration of source.declarations ?? []) {
              if (!standsFor.has(declaration)) standsFor.set(declaration, new Set());
              for (const other of target.declarations ?? []) standsFor.get(declaration).add(other);
            }
          }
          relate(typeOfMember(checker, source, at), typeOfMember(checker, target, at), seen, at);
        }
      }
    }
  };
  // A place of no declared members (`unknown`, `Record<string, unknown>`): a reply handed there is read
  // by name, without types, as a lenient reader takes each member after checking its kind.
  const untypedPlace = (type) =>
    !!(type.flags & (ts.TypeFlags.Unknown | ts.TypeFlags.Any)) ||
    (checker.getPropertiesOfType(type).length === 0 &&
      !!(checker.getIndexInfoOfType(type, ts.IndexKind.String)?.type.flags & (ts.TypeFlags.Unknown | ts.TypeFlags.Any)));
  const untypedFlows = [];
  const untypedNames = new Set();
  // The page's client reads these of every reply, whatever its type, to tell a refusal and a failure.
  const clientNames = new Set();
  const isClient = (fileName) => fileName === path.join(ui, "shared/api.ts");
  const byName = (type, names) => {
    const members = membersOf(checker, type);
    for (const name of names) if (!members.has(name) || untypedPlace(type)) untypedNames.add(name);
  };
  for (const file of program.getSourceFiles()) {
    if (!isPageFile(ui, file.fileName)) continue;
    const visit = (node) => {
      if (ts.isPropertyAccessExpression(node)) {
        const symbol = checker.getSymbolAtLocation(node.name);
        markSymbol(symbol);
        if (!symbol?.declarations?.length) {
          byName(checker.getTypeAtLocation(node.expression), [node.name.text]);
          if (isClient(file.fileName)) clientNames.add(node.name.text);
        }
      } else if (ts.isElementAccessExpression(node)) {
        const names = literalNames(checker.getTypeAtLocation(node.argumentExpression));
        markNamed(checker.getTypeAtLocation(node.expression), names);
        byName(checker.getTypeAtLocation(node.expression), names);
      } else if (ts.isBindingElement(node) && ts.isObjectBindingPattern(node.parent)) {
        const name = node.propertyName ?? node.name;
        if (ts.isIdentifier(name) || ts.isStringLiteral(name)) {
          markNamed(checker.getTypeAtLocation(node.parent), [name.text]);
          byName(checker.getTypeAtLocation(node.parent), [name.text]);
        }
      } else if (ts.isBinaryExpression(node) && node.operatorToken.kind === ts.SyntaxKind.InKeyword && ts.isStringLiteral(node.left))
        markNamed(checker.getTypeAtLocation(node.right), [node.left.text]);
      // A call of the page's API client reads its reply as the call's own type.
      const call = apiCall(node);
      if (call) {
        const key = keyOf(tableKeys, call);
        const property = key && checker.getPropertyOfType(repliesType, key);
        if (property) relate(checker.getTypeOfSymbolAtLocation(property, replies), checker.getTypeFromTypeNode(node.typeArguments[0]), new Set(), node);
      }
      if (ts.isAsExpression(node) || ts.isSatisfiesExpression(node))
        relate(checker.getTypeAtLocation(node.expression), checker.getTypeAtLocation(node), new Set(), node);
      else if (ts.isExpression(node) && !ts.isObjectLiteralExpression(node)) {
        const contextual = checker.getContextualType(node);
        if (contextual) relate(checker.getTypeAtLocation(node), contextual, new Set(), node);
      }
      ts.forEachChild(node, visit);
    };
    visit(file);
  }
  // What went to an untyped place is read wherever the page reads a member of that name without types.
  const seen = new Set();
  const markUntyped = (type, at) => {
    if (seen.has(type.id)) return;
    seen.add(type.id);
    for (const [name, symbols] of membersOf(checker, type)) {
      for (const symbol of symbols) {
        const own = "escapedName" in symbol;
        if (own && !untypedNames.has(name)) continue;
        if (own) markSymbol(symbol);
        markUntyped(typeOfMember(checker, symbol, at), at);
      }
    }
  };
  for (const { from, at } of untypedFlows) markUntyped(from, at);
  for (const route of checker.getPropertiesOfType(repliesType))
    markNamed(checker.getTypeOfSymbolAtLocation(route, replies), clientNames);
  return { read, standsFor };
}

// The table of routes and its type.
function repliesOf(program, table) {
  const checker = program.getTypeChecker();
  const replies = program.getSourceFile(table).statements.find((node) => ts.isInterfaceDeclaration(node) && node.name.text === "Replies");
  return { replies, repliesType: checker.getTypeAtLocation(replies.name) };
}

// A call of the page's API client, `get<T>("/api/...")` or `post<T>("/api/...", { action: "x" })`, as
// the route, query and action the table's keys are made of.
export function apiCall(node) {
  if (!ts.isCallExpression(node) || !ts.isIdentifier(node.expression) || !["get", "post"].includes(node.expression.text)) return null;
  if (node.typeArguments?.length !== 1 || node.arguments.length === 0) return null;
  const argument = node.arguments[0];
  const text = ts.isStringLiteralLike(argument) ? argument.text : ts.isTemplateExpression(argument) ? argument.head.text : null;
  if (!text?.startsWith("/api/")) return null;
  const [route, query = ""] = text.split("?");
  return { method: node.expression.text.toUpperCase(), path: route, query, request: { action: actionOf(node.arguments[1]) } };
}

// The text of a call's `action` when its body is written in place, as `{ action: "pending" }`.
function actionOf(body) {
  if (!body || !ts.isObjectLiteralExpression(body)) return undefined;
  const member = body.properties.find((property) => ts.isPropertyAssignment(property) && property.name.getText() === "action");
  return member && ts.isStringLiteralLike(member.initializer) ? member.initializer.text : undefined;
}

// Whether a declaration is read, itself or through a declaration that stands for it.
function readers(read, standsFor) {
  const memo = new Map();
  const isRead = (declaration, stack = new Set()) => {
    if (read.has(declaration)) return true;
    if (memo.has(declaration)) return memo.get(declaration);
    if (stack.has(declaration)) return false;
    stack.add(declaration);
    const answer = [...(standsFor.get(declaration) ?? [])].some((other) => isRead(other, stack));
    stack.delete(declaration);
    if (stack.size === 0) memo.set(declaration, answer);
    return answer;
  };
  return isRead;
}

// The name a member is known by: its type's name and its own, or the route's for a type written in place.
function memberName(declaration, route) {
  let owner = declaration.parent;
  while (owner && !ts.isInterfaceDeclaration(owner) && !ts.isTypeAliasDeclaration(owner)) owner = owner.parent;
  const name = declaration.name?.getText() ?? "?";
  return owner && owner.name.text !== "Replies" ? `${owner.name.text}.${name}` : `(${route}).${name}`;
}

// Every member of every reply type, with the places of the replies it stands at ("/groups/*/maps").
export function replyMembers(program, ui, table) {
  const checker = program.getTypeChecker();
  const { replies, repliesType } = repliesOf(program, table);
  const found = new Map();
  for (const route of checker.getPropertiesOfType(repliesType)) {
    const key = route.name;
    const walk = (type, place, stack) => {
      if (stack.has(type.id) || stack.size > 24) return;
      stack.add(type.id);
      for (const [name, symbols] of membersOf(checker, type)) {
        const here = `${place === "/" ? "" : place}/${name}`;
        for (const member of symbols) {
          if ("escapedName" in member) {
            for (const declaration of member.declarations ?? []) {
              const fileName = declaration.getSourceFile().fileName;
              if (!isPageFile(ui, fileName) || !ts.isPropertySignature(declaration)) continue;
              if (!found.has(declaration)) {
                found.set(declaration, {
                  declaration,
                  // A value with no members of its own: no reply can carry a key under it.
                  leaf: membersOf(checker, typeOfMember(checker, member, replies)).size === 0,
                  name: memberName(declaration, key),
                  file: path.relative(root, fileName),
                  line: declaration.getSourceFile().getLineAndCharacterOfPosition(declaration.getStart()).line + 1,
                  places: [],
                });
              }
              const places = found.get(declaration).places;
              if (!places.some((p) => p.key === key && p.place === here)) places.push({ key, place: here });
            }
          }
          walk(typeOfMember(checker, member, replies), here, stack);
        }
      }
      stack.delete(type.id);
    };
    walk(checker.getTypeOfSymbolAtLocation(route, replies), "/", new Set());
  }
  return [...found.values()];
}

// Every member of the reply types, each marked with whether any page code reads it.
export function pageMembers({ program, ui, table } = pageProgram()) {
  const { read, standsFor } = readsOfPage(program, ui, table);
  const isRead = readers(read, standsFor);
  return replyMembers(program, ui, table).map((member) => ({ ...member, read: isRead(member.declaration) }));
}

// The keys of a reply that its route's schema does not declare, each at its place ("/groups/*/maps").
// A union's branches that fit the value are merged: a key any of them declares is declared.
export function undeclaredKeys(schema, key, data) {
  const definitions = schema.definitions;
  const resolve = (node) => {
    let at = node;
    while (at?.$ref) at = definitions[decodeURIComponent(at.$ref.replace("#/definitions/", ""))];
    return at;
  };
  const kind = (value) => (value === null ? "null" : Array.isArray(value) ? "array" : typeof value === "number" ? "number" : typeof value);
  const fits = (node, value) => {
    const types = [node.type ?? []].flat().map((t) => (t === "integer" ? "number" : t));
    if (types.length && !types.includes(kind(value))) return false;
    if ("const" in node && node.const !== value) return false;
    if (node.properties && value && typeof value === "object" && !Array.isArray(value)) {
      for (const [name, member] of Object.entries(node.properties)) {
        const constant = resolve(member);
        if (constant && "const" in constant && name in value && value[name] !== constant.const) return false;
      }
    }
    return true;
  };
  const branches = (node, value) => {
    const at = resolve(node);
    if (!at) return [];
    const alternatives = at.anyOf ?? at.oneOf;
    if (alternatives) return alternatives.flatMap((branch) => branches(branch, value));
    if (at.allOf) return at.allOf.flatMap((branch) => branches(branch, value));
    return fits(at, value) ? [at] : [];
  };
  const found = new Set();
  const walk = (node, value, place) => {
    if (!value || typeof value !== "object") return;
    const fitting = branches(node, value);
    if (fitting.length === 0) return;
    if (Array.isArray(value)) {
      const items = fitting.map((branch) => branch.items).filter(Boolean);
      value.forEach((item, index) => items.forEach((schema) => walk(schema, item, `${place === "/" ? "" : place}/${index}`)));
      return;
    }
    const open = fitting.filter((branch) => branch.additionalProperties && typeof branch.additionalProperties === "object");
    for (const [name, member] of Object.entries(value)) {
      const here = `${place === "/" ? "" : place}/${name}`;
      const declared = fitting.map((branch) => branch.properties?.[name]).filter(Boolean);
      if (declared.length) declared.forEach((schema) => walk(schema, member, here));
      else if (open.length) open.forEach((branch) => walk(branch.additionalProperties, member, `${place === "/" ? "" : place}/*`));
      else found.add(here);
    }
  };
  walk(schema.definitions.Replies.properties[key], data, "/");
  return found;
}

// The exemptions: "METHOD /route /place: why", one a line; "#" starts a comment. A place covers itself
// and everything under it; "METHOD /route /place keys: why" covers only the keys under it that no type
// declares, not the declared members there that no page reads.
export function readExemptions(text = readFileSync(exemptFile, "utf8")) {
  const rows = [];
  text.split("\n").forEach((raw, index) => {
    const line = raw.trim();
    if (!line || line.startsWith("#")) return;
    const match = /^(\S+ \S+(?: action=\S+)?) (\/\S*)( keys)?: (.+)$/.exec(line);
    if (!match) throw new Error(`${path.basename(exemptFile)}:${index + 1}: write "METHOD /route /place: why", got ${line}`);
    rows.push({ key: match[1], place: match[2], keysOnly: !!match[3], why: match[4], line: index + 1, used: false });
  });
  return rows;
}

const covers = (row, key, place) => row.key === key && (row.place === "/" || place === row.place || place.startsWith(`${row.place}/`));

// The faults: unread members and undeclared keys no exemption covers, and exemptions that cover none.
// `keys` maps a route's key to the set of undeclared places its replies carried. Without the replies of
// every test file (`whole` false) only an exemption of a member that holds no members of its own is
// judged: any other may be one for keys that the missing replies would carry.
export function unreadFaults(members, keys, rows, whole) {
  const faults = [];
  for (const row of rows) row.leaf = !row.keysOnly && members.some((member) => member.leaf && member.places.some(({ key, place }) => row.key === key && row.place === place));
  for (const member of members.filter((m) => !m.read)) {
    const rowsFor = rows.filter((row) => !row.keysOnly && member.places.some(({ key, place }) => covers(row, key, place)));
    for (const row of rowsFor) row.used = true;
    if (rowsFor.length) continue;
    const first = member.places[0];
    const more = member.places.length > 1 ? ` (and ${member.places.length - 1} more places)` : "";
    faults.push(`${first.key} ${first.place} (${member.name}, ${member.file}:${member.line}) is read by no page${more}`);
  }
  for (const [key, places] of keys) {
    for (const place of places) {
      const rowsFor = rows.filter((row) => covers(row, key, place));
      for (const row of rowsFor) row.used = true;
      if (!rowsFor.length) faults.push(`${key} ${place} is sent but no page type declares it`);
    }
  }
  for (const row of rows) {
    if (!row.used && (whole || row.leaf))
      faults.push(`${path.basename(exemptFile)}:${row.line}: ${row.key} ${row.place}${row.keysOnly ? " keys" : ""} is exempt but nothing there is unread`);
  }
  return faults;
}
