// Predict mode: a step forward first asks what the next pair or step will
// be, and shows it once answered. Each is asked once: its answer is kept,
// and its feedback shown again whenever its position is shown. A question
// with fewer than two answers is not asked. In homework (a page written
// with --predict) the mode is locked on, asks only the kinds of question
// the page names (entry, search, verdict), asks for the student's name
// before its first question and offers each question's answers in an
// order of that student's own, no jump passes the first question not yet
// answered, the name and the answers last across a reload of the same
// page, the last step asks the verdict, whose proof the picture takes, and
// then sums them up, and once every question is answered the answer sheet
// is handed in. It owns the mode, the open question, the name, the
// attempt, the answers and the verdict. The positions are the page's: the
// pairs 0 to the last, when there are any, span of them, then the steps.
/* exported createPredict */
/* global Core, Narration */
// prove(answer, then) has the picture take the proof of the verdict's
// answer, "sides" or "cycle", and gives it to then.
function createPredict(replay, entry, span, at, stepForward, prove) {
  const body = document.body;
  const locked = body.hasAttribute("data-locked");
  const predictButton = document.getElementById("predict");
  const quiz = document.getElementById("quiz");
  const questionBox = document.getElementById("question");
  const asking = document.getElementById("asking");
  const answers = document.getElementById("answers");
  const feedback = document.getElementById("feedback");
  const scoreText = document.getElementById("score");
  const summary = document.getElementById("summary");
  const restart = document.getElementById("restart");
  const confirmBox = document.getElementById("restart-confirm");
  const LETTERS = "abcdefghij";
  const studentForm = document.getElementById("student-form");
  const studentField = document.getElementById("student");
  const handIn = document.getElementById("hand-in");
  const sheetBox = document.getElementById("sheet-box");
  const sheet = document.getElementById("sheet");
  const download = document.getElementById("sheet-download");

  // FNV-1a of a text, 32 bits.
  const hashOf = (text) => {
    let hash = 0x811c9dc5;
    for (let i = 0; i < text.length; i += 1) {
      hash = Math.imul(hash ^ text.charCodeAt(i), 0x01000193) >>> 0;
    }
    return hash;
  };

  // The answer given before each position, by the position before it, as
  // { value, letter, label, right, why }.
  const given = new Map();
  // The stored answers' key: in homework, the page's own session, as its
  // hash names it, so that two pages never share their answers.
  const storageKey = `bipartite-draw answers ${body.dataset.session}`;
  // The homework's student, null until a name is given: nothing is asked
  // or kept before; the attempt, one more after each start again; and the
  // verdict given, as { value, label, line, right, why }, with its proof as
  // a sheet writes it.
  let student = null;
  let attempt = 1;
  let verdict = null;
  // The question asked after a position, if any: the next pair's, or the
  // next step's; and whether each position asks, found once.
  const questionAt = (position) => {
    if (position < span) {
      return position < entry.total ? Narration.pairQuestion(entry, position, replay.vertices) : null;
    }
    const step = position - span;
    return step < replay.total ? Narration.question(replay.facts[step], replay.vertices) : null;
  };
  const last = span + replay.total;
  const kinds = locked ? body.dataset.asks.split(" ") : ["entry", "search"];
  const asks = Array.from({ length: last }, (_, position) =>
    kinds.includes(position < span ? "entry" : "search") && questionAt(position)?.offered.length >= 2);
  const asked = asks.flatMap((asking, position) => (asking ? [position] : []));
  const asksVerdict = locked && kinds.includes("verdict");
  let question = null;
  let on = locked;

  function save() {
    if (!locked || student === null) {
      return;
    }
    try {
      localStorage.setItem(storageKey, JSON.stringify({ student, attempt, given: [...given], verdict }));
    } catch {
      // Storage refused (a private window, say): the answers last as long as the page.
    }
  }
  function load() {
    try {
      const kept = JSON.parse(localStorage.getItem(storageKey) || "null");
      if (kept !== null && typeof kept.student === "string" && Array.isArray(kept.given)) {
        student = kept.student;
        attempt = Number.isInteger(kept.attempt) ? kept.attempt : 1;
        verdict = kept.verdict ?? null;
        for (const [step, answer] of kept.given) {
          given.set(step, answer);
        }
      }
    } catch {
      given.clear();
    }
  }

  // Shows the name given, or the field that asks for it.
  function showStudent() {
    studentForm.hidden = !locked || student !== null;
    document.getElementById("student-shown").hidden = student === null;
    document.getElementById("student-name").textContent = student ?? "";
  }
  studentForm.addEventListener("submit", (event) => {
    event.preventDefault();
    const name = studentField.value.trim();
    if (name === "") {
      studentField.focus();
      return;
    }
    student = name;
    save();
    showStudent();
    document.getElementById("forward").focus();
    show();
  });

  // The answers offered at a position, in homework in an order drawn from
  // the name and the session (xorshift32 seeded by their hash), the same
  // on every reload and another for another name; elsewhere as offered.
  function inStudentsOrder(offered, position) {
    if (student === null) {
      return offered;
    }
    let state = hashOf(`${student}\n${storageKey}\n${position}`) || 1;
    const next = () => {
      state ^= state << 13;
      state ^= state >>> 17;
      state ^= state << 5;
      return state >>> 0;
    };
    const order = [...offered];
    for (let i = order.length - 1; i > 0; i -= 1) {
      const j = next() % (i + 1);
      [order[i], order[j]] = [order[j], order[i]];
    }
    return order;
  }

  function score() {
    const all = [...given.values(), ...(verdict === null ? [] : [verdict])];
    return `${all.filter((answer) => answer.right).length} of ${all.length}`;
  }

  // Asks the question after the position shown; at the last, the verdict.
  function ask() {
    question = at() === last ? Narration.verdictQuestion() : questionAt(at());
    question.position = at();
    question.offered = inStudentsOrder(question.offered, at());
    asking.textContent = question.asked;
    answers.replaceChildren(...question.offered.map(([value, label], i) => {
      const button = document.createElement("button");
      button.type = "button";
      button.dataset.answer = value;
      button.dataset.key = LETTERS[i];
      button.setAttribute("aria-keyshortcuts", LETTERS[i].toUpperCase());
      button.textContent = `${LETTERS[i].toUpperCase()}. ${label}`;
      return button;
    }));
    feedback.textContent = "";
    questionBox.hidden = false;
  }

  // Closes the open question, if any, without counting it.
  function close() {
    if (question === null) {
      return;
    }
    question = null;
    const focused = answers.contains(document.activeElement);
    questionBox.hidden = true;
    answers.replaceChildren();
    // The answer clicked goes with its question: the focus stays by the step.
    if (focused) {
      document.getElementById("forward").focus();
    }
  }

  function answer(index) {
    const { offered, right, why, position } = question;
    const [value, label] = offered[index];
    if (position === last) {
      close();
      prove(value === "yes" ? "sides" : "cycle", (proof) => {
        const fault = Narration.proofFault(entry.lists, value, proof);
        const held = value === "no"
          ? "an odd cycle: round it the colours cannot alternate, so no two-colouring exists."
          : "a two-colouring: no edge lies inside a side.";
        verdict = { value, label, line: Narration.proofLine(value, proof), right: fault === "", why: fault || held };
        save();
      });
      return;
    }
    const rightLabel = offered.find(([v]) => v === right)[1];
    given.set(position, { value, letter: LETTERS[index].toUpperCase(), label, right: value === right, rightLabel, why });
    save();
    stepForward();
  }

  answers.addEventListener("click", (event) => {
    const button = event.target.closest("button");
    if (button !== null && question !== null) {
      answer([...answers.children].indexOf(button));
    }
  });

  function showMode() {
    if (on) {
      body.dataset.mode = "predict";
    } else if (body.dataset.mode === "predict") {
      delete body.dataset.mode;
    }
    predictButton.setAttribute("aria-pressed", String(on));
    quiz.hidden = !on;
  }

  function toggle() {
    if (locked) {
      return;
    }
    close();
    on = !on;
    showMode();
    show();
  }
  predictButton.addEventListener("click", toggle);

  // The feedback of the answer given before the step shown, the score, and
  // at the last step the summary.
  // Whether every question asked has its answer: the sheet can be handed in.
  const complete = () =>
    student !== null && asked.every((position) => given.has(position)) && (!asksVerdict || verdict !== null);

  // The answer sheet, a line each: the homework, the student, the session,
  // the attempt, each question's position and answer, and the verdict.
  function sheetText() {
    const lines = [
      "bipartite-draw homework 1",
      `student: ${student}`,
      `session: ${body.dataset.session}`,
      `attempt: ${attempt}`,
      ...asked.map((position) => `${Core.nameOf(position + 1, span)}: ${given.get(position).value}`),
      ...(verdict === null ? [] : [`verdict: ${verdict.line}`]),
    ];
    return `${lines.join("\n")}\n`;
  }
  // The sheet, written once complete, and again only once it changes: on
  // paper it is shown, on screen once handed in.
  let written = "";
  function writeSheet() {
    const key = `${given.size} ${verdict?.line} ${attempt}`;
    if (key === written) {
      return;
    }
    written = key;
    const text = sheetText();
    sheet.textContent = text;
    download.href = `data:text/plain;charset=utf-8,${encodeURIComponent(text)}`;
    download.download = `homework-${student.replace(/[^A-Za-z0-9]+/g, "-")}.txt`;
  }
  handIn.addEventListener("click", () => {
    sheetBox.hidden = false;
  });

  // The feedback of the answer given before the position shown, or at the
  // last of the verdict given; the score; the verdict's question at the
  // last position, then the summary; and the sheet's state.
  function show() {
    const atLast = on && at() === last;
    const answered = given.get(at() - 1);
    let text = "";
    if (atLast && verdict !== null) {
      text = `${verdict.right ? "Right" : "Not this time"}: you answered ${verdict.line}; ${verdict.why}`;
    } else if (on && answered !== undefined) {
      text = `${answered.right ? "Right" : "Not this time"}: you answered ${answered.letter}, ${answered.label}; ${answered.why}`;
    }
    if (feedback.textContent !== text) {
      feedback.textContent = text;
    }
    scoreText.textContent = score();
    const verdictDue = atLast && asksVerdict && verdict === null;
    body.toggleAttribute("data-verdict-due", verdictDue);
    if (verdictDue && student !== null && question === null) {
      ask();
    }
    const summed = atLast && !verdictDue;
    if (summed !== !summary.hidden) {
      summary.hidden = !summed;
    }
    if (summed) {
      const item = (address, name, said) => {
        const li = document.createElement("li");
        const link = document.createElement("a");
        link.href = address;
        link.textContent = name;
        li.append(link, said);
        return li;
      };
      const wrong = [...given].filter(([, answer]) => !answer.right).sort(([a], [b]) => a - b);
      const items = wrong.map(([position, answer]) => item(Core.addressOf(position + 1, span), Core.nameOf(position + 1, span),
        `: you answered ${answer.label}; it was ${answer.rightLabel}.`));
      if (verdict !== null && !verdict.right) {
        items.push(item(Core.addressOf(last, span), "the verdict", `: you answered ${verdict.line}; ${verdict.why}.`));
      }
      document.getElementById("summary-score").textContent = `You predicted ${score()} right.`;
      document.getElementById("summary-wrong").replaceChildren(...items);
      document.getElementById("summary-none").hidden = items.length > 0 || given.size === 0;
    }
    const whole = locked && complete();
    handIn.disabled = !whole;
    sheetBox.toggleAttribute("data-complete", whole);
    if (whole) {
      writeSheet();
    }
    document.getElementById("attempt").textContent = `Attempt ${attempt}`;
  }

  document.getElementById("restart-from").textContent = Core.nameOf(0, span);
  restart.addEventListener("click", () => {
    confirmBox.hidden = false;
    document.getElementById("restart-no").focus();
  });
  document.getElementById("restart-no").addEventListener("click", () => {
    confirmBox.hidden = true;
    restart.focus();
  });

  if (locked) {
    load();
    predictButton.disabled = true;
  }
  handIn.hidden = !locked;
  document.getElementById("attempt").hidden = !locked;
  showMode();
  showStudent();

  return {
    toggle,
    show,
    // Before the step forward from the position shown: true if it asks
    // first, and the step waits for the answer; the last step asks
    // nothing, as no step follows it.
    asksFirst() {
      if (!on || given.has(at()) || !asks[at()]) {
        return false;
      }
      if (locked && student === null) {
        studentField.focus();
      } else if (question === null) {
        ask();
      }
      return true;
    },
    // The furthest position a jump may reach: in homework, the first one
    // whose question is not yet answered.
    reach(target) {
      if (!locked) {
        return target;
      }
      for (let position = at(); position < target; position += 1) {
        if (asks[position] && !given.has(position)) {
          return position;
        }
      }
      return target;
    },
    // Leaving the step: the open question closes.
    leave: close,
    // Answers the open question by its key's letter; false when it has no
    // such answer.
    answerByKey(key) {
      const index = LETTERS.indexOf(key);
      if (question === null || index < 0 || index >= question.offered.length) {
        return false;
      }
      answer(index);
      return true;
    },
    // Forgets every answer and the verdict, here and stored, for the next
    // attempt; the name stays.
    forget(then) {
      given.clear();
      verdict = null;
      attempt += 1;
      sheetBox.hidden = true;
      save();
      confirmBox.hidden = true;
      then();
    },
  };
}
