"""Headless Chromium driven through its DevTools protocol, and a static file server.

Both listen on 127.0.0.1 only. The browser gets a fresh profile, so its storage (and with it
the bank) starts empty and lives until the Browser is closed.
"""

import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript"})

    def log_message(self, *args):
        pass


class Server:
    """Serves a folder as static files, like any web server would."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        if shutil.which(name):
            return shutil.which(name)
    return None


class Browser:
    """One headless Chromium with one tab driven at a time. `languages` is what the browser
    says it prefers (Accept-Language and navigator.languages)."""

    def __init__(self, width=1200, height=900, languages="en-US,en"):
        self.profile = tempfile.mkdtemp(prefix="zuvik-chromium-")
        self.proc = subprocess.Popen(
            [find_chromium(), "--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--disable-extensions", "--disable-background-networking", "--mute-audio",
             "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0",
             "--accept-lang=" + languages, "--lang=" + languages.split(",")[0],
             "--user-data-dir=" + self.profile, "--window-size=%d,%d" % (width, height), "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not self._ready(port_file):
            if time.time() > deadline or self.proc.poll() is not None:
                self.close()
                raise AssertionError("headless Chromium did not start")
            time.sleep(0.1)
        with open(port_file) as f:
            self.port = int(f.read().split()[0])
        self.ws = None
        self.attach([t for t in self.targets() if t["type"] == "page"][0])

    def targets(self):
        return json.load(urllib.request.urlopen("http://127.0.0.1:%d/json/list" % self.port))

    def attach(self, target):
        if self.ws is not None:
            self.ws.close()
        self.target = target["id"]
        self.ws = websocket.create_connection(target["webSocketDebuggerUrl"], timeout=60, suppress_origin=True)
        self.next_id = 0
        self.send("Page.enable")
        self.send("Runtime.enable")

    def new_tab(self, url="about:blank"):
        """Opens another tab and drives it from now on; the one before stays open."""
        request = urllib.request.Request("http://127.0.0.1:%d/json/new?%s" % (self.port, url), method="PUT")
        target = json.load(urllib.request.urlopen(request))
        self.attach(target)
        return target["id"]

    def switch_to(self, target_id):
        """Brings the tab to the front, as a person clicks on it, and drives it from now on."""
        urllib.request.urlopen("http://127.0.0.1:%d/json/activate/%s" % (self.port, target_id)).read()
        self.attach([t for t in self.targets() if t["id"] == target_id][0])

    def close_tab(self, target_id):
        """Closes a tab as a person does (its page gets pagehide), and waits until it is gone."""
        urllib.request.urlopen("http://127.0.0.1:%d/json/close/%s" % (self.port, target_id)).read()
        deadline = time.time() + 10
        while any(t["id"] == target_id for t in self.targets()) and time.time() < deadline:
            time.sleep(0.05)

    def emulate(self, width, height, ratio, touch):
        """A viewport of width x height CSS pixels at `ratio` device pixels each, with touch."""
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=ratio,
                  mobile=touch)
        self.send("Emulation.setTouchEmulationEnabled", enabled=touch, maxTouchPoints=5 if touch else 1)

    @staticmethod
    def _ready(port_file):
        if not os.path.exists(port_file):
            return False
        with open(port_file) as f:
            return f.read().count("\n") >= 1

    def send(self, method, **params):
        self.next_id += 1
        mine = self.next_id
        self.ws.send(json.dumps({"id": mine, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == mine:
                if "error" in message:
                    raise AssertionError("%s failed: %s" % (method, message["error"]))
                return message.get("result", {})

    def eval(self, expression, await_promise=False):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=await_promise)
        if "exceptionDetails" in result:
            raise AssertionError("page script failed: %s" % result["exceptionDetails"])
        return result["result"].get("value")

    def navigate(self, url):
        self.send("Page.navigate", url=url)

    def reload(self):
        self.send("Page.reload", ignoreCache=False)

    def wait(self, expression, what, seconds=20):
        deadline = time.time() + seconds
        while time.time() < deadline:
            try:
                if self.eval(expression):
                    return
            except AssertionError:
                pass
            time.sleep(0.05)
        raise AssertionError("timed out waiting for " + what)

    # --- input ------------------------------------------------------------
    KEYS = {"a": (65, "a", "KeyA"), "b": (66, "b", "KeyB"), "space": (32, " ", "Space"),
            "Up": (38, "ArrowUp", "ArrowUp"), "Return": (13, "Enter", "Enter"),
            "Escape": (27, "Escape", "Escape"), "l": (76, "l", "KeyL"), "r": (82, "r", "KeyR"),
            "y": (89, "y", "KeyY"), "Prior": (33, "PageUp", "PageUp"), "x": (88, "x", "KeyX"),
            "Down": (40, "ArrowDown", "ArrowDown"), "Right": (39, "ArrowRight", "ArrowRight"),
            "Left": (37, "ArrowLeft", "ArrowLeft"), "c": (67, "c", "KeyC")}

    def key(self, name, down):
        code, key, dom = self.KEYS[name]
        self.send("Input.dispatchKeyEvent", type="keyDown" if down else "keyUp",
                  windowsVirtualKeyCode=code, key=key, code=dom)

    def press(self, name, hold=0.15, gap=0.15):
        self.key(name, True)
        time.sleep(hold)
        self.key(name, False)
        time.sleep(gap)

    def centre(self, selector):
        box = self.eval("(() => { const r = document.querySelector(%s).getBoundingClientRect();"
                        " return [r.left + r.width / 2, r.top + r.height / 2]; })()" % json.dumps(selector))
        return box

    def click(self, selector, hold=0.15, gap=0.15):
        """Presses the page element with the mouse, holds it, and lets go."""
        x, y = self.centre(selector)
        self.send("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        self.send("Input.dispatchMouseEvent", type="mousePressed", x=x, y=y, button="left", clickCount=1)
        time.sleep(hold)
        self.send("Input.dispatchMouseEvent", type="mouseReleased", x=x, y=y, button="left", clickCount=1)
        time.sleep(gap)

    def tap(self, selector, hold, gap=0.15):
        """One finger on the element for `hold` seconds."""
        x, y = self.centre(selector)
        self.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y, "id": 0}])
        time.sleep(hold)
        self.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        time.sleep(gap)

    def touch(self, selectors, hold=0.15, gap=0.15, together=False):
        """Touches the elements one finger each, the later ones while the earlier are held
        (or all at the same moment)."""
        points = []
        for i, selector in enumerate(selectors):
            x, y = self.centre(selector)
            points.append({"x": x, "y": y, "id": i})
            if together and i < len(selectors) - 1:
                continue
            self.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=list(points))
            time.sleep(hold)
        self.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        time.sleep(gap)

    # --- output -----------------------------------------------------------
    def canvas(self):
        """The frame on the canvas as RGB bytes, 320 x 240: the canvas holds it enlarged k times,
        and each k x k block is read at its top-left pixel."""
        data = self.eval("(() => { const c = document.getElementById('screen'), k = c.width / 320;"
                         " const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data; let s = '';"
                         " for (let y = 0; y < 240; y++) for (let x = 0; x < 320; x++) {"
                         " const i = 4 * (y * k * c.width + x * k);"
                         " s += String.fromCharCode(d[i], d[i+1], d[i+2]); }"
                         " return btoa(s); })()")
        return base64.b64decode(data)

    def frame(self):
        """The canvas once it has stopped changing."""
        data = self.canvas()
        for _ in range(20):
            time.sleep(0.15)
            again = self.canvas()
            if again == data:
                break
            data = again
        return data

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        shutil.rmtree(self.profile, ignore_errors=True)
