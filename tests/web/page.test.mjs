// The browser build in Debian's Chromium, played with touches on a phone held in landscape. The
// page's hooks read the game's state as the headless driver does; nothing is read off pixels.
// Screenshots of the start screen, the map and level 1 go to SALTARIN_WEB_SHOTS (default:
// build-web/shots) for a person to look at.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { hook, launch, open, pageDir, phone, repo } from "./browser.mjs";

const shots = process.env.SALTARIN_WEB_SHOTS || join(pageDir, "shots");
const line = JSON.parse(readFileSync(join(repo, "data/lines/1.json"), "utf8")).win;

let browser;
const problems = []; // console errors and uncaught exceptions, of every page

before(async () => {
  mkdirSync(shots, { recursive: true });
  browser = await launch();
  browser.context.on("console", (m) => {
    if (m.type() === "error") problems.push(`console: ${m.text()}`);
  });
  browser.context.on("weberror", (e) => problems.push(`page: ${e.error()}`));
});

after(() => browser?.close());

const go = (scene) => open(browser.context, browser.base, scene);

async function read(page, what) {
  const answer = await hook(page, "saltarin_read", what);
  assert.ok(answer && !answer.error, `${what}: ${answer && answer.error}`);
  return answer.value;
}

async function until(page, what, check, timeout = 15000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) assert.fail(`${what} did not happen within ${timeout} ms`);
    await page.waitForTimeout(10);
  }
}

// The key of the first object with a component of class `cls`.
async function keyOf(page, cls) {
  const dump = await hook(page, "saltarin_state");
  const o = dump.objects.find((x) => x.components[cls]);
  assert.ok(o, `no ${cls} in ${dump.scene}`);
  return o.key;
}

async function playing(page) {
  const ball = await keyOf(page, "MovimientoBola");
  await until(page, "play starts", () => read(page, `${ball} MovimientoBola.partidaEnMarcha`));
  return { moves: `${await keyOf(page, "ControladorJuego")} ControladorJuego.movimientos` };
}

// Where a button is on the screen, in CSS pixels, once a tap can reach it: a jump button by its
// name ("up_right"), any other by its object's key.
async function buttonAt(page, name) {
  const key = name.includes("/") || name.startsWith("@") ? name : `furniture/btn_${name}`;
  const b = await until(page, `${key} can be tapped`, async () => {
    const at = await hook(page, "saltarin_button", key);
    return at && at.reachable && at;
  });
  const box = await page.locator("#canvas").boundingBox();
  return { x: box.x + b.x * box.width, y: box.y + b.y * box.height };
}

function noProblems() {
  assert.deepEqual(problems.splice(0), []);
}

test("the start screen and the map load with no console error, filling the screen; a finger accepts the terms", async () => {
  const page = await go("");
  assert.equal(await read(page, "scene"), "Inicio");
  const layout = await page.evaluate(() => ({
    canvas: [Module.canvas.clientWidth, Module.canvas.clientHeight],
    scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
    touchAction: getComputedStyle(Module.canvas).touchAction,
    select: getComputedStyle(document.body).userSelect,
    zoom: document.querySelector("meta[name=viewport]").content,
  }));
  assert.deepEqual(layout.canvas, [phone.width, phone.height]);
  assert.deepEqual(layout.scroll, [phone.width, phone.height]);
  assert.equal(layout.touchAction, "none");
  assert.equal(layout.select, "none");
  assert.match(layout.zoom, /user-scalable=no/);
  await page.screenshot({ path: join(shots, "start.png") });

  // A panel button by finger: accepting the terms goes on to the first tutorial.
  const dump = await hook(page, "saltarin_state");
  const accept = dump.objects.find((o) => o.name === "terms_accept" || /terms_accept$/.test(o.key));
  assert.ok(accept, "the terms card has its accept button");
  const at = await buttonAt(page, accept.key);
  // Sound waits for the first touch, as browsers ask; that touch starts it.
  const sound = () => page.evaluate(() => Module.SDL2.audioContext.state);
  assert.equal(await sound(), "suspended");
  await page.touchscreen.tap(at.x, at.y);
  await until(page, "the tutorial after the terms", async () => (await read(page, "scene")) === "Tutorial1");
  await until(page, "sound after the first touch", async () => (await sound()) === "running");

  await go("MapaNiveles");
  assert.equal(await read(page, "scene"), "MapaNiveles");
  await page.screenshot({ path: join(shots, "map.png") });
  noProblems();
});

test("taps on the jump buttons spend moves, two fingers at once too", async () => {
  const page = await go("1");
  assert.equal(await read(page, "scene"), "1");
  const { moves } = await playing(page);
  await page.screenshot({ path: join(shots, "level1.png") });
  const start = await read(page, moves);

  const right = await buttonAt(page, "up_right");
  await page.touchscreen.tap(right.x, right.y);
  await until(page, "a tap spends a move", async () => (await read(page, moves)) === start - 1);

  // Two fingers go down in one event, one on each upper button, and are lifted together.
  const left = await buttonAt(page, "up_left");
  const cdp = await browser.context.newCDPSession(page);
  const points = [
    { x: left.x, y: left.y, id: 1 },
    { x: right.x, y: right.y, id: 2 },
  ];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: points });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await until(page, "two fingers spend two moves", async () => (await read(page, moves)) === start - 3);
  noProblems();
});

test("the kept winning line of level 1, played by touches, wins; a reload keeps the prize", async () => {
  const page = await go("1");
  await playing(page);
  // Each tap at its time since play started, whatever the taps before it took.
  let due = Date.now() + line.start_wait * 1000;
  for (const p of line.presses) {
    const at = await buttonAt(page, p.press);
    await page.waitForTimeout(Math.max(0, due - Date.now()));
    await page.touchscreen.tap(at.x, at.y);
    due += p.wait * 1000;
  }
  await until(page, "the victory", async () => (await read(page, "store UltimoNivelSuperado")) >= 1);
  const stars = await until(page, "the stars stored", () => read(page, "store Nivel_1_Estrellas"));
  assert.ok(stars >= line.stars, `${stars} stars`);
  const kept = (await hook(page, "saltarin_state")).store;
  assert.ok(kept.Monedas > 0 && kept.EstrellasTotales >= line.stars, JSON.stringify(kept));

  // Every write is copied to IndexedDB; the reload comes once the copies are done.
  await page.waitForFunction(() => !Module.storageSyncing);
  const again = await go("MapaNiveles");
  const after = (await hook(again, "saltarin_state")).store;
  for (const key of ["Monedas", "EstrellasTotales", "Nivel_1_Estrellas", "UltimoNivelSuperado"])
    assert.equal(after[key], kept[key], key);
  noProblems();
});

test("without IndexedDB the game plays on with progress in memory and says so", async () => {
  const page = await browser.context.newPage();
  await page.addInitScript(() => Object.defineProperty(window, "indexedDB", { value: undefined }));
  await page.goto(`${browser.base}?scene=1`);
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 60000 });
  await page.waitForFunction(() => !document.getElementById("notice").hidden);
  assert.match(await page.locator("#notice").textContent(), /cannot be saved/);
  assert.equal(await read(page, "scene"), "1");
  await page.close();
  const expected = (p) => /progress: no browser storage/.test(p);
  assert.ok(problems.some(expected), "the reason is logged");
  assert.deepEqual(problems.splice(0).filter((p) => !expected(p)), []);
});
