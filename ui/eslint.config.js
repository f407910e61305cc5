import js from "@eslint/js";
import { defineConfig, globalIgnores } from "eslint/config";
import reactHooks from "eslint-plugin-react-hooks";
import globals from "globals";
import tseslint from "typescript-eslint";
import importFloors from "./lint/import-floors.js";

// The code's convention for a name kept on purpose: `_` for a parameter that only gives a
// signature its shape, and a property picked out of a rest copy to leave it out.
const unusedVars = { argsIgnorePattern: "^_", ignoreRestSiblings: true };

export default defineConfig([
  globalIgnores(["dist/", "node_modules/"]),
  {
    // Type-aware rules are left out: they tripled the run and found no fault in this code.
    files: ["**/*.{ts,tsx}"],
    extends: [js.configs.recommended, tseslint.configs.recommended],
    languageOptions: { globals: globals.browser },
    plugins: { "react-hooks": reactHooks, floors: importFloors },
    rules: {
      "@typescript-eslint/no-unused-vars": ["error", unusedVars],
      "react-hooks/rules-of-hooks": "error",
      "react-hooks/exhaustive-deps": "error",
      "floors/import-floors": ["error", { root: import.meta.dirname }],
    },
  },
  {
    files: ["eslint.config.js", "lint/**/*.js"],
    extends: [js.configs.recommended],
    languageOptions: { globals: globals.node },
  },
  {
    // A classic script the document runs before the page's modules.
    files: ["public/**/*.js"],
    extends: [js.configs.recommended],
    languageOptions: { sourceType: "script", globals: globals.browser },
  },
  {
    // The journeys and benchmarks, linted from the repository root with this file as config
    // (scripts/test.sh): there the paths are relative to the root.
    files: ["tests/e2e/**/*.mjs", "bench/**/*.mjs"],
    extends: [js.configs.recommended],
    languageOptions: { globals: globals.node },
    rules: { "no-unused-vars": ["error", unusedVars] },
  },
]);
