// The web viewer's page in headless Chromium, opened from disk: its screens for the keys of
// viewer_keys.txt compared row by row with the native viewer's in the pseudo-terminal, the
// block sent to a file arriving as a download, the pages of a Markdown README and of the
// manual opening at the native viewer's first screen, and box drawing joined on screen.
//   node --experimental-websocket web_page_test.js DOCBUILD DOCVIEW PTY_SCREENS PAGE SOURCE_DIR WORK_DIR
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const path = require("path");
const { Chromium, Keys } = require("./chromium.js");

const [docbuild, docview, ptyScreens, viewerPage, sourceDir, workDir] = process.argv.slice(2);
const kRows = 25;
const kScript = path.join(__dirname, "viewer_keys.txt");

let failures = 0;
function Check(ok, what) {
  if (!ok) {
    ++failures;
    console.error("FAILED: " + what);
  }
  return ok;
}

function Steps(script) {
  return fs.readFileSync(script, "utf8").split("\n").filter((l) => l && !l.startsWith("#"));
}

// The native viewer's screens for the script, in a directory of its own (it writes files).
function NativeScreens(image, script, dir) {
  fs.mkdirSync(dir, { recursive: true });
  const out = execFileSync(ptyScreens, [String(kRows), script, docview, image], { cwd: dir });
  return out.toString().trim().split("\n").map((line) => JSON.parse(line));
}

// The page's screen rows, trailing blanks dropped as the harness drops them.
function PageRows(page) {
  return page.Eval(`(() => {
    const buffer = Module.term.buffer.active, rows = [];
    for (let i = 0; i < Module.term.rows; ++i) rows.push(buffer.getLine(i).translateToString().replace(/ +$/, ""));
    return rows;
  })()`);
}

// Until the viewer waits for a key with what it drew written out, or has ended.
async function Settled(page) {
  await page.WaitFor("typeof Module !== 'undefined' && (Module.waitingForKey || Module.exited === true)");
  await page.Eval("new Promise((done) => Module.term.write('', done))");
}

async function Do(page, step) {
  const space = step.indexOf(" ");
  const verb = space < 0 ? step : step.slice(0, space);
  const arg = space < 0 ? "" : step.slice(space + 1);
  if (verb === "wait") {
    await page.WaitFor(`(() => {
      const buffer = Module.term.buffer.active;
      for (let i = 0; i < Module.term.rows; ++i)
        if (buffer.getLine(i).translateToString().includes(${JSON.stringify(arg)})) return true;
      return false;
    })()`);
  } else if (verb === "key") {
    if (!Keys[arg]) throw new Error("no key " + arg);
    await page.Key(...Keys[arg]);
  } else if (verb === "type") {
    for (const ch of arg) {
      await page.Type(ch);
      await Settled(page);
    }
  }
  await Settled(page);
}

// Opens the page with exactly kRows rows: the cell height is measured on a first opening.
async function OpenPage(browser, file, options = {}) {
  const probe = await browser.Open("file://" + file);
  await probe.WaitFor("typeof Module !== 'undefined' && Module.term !== undefined");
  const cell = await probe.Eval("Module.term._core._renderService.dimensions.css.cell.height");
  await probe.Close();
  const page = await browser.Open("file://" + file, { ...options, height: Math.ceil(cell * kRows) });
  pages.push(page);
  return page;
}

// Every page opened, to check at the end that none asked the network for anything.
const pages = [];
function CheckNoNetwork() {
  for (const page of pages) {
    const away = page.requests.filter((url) => !url.startsWith("file:") && !url.startsWith("data:"));
    Check(away.length === 0, "a page opened from disk asks for nothing else: " + away.join(" "));
  }
  Check(pages.length > 0 && pages.every((p) => p.requests.length > 0),
        "the pages' requests were seen");
}

function SameRows(want, got, what) {
  let same = true;
  for (let r = 0; r < kRows; ++r) {
    if (want[r] !== got[r]) {
      if (same) console.error(`${what}: rows differ`);
      console.error(`  row ${r + 1} native: ${JSON.stringify(want[r])}\n  row ${r + 1} page:   ${JSON.stringify(got[r])}`);
      same = false;
    }
  }
  return Check(same, what);
}

// The keys of the script at catview's page and at the native viewer; the download.
async function CompareKeys(browser, image, pageFile) {
  const native = NativeScreens(image, kScript, path.join(workDir, "native"));
  const downloads = path.join(workDir, "downloads");
  fs.mkdirSync(downloads, { recursive: true });
  const page = await OpenPage(browser, pageFile, { downloadDir: downloads });
  const steps = Steps(kScript);
  Check(native.length === steps.length, "the native viewer went through every step");
  for (let i = 0; i < native.length; ++i) {
    try {
      await Do(page, steps[i]);
    } catch (e) {
      console.error(`at "${steps[i]}" the page shows:\n` + (await PageRows(page)).join("\n"));
      throw e;
    }
    if (steps[i] === "type q") break;  // the page's screen after the end is the page's own
    if (!SameRows(native[i].rows, await PageRows(page), `after "${steps[i]}"`)) return;
  }
  await page.WaitFor("Module.exited === true");
  const sent = fs.readFileSync(path.join(workDir, "native", "part.txt"));
  const file = path.join(downloads, "part.txt");
  // The browser process writes the download on its own time.
  for (let i = 0; i < 200 && !fs.existsSync(file); ++i) await new Promise((r) => setTimeout(r, 25));
  Check(fs.existsSync(file) && fs.readFileSync(file).equals(sent),
        "the block sent is downloaded as part.txt with the native viewer's bytes");
}

// The first screen of a page is the native viewer's first screen.
async function CompareFirstScreen(browser, image, pageFile, ready) {
  const script = path.join(workDir, path.basename(pageFile) + ".keys");
  fs.writeFileSync(script, `wait ${ready}\ntype q\n`);
  const native = NativeScreens(image, script, path.join(workDir, "native-first"));
  const page = await OpenPage(browser, pageFile);
  await Do(page, `wait ${ready}`);
  SameRows(native[0].rows, await PageRows(page), path.basename(pageFile) + " first screen");
  return page;
}

// In a screenshot of the page, box-drawing lines run on without gaps: the pixels along the
// middle of a row of horizontal lines, and down a column of vertical lines, are all lit.
async function CheckBoxDrawing(page) {
  const { data } = await page.Send("Page.captureScreenshot", { format: "png" });
  const gaps = await page.Eval(`(async () => {
    const image = new Image();
    image.src = "data:image/png;base64,${data}";
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width;
    canvas.height = image.height;
    const ctx = canvas.getContext("2d");
    ctx.drawImage(image, 0, 0);
    const lit = (x, y) => { const p = ctx.getImageData(x, y, 1, 1).data; return p[0] + p[1] + p[2] > 150; };
    const screen = document.querySelector(".xterm-screen").getBoundingClientRect();
    const cell = Module.term._core._renderService.dimensions.css.cell;
    const buffer = Module.term.buffer.active;
    const result = { horizontal: 0, vertical: 0, checked: 0 };
    // A row with a run of ─ (the bottom frame): the brightest pixel row within each cell.
    for (let r = 0; r < Module.term.rows; ++r) {
      const text = buffer.getLine(r).translateToString();
      const first = text.indexOf("──"), last = text.lastIndexOf("──") + 1;
      if (first < 0) continue;
      let bestY = -1, bestCount = -1;
      for (let dy = 0; dy < cell.height; ++dy) {
        const y = Math.floor(screen.top + r * cell.height + dy);
        let count = 0;
        for (let c = first; c <= first + 1; ++c)
          for (let dx = 0; dx < cell.width; ++dx) count += lit(Math.floor(screen.left + c * cell.width + dx), y);
        if (count > bestCount) { bestCount = count; bestY = y; }
      }
      for (let x = Math.ceil(screen.left + first * cell.width); x < Math.floor(screen.left + (last + 1) * cell.width); ++x) {
        if (text[Math.floor((x - screen.left) / cell.width)] !== "─") continue;
        ++result.checked;
        if (!lit(x, bestY)) ++result.horizontal;
      }
      break;
    }
    // A column of │ over several rows (the frame's left side).
    const rowsWith = [];
    for (let r = 0; r < Module.term.rows; ++r) if (buffer.getLine(r).translateToString()[0] === "│") rowsWith.push(r);
    if (rowsWith.length >= 2) {
      let bestX = -1, bestCount = -1;
      for (let dx = 0; dx < cell.width; ++dx) {
        const x = Math.floor(screen.left + dx);
        let count = 0;
        for (let dy = 0; dy < cell.height; ++dy) count += lit(x, Math.floor(screen.top + rowsWith[0] * cell.height + dy));
        if (count > bestCount) { bestCount = count; bestX = x; }
      }
      const top = rowsWith[0], bottom = rowsWith[rowsWith.length - 1];
      for (let y = Math.ceil(screen.top + top * cell.height); y < Math.floor(screen.top + (bottom + 1) * cell.height); ++y) {
        const row = Math.floor((y - screen.top) / cell.height);
        if (!rowsWith.includes(row)) continue;
        ++result.checked;
        if (!lit(bestX, y)) ++result.vertical;
      }
    }
    return result;
  })()`);
  Check(gaps.checked > 100, `box-drawing pixels were found to check (${gaps.checked})`);
  Check(gaps.horizontal === 0 && gaps.vertical === 0,
        `box drawing joins: ${gaps.horizontal} gaps along a row, ${gaps.vertical} down a column`);
}

// The page follows the window's height, 25 rows at least; the viewer redraws at the new size.
async function CheckResize(page) {
  const cell = await page.Eval("Module.term._core._renderService.dimensions.css.cell");
  const resize = (rows) => page.Send("Emulation.setDeviceMetricsOverride",
      { width: 1024, height: Math.ceil(cell.height * rows), deviceScaleFactor: 1, mobile: false });
  const bottomHas = (row, text) =>
    `Module.term.rows === ${row} && Module.term.buffer.active.getLine(${row - 1}).translateToString().includes(${JSON.stringify(text)})`;
  await resize(30);
  try {
    await page.WaitFor(bottomHas(30, "Select with arrow keys"), 5000);
  } catch (e) {
    Check(false, "the menu is redrawn on 30 rows when the window is 30 rows high");
  }
  await resize(20);
  try {
    await page.WaitFor(bottomHas(25, "Select with arrow keys"), 5000);
  } catch (e) {
    Check(false, "a window lower than 25 rows still has 25 rows");
  }
}

// What a page does where a terminal would run a program or print: it says why it cannot;
// and F1 shows the help text the page was given.
async function CheckPageOnly(browser, pageFile) {
  const page = await OpenPage(browser, pageFile);
  const shows = async (text, what) => {
    try {
      await page.WaitFor(`(() => {
        const buffer = Module.term.buffer.active;
        for (let i = 0; i < Module.term.rows; ++i)
          if (buffer.getLine(i).translateToString().includes(${JSON.stringify(text)})) return true;
        return false;
      })()`, 5000);
    } catch (e) {
      Check(false, what + ": the page shows " + JSON.stringify(text));
    }
  };
  await shows("The first line of the web page test.", "the first page");
  await Settled(page);
  await page.Type("x");
  await shows("DATE cannot run in a web page.  Press any key.", "a program line");
  await Settled(page);
  await page.Type(" ");
  await Settled(page);
  await page.Type("p");
  await shows("Printer not ready.  Press any key.", "a print");
  await Settled(page);
  await page.Type(" ");
  await Settled(page);
  await page.Key(...Keys.F1);
  await shows("Page help: the publisher's own", "the help text the page carries");
  await page.Close();
}

async function Main() {
  fs.rmSync(workDir, { recursive: true, force: true });
  fs.mkdirSync(workDir, { recursive: true });
  const build = (...args) => execFileSync(docbuild, ["--quiet", ...args, "--viewer", viewerPage]);
  // catview's page from its image, the manual's and a README's from their sources.
  const catalogue = path.join(workDir, "catalogue.img");
  execFileSync(docbuild, ["--quiet", path.join(sourceDir, "manuscripts", "catalogue.txt"), "-o", catalogue]);
  build("--html", catalogue, "-o", path.join(workDir, "catview.html"));
  const manual = path.join(workDir, "manual.img");
  execFileSync(docbuild, ["--quiet", path.join(sourceDir, "manuscripts", "manual.txt"), "-o", manual]);
  build(path.join(sourceDir, "manuscripts", "manual.txt"), "--html", "-o", path.join(workDir, "manview.html"));
  const readme = path.join(workDir, "readme.img");
  execFileSync(docbuild, ["--quiet", path.join(sourceDir, "README.md"), "-o", readme]);
  build(path.join(sourceDir, "README.md"), "--html", "-o", path.join(workDir, "readme.html"));

  const browser = await Chromium.Start();
  try {
    await CompareKeys(browser, catalogue, path.join(workDir, "catview.html"));
    const manview = await CompareFirstScreen(browser, manual, path.join(workDir, "manview.html"),
                                             "Select with arrow keys");
    await CheckBoxDrawing(manview);
    await CheckResize(manview);
    const pageOnly = path.join(workDir, "page_only.html");
    const help = path.join(workDir, "page_help.txt");
    fs.writeFileSync(help, "Page help: the publisher's own\n");
    build(path.join(__dirname, "page_only.txt"), "--html", "-o", pageOnly, "--help-text", help);
    await CheckPageOnly(browser, pageOnly);
    await CompareFirstScreen(browser, readme, path.join(workDir, "readme.html"),
                             "Select with arrow keys");
    CheckNoNetwork();
  } finally {
    await browser.Close();
  }
  if (failures > 0) {
    console.error(`${failures} check(s) failed`);
    process.exit(1);
  }
  console.log("web page test passed");
}

Main().catch((e) => {
  console.error(e);
  process.exit(1);
});
