// The page a session is typed into, put together: the console, and once
// the program has ended, the replay of what it wrote. The console's text is
// read and proved by the drawer's own reader, compiled to WebAssembly
// (createReplay), which writes the drawer's own page for that transcript,
// its picture laid out here by Graphviz in WebAssembly (Viz); the page is
// shown in a frame in place of the console, with <body data-replay>. It owns the replay's modules and the frame.
/* global createConsole, createReplay, Viz */
{
  const body = document.body;
  const buttons = document.getElementById("session-buttons");
  const replayButton = document.getElementById("replay");
  const newSession = document.getElementById("new-session");
  let frame = document.getElementById("replay-page");
  const error = document.getElementById("replay-error");
  const status = document.getElementById("replay-status");

  // Graphviz and the reader, made once, while the first session is typed:
  // Graphviz lays a DOT text out by an engine, giving its "plain" layout,
  // then, if asked, the SVG it drew.
  let modules = null;
  const replayModule = () => {
    modules ??= Viz.instance().then((viz) =>
      createReplay({
        graphviz(dot, engine, svg) {
          const drawn = viz.renderFormats(dot, svg ? ["plain", "svg"] : ["plain"], { engine });
          if (drawn.status !== "success") {
            throw new Error(drawn.errors.map((e) => e.message).join(" "));
          }
          return drawn.output.plain + (svg ? drawn.output.svg : "");
        },
        print: () => {},
        printErr: () => {},
      }).ready,
    );
    return modules;
  };

  const terminal = createConsole(() => {
    buttons.hidden = false;
    replayButton.disabled = false;
    replayButton.focus();
  });

  // The module's text at its address, as a string.
  const text = (module, address) => module.UTF8ToString(address);

  function replay(module) {
    const bytes = new TextEncoder().encode(terminal.transcript());
    const at = module._malloc(bytes.length + 1);
    module.HEAPU8.set(bytes, at);
    const data = JSON.parse(text(module, module._replaySession(at, bytes.length)));
    module._free(at);
    const page = "line" in data ? "" : text(module, module._replayPage());
    const failed = "line" in data ? `line ${data.line}: ${data.expected}` : page.startsWith("{") && JSON.parse(page).error;
    if (failed) {
      error.textContent = `This session cannot be replayed: ${failed}.`;
      error.hidden = false;
      replayButton.disabled = false;
      return;
    }
    // Each replay in a frame of its own, whose window holds its script's
    // names and timers alone; written into, not given as its srcdoc: a
    // written document takes this page's address, in which it keeps its
    // position as the drawer's page does, where about:srcdoc may not be
    // given a position.
    const fresh = frame.cloneNode(false);
    frame.replaceWith(fresh);
    frame = fresh;
    frame.hidden = false;
    const replayed = frame.contentDocument;
    replayed.open();
    replayed.write(page);
    replayed.close();
    body.toggleAttribute("data-replay", true);
    replayed.getElementById("forward").focus();
  }

  // The replay holds the page until it is done, a second or so for 60
  // vertices: the status is shown, and painted, first.
  replayButton.addEventListener("click", () => {
    replayButton.disabled = true;
    error.hidden = true;
    status.hidden = false;
    replayModule().then((module) =>
      requestAnimationFrame(() =>
        setTimeout(() => {
          replay(module);
          status.hidden = true;
        }),
      ),
    );
  });
  newSession.addEventListener("click", () => {
    body.toggleAttribute("data-replay", false);
    frame.hidden = true;
    buttons.hidden = true;
    error.hidden = true;
    terminal.start();
  });
  terminal.start();
  setTimeout(replayModule);
}
