// The arrays and the stack as the program dumps them: wasVisited[] and
// vertexColor[] in rows of a fixed number of entries, a text each, so that
// a step writes again only the rows it changed and lays out those alone,
// and a page of thousands of vertices holds hundreds of texts, not
// thousands of elements; the stack's ids, root first, in rows the same way;
// and p_isBipartite. It owns those rows and the entries marked as changed.
/* exported createArrays */
/* global Core, Scroll */
function createArrays(replay) {
  const vertices = replay.vertices;
  const ROW = 10;
  // Each row is labelled with its first index, by the stylesheet, out of the
  // text a screen reader reads as the dump.
  function rows(container) {
    const made = [];
    for (let first = 0; first < vertices; first += ROW) {
      const row = document.createElement("div");
      row.dataset.first = String(first);
      row.textContent = "F, ".repeat(Math.min(ROW, vertices - first));
      made.push(row);
    }
    container.append(...made);
    return made;
  }
  // The rows' indices as wide as the last one's.
  document.getElementById("state").style.setProperty(
    "--index-width", `${String(Math.max(0, vertices - 1) - (Math.max(0, vertices - 1) % ROW)).length}ch`);
  const visitedRows = rows(document.getElementById("visited"));
  const colourRows = rows(document.getElementById("colours"));
  const stackText = document.getElementById("stack");
  const flagText = document.getElementById("flag");

  // Writes the row that holds a vertex's entry from the array's values, the
  // entry marked as changed or not; a changed entry has a span of its own.
  function writeEntry(rowsOf, values, vertex, changed) {
    const first = vertex - (vertex % ROW);
    const end = Math.min(first + ROW, vertices);
    const text = (from, to) => values.slice(from, to).map((value) => `${Core.COLOUR(value)}, `).join("");
    const row = rowsOf[first / ROW];
    if (changed) {
      const entry = document.createElement("span");
      entry.className = "changed";
      entry.textContent = text(vertex, vertex + 1);
      row.replaceChildren(text(first, vertex), entry, text(vertex + 1, end));
    } else {
      row.textContent = text(first, end);
    }
  }

  // The stack's rows, as the arrays' are.
  const STACK_ROW = Math.max(1, Math.floor(30 / (String(vertices - 1).length + 1)));
  // Writes a row of the stack; a space ends it if a row follows, so that the
  // rows read as the ids separated by spaces.
  function showRow(stack, row) {
    const first = (row - 1) * STACK_ROW;
    const ids = stack.slice(first, first + STACK_ROW).join(" ");
    stackText.children[row - 1].textContent = stack.length > first + STACK_ROW ? `${ids} ` : ids;
  }

  // Whether the box holds more of the stack's rows than it shows.
  let rowsHidden = false;

  // The entries the step shown changed, as [rows, values, vertex].
  let changedEntries = [];
  let flagMarked = false;

  return {
    // Writes vertex's entries, which a step set or undid.
    write(search, vertex) {
      writeEntry(visitedRows, search.visited, vertex, false);
      writeEntry(colourRows, search.colour, vertex, false);
    },
    // Writes the rows of the vertices a jump set or undid, each row once.
    rewrite(search, vertices) {
      for (const first of new Set(vertices.map((vertex) => vertex - (vertex % ROW)))) {
        writeEntry(visitedRows, search.visited, first, false);
        writeEntry(colourRows, search.colour, first, false);
      }
    },
    // Writes the stack's rows that changed, from the row of the last entry
    // it shares with the stack before (shared entries from the root), whose
    // row may gain or lose its ending space: a push or a pop lays out one or
    // two rows, not the text of a stack a thousand deep.
    restack(stack, shared) {
      const count = Math.ceil(stack.length / STACK_ROW);
      while (stackText.children.length > count) {
        stackText.lastChild.remove();
      }
      while (stackText.children.length < count) {
        stackText.append(document.createElement("div"));
      }
      for (let row = Math.floor(Math.max(0, shared - 1) / STACK_ROW) + 1; row <= count; row += 1) {
        showRow(stack, row);
      }
      if (rowsHidden !== count > 2) {
        rowsHidden = count > 2;
        stackText.toggleAttribute("data-rows-hidden", rowsHidden);
      }
    },

    // Shows the flag, the top of the stack, and the entries and flag the
    // last step changed, each kept in view.
    mark(search) {
      flagText.textContent = String(search.flag);
      // The top of a deep stack, the vertex being searched, stays in view.
      stackText.scrollTop = stackText.scrollHeight;
      for (const [rowsOf, values, vertex] of changedEntries) {
        writeEntry(rowsOf, values, vertex, false);
      }
      changedEntries = [];
      const last = search.last();
      if (last !== undefined) {
        const { kind, vertex, neighbour } = last;
        const entered = kind === "root" ? vertex : kind === "enter" ? neighbour : -1;
        if (entered >= 0) {
          changedEntries.push([visitedRows, search.visited, entered]);
          if (kind === "enter") {
            changedEntries.push([colourRows, search.colour, entered]);
          }
        }
      }
      for (const [rowsOf, values, vertex] of changedEntries) {
        writeEntry(rowsOf, values, vertex, true);
        Scroll.keepInView(rowsOf[0].parentElement, rowsOf[Math.floor(vertex / ROW)]);
      }
      const changed = search.flagChanged();
      if (changed !== flagMarked) {
        flagText.toggleAttribute("data-changed", changed);
        flagMarked = changed;
      }
    },
  };
}
