// The configurator's page in Debian's headless Chromium (software WebGL 2 through SwiftShader):
// korvan-server --web serves the built page (bash scripts/web.sh) and the seed data; the page
// opens a stored scene for a dealer, a product is dragged in from the menu with the mouse, and
// the order's total equals the desktop build's on the same scene and the same moves.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn, execFile } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const repository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const build = process.env.KORVAN_RELEASE_BUILD || path.join(repository, "build/release");
const pageFolder = process.env.KORVAN_WEB_PAGE || path.join(repository, "build/web/page");
const browserPath = process.env.KORVAN_CHROMIUM || "/usr/bin/chromium";
const scene = "gallery-nordvik-hall";
const dealer = "vamo-dk";
const country = 1;
// What the desktop's robot does (tests/web/scene-order.json), in page pixels from the top left.
const screen = { width: 1280, height: 720 };
const moves = {
  splashButton: [640, 720 - 96],
  cabinetsList: [100, 720 - 495],
  cabinetEntry: [150, 720 - 352],
  drop: [760, 720 - 200],
};

let work;
let server;
let address;
let browser;

function startServer() {
  return new Promise((resolve, reject) => {
    const child = spawn(path.join(build, "backend/korvan-server"),
      ["--web", pageFolder, "--port", "0", "--db", path.join(work, "scenes.sqlite"),
       "--outbox", path.join(work, "outbox")], { cwd: repository });
    let output = "";
    child.stdout.on("data", (chunk) => {
      output += chunk;
      const m = /listening on (http:\/\/\S+)/.exec(output);
      if (m) resolve({ child, address: m[1] });
    });
    child.stderr.on("data", (chunk) => { output += chunk; });
    child.on("exit", (code) => reject(new Error("korvan-server ended (" + code + "): " + output)));
  });
}

// The desktop build's order on the same scene after the same moves: the robot's total line.
function desktopTotal() {
  const environment = {
    ...process.env,
    KORVAN_SERVER_BASE_ADDRESS: address,
    KORVAN_RETAILER_API_ADDRESS: address,
    KORVAN_DYNAMIC_VARIABLE_ADDRESS: address + "app/getDynamicVariables.aspx",
    KORVAN_TEST_DEPLOYMENT_ADDRESS: address + "tool_test/",
    KORVAN_KEY_VALUE_STORE_FOLDER: path.join(work, "desktop-store"),
  };
  return new Promise((resolve, reject) => {
    execFile(path.join(build, "app/korvan-configurator"),
      ["--headless", "--dealer", dealer, "--scene", scene, "--script",
       path.join(repository, "tests/web/scene-order.json"), "--out", path.join(work, "desktop")],
      { cwd: repository, env: environment, timeout: 120000 }, (error, stdout, stderr) => {
        const m = /^\s+total\s+(-?\d+)\s*$/m.exec(stdout);
        if (error || !m) reject(new Error("the desktop run gave no total: " + stdout + stderr));
        else resolve({ total: Number(m[1]), report: stdout });
      });
  });
}

// Colours of a PNG at the given pixels, read back through a 2D canvas of a blank page.
async function pixels(png, points) {
  const reader = await browser.newPage();
  const colours = await reader.evaluate(async ({ data, points }) => {
    const image = new Image();
    image.src = "data:image/png;base64," + data;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    return points.map(([x, y]) => Array.from(context.getImageData(x, y, 1, 1).data.slice(0, 3)));
  }, { data: png.toString("base64"), points });
  await reader.close();
  return colours;
}

// At least `ms` milliseconds and `frames` of the page's frames: the configurator's time runs
// slower than the clock when software rendering makes frames long (a frame counts at most
// 0.1 s), so waits for its tweens count frames too.
async function settle(page, ms, frames) {
  const started = Date.now();
  await page.evaluate((frames) => new Promise((resolve) => {
    let seen = 0;
    const tick = () => (++seen >= frames ? resolve() : requestAnimationFrame(tick));
    requestAnimationFrame(tick);
  }), frames);
  const left = ms - (Date.now() - started);
  if (left > 0) await page.waitForTimeout(left);
}

// A press, a move over several frames and a release, each in frames of its own.
async function glide(page, from, to) {
  await page.mouse.move(from[0], from[1]);
  await settle(page, 200, 3);
  await page.mouse.down();
  await settle(page, 300, 3);
  for (let i = 1; i <= 20; ++i) {
    const t = i / 20;
    await page.mouse.move(from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t);
    await settle(page, 30, 1);
  }
  await settle(page, 300, 3);
  await page.mouse.up();
}

// Median time between the page's frames over `seconds`, in milliseconds.
function frameTime(page, seconds) {
  return page.evaluate((seconds) => new Promise((resolve) => {
    const times = [];
    const started = performance.now();
    function tick(now) {
      times.push(now);
      if (now - started < seconds * 1000) requestAnimationFrame(tick);
      else {
        const gaps = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
        resolve(gaps[Math.floor(gaps.length / 2)]);
      }
    }
    requestAnimationFrame(tick);
  }), seconds);
}

before(async () => {
  work = mkdtempSync(path.join(tmpdir(), "korvan-web-"));
  const started = await startServer();
  server = started.child;
  address = started.address;
  browser = await chromium.launch({
    executablePath: browserPath,
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"],
  });
});

after(async () => {
  if (browser) await browser.close();
  if (server) {
    server.removeAllListeners("exit");
    server.kill("SIGTERM");
  }
  if (work) rmSync(work, { recursive: true, force: true });
});

test("a stored scene opens for a dealer, a product is dragged in and the order is the desktop's",
  { timeout: 240000 }, async () => {
    const desktop = await desktopTotal();
    const page = await browser.newPage({ viewport: screen });
    const log = [];
    page.on("console", (message) => log.push(message.text()));
    page.on("pageerror", (error) => log.push("page error: " + error.message));
    const seen = (text) => log.some((line) => line.includes(text));
    const waitForLine = async (text, seconds) => {
      const deadline = Date.now() + seconds * 1000;
      while (!seen(text)) {
        assert.ok(Date.now() < deadline, "no \"" + text + "\" in the page's console:\n" +
          log.filter((l) => !l.includes("DVar.container")).join("\n"));
        await page.waitForTimeout(100);
      }
    };

    await page.goto(address + "?id=" + scene + "&dealer=" + dealer);
    await page.waitForSelector("body[data-running]", { timeout: 60000 });
    assert.equal(await page.locator("#load-screen.closed").count(), 1,
      "the page's own loading screen is closed once the application runs");
    await waitForLine("Attributes received: id=" + scene + "&dealer=" + dealer, 30);
    await waitForLine("Set current series: SERIENAVN_NORDVIK, 12", 60);
    await settle(page, 1500, 30);
    await page.mouse.click(...moves.splashButton);
    await settle(page, 2500, 120);
    await page.mouse.click(...moves.cabinetsList);
    await settle(page, 1500, 60);
    await glide(page, moves.cabinetEntry, moves.drop);
    await settle(page, 1000, 30);

    const frame = await frameTime(page, 3);
    console.log("web: median frame time of the room in headless Chromium: " + frame.toFixed(1) +
      " ms");

    await page.evaluate((country) => Module.ccall("KorvanShowOrder", null, ["number"], [country]),
      country);
    await page.waitForSelector("body[data-order-total]", { timeout: 30000 });
    const total = Number(await page.getAttribute("body", "data-order-total"));
    assert.equal(total, desktop.total, "the page's order:\n" +
      log.filter((l) => l.startsWith("order for country")).join("\n") +
      "\nthe desktop's:\n" + desktop.report);

    const png = await page.screenshot();
    const [menu, wall, blackCabinet, newCabinet] = await pixels(png,
      [[170, 612], [400, 300], [690, 360], [775, 370]]);
    const light = (c) => c.every((v) => v > 200);
    assert.ok(light(menu), "the product menu's white panel at the left: " + menu);
    assert.ok(!light(wall) && wall[0] > 150, "the room's wall behind: " + wall);
    assert.ok(blackCabinet.every((v) => v < 60), "the scene's black cabinet: " + blackCabinet);
    assert.ok(light(newCabinet), "the white cabinet dragged in beside it: " + newCabinet);
    assert.ok(!log.some((l) => l.startsWith("page error")), log.join("\n"));
  });

test("the country chosen on the page is kept in the page's localStorage for the next visit",
  { timeout: 180000 }, async () => {
    const page = await browser.newPage({ viewport: screen });
    const log = [];
    page.on("console", (message) => log.push(message.text()));
    const waitForLine = async (text, seconds) => {
      const deadline = Date.now() + seconds * 1000;
      while (!log.some((line) => line.includes(text))) {
        assert.ok(Date.now() < deadline, "no \"" + text + "\" in the page's console:\n" +
          log.filter((l) => !l.includes("DVar.container")).join("\n"));
        await page.waitForTimeout(100);
      }
    };
    // Without address attributes the page gives up on them at once.
    await page.goto(address);
    await page.waitForSelector("body[data-running]", { timeout: 60000 });
    await waitForLine("failed with message: GetAttributes Timeout", 30);
    await waitForLine("Downloads finished without errors", 60);
    await settle(page, 1500, 30);
    await page.mouse.click(640, 426);  // United Kingdom
    await settle(page, 1500, 30);
    await page.mouse.click(640, 720 - 255);  // its confirmation
    await waitForLine("Start-up done: opening series_menu", 60);
    const stored = await page.evaluate(() => Object.entries(window.localStorage));
    assert.equal(stored.length, 1, JSON.stringify(stored));
    assert.match(stored[0][0], /^korvan:.*store\.json$/);
    assert.deepEqual(JSON.parse(stored[0][1]), { korvan_countryID: 2 });

    log.length = 0;
    await page.reload();
    await waitForLine("Start-up done: opening series_menu", 60);
    assert.ok(!log.some((l) => l.includes("Select country")),
      "the stored country skips the country list:\n" + log.join("\n"));
  });

test("two fingers spreading on the page's floor zoom the room in, without turning it",
  { timeout: 180000 }, async () => {
    const context = await browser.newContext({ viewport: screen, hasTouch: true });
    const page = await context.newPage();
    const log = [];
    page.on("console", (message) => log.push(message.text()));
    await page.goto(address + "?id=" + scene + "&dealer=" + dealer);
    await page.waitForSelector("body[data-running]", { timeout: 60000 });
    const deadline = Date.now() + 60000;
    while (!log.some((l) => l.includes("Set current series"))) {
      assert.ok(Date.now() < deadline, "the scene did not load:\n" + log.join("\n"));
      await page.waitForTimeout(100);
    }
    await settle(page, 1500, 30);
    await page.mouse.click(...moves.splashButton);
    await settle(page, 2500, 120);
    const points = [[690, 360], [690, 300], [900, 200]];
    const before = await pixels(await page.screenshot(), points);

    const cdp = await context.newCDPSession(page);
    const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", {
      type, touchPoints: points.map(([x, y], id) => ({ x, y, id })),
    });
    await touch("touchStart", [[650, 600], [750, 600]]);
    await settle(page, 100, 2);
    for (let i = 1; i <= 10; ++i) {
      await touch("touchMove", [[650 - 20 * i, 600], [750 + 20 * i, 600]]);
      await settle(page, 30, 1);
    }
    await touch("touchEnd", []);
    await settle(page, 1500, 40);
    const after = await pixels(await page.screenshot(), points);
    // Zoomed in, the black cabinet grows: above its top there is cabinet now, not wall.
    assert.ok(before[0].every((v) => v < 60), "the cabinet before: " + before[0]);
    assert.ok(!before[1].every((v) => v < 60), "wall above it before: " + before[1]);
    assert.ok(after[1].every((v) => v < 60), "the cabinet reaches higher once zoomed: " + after[1]);
    // Not turned: the side wall on the right before is the back wall now, never the floor.
    assert.ok(after[2].every((v) => v > 150), "the wall stays the wall: " + after[2]);
    await context.close();
  });
