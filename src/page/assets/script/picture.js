// The picture: the SVG Graphviz drew, cut into layers and framed on the
// graph, and the marks a step puts on its vertices and edges. It owns the
// picture's elements and the marks of the step shown.
/* exported createPicture */
/* global Core */
function createPicture(replay) {
  // The picture's elements, found by the titles Graphviz gives them.
  const nodes = [];
  const nodeList = document.querySelectorAll("#picture g.node");
  for (const node of nodeList) {
    nodes[Number(node.querySelector("title").textContent)] = node;
  }
  const edges = new Map();
  // Every edge as [a, b, its element].
  const ends = [];
  const edgeList = document.querySelectorAll("#picture g.edge");
  for (const edge of edgeList) {
    const [a, b] = edge.querySelector("title").textContent.split("--").map(Number);
    edges.set(Core.edgeKey(a, b), edge);
    ends.push([a, b, edge]);
  }
  const edge = (a, b) => edges.get(Core.edgeKey(a, b));

  // The picture in layers, stacked on the one Graphviz drew: edges below,
  // vertices above. A browser paints and rasterizes a whole layer again when
  // one of its shapes changes, so a step costs what one small layer costs,
  // not what thousands of shapes do. Vertices are small, and a layer of them
  // holds one patch of the picture, so that layers take memory for the area
  // their shapes cover, not each for the whole picture.
  const EDGE_LAYER = 500;
  const VERTEX_LAYER = 125;
  const svg = document.querySelector("#picture svg");
  const graph = svg.querySelector("g.graph");
  // Shapes moved out of the page cost nothing to style or lay out.
  graph.remove();
  const layers = (elements, size) => {
    const made = [];
    for (let first = 0; first < elements.length; first += size) {
      const layer = svg.cloneNode(false);
      const group = graph.cloneNode(false);
      group.removeAttribute("id");
      group.append(...Array.prototype.slice.call(elements, first, first + size));
      layer.classList.add("layer");
      layer.append(group);
      made.push(layer);
    }
    return made;
  };
  // Each vertex's circle as [x, y, rx, ry], in the order of nodeList.
  const circles = Array.from(nodeList, (node) => {
    const shape = node.querySelector("ellipse");
    return ["cx", "cy", "rx", "ry"].map((name) => Number(shape.getAttribute(name)));
  });
  // The patches: bands from top to bottom, each cut from left to right.
  const byHeight = Array.from(circles.keys()).sort((a, b) => circles[a][1] - circles[b][1]);
  const band = Math.max(VERTEX_LAYER, Math.ceil(Math.sqrt(byHeight.length * VERTEX_LAYER)));
  const patches = [];
  for (let first = 0; first < byHeight.length; first += band) {
    const cut = byHeight.slice(first, first + band).sort((a, b) => circles[a][0] - circles[b][0]);
    patches.push(...cut.map((i) => nodeList[i]));
  }
  const made = [...layers(edgeList, EDGE_LAYER), ...layers(patches, VERTEX_LAYER)];

  // Framed on the graph alone, without the caption and the page Graphviz
  // drew around it, so that it fills its column. The frame is found from
  // the shapes' own numbers: asking the browser would lay out the picture
  // once more. A path lies within its points, curves' included.
  const frame = { left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity };
  const include = (x, y) => {
    frame.left = Math.min(frame.left, x);
    frame.right = Math.max(frame.right, x);
    frame.top = Math.min(frame.top, y);
    frame.bottom = Math.max(frame.bottom, y);
  };
  for (const [x, y, rx, ry] of circles) {
    include(x - rx, y - ry);
    include(x + rx, y + ry);
  }
  for (const shape of edgeList) {
    const numbers = shape.querySelector("path").getAttribute("d").match(/-?[\d.]+(?:e[-+]?\d+)?/g);
    for (let i = 0; i + 1 < numbers.length; i += 2) {
      include(Number(numbers[i]), Number(numbers[i + 1]));
    }
  }
  if (frame.left > frame.right) {
    Object.assign(frame, { left: 0, top: 0, right: 0, bottom: 0 });
  }
  const shift = graph.transform.baseVal.consolidate();
  const [dx, dy] = shift === null ? [0, 0] : [shift.matrix.e, shift.matrix.f];
  const margin = 8;
  const viewBox = [frame.left + dx - margin, frame.top + dy - margin,
    frame.right - frame.left + 2 * margin, frame.bottom - frame.top + 2 * margin].join(" ");
  for (const picture of [svg, ...made]) {
    picture.setAttribute("viewBox", viewBox);
    picture.removeAttribute("width");
    picture.removeAttribute("height");
  }
  svg.append(graph);
  svg.after(...made);
  // Hidden while the page was read: a browser lays out what it has read so
  // far, again and again as it reads, and the picture is most of the page.
  document.getElementById("drawing").hidden = false;

  const cycle = replay.cycle;
  cycle.forEach((v, i) => {
    edge(v, cycle[(i + 1) % cycle.length]).setAttribute("data-on-cycle", "");
  });

  // The step shown's marks, as [element, attribute], to take off again.
  let marked = [];

  return {
    node: (vertex) => nodes[vertex],
    edge,
    vertexCount: () => nodes.length,
    edges: () => ends,

    // Colours a vertex entered; one entered after the first conflict is
    // marked so, its colour proving nothing.
    enter(vertex, colour, afterConflict) {
      nodes[vertex].setAttribute("data-visited", "");
      nodes[vertex].setAttribute("data-colour", colour);
      nodes[vertex].toggleAttribute("data-after-conflict", afterConflict);
    },
    unenter(vertex) {
      nodes[vertex].removeAttribute("data-visited");
      nodes[vertex].removeAttribute("data-colour");
      nodes[vertex].removeAttribute("data-after-conflict");
    },
    push(vertex) {
      nodes[vertex].setAttribute("data-on-stack", "");
    },
    pop(vertex) {
      nodes[vertex].removeAttribute("data-on-stack");
    },
    // Marks an edge with the kind of its first examination.
    see(vertex, neighbour, kind) {
      edge(vertex, neighbour).setAttribute("data-seen", kind === "enter" ? "tree" : kind === "check" ? "checked" : kind);
    },
    unsee(vertex, neighbour) {
      edge(vertex, neighbour).removeAttribute("data-seen");
    },

    // Marks the vertex being searched and the edge the last step examined;
    // during entry, the edge the last pair added, given as its ends.
    mark(search, added) {
      for (const [element, name] of marked) {
        element.removeAttribute(name);
      }
      marked = [];
      const add = (element) => {
        element.setAttribute("data-current", "");
        marked.push([element, "data-current"]);
      };
      const top = search.top();
      if (top !== undefined) {
        add(nodes[top]);
      }
      const last = search.last();
      if (last !== undefined) {
        const { kind, vertex, neighbour } = last;
        if (Core.examinesNeighbour(kind) || (kind === "leave" && neighbour >= 0)) {
          add(edge(vertex, neighbour));
        }
      }
      if (added !== undefined) {
        add(edge(...added));
      }
    },
  };
}
