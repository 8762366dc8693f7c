// The tabs that share one place between the code, the trace and the
// adjacency lists, as the WAI-ARIA tabs pattern has them: a click, or an
// arrow, Home or End on a tab, shows its panel at once; the panel shown
// keeps its current line in view, as it is shown and as the place shrinks
// (a question opening above it, the window). It owns which tab is selected.
/* exported createTabs */
/* global Scroll */
function createTabs() {
  const tabs = [...document.querySelectorAll('[role="tab"]')];
  const panelOf = (tab) => document.getElementById(tab.getAttribute("aria-controls"));

  let shown = tabs.find((tab) => tab.getAttribute("aria-selected") === "true");

  function keepCurrentInView() {
    const panel = panelOf(shown);
    const current = panel.querySelector('[aria-current="step"]');
    if (current !== null) {
      Scroll.keepInView(panel, current);
    }
  }

  function select(chosen) {
    for (const tab of tabs) {
      const selected = tab === chosen;
      tab.setAttribute("aria-selected", String(selected));
      tab.tabIndex = selected ? 0 : -1;
      panelOf(tab).hidden = !selected;
    }
    shown = chosen;
    keepCurrentInView();
  }

  new ResizeObserver(keepCurrentInView).observe(document.getElementById("views"));

  const moves = {
    ArrowLeft: (i) => (i + tabs.length - 1) % tabs.length,
    ArrowRight: (i) => (i + 1) % tabs.length,
    Home: () => 0,
    End: () => tabs.length - 1,
  };
  tabs.forEach((tab, i) => {
    tab.addEventListener("click", () => select(tab));
    tab.addEventListener("keydown", (event) => {
      if (event.key in moves) {
        event.preventDefault();
        const next = tabs[moves[event.key](i)];
        select(next);
        next.focus();
      }
    });
  });

  return {
    // Shows the panel of the tab of this id.
    select: (id) => select(document.getElementById(id)),
  };
}
