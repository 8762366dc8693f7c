"""The three engines the page's tests drive, and what each cannot do here:
Chromium through chromedriver, Firefox through WebDriver BiDi (bidi.py),
and WebKit through WebKitGTK's driver; and the fonts a browser is given."""

import os
import re

from selenium import webdriver

# The engine the test drives: chromium (the default), firefox or webkit, as
# BIPARTITE_BROWSER names it.
ENGINE = os.environ.get("BIPARTITE_BROWSER", "chromium")

# What an engine's driver cannot do here, by the name the tests skip it by.
CANNOT = {
    "chromium": {},
    "firefox": {"emulation": "WebDriver BiDi in Firefox ESR emulates no media, zoom or "
                             "forced colours and prints no page here",
                "button keys": "the keys WebDriver BiDi sends Firefox ESR press no focused button"},
    "webkit": {"emulation": "WebKitGTK's driver emulates no media, zoom or forced colours and "
                            "prints no page"},
}[ENGINE]

# Errors and policy violations, gathered in a page whose driver gives no
# console log: the listeners go in once the page has loaded.
LISTEN = """
if (!window.__problems) {
  window.__problems = [];
  addEventListener('error', (e) => __problems.push(String(e.message)));
  addEventListener('securitypolicyviolation', (e) => __problems.push('policy: ' + e.violatedDirective));
}"""

# What a test's error says when the browser's page process crashed and took
# the session with it, rather than the page failing: WebKit's driver answers
# the command under way as it crashes with an error of no message.
BROWSER_LOST = re.compile(r"InvalidSessionIdException|invalid session id|page crash|tab crashed|"
                          r"Could not parse script result|WebDriverException: Message: *$", re.MULTILINE)

def start_browser(folder):
    if ENGINE == "firefox":
        import bidi  # noqa: PLC0415: Firefox's client, needed by this engine alone
        return bidi.Firefox(folder)
    if ENGINE == "webkit":
        from selenium.webdriver.webkitgtk.options import Options  # noqa: PLC0415

        class WebKit(webdriver.WebKitGTK):
            def get(self, url):
                super().get(url)
                self.execute_script(LISTEN)

            def get_log(self, _kind):
                return [{"message": m} for m in self.execute_script(
                    LISTEN + "const seen = __problems; window.__problems = []; return seen;")]

        options = Options()
        options.binary_location = MINIBROWSER
        options.add_argument("--automation")
        browser = WebKit(options=options)
        browser.set_window_size(1400, 1000)
        return browser
    options = webdriver.ChromeOptions()
    for flag in ("--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--window-size=1400,1000",
                 "--user-data-dir=" + os.path.join(folder, "profile")):
        options.add_argument(flag)
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium will not start as root without it
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(options=options)

# WebKitGTK's own browser, which its driver automates.
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"


# The fonts a browser may be given, by BIPARTITE_FONTS: the folders, as
# Debian's packages install them, that its fontconfig file lists, and
# nothing else; unset, it has the machine's own. Helvetica, the page's
# text, is DejaVu Sans in the first set, Liberation Sans in the second and
# Nimbus Sans in the third, as on many desktops.
DEJAVU = "/usr/share/fonts/truetype/dejavu"
LIBERATION = "/usr/share/fonts/truetype/liberation"
URW = "/usr/share/fonts/opentype/urw-base35"
FONT_SETS = {
    "dejavu": [DEJAVU],
    "liberation": [DEJAVU, LIBERATION],
    "urw": [DEJAVU, LIBERATION, URW],
}
FONT_PACKAGES = {DEJAVU: "fonts-dejavu-core", LIBERATION: "fonts-liberation", URW: "fonts-urw-base35"}


def use_fonts(folder):
    """Gives the browser about to start only the font set BIPARTITE_FONTS
    names, through a fontconfig file of its own in folder, with the
    system's rules (which font a family's name means) but not its folders."""
    chosen = os.environ.get("BIPARTITE_FONTS")
    if not chosen:
        return
    missing = [FONT_PACKAGES[path] for path in FONT_SETS[chosen] if not os.path.isdir(path)]
    if missing:
        raise RuntimeError(f"the font set {chosen} needs {' '.join(missing)}")
    config = os.path.join(folder, "fonts.conf")
    with open(config, "w") as f:
        f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n<fontconfig>\n'
                + "".join(f"  <dir>{path}</dir>\n" for path in FONT_SETS[chosen])
                + f"  <cachedir>{os.path.join(folder, 'font-cache')}</cachedir>\n"
                + '  <include ignore_missing="yes">/etc/fonts/conf.d</include>\n</fontconfig>\n')
    os.environ["FONTCONFIG_FILE"] = config
