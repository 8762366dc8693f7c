// ESLint's settings for the step-by-step page's script (make lint): the
// recommended rules, in a browser, for the modules that the build joins, in
// order, into one classic script under a single "use strict". Each module
// names what it takes from those before it (/* global */) and what it gives
// (/* exported */). The page's tests under Node run the modules that use no
// document.
"use strict";

const js = require("@eslint/js");
const globals = require("globals");

module.exports = [
  js.configs.recommended,
  {
    files: ["src/page/assets/script/*.js"],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: "script",
      globals: globals.browser,
      parserOptions: { ecmaFeatures: { impliedStrict: true } },
    },
    rules: {
      "no-var": "error",
      "prefer-const": "error",
      eqeqeq: "error",
      strict: ["error", "never"],
      "no-implicit-globals": "error",
    },
  },
  {
    files: ["eslint.config.js", "tests/*.js"],
    languageOptions: { sourceType: "commonjs", globals: globals.node },
  },
];
