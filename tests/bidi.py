"""A small WebDriver BiDi client for Firefox, which speaks BiDi itself and
has no classic driver here: it starts firefox-esr headless on a profile of
its own, and offers the few calls of Selenium's WebDriver that the page's
test makes (get, execute_script and its asynchronous form, find_element,
an element's click, drag, send_keys, text and get_attribute, the active
element, refresh, the viewport's size, tabs, the console's log and a
screenshot),
and nothing more.
"""

import base64
import json
import os
import re
import subprocess
import threading

import websocket
from selenium.common.exceptions import JavascriptException, NoSuchElementException
from selenium.webdriver.common.by import By


class Element:
    """A node of the page, as BiDi shares it."""

    def __init__(self, browser, shared_id):
        self.browser = browser
        self.shared_id = shared_id

    def _call(self, body, *args):
        return self.browser.execute_script(body, self, *args)

    @property
    def text(self):
        return self._call("return arguments[0].innerText")

    def get_attribute(self, name):
        """As Selenium's: a boolean property as "true" or None, else the
        property when it has one, else the attribute."""
        return self._call("""
            const [element, name] = arguments;
            const value = element[name];
            if (typeof value === 'boolean') return value ? 'true' : null;
            if (value !== undefined && value !== null && typeof value !== 'object') return String(value);
            return element.getAttribute(name);""", name)

    def click(self):
        self._call("arguments[0].scrollIntoView({block: 'nearest', inline: 'nearest'})")
        self.browser.perform([{"type": "pointer", "id": "mouse", "actions": [
            {"type": "pointerMove", "x": 0, "y": 0,
             "origin": {"type": "element", "element": {"sharedId": self.shared_id}}},
            {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]}])

    def drag(self, dx, dy):
        """Presses the pointer on the element's centre and moves it by dx, dy."""
        self.browser.perform([{"type": "pointer", "id": "mouse", "actions": [
            {"type": "pointerMove", "x": 0, "y": 0,
             "origin": {"type": "element", "element": {"sharedId": self.shared_id}}},
            {"type": "pointerDown", "button": 0},
            {"type": "pointerMove", "x": dx, "y": dy, "origin": "pointer"},
            {"type": "pointerUp", "button": 0}]}])

    def send_keys(self, keys):
        self._call("if (document.activeElement !== arguments[0]) arguments[0].focus()")
        self.browser.type(keys)

    def __eq__(self, other):
        return isinstance(other, Element) and other.shared_id == self.shared_id


class _SwitchTo:
    def __init__(self, browser):
        self.browser = browser

    @property
    def active_element(self):
        return self.browser.execute_script("return document.activeElement")

    def new_window(self, kind="tab"):
        self.browser.context = self.browser.command("browsingContext.create", {"type": kind})["context"]
        self.browser.top = self.browser.context

    def window(self, handle):
        self.browser.context = handle
        self.browser.top = handle

    def frame(self, element):
        """Into the frame element is: BiDi names a frame's window by its
        browsing context."""
        result = self.browser.command("script.callFunction", {
            "functionDeclaration": "function(frame) { return frame.contentWindow; }", "awaitPromise": False,
            "target": {"context": self.browser.context}, "arguments": [self.browser._argument(element)],
            "resultOwnership": "none"})
        self.browser.context = result["result"]["value"]["context"]

    def default_content(self):
        self.browser.context = self.browser.top


class Firefox:
    """Firefox driven through WebDriver BiDi."""

    def __init__(self, folder, width=1400, height=1000, binary="firefox-esr"):
        profile = os.path.join(folder, "firefox-profile")
        os.makedirs(profile, exist_ok=True)
        self.process = subprocess.Popen(
            [binary, "--headless", "--no-remote", "--profile", profile, "--remote-debugging-port=0",
             "about:blank"], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        address = None
        for line in self.process.stderr:
            found = re.search(r"WebDriver BiDi listening on (ws://\S+)", line)
            if found:
                address = found.group(1)
                break
        if address is None:
            raise RuntimeError("Firefox did not start WebDriver BiDi")
        # The rest of its standard error, read so that it never blocks.
        threading.Thread(target=self.process.stderr.read, daemon=True).start()
        self.socket = websocket.create_connection(address + "/session", suppress_origin=True, timeout=120)
        self.next_id = 0
        self.log = []
        self.capabilities = self.command("session.new", {"capabilities": {}})["capabilities"]
        self.context = self.command("browsingContext.getTree", {})["contexts"][0]["context"]
        # The window's own context, which a frame's is within.
        self.top = self.context
        self.command("session.subscribe", {"events": ["log.entryAdded"]})
        self.switch_to = _SwitchTo(self)
        self.set_window_size(width, height)

    def command(self, method, params):
        self.next_id += 1
        sent = self.next_id
        self.socket.send(json.dumps({"id": sent, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("method") == "log.entryAdded":
                self.log.append({"message": message["params"].get("text", ""),
                                 "level": message["params"].get("level")})
            elif message.get("id") == sent:
                if message.get("type") == "error":
                    raise JavascriptException(f"{method}: {message.get('error')}: {message.get('message')}")
                return message["result"]

    # Values between Python and the page.
    def _argument(self, value):
        if isinstance(value, Element):
            return {"sharedId": value.shared_id}
        if value is None:
            return {"type": "null"}
        if isinstance(value, bool):
            return {"type": "boolean", "value": value}
        if isinstance(value, (int, float)):
            return {"type": "number", "value": value}
        if isinstance(value, str):
            return {"type": "string", "value": value}
        if isinstance(value, (list, tuple)):
            return {"type": "array", "value": [self._argument(v) for v in value]}
        return {"type": "object", "value": [[k, self._argument(v)] for k, v in value.items()]}

    def _value(self, remote):
        kind = remote["type"]
        if kind in ("undefined", "null"):
            return None
        if kind in ("string", "boolean"):
            return remote["value"]
        if kind == "number":
            value = remote["value"]
            return value if not isinstance(value, float) or not value.is_integer() else int(value)
        if kind in ("array", "set", "nodelist", "htmlcollection"):
            return [self._value(v) for v in remote.get("value", [])]
        if kind in ("object", "map"):
            return {(k if isinstance(k, str) else self._value(k)): self._value(v)
                    for k, v in remote.get("value", [])}
        if kind == "node":
            return Element(self, remote["sharedId"])
        if kind == "window":
            return None
        return remote.get("value")

    def _call(self, declaration, args):
        result = self.command("script.callFunction", {
            "functionDeclaration": declaration, "awaitPromise": True,
            "target": {"context": self.context}, "arguments": [self._argument(a) for a in args],
            "resultOwnership": "none", "serializationOptions": {"maxObjectDepth": 20}})
        if result["type"] == "exception":
            details = result["exceptionDetails"]
            raise JavascriptException(details.get("text", "a script failed"))
        return self._value(result["result"])

    def execute_script(self, script, *args):
        return self._call(f"function() {{ {script}\n}}", args)

    def execute_async_script(self, script, *args):
        return self._call("function(...args) { return new Promise((done) => { args.push(done); "
                          f"(function() {{ {script}\n}}).apply(this, args); }}); }}", args)

    def get(self, url):
        self.command("browsingContext.navigate", {"context": self.context, "url": url, "wait": "complete"})
        self._loaded()

    def _loaded(self):
        """Waits until the page has loaded: under load, Firefox may answer a
        navigation before the new document has its body."""
        self._call("function() { return new Promise((done) => { const ready = () => "
                   "document.readyState === 'complete' && document.body ? done() : setTimeout(ready, 20);"
                   " ready(); }); }", ())

    def refresh(self):
        self.command("browsingContext.reload", {"context": self.context, "wait": "complete"})
        self._loaded()

    @property
    def current_url(self):
        return self.execute_script("return location.href")

    @property
    def current_window_handle(self):
        return self.context

    def close(self):
        self.command("browsingContext.close", {"context": self.context})

    def find_elements(self, by, value):
        finders = {
            By.ID: "const e = document.getElementById(arguments[0]); return e ? [e] : [];",
            By.CSS_SELECTOR: "return [...document.querySelectorAll(arguments[0])];",
            By.TAG_NAME: "return [...document.getElementsByTagName(arguments[0])];",
            By.XPATH: "const r = document.evaluate(arguments[0], document, null, "
                      "XPathResult.ORDERED_NODE_SNAPSHOT_TYPE, null);"
                      "return Array.from({length: r.snapshotLength}, (_, i) => r.snapshotItem(i));",
        }
        return self.execute_script(finders[by], value)

    def find_element(self, by, value):
        found = self.find_elements(by, value)
        if not found:
            raise NoSuchElementException(f"no element {by} {value}")
        return found[0]

    def perform(self, actions):
        self.command("input.performActions", {"context": self.context, "actions": actions})
        self.command("input.releaseActions", {"context": self.context})

    def type(self, keys):
        actions = []
        for key in keys:
            actions += [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]
        self.perform([{"type": "key", "id": "keyboard", "actions": actions}])

    def get_window_size(self):
        return self.execute_script("return {width: innerWidth, height: innerHeight}")

    def set_window_size(self, width, height):
        self.command("browsingContext.setViewport", {"context": self.context,
                                                      "viewport": {"width": width, "height": height}})

    def get_log(self, _kind):
        self.execute_script("return 0")  # any entries still on their way arrive first
        entries, self.log = self.log, []
        return entries

    def save_screenshot(self, path):
        data = self.command("browsingContext.captureScreenshot", {"context": self.context})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def quit(self):
        try:
            self.command("session.end", {})
        except Exception:  # noqa: BLE001: the browser may be gone already
            pass
        self.socket.close()
        self.process.terminate()
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
