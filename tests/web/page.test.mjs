// The browser build in Debian's Chromium, played with touches on a phone held in landscape. The
// page's hooks read the game's state as the headless driver dumps it; nothing is read off pixels.
//   SALTARIN_WEB_DIR  the built page (default: build-web of the repository)
//   CHROMIUM          the browser (default: chromium on PATH)
//   SALTARIN_WEB_SHOTS  where the screenshots go (default: SALTARIN_WEB_DIR/shots)
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { serve } from "./serve.mjs";

const repo = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const pageDir = process.env.SALTARIN_WEB_DIR || join(repo, "build-web");
const shots = process.env.SALTARIN_WEB_SHOTS || join(pageDir, "shots");
const line = JSON.parse(readFileSync(join(repo, "data/lines/1.json"), "utf8")).win;
const phone = { width: 844, height: 390 }; // a phone in landscape, CSS pixels

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"])
    .toString()
    .trim();
}

let server, base, context, profile;
const problems = []; // console errors and uncaught exceptions of every page

before(async () => {
  mkdirSync(shots, { recursive: true });
  ({ server, port: base } = await serve(pageDir));
  base = `http://127.0.0.1:${base}/`;
  profile = mkdtempSync(join(tmpdir(), "saltarin-web-"));
  // A persistent profile: IndexedDB outlives a reload as on a phone.
  context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    viewport: phone,
    deviceScaleFactor: 2,
    isMobile: true,
    hasTouch: true,
    args: [
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--autoplay-policy=user-gesture-required",
    ],
  });
  context.on("console", (m) => {
    if (m.type() === "error") problems.push(`console: ${m.text()}`);
  });
  context.on("weberror", (e) => problems.push(`page: ${e.error()}`));
});

after(async () => {
  await context?.close();
  server?.close();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

async function hook(page, name, ...args) {
  const types = args.map(() => "string");
  const text = await page.evaluate(
    ([n, t, a]) => Module.ccall(n, "string", t, a),
    [name, types, args],
  );
  return JSON.parse(text);
}

const state = (page) => hook(page, "saltarin_state");

// The component `cls` of the first object that has one.
function component(dump, cls) {
  const o = dump.objects.find((x) => x.components[cls]);
  return o ? o.components[cls] : undefined;
}

// Opens the page on `scene` and waits for the game's first frames.
async function open(scene) {
  const page = context.pages()[0] || (await context.newPage());
  await page.goto(scene ? `${base}?scene=${scene}` : base);
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 30000 });
  await page.waitForFunction(() => JSON.parse(Module.ccall("saltarin_frame_times", "string")).frames > 5);
  return page;
}

async function until(page, what, check, timeout = 15000) {
  const end = Date.now() + timeout;
  for (;;) {
    const dump = await state(page);
    if (check(dump)) return dump;
    if (Date.now() > end) assert.fail(`${what} did not happen within ${timeout} ms`);
    await page.waitForTimeout(50);
  }
}

const playing = (page) =>
  until(page, "play starts", (d) => component(d, "MovimientoBola")?.partidaEnMarcha === true);

// Where a furniture button is on the screen, in CSS pixels, once a tap can reach it.
async function buttonAt(page, name) {
  const key = `furniture/btn_${name}`;
  let b = null;
  for (let i = 0; i < 40 && !(b && b.reachable); ++i) {
    b = await hook(page, "saltarin_button", key);
    if (!(b && b.reachable)) await page.waitForTimeout(50);
  }
  assert.ok(b && b.reachable, `${key} cannot be tapped`);
  const box = await page.locator("#canvas").boundingBox();
  return { x: box.x + b.x * box.width, y: box.y + b.y * box.height };
}

const moves = async (page) => component(await state(page), "ControladorJuego").movimientos;

function noProblems() {
  assert.deepEqual(problems.splice(0), []);
}

test("the start screen and the map load with no console error, filling the screen", async () => {
  const page = await open("");
  const dump = await state(page);
  assert.equal(dump.scene, "Inicio");
  const layout = await page.evaluate(() => ({
    canvas: [Module.canvas.clientWidth, Module.canvas.clientHeight],
    scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
    touchAction: getComputedStyle(Module.canvas).touchAction,
    select: getComputedStyle(document.body).userSelect,
  }));
  assert.deepEqual(layout.canvas, [phone.width, phone.height]);
  assert.deepEqual(layout.scroll, [phone.width, phone.height]);
  assert.equal(layout.touchAction, "none");
  assert.equal(layout.select, "none");
  await page.screenshot({ path: join(shots, "start.png") });

  await open("MapaNiveles");
  assert.equal((await state(page)).scene, "MapaNiveles");
  await page.screenshot({ path: join(shots, "map.png") });
  noProblems();
});

test("level 1 shows, and taps on the jump buttons spend moves, two fingers at once too", async () => {
  const page = await open("1");
  const dump = await playing(page);
  assert.equal(dump.scene, "1");
  await page.screenshot({ path: join(shots, "level1.png") });
  const start = await moves(page);

  const right = await buttonAt(page, "up_right");
  await page.touchscreen.tap(right.x, right.y);
  await until(page, "a tap spends a move", (d) => component(d, "ControladorJuego").movimientos === start - 1);

  // Two fingers down in one event, on both upper buttons, then lifted together.
  const left = await buttonAt(page, "up_left");
  const cdp = await context.newCDPSession(page);
  const points = [
    { x: left.x, y: left.y, id: 1 },
    { x: right.x, y: right.y, id: 2 },
  ];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: points });
  await page.waitForTimeout(80);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await until(page, "two fingers spend two moves", (d) => component(d, "ControladorJuego").movimientos === start - 3);
  noProblems();
});

test("the kept winning line of level 1, played by touches, wins, and a reload keeps its prize", async () => {
  const page = await open("1");
  await playing(page);
  await page.waitForTimeout(line.start_wait * 1000);
  for (const p of line.presses) {
    const at = await buttonAt(page, p.press);
    await page.touchscreen.tap(at.x, at.y);
    await page.waitForTimeout(p.wait * 1000);
  }
  const won = await until(page, "the enemy falls", (d) => component(d, "ControladorJuego").numeroEnemigosInt <= 0);
  const stars = await until(page, "the victory stores the stars", (d) => "EstrellasTotales" in d.store);
  assert.ok(won.store.UltimoNivelSuperado >= 1 || stars.store.UltimoNivelSuperado >= 1);
  const kept = stars.store;
  assert.ok(kept.EstrellasTotales >= line.stars, JSON.stringify(kept));

  // Every write is copied to IndexedDB; the reload comes once the copies are done.
  await page.waitForFunction(() => !Module.storageSyncing);
  const again = await open("MapaNiveles");
  const after = (await state(again)).store;
  for (const key of Object.keys(kept)) assert.equal(after[key], kept[key], key);
  assert.ok("Monedas" in after, JSON.stringify(after));
  noProblems();
});

test("frame time", async () => {
  const page = await open("1");
  await playing(page);
  const fps = await page.evaluate(
    () =>
      new Promise((done) => {
        let n = 0;
        const t0 = performance.now();
        const tick = () => (++n < 120 ? requestAnimationFrame(tick) : done((n * 1000) / (performance.now() - t0)));
        requestAnimationFrame(tick);
      }),
  );
  const times = await hook(page, "saltarin_frame_times");
  console.log(`frames per second ${fps.toFixed(1)}; work per frame ${JSON.stringify(times)}`);
  assert.ok(times.frames > 0);
  noProblems();
});
