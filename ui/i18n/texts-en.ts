import type { Texts } from "./resources";

export default import.meta.glob<Texts>(["./locales/en/*.{ts,json}", "!**/*.test.ts"], {
  eager: true,
  import: "default",
});
