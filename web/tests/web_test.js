// The web page played in the system's headless Chromium (puppeteer-core, no browser of its own):
// the built-in visit gives the native headless program's trace and screenshots, a reload keeps the
// saved game, a refused storage still plays, touch and mouse press play, Escape and the browser's
// back are the back key, and no page says an error or a warning.
//
// node web_test.js --page DIR --native QUILLORA [--out DIR]   (ONLY=WORDS: the tests whose names hold them)
"use strict";
const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { serve } = require("./local_server");

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
// CTest's code for a skipped test.
const skip = (why) => {
  console.log(`skipped: ${why}`);
  process.exit(77);
};
if (!fs.existsSync(path.join(args.page || "", "quillora.html")))
  skip(`no web page in ${args.page}: build it with scripts/build_quietly.sh web`);
let puppeteer;
try {
  puppeteer = require("puppeteer-core");
} catch (e) {
  skip("puppeteer-core is not installed: run scripts/setup.sh web");
}
const out = args.out || fs.mkdtempSync(path.join(os.tmpdir(), "quillora-web-"));
fs.mkdirSync(out, { recursive: true });

// The visit's shots compared with the native ones: a menu, the spa under way, dress-up.
const comparedShots = ["03-language-popup.png", "23-spa-7-left-slice.png", "52-dressup-dress.png"];
const pageArgs = "seed=7&language=en";
const kShotsWithin = 0.99;

// -u: the server says its port on a pipe only unbuffered (else Python holds the line back).

// Every console line and page error of a page, so that each test can say none was a complaint.
function watch(page, name, lines) {
  page.on("console", (m) => lines.push({ page: name, type: m.type(), text: m.text() }));
  page.on("pageerror", (e) => lines.push({ page: name, type: "error", text: e.message }));
}

async function openPage(context, url, name, lines, viewport) {
  const page = await context.newPage();
  watch(page, name, lines);
  await page.setViewport(viewport || { width: 768, height: 1024, deviceScaleFactor: 1 });
  await page.goto(url);
  await page.waitForFunction(() => window.QuilloraPage && QuilloraPage.ready && QuilloraPage.firstFrameAt,
    { timeout: 60000 });
  return page;
}

const play = (page, lines) => page.evaluate((l) => QuilloraPage.play(l), lines);
const traceOf = (page) => page.evaluate(() => QuilloraPage.trace());
const saved = (page) => page.waitForFunction(() => QuilloraPage.savesInFlight === 0);

// Where a canvas point (768 x 1024 units, origin bottom left) is on the page.
async function pagePoint(page, x, y) {
  const r = await page.evaluate(() => {
    const b = document.getElementById("canvas").getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  return { x: r.left + (x / 768) * r.width, y: r.top + (1 - y / 1024) * r.height };
}

// Waits (in real time) until the page's trace has a line the test accepts.
async function untilTrace(page, accept, what) {
  for (let i = 0; i < 200; i++) {
    const t = await traceOf(page);
    if (t.some(accept)) return t;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`the page's trace never showed ${what}`);
}

// The per-channel differences of two PNGs, decoded by the browser: the share of pixels within 8.
async function similarity(page, a, b) {
  const urls = [a, b].map((f) => "data:image/png;base64," + fs.readFileSync(f).toString("base64"));
  return page.evaluate(async (urls) => {
    const pixels = await Promise.all(urls.map(async (u) => {
      const img = new Image();
      img.src = u;
      await img.decode();
      const c = document.createElement("canvas");
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      return { w: img.width, h: img.height, data: g.getImageData(0, 0, img.width, img.height).data };
    }));
    if (pixels[0].w !== pixels[1].w || pixels[0].h !== pixels[1].h) return { size: false, within: 0 };
    let close = 0;
    const n = pixels[0].w * pixels[0].h;
    for (let i = 0; i < n; i++) {
      let worst = 0;
      for (let c = 0; c < 3; c++) worst = Math.max(worst, Math.abs(pixels[0].data[4 * i + c] - pixels[1].data[4 * i + c]));
      if (worst <= 8) close++;
    }
    return { size: true, within: close / n };
  }, urls);
}

// What the native program says that the page cannot say alike: none of the game's lines.
function comparable(line) {
  return line;
}

function nativeVisit(lines) {
  const dir = path.join(out, "native");
  // A first visit, on a saved game of its own.
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(path.join(dir, "data"), { recursive: true });
  fs.writeFileSync(path.join(dir, "visit.txt"), lines);
  execFileSync(args.native, ["--headless", "--script", "visit.txt", "--trace", "trace.jsonl", "--seed", "7",
    "--language", "en", "--data-dir", "data"], { cwd: dir, stdio: "inherit" });
  const trace = fs.readFileSync(path.join(dir, "trace.jsonl"), "utf8").split("\n").filter(Boolean).map((l) => JSON.parse(l));
  return { dir, trace };
}

const tests = [];
const test = (name, body) => tests.push({ name, body });

test("the visit plays as natively: the same trace and screenshots, and a reload keeps the saved game",
  async (browser, url, lines) => {
    const context = await browser.createBrowserContext();
    // Sampled by the nearest texel, as the native software surface samples.
    const page = await openPage(context, `${url}?scripted=1&${pageArgs}`, "visit", lines);
    // Ending with the scene tree, whose numbers the page writes with the C library's help.
    const visit = (await page.evaluate(() => QuilloraPage.visitScript())) + "dump end.json\n";
    const native = nativeVisit(visit);
    // Up to each compared shot, a picture of the canvas; then the rest.
    let rest = visit;
    for (const shot of comparedShots) {
      const at = rest.indexOf(`shot ${shot}\n`);
      assert.ok(at >= 0, `the visit takes no shot ${shot}`);
      const upTo = rest.slice(0, at + `shot ${shot}\n`.length);
      rest = rest.slice(upTo.length);
      const result = await play(page, upTo);
      assert.equal(result.error, "");
      const canvas = await page.$("#canvas");
      const mine = path.join(out, "web-" + shot);
      await canvas.screenshot({ path: mine });
      const s = await similarity(page, mine, path.join(native.dir, shot));
      assert.ok(s.size, `${shot}: the page's canvas is not 768 x 1024`);
      console.log(`${shot}: ${(100 * s.within).toFixed(2)} % of the pixels within 8 of native`);
      // WebGL draws upright images on the whole pixels SDL's software renderer copies them to; what
      // is left are the edges of turned images and particles (filtered on WebGL, the nearest texel
      // on the software renderer): 99.4-99.99 % of the pixels within 8. Edges
      // half a pixel apart leave about 95 %.
      assert.ok(s.within >= kShotsWithin, `${shot}: only ${(100 * s.within).toFixed(2)} % of pixels within 8 of native`);
    }
    const result = await play(page, rest);
    assert.equal(result.error, "");
    const web = result.trace.map((e) => JSON.stringify(comparable(e)));
    const nat = native.trace.map((e) => JSON.stringify(comparable(e)));
    fs.writeFileSync(path.join(out, "web-trace.jsonl"), web.join("\n") + "\n");
    const first = web.findIndex((l, i) => l !== nat[i]);
    assert.ok(first < 0 && web.length === nat.length,
      `the traces part at line ${first + 1} of ${web.length} (native ${nat.length}): page ${web[first]}, native ${nat[first]}`);
    assert.ok(result.trace.some((e) => e.kind === "scene" && /Dress/i.test(e.text)), "the visit never reached dress-up");
    assert.deepEqual(JSON.parse(JSON.stringify(result.dumps["end.json"])),
      JSON.parse(fs.readFileSync(path.join(native.dir, "end.json"), "utf8")));

    // The chosen language and the unlock were written; after a reload the game finds them.
    const before = await page.evaluate(() => QuilloraPage.store());
    // The language the visit chose (4) and dress-up unlocked by the rate button (2).
    assert.equal(before.set_language, 4, `the visit saved ${JSON.stringify(before)}`);
    assert.equal(before.chack_lock_level, 2, `the visit saved ${JSON.stringify(before)}`);
    await saved(page);
    await page.goto(`${url}?scripted=1&seed=7`);
    await page.waitForFunction(() => window.QuilloraPage && QuilloraPage.ready, { timeout: 60000 });
    assert.deepEqual(await page.evaluate(() => QuilloraPage.store()), before);
    await context.close();
  });

test("a page whose storage is refused plays on, and says so once", async (browser, url, lines) => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const mine = [];
  watch(page, "refused", mine);
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(window, "indexedDB", {
      get() { throw new DOMException("The user denied permission to access the database.", "SecurityError"); }
    });
  });
  await page.setViewport({ width: 768, height: 1024, deviceScaleFactor: 1 });
  await page.goto(`${url}?scripted=1&${pageArgs}`);
  await page.waitForFunction(() => window.QuilloraPage && QuilloraPage.ready, { timeout: 60000 });
  const result = await play(page, "wait 12\ntap 384 200\nwait 2\n");
  assert.equal(result.error, "");
  assert.ok(result.trace.some((e) => e.kind === "scene" && /^(transition \S+|replace|arrive) level_screen$/.test(e.text)), "play did not lead to the hub");
  assert.equal(mine.filter((l) => /does not let the page keep the game/.test(l.text)).length, 1);
  lines.push(...mine);
  await context.close();
});

test("a ?script= file from the page's site plays as the desktop program plays it", async (browser, url, lines) => {
  const context = await browser.createBrowserContext();
  const page = await openPage(context, `${url}?script=to-the-hub.txt&${pageArgs}`, "script file", lines);
  await page.waitForFunction(() => QuilloraPage.result, { timeout: 60000 });
  const result = await page.evaluate(() => QuilloraPage.result);
  assert.equal(result.error, "");
  assert.ok(result.trace.some((e) => e.kind === "scene" && /^(transition \S+|replace|arrive) level_screen$/.test(e.text)));
  assert.ok(JSON.stringify(result.dumps["hub.json"]).length > 100, "the dump holds no scene");
  await context.close();
});

// Rating leaves the game: the page asks the grown-ups' question in its dialog, and only the right
// digits open the link, in a new tab.
test("a link opens in a new tab only after the right answer to the grown-ups' dialog", async (browser, url, lines) => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  watch(page, "gate", lines);
  const rated = url.replace("quillora.html", "rated.html");
  await page.evaluateOnNewDocument((link) => { window.QUILLORA_SETTINGS = { "rate-link": link }; }, rated);
  await page.setViewport({ width: 768, height: 1024, deviceScaleFactor: 1 });
  await page.goto(`${url}?scripted=1&${pageArgs}`);
  await page.waitForFunction(() => window.QuilloraPage && QuilloraPage.ready, { timeout: 60000 });
  const words = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"];
  const tabs = () => context.pages().then((p) => p.map((t) => t.url()).filter((u) => u === rated).length);
  // The main menu's star asks for a rating: the question opens.
  const askAndAnswer = async (wrong) => {
    assert.equal((await play(page, "tap 700 326\nwait 1\n")).error, "");
    await page.waitForSelector("#gate[open]");
    const question = await page.$eval("#gate p", (p) => p.textContent);
    let digits = question.match(/zero|one|two|three|four|five|six|seven|eight|nine/g).map((w) => String(words.indexOf(w)));
    if (wrong) digits = digits.map((d) => String((Number(d) + 1) % 10));
    for (const d of digits) {
      const buttons = await page.$$("#gate .digits button");
      for (const b of buttons) if ((await b.evaluate((e) => e.textContent)) === d) { await b.click(); break; }
    }
    await page.waitForSelector("#gate:not([open])");
  };
  assert.equal((await play(page, "wait 12\n")).error, "");
  await askAndAnswer(true);
  await new Promise((r) => setTimeout(r, 500));
  assert.equal(await tabs(), 0, "a wrong answer opened the link");
  const opened = new Promise((resolve) => context.once("targetcreated", resolve));
  await askAndAnswer(false);
  await opened;
  assert.equal(await tabs(), 1, "the right answer did not open the link");
  const log = (await traceOf(page)).filter((e) => e.kind === "log" && /grown-ups/.test(e.text)).map((e) => e.text);
  assert.deepEqual(log, ["host: wrong answer to the grown-ups' question; rating page not opened"]);
  await context.close();
});

for (const how of ["touch", "mouse"]) {
  test(`a ${how} tap presses play`, async (browser, url, lines) => {
    const context = await browser.createBrowserContext();
    // A phone for the finger, a desktop window for the mouse.
    const viewport = how === "touch" ? { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true }
      : { width: 1280, height: 800, deviceScaleFactor: 1 };
    const page = await openPage(context, `${url}?screen=menu&${pageArgs}`, how, lines, viewport);
    // The menu's buttons come in first.
    await new Promise((r) => setTimeout(r, 2500));
    await page.screenshot({ path: path.join(out, `page-${viewport.width}x${viewport.height}.png`) });
    const p = await pagePoint(page, 384, 200);
    if (how === "touch") await page.touchscreen.tap(p.x, p.y);
    else await page.mouse.click(p.x, p.y);
    await untilTrace(page, (e) => e.kind === "scene" && /^(transition \S+|replace|arrive) level_screen$/.test(e.text), "the hub");
    const t = await untilTrace(page, (e) => e.kind === "input" && /^touch up /.test(e.text), "the touch lifted");
    // Down and up at the play button (384, 200), whatever the window's size and density.
    const taps = t.filter((e) => e.kind === "input").map((e) => e.text.split(" ").slice(0, 2).join(" "));
    assert.deepEqual(taps, ["touch down", "touch up"], `${how}: ${JSON.stringify(t.filter((e) => e.kind === "input"))}`);
    for (const e of t.filter((e) => e.kind === "input")) {
      const [x, y] = e.text.split(" ").slice(2).map(Number);
      assert.ok(Math.abs(x - 384) < 3 && Math.abs(y - 200) < 3, `${how}: ${e.text}`);
    }
    await context.close();
  });
}

test("Escape and the browser's back are the back key: the game asks to leave, the page stays",
  async (browser, url, lines) => {
    const context = await browser.createBrowserContext();
    const page = await openPage(context, `${url}?screen=menu&${pageArgs}`, "back", lines);
    await new Promise((r) => setTimeout(r, 1500));
    const stays = (t) => t.filter((e) => e.kind === "log" && e.text === "host: the player stays").length;
    await page.keyboard.press("Escape");
    await untilTrace(page, (e) => e.kind === "host" && /^extiDialog/.test(e.text), "the exit question");
    await new Promise((r) => setTimeout(r, 1500));
    const once = stays(await traceOf(page));
    assert.ok(once >= 1, "Escape did not ask to leave");
    await page.evaluate(() => history.back());
    for (let i = 0; i < 100 && stays(await traceOf(page)) === once; i++) await new Promise((r) => setTimeout(r, 50));
    assert.ok(stays(await traceOf(page)) > once, "the browser's back did not ask to leave");
    assert.ok(page.url().startsWith(url), "the page was left");
    await context.close();
  });

// The page's files, linked into a folder of the test's own beside the script files it plays.
function site() {
  const dir = path.join(out, "site");
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  for (const f of fs.readdirSync(args.page)) if (/^quillora/.test(f)) fs.symlinkSync(path.resolve(args.page, f), path.join(dir, f));
  fs.writeFileSync(path.join(dir, "to-the-hub.txt"), "# the menu's play button\nwait 12\ntap 384 200\nwait 2\ndump hub.json\n");
  return dir;
}

(async () => {
  const { server, url } = await serve(site());
  const browser = await puppeteer.launch({
    executablePath: "/usr/bin/chromium",
    headless: "new",
    // A slow machine plays the whole visit inside one call.
    protocolTimeout: 600000,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
  });
  let failed = 0;
  const lines = [];
  for (const t of tests.filter((t) => !process.env.ONLY || t.name.includes(process.env.ONLY))) {
    const start = Date.now();
    try {
      await t.body(browser, url, lines);
      console.log(`ok: ${t.name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
    } catch (e) {
      failed++;
      console.log(`FAILED: ${t.name}\n  ${e.stack || e}`);
    }
  }
  // Chromium's notice that SDL 2.26's sound output uses the ScriptProcessorNode, which it keeps
  // supporting: the only browser notice allowed, as the sound plays.
  const notice = /^The ScriptProcessorNode is deprecated\. Use AudioWorkletNode instead\./;
  const complaints = lines.filter((l) => (l.type === "error" || l.type === "warn" || l.type === "warning") &&
    !notice.test(l.text));
  if (complaints.length) {
    failed++;
    console.log("FAILED: the pages said errors or warnings:\n" + complaints.map((l) => `  ${l.page} ${l.type}: ${l.text}`).join("\n"));
  } else {
    console.log(`ok: no page said an error or a warning (${lines.length} console lines)`);
  }
  console.log(`screenshots and traces in ${out}`);
  await browser.close();
  server.kill();
  process.exit(failed ? 1 : 0);
})();
