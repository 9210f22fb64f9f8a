// Puts the web viewer's page together: the template with the terminal emulator's files, the
// page's own style and script and the viewer's script (its WebAssembly module inside) copied
// in, and empty places for the document and a help text.
//   node make_page.js TEMPLATE XTERM_DIR PAGE_CSS PAGE_JS VIEWER_JS OUTPUT
"use strict";
const fs = require("fs");
const path = require("path");

const [template, xtermDir, pageCss, pageJs, viewerJs, output] = process.argv.slice(2);
const read = (file) => fs.readFileSync(file, "utf8");
const parts = {
  "@TITLE@": "docview",
  "@XTERM_CSS@": read(path.join(xtermDir, "css", "xterm.css")),
  "@PAGE_CSS@": read(pageCss),
  "@XTERM_JS@": read(path.join(xtermDir, "lib", "xterm.js")).replace(/\/\/# sourceMappingURL=.*$/m, ""),
  "@PAGE_JS@": read(pageJs),
  "@VIEWER_JS@": read(viewerJs),
  "@DOCUMENT@": "",
};
let page = read(template);
for (const [mark, text] of Object.entries(parts)) {
  if (mark !== "@TITLE@" && mark !== "@DOCUMENT@" && /<\/script/i.test(text)) {
    console.error(`make_page: ${mark} holds "</script": it would end its script early`);
    process.exit(1);
  }
  // A function, so that "$" in the text stays as it is.
  page = page.replace(mark, () => text);
}
fs.writeFileSync(output, page);
