// SPDX-License-Identifier: MIT
// ESLint's rules for the web page's own scripts (frontends/web/page/*.js), run by the suite's
// javascript_lint_test: the recommended rules and a few that keep plain script plain.
import { createRequire } from "node:module";

// The rule sets are installed beside ESLint itself (build/node, by tools/deps.sh test), not
// beside this file: found from ESLint's own place.
const require = createRequire(process.argv[1]);
const js = require("@eslint/js");
const globals = require("globals");

export default [
  js.configs.recommended,
  {
    // The page's modules, in the browsers that run WebAssembly modules.
    files: ["frontends/web/page/*.js"],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: "module",
      globals: globals.browser,
    },
    linterOptions: { reportUnusedDisableDirectives: "error" },
    rules: {
      eqeqeq: "error",
      "no-var": "error",
      "prefer-const": "error",
      "no-shadow": "error",
      "no-implicit-coercion": "error",
      "no-param-reassign": "error",
      "no-console": "error",
      "no-eval": "error",
      "no-implied-eval": "error",
      "no-new-func": "error",
      curly: ["error", "multi-line"],
    },
  },
  {
    // The note's switch: a classic script, which browsers load from disk too.
    files: ["frontends/web/page/disk.js"],
    languageOptions: {
      sourceType: "script",
    },
  },
  {
    // The service worker: a classic script in the worker's scope.
    files: ["frontends/web/page/worker.js"],
    languageOptions: {
      sourceType: "script",
      globals: { ...globals.serviceworker },
    },
  },
];
