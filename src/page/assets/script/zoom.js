// Zoom and pan: the picture scaled and moved as one, by a transform, which
// the browser composites without drawing the picture again. The vertex
// being searched stays in view: a zoom is made about it, and a step that
// takes it out of the box moves the picture to show it. It owns the view's
// scale and offset.
/* exported createZoom */
function createZoom(search, picture) {
  const drawing = document.getElementById("drawing");
  const zoomBox = document.getElementById("zoom");
  const view = { scale: 1, x: 0, y: 0 };
  const ZOOM = 1.5;
  const MOST_ZOOM = 32;

  function showView() {
    const width = drawing.clientWidth;
    const height = drawing.clientHeight;
    view.x = Math.min(0, Math.max(width - width * view.scale, view.x));
    view.y = Math.min(0, Math.max(height - height * view.scale, view.y));
    zoomBox.style.transform = view.scale === 1 ? "" : `translate(${view.x}px, ${view.y}px) scale(${view.scale})`;
    drawing.toggleAttribute("data-zoomed", view.scale > 1);
  }
  // The centre of the vertex being searched in the box, or the box's centre.
  function zoomCentre() {
    const box = drawing.getBoundingClientRect();
    const top = search.top();
    if (top === undefined) {
      return [box.width / 2, box.height / 2];
    }
    const shape = picture.node(top).getBoundingClientRect();
    return [shape.left + shape.width / 2 - box.left, shape.top + shape.height / 2 - box.top];
  }
  function zoomAt(factor, [x, y]) {
    const scale = Math.min(MOST_ZOOM, Math.max(1, view.scale * factor));
    view.x = x - ((x - view.x) * scale) / view.scale;
    view.y = y - ((y - view.y) * scale) / view.scale;
    view.scale = scale;
    showView();
  }

  // A wheel with Ctrl, or a touchpad's pinch, which sends one, zooms at the
  // pointer; a drag moves the picture.
  drawing.addEventListener("wheel", (event) => {
    if (event.ctrlKey || event.metaKey) {
      event.preventDefault();
      const box = drawing.getBoundingClientRect();
      zoomAt(event.deltaY < 0 ? 1.25 : 0.8, [event.clientX - box.left, event.clientY - box.top]);
    }
  }, { passive: false });
  drawing.addEventListener("pointerdown", (event) => {
    if (view.scale === 1 || event.button !== 0) {
      return;
    }
    drawing.setPointerCapture(event.pointerId);
    let [lastX, lastY] = [event.clientX, event.clientY];
    const move = (moved) => {
      view.x += moved.clientX - lastX;
      view.y += moved.clientY - lastY;
      [lastX, lastY] = [moved.clientX, moved.clientY];
      showView();
    };
    drawing.addEventListener("pointermove", move);
    drawing.addEventListener("pointerup", () => drawing.removeEventListener("pointermove", move), { once: true });
  });

  return {
    zoomIn: () => zoomAt(ZOOM, zoomCentre()),
    zoomOut: () => zoomAt(1 / ZOOM, zoomCentre()),
    whole: () => zoomAt(1 / view.scale, zoomCentre()),
    // Moves the picture to show the vertex being searched, when zoomed in
    // and a step took any of it out of the box.
    follow() {
      const top = search.top();
      if (view.scale <= 1 || top === undefined) {
        return;
      }
      const box = drawing.getBoundingClientRect();
      const shape = picture.node(top).getBoundingClientRect();
      if (shape.left < box.left || shape.top < box.top || shape.right > box.right || shape.bottom > box.bottom) {
        const [x, y] = zoomCentre();
        view.x += drawing.clientWidth / 2 - x;
        view.y += drawing.clientHeight / 2 - y;
        showView();
      }
    },
  };
}
