// Scrolls a box, and only that box, to show one of its lines: smoothly over
// a short way, unless the reader prefers reduced motion; at once over a
// long one, as after End or the slider, where a smooth scroll would take
// seconds to arrive, and before the page has opened. It owns whether the
// page has opened.
/* exported Scroll */
const Scroll = (() => {
  const reducedMotion = window.matchMedia("(prefers-reduced-motion: reduce)");
  const page = { opened: false };

  function keepInView(box, item) {
    const top = item.offsetTop;
    const bottom = top + item.offsetHeight;
    const view = box.clientHeight;
    if (top < box.scrollTop || bottom > box.scrollTop + view) {
      const target = top - view / 2;
      const far = Math.abs(target - box.scrollTop) > 2 * view;
      const instant = reducedMotion.matches || far || !page.opened;
      box.scrollTo({ top: target, behavior: instant ? "instant" : "smooth" });
    }
  }

  // From now on a short way is scrolled smoothly.
  function opened() {
    page.opened = true;
  }

  return { keepInView, opened };
})();
