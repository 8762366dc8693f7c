// Predict mode: a step forward first asks what the next pair or step will
// be, and shows it once answered. Each is asked once: its answer is kept,
// and its feedback shown again whenever its position is shown. A question
// with fewer than two answers is not asked. In homework (a page written
// with --predict) the mode is locked on, asks only the kinds of question
// the page names (entry, search), asks for the student's name before its
// first question and offers each question's answers in an order of that
// student's own, no jump passes the first question not yet answered, the
// name and the answers last across a reload of the same page, and the
// last step sums them up. It owns the mode, the open question, the name
// and the answers. The positions are the page's: the pairs 0 to the last, when
// there are any, span of them, then the steps.
/* exported createPredict */
/* global Core, Narration */
function createPredict(replay, entry, span, at, stepForward) {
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
  // The stored answers' key: the page's own session, hashed, so that two
  // pages never share their answers.
  const storageKey = (() => {
    const text = document.getElementById("session").textContent;
    return `bipartite-draw answers ${hashOf(text).toString(16)} ${text.length}`;
  })();
  // The homework's student, null until a name is given: nothing is asked
  // or kept before.
  let student = null;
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
  let question = null;
  let on = locked;

  function save() {
    if (!locked || student === null) {
      return;
    }
    try {
      localStorage.setItem(storageKey, JSON.stringify({ student, given: [...given] }));
    } catch {
      // Storage refused (a private window, say): the answers last as long as the page.
    }
  }
  function load() {
    try {
      const kept = JSON.parse(localStorage.getItem(storageKey) || "null");
      if (kept !== null && typeof kept.student === "string" && Array.isArray(kept.given)) {
        student = kept.student;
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
    const all = [...given.values()];
    return `${all.filter((answer) => answer.right).length} of ${all.length}`;
  }

  function ask() {
    question = questionAt(at());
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
  function show() {
    const answered = given.get(at() - 1);
    const text = !on || answered === undefined ? ""
      : `${answered.right ? "Right" : "Not this time"}: you answered ${answered.letter}, ${answered.label}; ${answered.why}`;
    if (feedback.textContent !== text) {
      feedback.textContent = text;
    }
    scoreText.textContent = score();
    const atLast = on && at() === last;
    if (atLast !== !summary.hidden) {
      summary.hidden = !atLast;
    }
    if (atLast) {
      const wrong = [...given].filter(([, answer]) => !answer.right).sort(([a], [b]) => a - b);
      const items = wrong.map(([position, answer]) => {
        const item = document.createElement("li");
        const link = document.createElement("a");
        link.href = Core.addressOf(position + 1, span);
        link.textContent = Core.nameOf(position + 1, span);
        item.append(link, `: you answered ${answer.label}; it was ${answer.rightLabel}.`);
        return item;
      });
      document.getElementById("summary-score").textContent = `You predicted ${score()} right.`;
      document.getElementById("summary-wrong").replaceChildren(...items);
      document.getElementById("summary-none").hidden = wrong.length > 0 || given.size === 0;
    }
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
    // Forgets every answer, here and stored; the name stays.
    forget(then) {
      given.clear();
      save();
      confirmBox.hidden = true;
      then();
    },
  };
}
