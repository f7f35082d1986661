// Frame time of the browser build in headless Chromium, level 1 in play: the display's frames per
// second and the game's own work per frame (input, the frame, drawing), as a phone of device
// scale factor 1 and 2 would show it. Run after scripts/web.sh --build-only:
//   node bench/web/frame_time.mjs
import { hook, launch, open } from "../../tests/web/browser.mjs";

for (const deviceScaleFactor of [1, 2]) {
  const browser = await launch({ deviceScaleFactor });
  const page = await open(browser.context, browser.base, "1");
  await page.waitForTimeout(6000); // the countdown, then play
  const fps = await page.evaluate(
    () =>
      new Promise((done) => {
        let n = 0;
        const t0 = performance.now();
        const tick = () => {
          if (++n < 300) requestAnimationFrame(tick);
          else done((n * 1000) / (performance.now() - t0));
        };
        requestAnimationFrame(tick);
      }),
  );
  const work = await hook(page, "saltarin_frame_times");
  const ms = (v) => v.toFixed(2);
  console.log(
    `scale ${deviceScaleFactor}: ${fps.toFixed(1)} frames/s; work per frame mean ` +
      `${ms(work.mean_ms)} ms, p95 ${ms(work.p95_ms)} ms, max ${ms(work.max_ms)} ms ` +
      `(${work.frames} frames)`,
  );
  await browser.close();
}
