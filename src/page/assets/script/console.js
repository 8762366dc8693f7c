// The page's console: the program's own dialogue, compiled to WebAssembly
// (createDialogue, the script before this one), run with its standard input
// the lines typed here and its standard output and error the console's
// text, byte for byte (its errors, if any, beneath). A read with nothing typed yet suspends the program
// until Enter or End of input, with <body data-waiting> meanwhile; the
// console's text is the program's output so far, prompts included, as at a
// terminal. The output between two reads is a block of its own, so that
// the console lays out what came last, not all that came before, and shows
// after it, as generated content outside its text, the line that the next
// read took, as a terminal echoes what is typed. It owns the program running
// and what has been typed for it.
/* exported createConsole */
/* global createDialogue */
// onEnd is called once the program has exited.
function createConsole(onEnd) {
  const body = document.body;
  const screen = document.getElementById("console");
  const errors = document.getElementById("console-errors");
  const form = document.getElementById("console-form");
  const field = document.getElementById("console-input");
  const enterButton = document.getElementById("console-enter");
  const endButton = document.getElementById("end-input");
  const ended = document.getElementById("console-ended");
  const statusText = document.getElementById("console-status");

  // The program's state, one session's: the bytes typed and not yet read,
  // whether input has ended, and the read waiting for them, if any.
  let session = null;

  function start() {
    const typed = { bytes: new Uint8Array(0), ended: false, waiting: null };
    session = typed;
    screen.textContent = "";
    errors.textContent = "";
    errors.hidden = true;
    ended.hidden = true;
    body.dataset.console = "running";
    field.disabled = false;
    enterButton.disabled = false;
    endButton.disabled = false;
    let program = null;
    // Each descriptor's bytes decoded as they come, a character cut
    // between two writes kept for the next.
    const decoders = { 1: new TextDecoder(), 2: new TextDecoder() };
    const echoes = new TextDecoder();
    // The block the output goes into, until the next read; and the last
    // block shown, which echoes each read taken since it.
    let block = null;
    let shown = null;
    // Gives a read what has come, up to size bytes, into the program's
    // memory at buffer; none at the end of input.
    const give = (buffer, size) => {
      const count = Math.min(size, typed.bytes.length);
      const taken = typed.bytes.subarray(0, count);
      program.HEAPU8.set(taken, buffer);
      typed.bytes = typed.bytes.slice(count);
      if (shown !== null && count > 0) {
        const echo = echoes.decode(taken).replace(/\n$/, "");
        shown.dataset.typed = block === null && "typed" in shown.dataset ? `${shown.dataset.typed}\n${echo}` : echo;
      }
      block = null;
      return count;
    };
    const finish = (status) => {
      if (session !== typed || body.dataset.console === "ended") {
        return;
      }
      body.dataset.console = "ended";
      body.toggleAttribute("data-waiting", false);
      statusText.textContent = String(status);
      ended.hidden = false;
      field.disabled = true;
      enterButton.disabled = true;
      endButton.disabled = true;
      onEnd();
    };
    createDialogue({
      readInput: (buffer, size) => new Promise((resolve) => {
        if (typed.bytes.length > 0 || typed.ended) {
          resolve(give(buffer, size));
        } else {
          body.toggleAttribute("data-waiting", true);
          typed.waiting = () => {
            body.toggleAttribute("data-waiting", false);
            resolve(give(buffer, size));
          };
        }
      }),
      // Output goes on the screen as it comes: a prompt before its read.
      writeOutput: (fd, bytes) => {
        const text = decoders[fd].decode(bytes, { stream: true });
        if (fd === 1) {
          if (block === null) {
            block = document.createElement("span");
            block.className = "output";
            screen.append(block);
            shown = block;
          }
          block.append(text);
          scrollToEnd();
        } else {
          errors.append(text);
          errors.hidden = false;
        }
      },
      onExit: finish,
      print: () => {},
      printErr: () => {},
    }).ready.then((made) => {
      program = made;
      made.ccall("main", "number", ["number", "number"], [0, 0], { async: true }).then(finish);
    });
    typed.send = (bytes, end) => {
      const joined = new Uint8Array(typed.bytes.length + bytes.length);
      joined.set(typed.bytes);
      joined.set(bytes, typed.bytes.length);
      typed.bytes = joined;
      typed.ended = typed.ended || end;
      const waiting = typed.waiting;
      typed.waiting = null;
      waiting?.();
    };
  }

  // The console follows its output to the end, once a frame however many
  // writes come: each scroll lays the console out.
  let scrolling = false;
  function scrollToEnd() {
    if (!scrolling) {
      scrolling = true;
      requestAnimationFrame(() => {
        scrolling = false;
        screen.scrollTop = screen.scrollHeight;
      });
    }
  }

  const encoder = new TextEncoder();
  form.addEventListener("submit", (event) => {
    event.preventDefault();
    if (body.dataset.console !== "running") {
      return;
    }
    session.send(encoder.encode(`${field.value}\n`), false);
    field.value = "";
    field.focus();
  });
  endButton.addEventListener("click", () => session.send(new Uint8Array(0), true));

  return {
    // Runs the program afresh, on an empty console.
    start() {
      start();
      field.focus();
    },
    // The program's standard output so far: the session's transcript.
    transcript: () => screen.textContent,
  };
}
