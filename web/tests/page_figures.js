// Figures of the page in headless Chromium: the time from the page's load to its first frame (a
// local server, a new browser context each time so nothing is cached), the download's size, whole
// and gzip-compressed, and the frame times beside the desktop program in a window (Xvfb), for the
// same session: the built-in visit from the main menu to the end of makeup (the spa and makeup
// being the busiest screens), in turns, so the machine's load falls on both alike. Prints the
// medians and 99th percentiles of update and draw, and their ratios. Not a test: figures for a note.
//
// node page_figures.js --page DIR --native QUILLORA [--runs 3]
"use strict";
const { spawnSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { serve } = require("./local_server");
const puppeteer = require("puppeteer-core");

const args = { runs: "3" };
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
const work = fs.mkdtempSync(path.join(os.tmpdir(), "quillora-frames-"));
// The native window's size on a 1280 x 1024 screen, given to the page too.
const size = { width: 614, height: 819 };

const rank = (values, q) => {
  const v = [...values].sort((a, b) => a - b);
  return v[Math.min(v.length - 1, Math.floor(q * v.length))];
};


async function sessionLines(browser, url) {
  const page = await browser.newPage();
  await page.goto(`${url}?scripted=1`);
  await page.waitForFunction(() => window.QuilloraPage && QuilloraPage.ready);
  const visit = await page.evaluate(() => QuilloraPage.visitScript());
  await page.close();
  // From the main menu (the loading screen's two stops left out) to the spa's seventh step.
  const lines = visit.split("\n");
  const from = lines.findIndex((l) => l.startsWith("shot 02-")) + 1;
  const to = lines.findIndex((l) => l.startsWith("shot 23-"));
  return lines.slice(from, to).filter((l) => !l.startsWith("shot ")).join("\n") + "\n";
}

async function webRun(browser, url, lines) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ ...size, deviceScaleFactor: 1 });
  await page.goto(`${url}?scripted=1&stats=1&screen=menu&seed=7&language=en`);
  await page.waitForFunction(() => window.QuilloraPage && QuilloraPage.ready);
  const r = await page.evaluate((l) => {
    const r = QuilloraPage.play(l);
    return { error: r.error, update: r.updateMs, draw: r.drawMs };
  }, lines);
  await context.close();
  if (r.error) throw new Error(r.error);
  return r;
}

// --stats prints "update, every frame: median X ms, 99th percentile Y ms, …", the same for draw and
// for update + draw.
function nativeRun(lines) {
  fs.writeFileSync(path.join(work, "session.txt"), lines);
  const run = spawnSync("xvfb-run", ["-a", "-s", "-screen 0 1280x1024x24", args.native, "--stats", "--script",
    "session.txt", "--screen", "menu", "--seed", "7", "--language", "en", "--data-dir", "data"],
  { cwd: work, encoding: "utf8" });
  const text = run.stdout + run.stderr;
  const grab = (what) => {
    const m = new RegExp(`  ${what.replace("+", "\\+")}, [^:]*: median ([0-9.]+) ms, 99th percentile ([0-9.]+) ms`).exec(text);
    if (!m) throw new Error(`no ${what} line in:\n${text}`);
    return { median: Number(m[1]), p99: Number(m[2]) };
  };
  return { update: grab("update"), draw: grab("draw"), both: grab("update + draw") };
}

(async () => {
  const { server, url } = await serve(args.page);
  const browser = await puppeteer.launch({
    executablePath: "/usr/bin/chromium", headless: "new", protocolTimeout: 900000,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
  });
  const zlib = require("node:zlib");
  let whole = 0, packed = 0;
  for (const f of fs.readdirSync(args.page).filter((f) => /^quillora/.test(f))) {
    const bytes = fs.readFileSync(path.join(args.page, f));
    const gz = zlib.gzipSync(bytes, { level: 9 }).length;
    whole += bytes.length;
    packed += gz;
    console.log(`${f}: ${bytes.length} bytes, ${gz} gzip-compressed`);
  }
  console.log(`download: ${(whole / 1e6).toFixed(2)} MB, ${(packed / 1e6).toFixed(2)} MB gzip-compressed`);
  const firsts = [];
  for (let i = 0; i < 5; i++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ ...size, deviceScaleFactor: 1 });
    await page.goto(url);
    await page.waitForFunction(() => window.QuilloraPage && QuilloraPage.firstFrameAt, { timeout: 60000 });
    firsts.push(await page.evaluate(() => QuilloraPage.firstFrameAt));
    await context.close();
  }
  console.log(`page load to first frame: median ${rank(firsts, 0.5).toFixed(0)} ms (${firsts.map((t) => t.toFixed(0)).join(", ")})`);

  const lines = await sessionLines(browser, url);
  const web = [], native = [];
  for (let i = 0; i < Number(args.runs); i++) {
    const w = await webRun(browser, url, lines);
    const both = w.update.map((u, f) => u + w.draw[f]);
    web.push({ update: { median: rank(w.update, 0.5), p99: rank(w.update, 0.99) },
      draw: { median: rank(w.draw, 0.5), p99: rank(w.draw, 0.99) },
      both: { median: rank(both, 0.5), p99: rank(both, 0.99) }, frames: w.update.length,
      // The browser's clock counts in steps of 0.1 ms: a mean says more than a median of steps.
      updateMean: w.update.reduce((a, b) => a + b, 0) / w.update.length });
    native.push(nativeRun(lines));
    console.log(`run ${i + 1}: page ${JSON.stringify(web[i])}, native ${JSON.stringify(native[i])}`);
  }
  const med = (runs, part, q) => rank(runs.map((r) => r[part][q]), 0.5);
  for (const part of ["update", "draw", "both"])
    for (const q of ["median", "p99"]) {
      const w = med(web, part, q), n = med(native, part, q);
      console.log(`${part} ${q}: page ${w.toFixed(3)} ms, native ${n.toFixed(3)} ms, ratio ${(w / n).toFixed(2)}`);
    }
  await browser.close();
  server.kill();
})();
