// The web viewer's page in headless Chromium: page load to the first screen, a PgDn and a
// search of the whole document that finds nothing, each the median of some runs; and the
// page's size, by part, plain and gzipped. Run by hand, as the other benchmarks are:
//   node --experimental-websocket bench/web_page_bench.js build-web/catview.html [RUNS]
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { Chromium, Keys } = require("../tests/web/chromium.js");

const [pageFile, runsArg] = process.argv.slice(2);
const runs = Number(runsArg || 10);

// Before the page's scripts: the time of each key the terminal hands over, of the viewer's
// each wait for a key (what the keys brought is presented by then), and of its first.
const kProbe = `
  window.benchKeyAt = 0; window.benchReadyAt = 0; window.benchFirstScreenAt = 0;
  (function watch() {
    if (window.Module && Module.term && !Module.benchHooked) {
      Module.benchHooked = true;
      Module.term.onData(() => { window.benchKeyAt = performance.now(); });
      // The search's answer on the bottom row (shown for a while before the next wait).
      Module.term.onWriteParsed(() => {
        const buffer = Module.term.buffer.active;
        const last = buffer.getLine(Module.term.rows - 1).translateToString();
        if (last.includes("search unsuccessful") && !window.benchMissAt) window.benchMissAt = performance.now();
      });
    }
    if (window.Module && Module.waitingForKey) {
      if (window.benchReadyAt <= window.benchKeyAt) window.benchReadyAt = performance.now();
      if (!window.benchFirstScreenAt) window.benchFirstScreenAt = performance.now();
    }
    setTimeout(watch, 0);
  })();`;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// From a key to the viewer waiting again with its screen written to the terminal.
async function Timed(page, press) {
  await page.Eval("window.benchKeyAt = performance.now(); window.benchReadyAt = 0");
  await press();
  await page.WaitFor("window.benchReadyAt > window.benchKeyAt");
  return page.Eval("new Promise((done) => Module.term.write('', () => done(window.benchReadyAt - window.benchKeyAt)))");
}

async function Settle(page) {
  await page.WaitFor("window.Module && Module.waitingForKey === true");
  await page.Eval("new Promise((done) => Module.term.write('', done))");
}

async function OneRun(browser) {
  const page = await browser.Open("file://" + path.resolve(pageFile), { beforeScripts: kProbe });
  await page.WaitFor("window.benchFirstScreenAt > 0");
  const first = await page.Eval("window.benchFirstScreenAt");
  await Settle(page);
  await page.Key(...Keys.Enter);  // the first section
  await Settle(page);
  const pgdn = await Timed(page, () => page.Key(...Keys.PgDn));
  await page.Type("f");
  await Settle(page);
  await page.Type("qzqzqz");
  await Settle(page);
  await page.Key(...Keys.Enter);
  await Settle(page);
  await page.Eval("window.benchMissAt = 0");
  await Timed(page, () => page.Key(...Keys.Enter));  // G: the whole document
  const miss = await page.Eval("window.benchMissAt - window.benchKeyAt");
  await page.Close();
  return { first, pgdn, miss };
}

function Sizes(file) {
  const page = fs.readFileSync(file, "utf8");
  // The page's scripts: those with an id carry the document and the help text, the others
  // are xterm.js, the page's own script and the viewer, in that order.
  const scripts = [...page.matchAll(/<script( id="(\w+)")?[^>]*>([\s\S]*?)<\/script>/g)];
  const byId = (id) => scripts.find((m) => m[2] === id)[3];
  const plain = scripts.filter((m) => m[2] === undefined).map((m) => m[3]);
  const parts = {
    "whole page": page,
    "document (base64)": byId("document"),
    "xterm.js": plain[0],
    "viewer (script and WebAssembly)": plain[2],
  };
  for (const [name, text] of Object.entries(parts)) {
    const gz = zlib.gzipSync(Buffer.from(text), { level: 9 }).length;
    console.log(`${name.padEnd(34)} ${String(text.length).padStart(9)} bytes, gzipped ${gz}`);
  }
}

async function Main() {
  const browser = await Chromium.Start();
  const results = [];
  try {
    for (let i = 0; i < runs; ++i) results.push(await OneRun(browser));
  } finally {
    await browser.Close();
  }
  const figure = (key) => `${median(results.map((r) => r[key])).toFixed(1)} ms (min ${Math.min(...results.map((r) => r[key])).toFixed(1)})`;
  console.log(`${path.basename(pageFile)}, ${runs} runs, median:`);
  console.log(`  page load to the first screen:   ${figure("first")}`);
  console.log(`  PgDn:                            ${figure("pgdn")}`);
  console.log(`  search of the whole document, no hit (to its message): ${figure("miss")}`);
  Sizes(pageFile);
}

Main().catch((e) => {
  console.error(e);
  process.exit(1);
});
