// The words of a reply that the page compares must reach it as they are, in Spanish and in English.
// The program's English replies pass through its translation table, which keeps a value only under a
// skip key, or under a code key when it is made of a-z and "_"; every other Spanish word the table
// knows reaches an English page as its English. This finds, in the page's own code, each place where a
// reply's value is compared with a fixed word (===, !==, a case, a table or list of words looked up
// by it, a <select> whose options are words), follows the value back to its member of the reply
// types (through names, conditions, function parameters and component props), and
// names every such word the English reply would change, unless the page compares the same member with
// that English word too: a comparison that holds in Spanish only. The English of a word is the table's
// row for it as a whole text (a one-word code is translated no other way).
import { existsSync, readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import ts from "typescript";
import { pageProgram, replyMembers } from "./unread.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../..");

// The translation table as the build merges it from the fragments of the libraries' folders and the
// program's.
export function translationTable(top = root) {
  const exact = new Map();
  const skipKeys = new Set();
  const codeKeys = new Set();
  const folders = ["libs", "src"].flatMap((parent) =>
    existsSync(path.join(top, parent)) ? readdirSync(path.join(top, parent)).map((folder) => path.join(top, parent, folder)) : [],
  );
  for (const folder of folders) {
    const fragment = path.join(folder, "i18n_en.json");
    if (!existsSync(fragment)) continue;
    const table = JSON.parse(readFileSync(fragment, "utf8"));
    for (const [spanish, english] of table.entries ?? []) exact.set(spanish, english);
    for (const key of table.skip_keys ?? []) skipKeys.add(key);
    for (const key of table.code_keys ?? []) codeKeys.add(key);
  }
  return { exact, skipKeys, codeKeys };
}

const isLower = (c) => c !== undefined && c !== c.toUpperCase() && c === c.toLowerCase();
const isUpper = (c) => c !== undefined && c !== c.toLowerCase() && c === c.toUpperCase();

// What the English reply holds in place of a word under a key: the word itself when the key keeps it,
// else its English when the table has the word as a whole text (also the way it looks it up again
// with a capital first letter), else the word.
export function englishOf(table, key, word) {
  if (table.skipKeys.has(key)) return word;
  if (table.codeKeys.has(key) && /^[a-z_]+$/.test(word)) return word;
  if ([...word].length < 2 || !/\p{L}/u.test(word)) return word;
  if (table.exact.has(word)) return table.exact.get(word);
  const [first, second] = [...word];
  if (isLower(first) && isLower(second)) {
    const english = table.exact.get(first.toUpperCase() + word.slice(first.length));
    if (english) {
      const [e0, e1] = [...english];
      const capitalised = !isLower(e0) && (isUpper(e0) || isUpper(e1)) && !isLower(e1);
      return capitalised ? english : e0.toLowerCase() + english.slice(e0.length);
    }
  }
  return word;
}

// The declaration a name stands for, through an import as well.
const declarationOf = (checker, node) => {
  let symbol = checker.getSymbolAtLocation(node);
  if (symbol && symbol.flags & ts.SymbolFlags.Alias) symbol = checker.getAliasedSymbol(symbol);
  return symbol?.valueDeclaration;
};

const unwrap = (node) => {
  let at = node;
  for (;;) {
    if (ts.isParenthesizedExpression(at) || ts.isNonNullExpression(at) || ts.isAsExpression(at)) at = at.expression;
    else if (
      ts.isBinaryExpression(at) &&
      [ts.SyntaxKind.QuestionQuestionToken, ts.SyntaxKind.BarBarToken].includes(at.operatorToken.kind)
    )
      at = at.left;
    else return at;
  }
};

const equality = new Set([
  ts.SyntaxKind.EqualsEqualsEqualsToken,
  ts.SyntaxKind.ExclamationEqualsEqualsToken,
  ts.SyntaxKind.EqualsEqualsToken,
  ts.SyntaxKind.ExclamationEqualsToken,
]);

// The words of `["a", "b"]` or `new Set(["a", "b"])`, written in place or named by a constant.
function wordList(checker, node) {
  let at = node;
  if (ts.isIdentifier(at)) {
    const declaration = declarationOf(checker, at);
    at = declaration && ts.isVariableDeclaration(declaration) ? declaration.initializer : undefined;
  }
  if (at && ts.isNewExpression(at) && at.arguments?.length === 1) at = at.arguments[0];
  if (!at || !ts.isArrayLiteralExpression(at)) return [];
  const words = at.elements.filter(ts.isStringLiteralLike).map((element) => element.text);
  return words.length === at.elements.length ? words : [];
}

const attribute = (element, name) =>
  element.attributes.properties.find((p) => ts.isJsxAttribute(p) && p.name.getText() === name)?.initializer;

// Each kind of comparison: given a node, the compared value and its words, or nothing.
const comparisonKinds = [
  // value === "word", and the other equalities.
  (node) => {
    if (!ts.isBinaryExpression(node) || !equality.has(node.operatorToken.kind)) return undefined;
    const [word, value] = ts.isStringLiteralLike(node.right) ? [node.right, node.left] : [node.left, node.right];
    return ts.isStringLiteralLike(word) && !ts.isStringLiteralLike(value) ? { value, words: [word.text] } : undefined;
  },
  // switch (value) { case "word": … }
  (node) => {
    if (!ts.isSwitchStatement(node)) return undefined;
    const words = node.caseBlock.clauses
      .filter((c) => ts.isCaseClause(c) && ts.isStringLiteralLike(c.expression))
      .map((c) => c.expression.text);
    return words.length ? { value: node.expression, words } : undefined;
  },
  // A table of words written in place, looked up by the value: { mejor: "good", peor: "bad" }[v].
  (node, checker) => {
    if (!ts.isElementAccessExpression(node) || !ts.isIdentifier(node.expression)) return undefined;
    const declaration = declarationOf(checker, node.expression);
    const table = declaration && ts.isVariableDeclaration(declaration) ? declaration.initializer : undefined;
    if (!table || !ts.isObjectLiteralExpression(table)) return undefined;
    // A lookup that gives the value back when the table lacks it (`english[text] ?? text`) is a
    // translation of the page's words, not a choice between them.
    const fallback = ts.isBinaryExpression(node.parent) && node.parent.left === node ? node.parent : undefined;
    const translates =
      fallback &&
      [ts.SyntaxKind.QuestionQuestionToken, ts.SyntaxKind.BarBarToken].includes(fallback.operatorToken.kind) &&
      unwrap(fallback.right).getText() === unwrap(node.argumentExpression).getText();
    if (translates) return undefined;
    const words = table.properties
      .map((p) => p.name && (ts.isIdentifier(p.name) || ts.isStringLiteral(p.name)) && p.name.text)
      .filter(Boolean);
    return { value: node.argumentExpression, words };
  },
  // A list or set of words written in place, asked whether it holds the value.
  (node, checker) => {
    if (
      !ts.isCallExpression(node) ||
      !ts.isPropertyAccessExpression(node.expression) ||
      !["has", "includes"].includes(node.expression.name.text) ||
      node.arguments.length !== 1
    )
      return undefined;
    const words = wordList(checker, node.expression.expression);
    return words.length ? { value: node.arguments[0], words } : undefined;
  },
  // The choice a <select> shows is the option whose value equals its own.
  (node) => {
    if (!ts.isJsxElement(node) || node.openingElement.tagName.getText() !== "select") return undefined;
    const value = attribute(node.openingElement, "value");
    const words = [];
    const options = (n) => {
      if (ts.isJsxElement(n) && n.openingElement.tagName.getText() === "option") {
        const option = attribute(n.openingElement, "value");
        if (option && ts.isStringLiteral(option)) words.push(option.text);
      }
      ts.forEachChild(n, options);
    };
    node.children.forEach(options);
    return value && ts.isJsxExpression(value) && value.expression && words.length
      ? { value: value.expression, words }
      : undefined;
  },
];

// Every place of the page's code where a value is compared with fixed words: the value's expression,
// the words and where it stands.
function comparisons(program, ui) {
  const checker = program.getTypeChecker();
  const found = [];
  for (const file of program.getSourceFiles()) {
    if (!file.fileName.startsWith(ui) || file.fileName.includes("node_modules") || /\.test\.tsx?$/.test(file.fileName)) continue;
    const site = (node) => `${path.relative(root, file.fileName)}:${file.getLineAndCharacterOfPosition(node.getStart()).line + 1}`;
    const visit = (node) => {
      for (const kind of comparisonKinds) {
        const comparison = kind(node, checker);
        if (comparison) {
          found.push({ ...comparison, site: site(node) });
          break;
        }
      }
      ts.forEachChild(node, visit);
    };
    visit(file);
  }
  return found;
}

// The calls of each function the page declares, so that a parameter is followed to its arguments;
// a component's uses (<Badge conf={…} />) are its calls, with their attributes as its props.
function callsByFunction(program, ui) {
  const checker = program.getTypeChecker();
  const calls = new Map();
  for (const file of program.getSourceFiles()) {
    if (!file.fileName.startsWith(ui) || file.fileName.includes("node_modules")) continue;
    const visit = (node) => {
      const callee = ts.isCallExpression(node)
        ? node.expression
        : ts.isJsxOpeningElement(node) || ts.isJsxSelfClosingElement(node)
          ? node.tagName
          : undefined;
      const declaration = callee && declarationOf(checker, callee);
      if (declaration) {
        if (!calls.has(declaration)) calls.set(declaration, []);
        calls.get(declaration).push(node);
      }
      ts.forEachChild(node, visit);
    };
    visit(file);
  }
  return calls;
}

// The calls of the function a parameter belongs to, and the parameter's place in them.
function callsOfParameter(calls, parameter) {
  let owner = parameter.parent;
  if ((ts.isArrowFunction(owner) || ts.isFunctionExpression(owner)) && ts.isVariableDeclaration(owner.parent)) owner = owner.parent;
  return { index: parameter.parent.parameters.indexOf(parameter), uses: calls.get(owner) ?? [] };
}

// The members of the reply types a value comes from: a member read directly, or through a local
// name, a destructured name, a parameter of a function the page calls with one, or a prop of a
// component the page shows with one.
function sources(checker, calls, node, depth = 0) {
  if (depth > 6) return [];
  const value = unwrap(node);
  // What the page's components are given under `name` in place of their props parameter.
  const passedAs = (parameter, name) => {
    const { index, uses } = callsOfParameter(calls, parameter);
    if (index !== 0) return [];
    return uses.flatMap((use) => {
      if (ts.isCallExpression(use)) return [];
      const given = use.attributes.properties.find((p) => ts.isJsxAttribute(p) && p.name.getText() === name)?.initializer;
      return given && ts.isJsxExpression(given) && given.expression ? sources(checker, calls, given.expression, depth + 1) : [];
    });
  };
  if (ts.isPropertyAccessExpression(value) || ts.isElementAccessExpression(value)) {
    const name = ts.isPropertyAccessExpression(value) ? value.name : value.argumentExpression;
    const declared = checker.getSymbolAtLocation(name)?.declarations ?? [];
    const owner = ts.isIdentifier(value.expression) && declarationOf(checker, value.expression);
    const props = owner && ts.isParameter(owner) && ts.isPropertyAccessExpression(value) ? passedAs(owner, value.name.text) : [];
    return [...declared, ...props];
  }
  if (ts.isConditionalExpression(value))
    return [...sources(checker, calls, value.whenTrue, depth + 1), ...sources(checker, calls, value.whenFalse, depth + 1)];
  if (!ts.isIdentifier(value)) return [];
  const declaration = checker.getSymbolAtLocation(value)?.valueDeclaration;
  if (!declaration) return [];
  if (ts.isVariableDeclaration(declaration) && declaration.initializer && ts.isIdentifier(declaration.name))
    return sources(checker, calls, declaration.initializer, depth + 1);
  if (ts.isBindingElement(declaration) && ts.isObjectBindingPattern(declaration.parent)) {
    const name = (declaration.propertyName ?? declaration.name).getText();
    const owner = checker.getTypeAtLocation(declaration.parent);
    const declared = (owner.isUnion() ? owner.types : [owner]).flatMap((t) => checker.getPropertyOfType(t, name)?.declarations ?? []);
    const pattern = declaration.parent.parent;
    return [...declared, ...(ts.isParameter(pattern) ? passedAs(pattern, name) : [])];
  }
  if (ts.isParameter(declaration) && ts.isIdentifier(declaration.name)) {
    const { index, uses } = callsOfParameter(calls, declaration);
    return uses.flatMap((use) =>
      ts.isCallExpression(use) && use.arguments[index] ? sources(checker, calls, use.arguments[index], depth + 1) : [],
    );
  }
  return [];
}

// Each word compared with a reply's value that an English reply would not carry as it is.
export function translatedCodes({ program, ui, table: replies } = pageProgram(), table = translationTable()) {
  const checker = program.getTypeChecker();
  const members = new Map(replyMembers(program, ui, replies).map((member) => [member.declaration, member]));
  const calls = callsByFunction(program, ui);
  // Every word each member is compared with: a page that compares it with the English word as well
  // holds in both languages.
  const compared = [];
  const wordsOf = new Map();
  for (const { value, words, site } of comparisons(program, ui)) {
    for (const declaration of sources(checker, calls, value)) {
      if (!members.has(declaration)) continue;
      compared.push({ declaration, words, site });
      if (!wordsOf.has(declaration)) wordsOf.set(declaration, new Set());
      for (const word of words) wordsOf.get(declaration).add(word);
    }
  }
  const faults = new Set();
  for (const { declaration, words, site } of compared) {
    const member = members.get(declaration);
    const key = declaration.name.getText();
    const first = member.places[0];
    for (const word of words) {
      const english = englishOf(table, key, word);
      if (english !== word && !wordsOf.get(declaration).has(english))
        faults.add(
          `${first.key} ${first.place} (${member.name}, ${member.file}:${member.line}) is compared with "${word}" at ${site}, ` +
            `but the English reply carries "${english}" there: the translation must keep "${key}" as a code`,
        );
    }
  }
  return [...faults];
}
