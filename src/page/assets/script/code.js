// The code panel: the search's shape as pseudocode, each line that takes a
// kind of step named by that kind in the page, and the line that took the
// step shown marked, in view. It owns the mark.
/* exported createCode */
/* global Scroll */
function createCode() {
  const box = document.getElementById("code-view");
  const lineOf = {};
  for (const line of document.querySelectorAll("#code li[data-kind]")) {
    lineOf[line.dataset.kind] = line;
  }
  let marked = null;

  return {
    // Marks the line that took the last step; none at step 0.
    mark(search) {
      const last = search.last();
      const line = last === undefined ? null : lineOf[last.kind];
      if (line === marked) {
        return;
      }
      marked?.removeAttribute("aria-current");
      marked = line;
      if (line !== null) {
        line.setAttribute("aria-current", "step");
        Scroll.keepInView(box, line);
      }
    },
  };
}
