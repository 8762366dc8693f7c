// The trace: a line for each vertex the search enters, hidden until it is
// entered, each line's text the transcript's. It owns the lines, where the
// ids a conflict skipped start in each, and the id marked as examined.
/* exported createTrace */
/* global Core, Scroll */
function createTrace(replay) {
  const { lists, traceOf, traceWords, enteredBy } = replay;
  const traceList = document.getElementById("trace");
  const traceItems = lists.map(() => {
    const item = document.createElement("li");
    item.hidden = true;
    return item;
  });
  traceList.append(...traceItems);

  const struckFrom = [];
  // The line and place of the id the step shown examines, and the line
  // marked current.
  const marked = { line: -1, at: -1, current: null };

  // Writes a line again, its examined id in a mark and its skipped ids
  // struck through, each alone, so that its text stays the transcript's.
  // The vertex and its list's first id never part: a line too long for its
  // box wraps between ids, or, in a box too narrow for the fixed words,
  // between those too, never past the box's edge.
  function writeLine(line) {
    const list = lists[line];
    const from = struckFrom[line] ?? list.length;
    const at = line === marked.line ? marked.at : -1;
    const idAt = (i) => {
      if (i !== at && i < from) {
        return String(list[i]);
      }
      const element = document.createElement(i === at ? "mark" : "s");
      element.textContent = String(list[i]);
      return element;
    };
    const opening = document.createElement("span");
    opening.className = "opening";
    opening.append(`${enteredBy(line)}: `);
    const parts = [traceWords, opening];
    let text = "";
    if (list.length > 0) {
      opening.append(idAt(0), ",");
      text = " ";
    }
    for (let i = 1; i < list.length; i += 1) {
      const id = idAt(i);
      if (typeof id === "string") {
        text += `${id}, `;
      } else {
        parts.push(text, id);
        text = ", ";
      }
    }
    traceItems[line].replaceChildren(...parts, text);
  }
  lists.forEach((_, line) => writeLine(line));

  return {
    show(vertex) {
      traceItems[traceOf[vertex]].hidden = false;
    },
    hide(vertex) {
      traceItems[traceOf[vertex]].hidden = true;
    },
    // Strikes through the ids of vertex's list that a conflict at step
    // index skipped.
    strike(vertex, index) {
      struckFrom[traceOf[vertex]] = replay.examined[index] + 1;
      writeLine(traceOf[vertex]);
    },
    unstrike(vertex) {
      delete struckFrom[traceOf[vertex]];
      writeLine(traceOf[vertex]);
    },

    // Marks the line of the vertex being searched as current, keeping it in
    // view, and the id the last step examined.
    mark(search) {
      if (marked.current !== null) {
        marked.current.removeAttribute("aria-current");
        marked.current = null;
      }
      const unmarked = marked.line;
      marked.line = -1;
      if (unmarked >= 0) {
        writeLine(unmarked);
      }
      const top = search.top();
      if (top !== undefined) {
        marked.current = traceItems[traceOf[top]];
        marked.current.setAttribute("aria-current", "step");
        Scroll.keepInView(traceList.parentElement, marked.current);
      }
      const last = search.last();
      if (last !== undefined && Core.examinesNeighbour(last.kind)) {
        marked.line = traceOf[last.vertex];
        marked.at = replay.examined[last.step - 1];
        writeLine(marked.line);
      }
    },
  };
}
