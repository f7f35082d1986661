// Debian's Chromium (or CHROMIUM, or chromium on PATH) driven by playwright-core, as a phone held
// in landscape with touch, on the built page served from 127.0.0.1.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { serve } from "./serve.mjs";

export const repo = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
export const pageDir = process.env.SALTARIN_WEB_DIR || join(repo, "build-web");
export const phone = { width: 844, height: 390 }; // CSS pixels

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"])
    .toString()
    .trim();
}

// A browser with a profile of its own (IndexedDB outlives a reload, as on a phone) and the page's
// server. `close()` ends both and removes the profile.
export async function launch({ deviceScaleFactor = 1 } = {}) {
  const { server, port } = await serve(pageDir);
  const profile = mkdtempSync(join(tmpdir(), "saltarin-web-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    viewport: phone,
    deviceScaleFactor,
    isMobile: true,
    hasTouch: true,
    // No background traffic: the machine's network is closed. WebGL on the CPU in headless.
    args: [
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--enable-unsafe-swiftshader",
    ],
  });
  // A phone's browser holds sound back until the first touch; headless Chromium does not, so its
  // audio starts suspended here and only the page's own resume on a touch can start it.
  await context.addInitScript(() => {
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      constructor(...args) {
        super(...args);
        this.suspend();
      }
    };
  });
  const close = async () => {
    await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { context, base: `http://127.0.0.1:${port}/`, close };
}

// Calls one of the page's hooks; its answer is JSON.
export async function hook(page, name, ...args) {
  const text = await page.evaluate(
    ([n, a]) => Module.ccall(n, "string", a.map(() => "string"), a),
    [name, args],
  );
  return JSON.parse(text);
}

// Opens the page on `scene` ("" for the start) and waits for the game's first frames.
export async function open(context, base, scene) {
  const page = context.pages()[0] || (await context.newPage());
  await page.goto(scene ? `${base}?scene=${scene}` : base);
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 60000 });
  await page.waitForFunction(
    () => JSON.parse(Module.ccall("saltarin_frame_times", "string")).frames > 5,
  );
  return page;
}
