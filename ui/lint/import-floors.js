// Imports go one way: each top-level folder of the page may import only the folders its row
// below names. Relative imports are resolved against the importing file, so "../../kit/cn"
// from ui/pages/x/y.tsx is checked as pages → kit.
import path from "node:path";

const FLOORS = ["shell", "store", "kit", "i18n", "bridge"];
const ANY = "*";

// folder → folders it may import (its own files always), and the rule shown when it may not.
const TABLE = {
  bridge: { may: [], rule: "the bridge uses nothing of the program" },
  i18n: { may: ["bridge"], rule: "i18n uses only the bridge" },
  kit: { may: ["i18n"], rule: "the kit uses nothing of the program but i18n" },
  store: { may: ["bridge", "i18n"], rule: "the store uses only the bridge and i18n" },
  shell: { may: ["store", "kit", "i18n", "bridge"], rule: "floors import no feature folder" },
  templates: { may: FLOORS, rule: "templates use only the floors" },
  automation: { may: FLOORS, rule: "automation uses only the floors" },
  settings: {
    may: [...FLOORS, "automation", "templates"],
    rule: "settings use the floors, automation and templates",
  },
  pages: {
    may: [...FLOORS, "automation", "settings", "templates"],
    rule: "pages use the floors, automation, settings and templates",
  },
  app: { may: ANY },
  testing: { may: ANY },
};

const ROOT = "ui root";
const TEST_FILE = /\.test\.[cm]?[jt]sx?$/;

/** The top-level folder under ui/ that holds `file`; ROOT for the root's own files, null outside. */
function folderOf(root, file) {
  const rel = path.relative(root, file);
  if (rel === "" || rel === ".." || rel.startsWith(`..${path.sep}`) || path.isAbsolute(rel)) {
    return null;
  }
  const parts = rel.split(path.sep);
  return parts.length === 1 ? ROOT : parts[0];
}

function label(folder) {
  return folder === ROOT ? "the ui root" : `ui/${folder}`;
}

/** Why `from` may not import `to`, or null when it may. */
function refusal(from, to, isTest) {
  if (to === "testing") {
    return from === "testing" || isTest ? null : "only test files import the fakes and fixtures";
  }
  if (from === to || from === ROOT) return null;
  if (to === "app") {
    return from === "app" ? null : "only main.tsx imports the composition";
  }
  if (to === null) return "the page imports nothing outside ui/";
  const row = TABLE[from];
  if (row === undefined) return "the folder has no row in the import table";
  if (row.may === ANY || row.may.includes(to)) return null;
  return to === ROOT ? "the root's files are entry points, imported by none" : row.rule;
}

function specifierOf(node) {
  if (node === null || node === undefined) return null;
  if (node.type === "Literal" && typeof node.value === "string") return node.value;
  if (node.type === "TemplateLiteral" && node.expressions.length === 0) {
    return node.quasis[0].value.cooked;
  }
  return null;
}

const importFloors = {
  meta: {
    type: "problem",
    docs: { description: "Each top-level folder of the page imports only the folders below it" },
    schema: [
      {
        type: "object",
        properties: { root: { type: "string" } },
        required: ["root"],
        additionalProperties: false,
      },
    ],
    messages: { refused: "{{from}} must not import {{to}}: {{rule}}" },
  },
  create(context) {
    const root = context.options[0].root;
    const file = context.filename;
    const from = folderOf(root, file);
    if (from === null) return {};
    const isTest = TEST_FILE.test(file);

    function check(sourceNode) {
      const specifier = specifierOf(sourceNode);
      if (specifier === null || !/^\.\.?(\/|$)/.test(specifier)) return;
      const target = path.resolve(path.dirname(file), specifier.split("?")[0]);
      const to = folderOf(root, target);
      const rule = refusal(from, to, isTest);
      if (rule === null) return;
      context.report({
        node: sourceNode,
        messageId: "refused",
        data: { from: label(from), to: to === null ? specifier : label(to), rule },
      });
    }

    return {
      ImportDeclaration: (node) => check(node.source),
      ExportNamedDeclaration: (node) => check(node.source),
      ExportAllDeclaration: (node) => check(node.source),
      ImportExpression: (node) => check(node.source),
      // `typeof import("…")` in a type ties the folders together as much as an import does.
      TSImportType: (node) => check(node.source ?? node.argument?.literal),
    };
  },
};

export default {
  meta: { name: "zelvanor-import-floors" },
  rules: { "import-floors": importFloors },
};
