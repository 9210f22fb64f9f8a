// The page around the viewer: an 80-column terminal as tall as the window (25 rows at
// least), the document the page carries, and what the viewer says when it has ended.
"use strict";

const kColumns = 80;
const kMinRows = 25;
// Fonts that have the code page 437 glyphs (box drawing, blocks, the symbols below 32).
const kFonts = '"DejaVu Sans Mono", "Cascadia Mono", Consolas, "Liberation Mono", Menlo, ' +
               '"Noto Sans Mono", monospace';

// The font size at which 80 columns fill the window's width (a monospace cell is about
// 0.6 of the size wide), between readable limits.
function FontSize() {
  return Math.max(10, Math.min(24, Math.floor(window.innerWidth / kColumns / 0.6)));
}

function CellHeight(term) {
  const dims = term._core._renderService.dimensions;
  return dims && dims.css.cell.height > 0 ? dims.css.cell.height : FontSize() * 1.2;
}

function FitRows(term) {
  return Math.max(kMinRows, Math.floor(window.innerHeight / CellHeight(term)));
}

// The bytes of the page's document or help text (base64 in the element of that id).
function CarriedBytes(id) {
  const text = document.getElementById(id).textContent.trim();
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

const term = new Terminal({
  cols: kColumns,
  rows: kMinRows,
  fontFamily: kFonts,
  fontSize: FontSize(),
  lineHeight: 1,
  letterSpacing: 0,
  scrollback: 0,
  cursorBlink: true,
  drawBoldTextInBrightColors: false,
  // The PC's 16 colours, as the VGA shows them.
  theme: {
    foreground: "#aaaaaa", background: "#000000", cursor: "#aaaaaa",
    black: "#000000", red: "#aa0000", green: "#00aa00", yellow: "#aa5500",
    blue: "#0000aa", magenta: "#aa00aa", cyan: "#00aaaa", white: "#aaaaaa",
    brightBlack: "#555555", brightRed: "#ff5555", brightGreen: "#55ff55",
    brightYellow: "#ffff55", brightBlue: "#5555ff", brightMagenta: "#ff55ff",
    brightCyan: "#55ffff", brightWhite: "#ffffff",
  },
});
term.open(document.getElementById("terminal"));
term.resize(kColumns, FitRows(term));
term.focus();

window.addEventListener("resize", function() {
  term.options.fontSize = FontSize();
  term.resize(kColumns, FitRows(term));
  if (Module.onPageResize) Module.onPageResize();
});

var Module = {
  term: term,
  documentImage: CarriedBytes("document"),
  helpText: CarriedBytes("help"),
  print: function(line) { term.write(line + "\r\n"); },
  printErr: function(line) {
    console.error(line);
    term.write(line + "\r\n");
  },
  onExit: function() {
    Module.exited = true;
    term.write("\x1b[m\r\nThe viewer has ended: reload the page to read the document again.");
  },
};

// The viewer's exit ends its run by an exception that nothing is to catch.
window.addEventListener("unhandledrejection", function(event) {
  if (event.reason && event.reason.name === "ExitStatus") event.preventDefault();
});
