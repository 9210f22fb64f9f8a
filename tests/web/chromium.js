// Headless Chromium driven through its DevTools protocol: a page opened, scripts evaluated in
// it, keys typed, screenshots taken. Node 20 with --experimental-websocket.
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

class Chromium {
  // Starts the browser; resolves once its DevTools endpoint answers.
  static async Start(executable = process.env.CHROMIUM || "/usr/bin/chromium") {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "chromium-profile-"));
    const child = spawn(executable, [
      "--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
      "--remote-debugging-port=0", `--user-data-dir=${profile}`, "--window-size=1024,768",
      "about:blank",
    ], { stdio: ["ignore", "ignore", "pipe"] });
    const url = await new Promise((resolve, reject) => {
      let text = "";
      const timer = setTimeout(() => reject(new Error("chromium did not start: " + text)), 30000);
      child.stderr.on("data", (chunk) => {
        text += chunk;
        const m = text.match(/DevTools listening on (ws:\/\/\S+)/);
        if (m) {
          clearTimeout(timer);
          resolve(m[1]);
        }
      });
      child.on("exit", (code) => reject(new Error(`chromium ended (${code}): ${text}`)));
    });
    const browser = new Chromium(child, profile, new WebSocket(url));
    await new Promise((resolve, reject) => {
      browser.socket.onopen = resolve;
      browser.socket.onerror = reject;
    });
    return browser;
  }

  constructor(child, profile, socket) {
    this.child = child;
    this.profile = profile;
    this.socket = socket;
    this.next = 1;
    this.waiting = new Map();
    this.listeners = [];
    socket.onmessage = (event) => {
      const message = JSON.parse(event.data);
      if (message.id && this.waiting.has(message.id)) {
        const { resolve, reject } = this.waiting.get(message.id);
        this.waiting.delete(message.id);
        if (message.error) reject(new Error(JSON.stringify(message.error)));
        else resolve(message.result);
      } else if (message.method) {
        for (const listen of this.listeners) listen(message);
      }
    };
  }

  // One command; sessionId for a page's session.
  Send(method, params = {}, sessionId = undefined) {
    const id = this.next++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.socket.send(JSON.stringify(message));
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject }));
  }

  // A new page of width x height at url, downloads going to downloadDir; beforeScripts runs
  // in it before the page's own scripts.
  async Open(url, { width = 1024, height = 768, downloadDir = undefined,
                    beforeScripts = undefined } = {}) {
    const { targetId } = await this.Send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await this.Send("Target.attachToTarget", { targetId, flatten: true });
    const page = new Page(this, sessionId, targetId);
    await page.Send("Page.enable");
    await page.Send("Runtime.enable");
    await page.Send("Network.enable");
    this.listeners.push((m) => {
      if (m.method === "Network.requestWillBeSent" && m.sessionId === sessionId) {
        page.requests.push(m.params.request.url);
      }
    });
    await page.Send("Emulation.setDeviceMetricsOverride",
                    { width, height, deviceScaleFactor: 1, mobile: false });
    if (downloadDir) {
      await this.Send("Browser.setDownloadBehavior",
                      { behavior: "allow", downloadPath: downloadDir, eventsEnabled: true });
    }
    if (beforeScripts) {
      await page.Send("Page.addScriptToEvaluateOnNewDocument", { source: beforeScripts });
    }
    const loaded = page.Event("Page.loadEventFired");
    await page.Send("Page.navigate", { url });
    await loaded;
    return page;
  }

  async Close() {
    try {
      await this.Send("Browser.close");
    } catch (e) {
      // it may have gone already
    }
    await new Promise((resolve) => {
      if (this.child.exitCode !== null) resolve();
      else this.child.on("exit", resolve);
    });
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.requests = [];  // the addresses the page has asked for
  }

  async Close() { await this.browser.Send("Target.closeTarget", { targetId: this.targetId }); }

  Send(method, params = {}) { return this.browser.Send(method, params, this.sessionId); }

  // The next event of that name (of this page, or of the browser for Browser.*).
  Event(method, timeoutMs = 30000) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error("no " + method)), timeoutMs);
      const listen = (m) => {
        if (m.method !== method) return;
        if (!method.startsWith("Browser.") && m.sessionId !== this.sessionId) return;
        clearTimeout(timer);
        this.browser.listeners.splice(this.browser.listeners.indexOf(listen), 1);
        resolve(m.params);
      };
      this.browser.listeners.push(listen);
    });
  }

  // The value of a JavaScript expression in the page (awaited when it is a promise).
  async Eval(expression) {
    const r = await this.Send("Runtime.evaluate",
                              { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(expression + ": " + JSON.stringify(r.exceptionDetails));
    return r.result.value;
  }

  // Waits until the expression is true, polling; its last value on timeout is an error.
  async WaitFor(expression, timeoutMs = 20000) {
    const until = Date.now() + timeoutMs;
    for (;;) {
      if (await this.Eval(expression)) return;
      if (Date.now() > until) throw new Error("timed out waiting for " + expression);
      await new Promise((r) => setTimeout(r, 10));
    }
  }

  // Text typed into the page's terminal as keystrokes (key events, so xterm.js turns them
  // into what it sends).
  async Key(key, code, keyCode, text = "") {
    const base = { key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode };
    await this.Send("Input.dispatchKeyEvent", { type: text ? "keyDown" : "rawKeyDown", text, ...base });
    await this.Send("Input.dispatchKeyEvent", { type: "keyUp", ...base });
  }

  async Type(text) {
    // Letters and digits by their key codes; any other character by none (a key code
    // such as 46, ".", would be read as another key).
    for (const ch of text) {
      const upper = ch.toUpperCase();
      const code = /[a-z]/i.test(ch) ? "Key" + upper : /[0-9]/.test(ch) ? "Digit" + ch : "";
      await this.Key(ch, code, code ? upper.charCodeAt(0) : 0, ch);
    }
  }

  async Screenshot(file) {
    const { data } = await this.Send("Page.captureScreenshot", { format: "png" });
    fs.writeFileSync(file, Buffer.from(data, "base64"));
  }
}

// The special keys as Chromium names them.
const Keys = {
  Enter: ["Enter", "Enter", 13, "\r"],
  Esc: ["Escape", "Escape", 27],
  PgDn: ["PageDown", "PageDown", 34],
  PgUp: ["PageUp", "PageUp", 33],
  Down: ["ArrowDown", "ArrowDown", 40],
  Up: ["ArrowUp", "ArrowUp", 38],
  Home: ["Home", "Home", 36],
  F1: ["F1", "F1", 112],
};

module.exports = { Chromium, Keys };
