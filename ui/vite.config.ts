/// <reference types="vitest/config" />
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { defineConfig, type Plugin } from "vite";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";

// The style sheet's @font-face rules load these names from /fonts/. The WOFF2 files come
// from the font packages at build time, so no binary font is kept in the repository.
const FONT_FILES: Record<string, string> = {
  "SpaceGrotesk.woff2":
    "@fontsource-variable/space-grotesk/files/space-grotesk-latin-wght-normal.woff2",
  "JetBrainsMono-Regular.woff2":
    "@fontsource/jetbrains-mono/files/jetbrains-mono-latin-400-normal.woff2",
  "JetBrainsMono-Medium.woff2":
    "@fontsource/jetbrains-mono/files/jetbrains-mono-latin-500-normal.woff2",
  "JetBrainsMono-SemiBold.woff2":
    "@fontsource/jetbrains-mono/files/jetbrains-mono-latin-600-normal.woff2",
  "JetBrainsMono-Bold.woff2":
    "@fontsource/jetbrains-mono/files/jetbrains-mono-latin-700-normal.woff2",
};

function fontSource(name: string): string {
  return fileURLToPath(new URL(`./node_modules/${FONT_FILES[name]}`, import.meta.url));
}

function fonts(): Plugin {
  return {
    name: "zelvanor-fonts",
    configureServer(server) {
      server.middlewares.use("/fonts", (req, res, next) => {
        const name = (req.url ?? "").replace(/^\//, "").split("?")[0];
        if (!Object.hasOwn(FONT_FILES, name)) return next();
        res.setHeader("Content-Type", "font/woff2");
        res.end(readFileSync(fontSource(name)));
      });
    },
    generateBundle() {
      for (const name of Object.keys(FONT_FILES)) {
        this.emitFile({
          type: "asset",
          fileName: `fonts/${name}`,
          source: readFileSync(fontSource(name)),
        });
      }
    },
  };
}

// The entry only starts the settings read and, on "/", the dashboard's loads, then imports the
// frame. The loads' chunks (and the chunks they import) are announced in the document, so they
// are fetched beside the entry instead of after it has run. The frame's are not: announced,
// they would be compiled at once, and the settings' reply would wait behind that.
const PRELOADED_AT_START = ["/app/start-loads.ts"];

function preloadFirstScreen(): Plugin {
  return {
    name: "zelvanor-preload-first-screen",
    apply: "build",
    transformIndexHtml: {
      order: "post",
      handler(_html, { bundle }) {
        if (!bundle) return [];
        const chunks = Object.values(bundle).filter((file) => file.type === "chunk");
        const entry = chunks.find((chunk) => chunk.isEntry);
        const wanted = new Set<string>();
        const add = (fileName: string) => {
          const chunk = bundle[fileName];
          if (!chunk || chunk.type !== "chunk" || wanted.has(fileName)) return;
          wanted.add(fileName);
          chunk.imports.forEach(add);
        };
        for (const module of PRELOADED_AT_START) {
          const chunk = chunks.find((c) => c.moduleIds.some((id) => id.endsWith(module)));
          if (!chunk) throw new Error(`no chunk holds ${module}`);
          add(chunk.fileName);
        }
        // The entry and what it imports are in the document already.
        if (entry) {
          wanted.delete(entry.fileName);
          entry.imports.forEach((fileName) => wanted.delete(fileName));
        }
        return [...wanted].map((fileName) => ({
          tag: "link",
          attrs: { rel: "modulepreload", crossorigin: true, href: `/${fileName}` },
          injectTo: "head" as const,
        }));
      },
    },
  };
}

// The page is served from the executable's asset table, never from a dev server in the
// running program. ZELVANOR_UI_OUT lets the native build put the output in its build tree.
export default defineConfig({
  plugins: [react(), tailwindcss(), fonts(), preloadFirstScreen()],
  build: {
    outDir: process.env.ZELVANOR_UI_OUT || "dist",
    emptyOutDir: true,
    target: "safari16",
    // WebKit supports modulepreload natively; the polyfill would only add bytes.
    modulePreload: { polyfill: false },
    assetsInlineLimit: 0,
    chunkSizeWarningLimit: 2000,
    // The fonts plugin writes /fonts/ itself; the style sheet's URLs stay as written.
    rolldownOptions: { external: [/^\/fonts\//] },
  },
  test: {
    environment: "jsdom",
    include: ["**/*.test.{ts,tsx}"],
    setupFiles: ["testing/setup.ts"],
    // The machines that run the suite are shared: a deadline guards against hangs, not speed.
    testTimeout: 120_000,
    // Loading a page's module graph in beforeAll takes long under load as well.
    hookTimeout: 120_000,
    exclude: ["node_modules/**", "dist/**", "e2e/**"],
  },
});
