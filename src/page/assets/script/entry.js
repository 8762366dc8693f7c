// The entry's views: the adjacency lists as the program's dump printed them
// after a pair, the lists that pair changed, its message, and the edges the
// pairs so far added; during the search, the lists as entry left them, the
// list of the vertex being searched marked, and the id it examines. It owns
// the lists' items, the message, the edges' data-entered and the lists'
// marks of the position shown.
/* exported createEntry */
/* global Core, Scroll */
function createEntry(entry, replay, picture) {
  const items = entry.lists.map((_, vertex) => {
    const item = document.createElement("li");
    item.textContent = entry.line(vertex, 0);
    return item;
  });
  document.getElementById("adjacency").append(...items);
  const box = document.getElementById("adjacency-view");
  const message = document.getElementById("message");

  // How many pairs the edges and the lists show, and the marks of the
  // position shown, as [element, attribute], to take off again.
  let shown = 0;
  let marked = [];
  let examined = null;
  const mark = (element, name, value = "") => {
    element.setAttribute(name, value);
    marked.push([element, name]);
  };

  // Shows the edges and the lists after count pairs: only the pairs between
  // count and the count shown change anything.
  function showPairs(count) {
    const changed = new Set();
    for (const index of Core.between(entry.added, Math.min(shown, count), Math.max(shown, count))) {
      const { a, b } = entry.pairs[index];
      picture.edge(a, b).toggleAttribute("data-entered", index < count);
      changed.add(a).add(b);
    }
    shown = count;
    for (const vertex of changed) {
      items[vertex].textContent = entry.line(vertex, count);
    }
  }

  // Writes vertex's list again with the id at place in a mark, its text
  // still the dump's line.
  function markId(vertex, place) {
    const list = entry.lists[vertex];
    const ids = (from, to) => list.slice(from, to).map((id) => `${id}, `).join("");
    const id = document.createElement("mark");
    id.textContent = String(list[place]);
    items[vertex].replaceChildren(`${vertex}: ${ids(0, place)}`, id, `, ${ids(place + 1)}`);
    examined = vertex;
  }

  function unmark() {
    for (const [element, name] of marked) {
      element.removeAttribute(name);
    }
    marked = [];
    if (examined !== null) {
      items[examined].textContent = entry.line(examined, shown);
      examined = null;
    }
    if (message.textContent !== "") {
      message.textContent = "";
    }
  }

  return {
    // Shows the position after count pairs of entry: the edge the last pair
    // added and the lists it changed marked, or the message it was
    // rejected with.
    showPair(count) {
      unmark();
      showPairs(count);
      if (count === 0) {
        return;
      }
      const { outcome, a, b, message: text } = entry.pairs[count - 1];
      if (outcome === "added") {
        mark(items[a], "data-changed");
        mark(items[b], "data-changed");
        Scroll.keepInView(box, items[a]);
      } else {
        message.textContent = text.replace(/\n$/, "");
      }
    },
    // Shows the search's position: the lists entry left, the one being
    // searched and the id the last step examined marked.
    showStep(search) {
      unmark();
      showPairs(entry.total);
      const top = search.top();
      if (top !== undefined) {
        mark(items[top], "aria-current", "step");
        Scroll.keepInView(box, items[top]);
      }
      const last = search.last();
      if (last !== undefined && Core.examinesNeighbour(last.kind)) {
        markId(last.vertex, replay.examined[last.step - 1]);
      }
    },
  };
}
