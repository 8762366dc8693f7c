// Predict mode: a step forward first asks what the step will be, and shows
// it once answered. It owns the mode, the open question and the score.
/* exported createPredict */
/* global Narration */
function createPredict(search, replay, stepForward) {
  const body = document.body;
  const predictButton = document.getElementById("predict");
  const quiz = document.getElementById("quiz");
  const questionBox = document.getElementById("question");
  const asking = document.getElementById("asking");
  const answers = document.getElementById("answers");
  const feedback = document.getElementById("feedback");
  const scoreText = document.getElementById("score");
  const score = { right: 0, asked: 0 };
  let question = null;

  function ask() {
    question = Narration.question(search.facts(), replay.vertices);
    asking.textContent = question.asked;
    answers.replaceChildren(...question.offered.map(([value, label], i) => {
      const button = document.createElement("button");
      button.type = "button";
      button.dataset.answer = value;
      button.setAttribute("aria-keyshortcuts", String(i + 1));
      button.textContent = `${i + 1}. ${label}`;
      return button;
    }));
    clearFeedback();
    questionBox.hidden = false;
  }

  function clearFeedback() {
    if (feedback.textContent !== "") {
      feedback.textContent = "";
    }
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

  function answer(value) {
    const { right, why } = question;
    score.asked += 1;
    score.right += value === right ? 1 : 0;
    scoreText.textContent = `${score.right} of ${score.asked}`;
    stepForward();
    feedback.textContent = `${value === right ? "Right" : "Not this time"}: ${why}`;
  }

  answers.addEventListener("click", (event) => {
    const button = event.target.closest("button");
    if (button !== null && question !== null) {
      answer(button.dataset.answer);
    }
  });

  function on() {
    return body.dataset.mode === "predict";
  }

  function toggle() {
    const turnedOn = !on();
    close();
    if (turnedOn) {
      body.dataset.mode = "predict";
    } else {
      delete body.dataset.mode;
    }
    predictButton.setAttribute("aria-pressed", String(turnedOn));
    quiz.hidden = !turnedOn;
  }
  predictButton.addEventListener("click", toggle);

  return {
    on,
    toggle,
    // Asks before the next step, unless a question is open already.
    ask() {
      if (question === null) {
        ask();
      }
    },
    // Leaving the step: the question closes and the feedback goes.
    leave() {
      close();
      clearFeedback();
    },
    // Answers the open question by the number of its answer; false when
    // there is no such answer.
    answerByNumber(number) {
      const offered = question === null ? undefined : question.offered[number - 1];
      if (offered === undefined) {
        return false;
      }
      answer(offered[0]);
      return true;
    },
  };
}
