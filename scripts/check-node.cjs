// Checks this Node against every "engines.node" range in ui/package-lock.json and names the
// version needed when it is older. Plain CommonJS without packages: it runs on any Node that
// an old system might have, before `npm ci` could fail half-way with a message of its own.
"use strict";
const { readFileSync } = require("node:fs");
const { join } = require("node:path");

const parse = (v) => {
  const [a = 0, b = 0, c = 0] = v.replace(/^v/, "").split(".").map((n) => parseInt(n, 10) || 0);
  return [a, b, c];
};
const compare = (x, y) => x[0] - y[0] || x[1] - y[1] || x[2] - y[2];

// One comparator: ">=20.19.0", "<23", "^20.19.0", "20", "*".
function holds(version, comparator) {
  const m = /^(\^|~|>=|<=|>|<|=)?\s*v?([\d.x*]+)$/.exec(comparator.trim());
  if (!m || m[2] === "*" || m[2] === "x") return true;
  const [op = "", text] = [m[1], m[2]];
  const parts = text.split(".").filter((p) => p !== "x" && p !== "*");
  const want = parse(parts.join("."));
  const c = compare(version, want);
  switch (op) {
    case ">=":
      return c >= 0;
    case ">":
      return c > 0;
    case "<=":
      return c <= 0;
    case "<":
      return c < 0;
    case "^":
      return c >= 0 && version[0] === want[0];
    case "~":
      return c >= 0 && version[0] === want[0] && version[1] === want[1];
    default:
      // "20" or "20.19" is every version that starts so.
      return parts.every((p, i) => version[i] === want[i]);
  }
}

// A range: alternatives joined by "||", each a list of comparators that must all hold.
const satisfies = (version, range) =>
  range.split("||").some((alt) =>
    alt
      .trim()
      .replace(/(>=|<=|>|<|=|\^|~)\s+/g, "$1")
      .split(/\s+/)
      .filter(Boolean)
      .every((comparator) => holds(version, comparator)),
  );

// The lower bounds a range names: the versions where one of its alternatives begins.
const bounds = (range) =>
  range.split("||").flatMap((alt) => {
    const m = /(?:>=|\^|~)?\s*v?(\d+(?:\.\d+){0,2})/.exec(alt.trim());
    return m ? [parse(m[1])] : [];
  });

const lock = JSON.parse(readFileSync(join(__dirname, "..", "ui", "package-lock.json"), "utf8"));
const here = parse(process.version);
const ranges = new Map();
for (const [path, pkg] of Object.entries(lock.packages ?? {})) {
  const range = pkg.engines?.node;
  if (typeof range !== "string") continue;
  const name = path.replace(/.*node_modules\//, "") || lock.name;
  ranges.set(range, [...(ranges.get(range) ?? []), name]);
}
const refused = [...ranges].filter(([range]) => !satisfies(here, range));
if (refused.length > 0) {
  // The first version above this one that every range admits.
  const all = [...ranges.keys()];
  const needed = all
    .flatMap(bounds)
    .filter((v) => compare(v, here) > 0 && all.every((range) => satisfies(v, range)))
    .sort(compare)[0];
  const what = needed ? `Node ${needed.join(".")} or newer` : "a newer Node";
  console.error(`setup: Node ${process.version} is too old for the page's packages; they need ${what}:`);
  for (const [range, names] of refused) {
    const more = names.length > 3 ? ` and ${names.length - 3} more` : "";
    console.error(`  ${range}: ${names.slice(0, 3).join(", ")}${more}`);
  }
  console.error("Install a newer Node.js (and npm) first, then run this command again.");
  process.exit(1);
}
