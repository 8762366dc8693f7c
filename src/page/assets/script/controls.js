// The page itself: the entry, the search and their views put together, a
// step applied to every view and undone, the position shown, and the
// controls, the keys and the address that move it. It owns the phase, the
// playing timer and the address's timer.
/* global Core, Narration, Scroll, createTabs, createPicture, createTrace, createCode, createArrays, createZoom,
   createPredict, createExercise, createEntry */
{
  const session = JSON.parse(document.getElementById("session").textContent);
  const replay = Core.decode(session);
  const entry = Core.decodeEntry(session);
  const total = replay.total;
  const search = new Core.Search(replay);
  const picture = createPicture(replay);
  const trace = createTrace(replay);
  const code = createCode();
  const tabs = createTabs();
  const arrays = createArrays(replay);
  const zoom = createZoom(search, picture);
  const exercise = createExercise(replay, picture);
  const lists = createEntry(entry, replay, picture);

  // The positions: the pairs 0 to the last, when there are any, then the
  // steps 0 to the last. During entry the search stays at step 0.
  const pairs = entry.total;
  const entrySpan = pairs > 0 ? pairs + 1 : 0;
  const lastPosition = entrySpan + total;
  // The pair shown, or null during the search. The page opens at the first
  // position, from which homework's first jump, to the address, may go
  // no further than the first question not yet answered.
  let pair = entrySpan > 0 ? 0 : null;
  const at = () => (pair === null ? entrySpan + search.step : pair);

  const body = document.body;
  const narration = document.getElementById("narration");
  const verdict = document.getElementById("verdict");
  const certificate = document.getElementById("certificate");
  const noColouring = document.getElementById("no-colouring");
  const position = document.getElementById("position");
  const slider = document.getElementById("slider");
  const speed = document.getElementById("speed");
  const playButton = document.getElementById("play");

  // Whether a vertex is entered after the first conflict, its colour
  // proving nothing.
  const afterConflict = (vertex) => replay.enterSteps[replay.traceOf[vertex]] >= replay.firstConflict;

  function entered(vertex) {
    picture.enter(vertex, Core.COLOUR(search.colour[vertex]), afterConflict(vertex));
    picture.push(vertex);
    arrays.write(search, vertex);
    arrays.restack(search.stack, search.stack.length - 1);
    trace.show(vertex);
  }
  function unentered(vertex) {
    picture.unenter(vertex);
    picture.pop(vertex);
    arrays.write(search, vertex);
    arrays.restack(search.stack, search.stack.length);
    trace.hide(vertex);
  }

  // Applies the next step to the search and to every view.
  function apply() {
    const index = search.step;
    const { kind, vertex, neighbour } = search.apply();
    if (Core.examinesNeighbour(kind) && replay.firstLook[index]) {
      picture.see(vertex, neighbour, kind);
    }
    if (kind === "root") {
      entered(vertex);
    } else if (kind === "enter") {
      entered(neighbour);
    } else if (kind === "conflict") {
      trace.strike(vertex, index);
    } else if (kind === "leave") {
      picture.pop(vertex);
      arrays.restack(search.stack, search.stack.length);
    }
  }

  // Undoes the last step, in the search and in every view.
  function unapply() {
    const { kind, vertex, neighbour } = search.unapply();
    if (Core.examinesNeighbour(kind) && replay.firstLook[search.step]) {
      picture.unsee(vertex, neighbour);
    }
    if (kind === "root") {
      unentered(vertex);
    } else if (kind === "enter") {
      unentered(neighbour);
    } else if (kind === "conflict") {
      trace.unstrike(vertex);
    } else if (kind === "leave") {
      picture.push(vertex);
      arrays.restack(search.stack, search.stack.length - 1);
    }
  }

  // Sets a step far from the one shown: each vertex, edge, trace line,
  // array row and stack entry that differs between the two is written
  // once, whatever the steps between.
  function jump(target) {
    const { forward, changed, low, high, before } = search.jumpTo(target);
    for (const vertex of changed) {
      if (forward) {
        picture.enter(vertex, Core.COLOUR(search.colour[vertex]), afterConflict(vertex));
        trace.show(vertex);
      } else {
        picture.unenter(vertex);
        trace.hide(vertex);
      }
    }
    arrays.rewrite(search, changed);
    for (const index of Core.between(replay.looks, low, high)) {
      const { kind, vertex, neighbour } = replay.steps[index];
      if (forward) {
        picture.see(vertex, neighbour, kind);
      } else {
        picture.unsee(vertex, neighbour);
      }
    }
    for (const index of Core.between(replay.conflicts, low, high)) {
      const { vertex } = replay.steps[index];
      if (forward) {
        trace.strike(vertex, index);
      } else {
        trace.unstrike(vertex);
      }
    }
    const stack = search.stack;
    let shared = 0;
    while (shared < Math.min(before.length, stack.length) && before[shared] === stack[shared]) {
      shared += 1;
    }
    before.slice(shared).forEach((vertex) => picture.pop(vertex));
    stack.slice(shared).forEach((vertex) => picture.push(vertex));
    arrays.restack(stack, shared);
  }

  // Each phase shows its own panel when the page comes to it: the lists
  // in entry, the code in the search.
  let phase = "";
  function render() {
    const step = search.step;
    const inEntry = pair !== null;
    if (phase !== (inEntry ? "entry" : "search")) {
      phase = inEntry ? "entry" : "search";
      body.dataset.phase = phase;
      tabs.select(inEntry ? "adjacency-tab" : "code-tab");
    }
    if (inEntry) {
      body.dataset.pair = String(pair);
      delete body.dataset.step;
      position.textContent = `pair ${pair} of ${pairs}`;
      narration.textContent = `Pair ${pair} of ${pairs}: ${Narration.pairSentence(entry, pair, replay.vertices)}`;
      lists.showPair(pair);
    } else {
      body.dataset.step = String(step);
      delete body.dataset.pair;
      position.textContent = `step ${step} of ${total}`;
      narration.textContent = `Step ${step} of ${total}: ${Narration.sentence(search.last())}`;
      lists.showStep(search);
    }
    slider.value = String(at());
    slider.setAttribute("aria-valuetext", position.textContent);
    const last = !inEntry && step === total;
    if (last !== (verdict.textContent !== "")) {
      verdict.textContent = last ? replay.verdict : "";
      certificate.textContent = last ? replay.certificate : "";
    }
    body.toggleAttribute("data-cycle", step >= replay.firstConflict);
    noColouring.hidden = step < replay.firstConflict;
    picture.mark(search, inEntry ? entry.addedBy(pair) : undefined);
    trace.mark(search);
    code.mark(search);
    arrays.mark(search);
    zoom.follow();
    predict.show();
  }

  // The step goes into the address, without filling the history, once the
  // stepping pauses: a browser lets a page replace its address only so often
  // (Chromium 200 times in 10 s, then ignores it), and each replacement costs
  // more than a step.
  const ADDRESS_DELAY = 150;
  let addressTimer = 0;
  function keepInAddress() {
    clearTimeout(addressTimer);
    const address = Core.addressOf(at(), entrySpan);
    addressTimer = setTimeout(() => history.replaceState(null, "", address), ADDRESS_DELAY);
  }

  function toStep(step) {
    if (step === search.step + 1) {
      apply();
    } else if (step === search.step - 1) {
      unapply();
    } else if (step !== search.step) {
      jump(step);
    }
  }

  // Goes to a position, leaving the exercise and closing any question left
  // open: only a step forward asks, and in homework a jump forward stops at
  // the first question not yet answered, and asks it.
  function goTo(target) {
    predict.leave();
    exercise.leave();
    const wanted = Math.max(0, Math.min(lastPosition, target));
    const reached = predict.reach(wanted);
    pair = reached < entrySpan ? reached : null;
    toStep(Math.max(0, reached - entrySpan));
    render();
    keepInAddress();
    if (reached < wanted) {
      predict.asksFirst();
    }
  }

  // The position the exercise was entered from: leaving it, but for a
  // jump elsewhere, comes back there.
  let exerciseFrom = 0;

  // The verdict's proof is taken on the graph as at step 0, as the
  // exercise takes its colours, and the page comes back to the verdict.
  function prove(proof, then) {
    exerciseFrom = lastPosition;
    goTo(entrySpan);
    exercise.enter(proof, (taken) => {
      then(taken);
      goTo(lastPosition);
    });
  }
  const predict = createPredict(replay, entry, entrySpan, at, () => goTo(at() + 1), prove);
  function leaveExercise() {
    if (exercise.on()) {
      goTo(exerciseFrom);
    }
  }

  // A step forward, which in predict mode asks first, and waits for the
  // answer.
  function forward() {
    leaveExercise();
    if (!predict.asksFirst()) {
      goTo(at() + 1);
    }
  }

  function back() {
    leaveExercise();
    goTo(at() - 1);
  }

  function toggleExercise() {
    if (exercise.on()) {
      leaveExercise();
    } else {
      exerciseFrom = at();
      goTo(entrySpan);
      exercise.enter();
    }
  }
  document.getElementById("colour-it").addEventListener("click", toggleExercise);
  // Start again asks every question again, the entry's too.
  document.getElementById("restart-yes").addEventListener("click", () => predict.forget(() => goTo(0)));

  let playing = null;
  function pause() {
    clearInterval(playing);
    playing = null;
    playButton.textContent = "Play";
  }
  function play() {
    if (at() === lastPosition) {
      goTo(0);
    }
    playButton.textContent = "Pause";
    playing = setInterval(() => {
      forward();
      if (at() === lastPosition) {
        pause();
      }
    }, Number(speed.value));
  }
  function toggle() {
    if (playing === null) {
      play();
    } else {
      pause();
    }
  }

  document.getElementById("first").addEventListener("click", () => goTo(0));
  document.getElementById("back").addEventListener("click", back);
  document.getElementById("forward").addEventListener("click", forward);
  document.getElementById("last").addEventListener("click", () => goTo(lastPosition));
  document.getElementById("to-search").addEventListener("click", () => goTo(entrySpan));
  playButton.addEventListener("click", toggle);
  slider.addEventListener("input", () => goTo(Number(slider.value)));
  speed.addEventListener("change", () => {
    if (playing !== null) {
      pause();
      play();
    }
  });

  // The keys work wherever the focus is, but for the controls' own: the
  // slider and the speed take the arrows, a button takes the space, a tab
  // the arrows, Home and End, and in
  // the exercise a vertex takes the arrows, Enter and the space. While a
  // question is open, its answers' letters answer it. Page Down and Page
  // Up, which a presenter's clicker sends, step from any focus but a text
  // field's.
  const keys = {
    ArrowLeft: back,
    ArrowRight: forward,
    PageUp: back,
    PageDown: forward,
    Home: () => goTo(0),
    End: () => goTo(lastPosition),
    s: () => goTo(entrySpan),
    " ": toggle,
    p: () => {
      leaveExercise();
      predict.toggle();
    },
    c: toggleExercise,
    "+": zoom.zoomIn,
    "=": zoom.zoomIn,
    "-": zoom.zoomOut,
    0: zoom.whole,
  };
  document.addEventListener("keydown", (event) => {
    const target = event.target;
    const textField = target instanceof HTMLTextAreaElement || (target instanceof HTMLInputElement && target.type !== "range");
    const own =
      event.key === "PageDown" || event.key === "PageUp"
        ? textField
        : target instanceof HTMLInputElement ||
          target instanceof HTMLSelectElement ||
          (event.key === " " && target instanceof HTMLButtonElement) ||
          (target.getAttribute("role") === "tab" && ["ArrowLeft", "ArrowRight", "Home", "End"].includes(event.key));
    if (own || event.altKey || event.ctrlKey || event.metaKey) {
      return;
    }
    if (exercise.key(event) || predict.answerByKey(event.key)) {
      event.preventDefault();
    } else if (event.key in keys) {
      event.preventDefault();
      keys[event.key]();
    }
  });

  // A hash change is read from its event, not from the address: the
  // page's own replacement, due from the step before, can land between the
  // change and its event, and would undo the change.
  // An address that names no position opens the first.
  function fromAddress(address) {
    const match = /^#(pair|step)=(\d+)$/.exec(address);
    if (match === null) {
      goTo(0);
    } else if (match[1] === "pair") {
      goTo(Math.min(Number(match[2]), entrySpan - 1));
    } else {
      goTo(entrySpan + Number(match[2]));
    }
  }
  window.addEventListener("hashchange", (event) => fromAddress(new URL(event.newURL).hash));
  fromAddress(location.hash);
  Scroll.opened();
}
