const { Chromium, Keys } = require("./chromium.js");
(async () => {
  const b = await Chromium.Start();
  const p = await b.Open("file://" + process.argv[2]);
  const t0 = Date.now();
  await p.WaitFor("typeof Module !== 'undefined' && Module.term && Module.term.buffer.active.getLine(0) && Module.term.buffer.active.getLine(0).translateToString().trim().length > 0");
  console.log("first screen", Date.now() - t0);
  await new Promise(r => setTimeout(r, 300));
  const rows = await p.Eval("(() => { const b = Module.term.buffer.active; const out=[]; for (let i=0;i<Module.term.rows;i++) out.push(b.getLine(i).translateToString()); return out; })()");
  console.log(rows.join("\n"));
  await p.Screenshot("/tmp/shot.png");
  await b.Close();
})().catch(e => { console.error(e); process.exit(1); });
