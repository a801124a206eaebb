"""The page on phones and for everyone: layouts that fit a phone held either way and a desktop
window, crisp at any device pixel ratio, quick taps typed, a mouse alone doing everything, no
change lost when the tab closes, a second tab that does not save over the first, offline use
and installation, names and announcements for screen readers, and the page's own faults mended.

Needs ZUVIK_WEB_DIR (the built web folder) and ZUVIK_BIN (the desktop program). Prints the
figures it measures (first frames, taps, idle wake-ups) on standard error.
"""

import base64
import json
import os
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "robust"))
sys.path.insert(0, HERE)

from cdp import Browser  # noqa: E402
from savefile import decode  # noqa: E402
from test_web import TWO_FORMULAS, PageTest  # noqa: E402
from zuvik_session import Session  # noqa: E402

def formulas(bank):
    """The save file's formulas as lists of token codes, and their colours and plot flags."""
    b = decode(bank)
    return [[t[0] for t in f] for f in b["formulas"]], b["colours"], b["flags"]


def link(bank):
    return "#bank=" + base64.urlsafe_b64encode(bank).decode().rstrip("=")


# The viewports of the phones and desktop windows the page must fit: CSS pixels, device pixel
# ratio, touch.
VIEWPORTS = [
    ("phone upright", 390, 844, 3, True),
    ("small phone upright", 360, 640, 2, True),
    ("phone sideways", 844, 390, 3, True),
    ("desktop", 1280, 800, 1, False),
    ("laptop at 125 %", 1366, 657, 1.25, False),
]

LAYOUT = """(() => {
  const vw = innerWidth, vh = innerHeight, out = {outside: [], small: [], scrolls: false};
  for (const e of document.querySelectorAll('#console button')) {
    const r = e.getBoundingClientRect(), name = e.getAttribute('aria-label');
    if (r.left < 0 || r.top < 0 || r.right > vw + 0.01 || r.bottom > vh + 0.01) out.outside.push(name);
    if (r.width < 44 || r.height < 44) out.small.push([name, r.width, r.height]);
    if (getComputedStyle(e).touchAction !== 'none') out.scrolls = true;
  }
  const c = document.getElementById('screen'), r = c.getBoundingClientRect();
  out.canvas = {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height,
                pixelsWide: c.width, pixelsHigh: c.height, ratio: devicePixelRatio,
                smoothing: c.getContext('2d').imageSmoothingEnabled};
  const box = s => { const b = document.querySelector(s).getBoundingClientRect();
                     return {left: b.left, right: b.right, top: b.top, bottom: b.bottom}; };
  out.pad = box('.pad'); out.face = box('.face');
  out.horizontal = document.documentElement.scrollWidth > vw;
  out.zoomable = !/user-scalable=no|maximum-scale=1/.test(document.querySelector('meta[name=viewport]').content);
  return out; })()"""

# How many k x k blocks of the canvas are not one colour each.
UNEVEN_BLOCKS = """(() => {
  const c = document.getElementById('screen'), k = c.width / 320;
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  let uneven = 0;
  for (let y = 0; y < 240; y++) for (let x = 0; x < 320; x++) {
    const first = 4 * (y * k * c.width + x * k);
    let same = true;
    for (let j = 0; j < k && same; j++) for (let i = 0; i < k; i++) {
      const p = 4 * ((y * k + j) * c.width + x * k + i);
      if (d[p] !== d[first] || d[p + 1] !== d[first + 1] || d[p + 2] !== d[first + 2]) { same = false; break; }
    }
    if (!same) uneven++;
  }
  return uneven; })()"""


class PhoneTest(PageTest):
    # A German browser: a fresh page starts in German, as a fresh desktop program does.
    LANGUAGES = "de-DE,de"


    def open_phone(self, fragment="", viewport=("phone upright", 390, 844, 3, True)):
        _, w, h, ratio, touch = viewport
        self.browser.emulate(w, h, ratio, touch)
        return self.open_page(fragment)

    def kept_bank(self):
        """The bank as the browser keeps it for the next visit."""
        data = self.browser.eval("(() => { const s = localStorage.getItem('zuvik.dat');"
                                 " return s === null ? null : btoa(s); })()")
        return None if data is None else base64.b64decode(data)

    def take_link_bank(self, bank):
        """Opens the page with a link to `bank` and agrees to take it."""
        b = self.browser
        self.open_page(link(bank))
        b.wait("getComputedStyle(document.getElementById('offer')).display !== 'none'", "the link's offer")
        # The page starts again with the bank: wait for the new page, not the one going away.
        b.eval("window.goingAway = true; document.getElementById('agree').click()")
        b.wait("!window.goingAway && typeof Module !== 'undefined' && Module.zuvikFrames > 1",
               "the page with the link's bank")
        self.assertEqual(self.stored_bank(), bank)

    def test_every_layout_fits_and_the_screen_is_a_whole_enlargement(self):
        b = self.browser
        with Session() as s:
            desktop = s.screenshot()
        for viewport in VIEWPORTS:
            name, w, h, ratio, touch = viewport
            with self.subTest(name):
                self.open_phone(viewport=viewport)
                time.sleep(0.3)
                got = b.eval(LAYOUT)
                self.assertEqual(got["outside"], [], "controls outside the viewport")
                self.assertEqual(got["small"], [], "controls under 44 x 44 CSS px")
                self.assertFalse(got["scrolls"], "a control lets a touch scroll or zoom")
                self.assertFalse(got["horizontal"], "the page scrolls sideways")
                self.assertTrue(got["zoomable"], "pinch zoom is off for the page")
                c = got["canvas"]
                k = c["pixelsWide"] // 320
                self.assertEqual((c["pixelsWide"], c["pixelsHigh"]), (320 * k, 240 * k))
                self.assertAlmostEqual(c["width"] * ratio, 320 * k, delta=0.05, msg="canvas not at its own size")
                self.assertAlmostEqual(c["left"] * ratio, round(c["left"] * ratio), delta=0.05,
                                       msg="canvas between two device pixels")
                self.assertAlmostEqual(c["top"] * ratio, round(c["top"] * ratio), delta=0.05)
                self.assertFalse(c["smoothing"])
                self.assertTrue(c["right"] <= w and c["bottom"] <= h, "the screen leaves the viewport")
                # As large as fits: one step more would not.
                self.assertTrue((c["width"] + 320 / ratio > w) or (c["height"] + 240 / ratio > h * 0.75),
                                "%s: the screen could be larger than %d x" % (name, k))
                self.assertEqual(b.eval(UNEVEN_BLOCKS), 0)
                self.assert_same_frame(desktop, b.frame(), "first frame, " + name)
                if name.endswith("upright"):
                    self.assertLessEqual(c["bottom"], got["pad"]["top"], "the screen is on top")
                else:
                    self.assertLessEqual(got["pad"]["right"], c["left"], "the stick is left of the screen")
                    self.assertLessEqual(c["right"], got["face"]["left"], "the buttons are right of it")
                if name == "laptop at 125 %":
                    self.assertGreater(c["width"], 320, "a laptop window gets more than 1x")
                print("%s: %d device pixels a program pixel, %.0f x %.0f CSS px" % (name, k, c["width"], c["height"]),
                      file=sys.stderr)

    def type_with_taps(self, hold, taps=10):
        """Opens a new formula with A and taps B `taps` times, each held `hold` seconds; leaves
        the editor with L and R. Returns how many x the stored formula holds."""
        b = self.browser
        b.tap("[data-button='12']", 0.1, 0.3)
        for _ in range(taps):
            b.tap("[data-button='13']", hold, 0.08)
        b.touch(["[data-button='10']", "[data-button='11']"], together=True)
        b.wait("Module.zuvikStores > %d" % self.stores, "the bank saved after the editor")
        self.stores = b.eval("Module.zuvikStores")
        return len(formulas(self.stored_bank())[0][-1])

    def test_every_quick_tap_counts(self):
        b = self.browser
        with Session() as s:
            s.press("a")
            for _ in range(10):
                s.press("b", hold=0.05, gap=0.1)
            s.press("Escape")
            s.pause(0.3)
            ten = s.savefile()
        self.open_phone()
        b.eval("Module.zuvikStores = 0")
        self.stores = 0
        typed = self.type_with_taps(0.02)
        self.assertEqual(typed, 10, "of 10 taps of 20 ms")
        self.assertEqual(self.stored_bank(), ten)
        figures = [typed]
        for hold in (0.05, 0.1):
            figures.append(self.type_with_taps(hold))
        self.assertEqual(figures, [10, 10, 10])
        print("taps typed of 10 at 20/50/100 ms: %d/%d/%d" % tuple(figures), file=sys.stderr)

    def test_a_mouse_alone_types_x_squared_and_quits(self):
        b = self.browser
        # The keyboard: x, then up-left and B for ^, Select for a number, up and B for 2, Select.
        with Session() as s:
            s.press("a", "b")
            s.keydown("Home")
            s.press("b")
            s.keyup("Home")
            s.press("space")
            s.keydown("Up")
            s.press("b")
            s.keyup("Up")
            s.press("space")
            s.press("Escape")
            s.pause(0.3)
            squared = s.savefile()
            listed = s.screenshot()
        self.open_page()
        for button in ("12", "13", "1", "13", "9", "0", "13", "9", "10 11"):
            b.click("[data-button='%s']" % button, hold=0.08)
        time.sleep(0.3)
        self.assertEqual(self.stored_bank(), squared)
        self.assert_same_frame(listed, b.frame(), "list after the mouse's formula")
        self.assertEqual(b.eval("document.querySelectorAll('.held, .latched').length"), 0, "a button stays held")
        b.click("[data-button='10 11']")
        b.wait("Module.zuvikEndedNow === true", "the program's end")
        # The end is plain to see, and the program starts again from the page.
        self.assertTrue(b.eval("!document.getElementById('ended').hidden"))
        self.assertEqual(b.eval("document.getElementById('restart').textContent"), "Zuvik neu starten")
        b.eval("document.getElementById('restart').click()")
        b.wait("typeof Module !== 'undefined' && Module.zuvikFrames > 1 && !Module.zuvikEndedNow",
               "the program started again")
        self.assert_same_frame(listed, b.frame(), "list after starting again")

    def test_list_changes_survive_closing_the_tab(self):
        b = self.browser
        # Mark, colour and delete on the list: no screen that saves is opened.
        with Session(savefile=TWO_FORMULAS) as s:
            s.press("space", "plus", "Down", "x")
            s.pause(0.3)
            changed = s.screenshot()
            s.quit()
            expected = s.savefile()
        self.take_link_bank(TWO_FORMULAS)
        for button in ("9", "16", "4", "14"):
            b.tap("[data-button='%s']" % button, 0.08)
        time.sleep(0.3)
        self.assert_same_frame(changed, b.frame(), "list after the changes")
        old = b.target
        b.new_tab()
        b.close_tab(old)
        self.open_page()
        self.assertEqual(self.stored_bank(), expected)
        self.assert_same_frame(changed, b.frame(), "list in a new tab")

    def test_a_second_tab_does_not_save_over_the_first_until_it_takes_over(self):
        b = self.browser
        self.take_link_bank(TWO_FORMULAS)
        first = b.target
        b.new_tab()
        self.open_page()
        b.wait("!document.getElementById('tabs').hidden", "the second tab's notice")
        self.assertIn("anderen Tab", b.eval("document.getElementById('tabs').textContent"))
        # A formula deleted here is saved by the program, but not kept for the next visit.
        b.tap("[data-button='14']", 0.08)
        b.wait("Module.FS.readFile('/bank/zuvik.dat')[0] === 1", "the program's save")
        self.assertEqual(self.kept_bank(), TWO_FORMULAS)
        second = b.target
        # The first tab still keeps its changes; the second takes over with them.
        b.switch_to(first)
        stores = b.eval("Module.zuvikStores")
        b.tap("[data-button='16']", 0.08)  # the colour of formula 1
        b.wait("Module.zuvikStores > %d" % stores, "the first tab's save")
        b.switch_to(second)
        b.eval("window.goingAway = true; document.getElementById('takeover').click()")
        b.wait("!window.goingAway && typeof Module !== 'undefined' && Module.zuvikFrames > 1"
               " && document.getElementById('tabs').hidden", "the second tab with the bank")
        self.assertEqual(formulas(self.stored_bank()), formulas(self.kept_bank()))
        self.assertEqual(formulas(self.stored_bank())[1], [4, 7], "the first tab's change")
        # The first tab says it let go, and saves no more.
        b.switch_to(first)
        self.assertIn("Ein anderer Tab", self.status())
        b.tap("[data-button='14']", 0.08)
        b.wait("Module.FS.readFile('/bank/zuvik.dat')[0] === 1", "the first tab's own save")
        self.assertEqual(formulas(self.kept_bank())[1], [4, 7], "the first tab no longer saves")

    def test_offline_and_installable(self):
        b = self.browser
        cold = self.open_page()
        b.wait("navigator.serviceWorker.controller !== null", "the service worker", seconds=30)
        errors = b.send("Page.getInstallabilityErrors")["installabilityErrors"]
        self.assertEqual(errors, [])
        manifest = b.send("Page.getAppManifest")
        self.assertEqual(manifest.get("errors", []), [])
        b.reload()
        b.wait("typeof Module !== 'undefined' && Module.zuvikFrames > 1", "the frames after a reload")
        warm = b.eval("Module.zuvikFirstFrameMs")
        # The server goes away: the page, the program and its data come from the worker.
        with Session() as s:
            first = s.screenshot()
        self.server.close()
        b.reload()
        b.wait("typeof Module !== 'undefined' && Module.zuvikFrames > 1", "the frames offline")
        offline = b.eval("Module.zuvikFirstFrameMs")
        self.assert_same_frame(first, b.frame(), "first frame offline")
        print("first frame: cold %.0f ms, warm %.0f ms, offline %.0f ms" % (cold, warm, offline), file=sys.stderr)
        favicon = b.eval("document.querySelector('link[rel=icon]').href")
        self.assertTrue(favicon.endswith("icon-192.png"))

    def test_names_and_announcements_for_screen_readers(self):
        b = self.browser
        self.open_page()
        nodes = b.send("Accessibility.getFullAXTree")["nodes"]
        named = {}
        for node in nodes:
            role = node.get("role", {}).get("value")
            name = node.get("name", {}).get("value", "")
            if node.get("ignored"):
                continue
            if role in ("button", "textbox", "image", "img"):
                self.assertNotEqual(name.strip(), "", "a %s without a name" % role)
                named[name] = role
        for name in ("Stick hoch-links", "Stick-Klick", "A", "Lauter", "Leiser", "L und R zusammen",
                     "Bildschirm von Zuvik", "Bank aus Datei laden", "Link kopieren", "Bank-Link"):
            self.assertIn(name, named)
        # The calculator: 2 + 3, evaluated by Start; the live region says the solution.
        for key in ("y", "space"):
            b.press(key)
        for direction in ("Up", "Up", "Prior"):
            b.key(direction, True)
            b.press("b")
            b.key(direction, False)
            b.press("space")
        b.press("Return")
        b.wait("document.getElementById('announce').textContent !== ''", "the announcement")
        self.assertEqual(b.eval("document.getElementById('announce').textContent"), "L\u00f6sung: 5.0000000000")
        self.assertEqual(b.eval("document.getElementById('announce').getAttribute('aria-live')"), "polite")

    def test_the_page_s_buttons_work_from_the_keyboard_and_keys_reach_the_program_otherwise(self):
        b = self.browser
        self.open_page()
        # Tab reaches the page's buttons (the console's buttons are left out: keys stand for them).
        b.send("Input.dispatchKeyEvent", type="keyDown", windowsVirtualKeyCode=9, key="Tab", code="Tab")
        b.send("Input.dispatchKeyEvent", type="keyUp", windowsVirtualKeyCode=9, key="Tab", code="Tab")
        self.assertEqual(b.eval("document.activeElement.id"), "download")
        b.eval("document.getElementById('makelink').focus()")
        b.eval("window.sentEvents = 0; const push = Module.zuvikEvents.push.bind(Module.zuvikEvents);"
               " Module.zuvikEvents.push = e => { sentEvents++; return push(e); }")
        sent = "window.sentEvents"
        before = b.eval(sent)
        b.send("Input.dispatchKeyEvent", type="keyDown", windowsVirtualKeyCode=13, key="Enter", code="Enter", text="\r")
        b.send("Input.dispatchKeyEvent", type="keyUp", windowsVirtualKeyCode=13, key="Enter", code="Enter")
        b.wait("document.getElementById('link').value.includes('#bank=')", "the link made by Enter")
        self.assertEqual(b.eval(sent), before, "Enter on a page button went to the program")
        self.assertEqual(b.eval("document.activeElement.id"), "makelink")
        # A click leaves the keyboard with the program: making a link steals nothing.
        b.eval("document.activeElement.blur()")
        b.click("#makelink")
        self.assertEqual(b.eval("document.activeElement.tagName"), "BODY")
        before = b.eval(sent)
        b.press("y")
        self.assertEqual(b.eval(sent), before + 2, "Y went to the page, not the program")

    def test_the_page_s_own_faults(self):
        b = self.browser
        self.open_page()
        # Two files checked in one turn each get their own verdict: a damaged one is refused
        # although a whole one was checked beside it.
        verdicts = b.eval("""new Promise(resolve => {
            Module.FS.writeFile('/upload/a.dat', new Uint8Array([2, 1, 0]));
            Module.FS.writeFile('/upload/b.dat', Module.FS.readFile('/upload/good.dat'));
            const got = {};
            check('/upload/a.dat', ok => { got.damaged = ok; if ('whole' in got) resolve(got); });
            check('/upload/b.dat', ok => { got.whole = ok; if ('damaged' in got) resolve(got); });
        })""".replace("Module.FS.readFile('/upload/good.dat')",
                      "new Uint8Array(%s)" % json.dumps(list(TWO_FORMULAS))), await_promise=True)
        self.assertEqual(verdicts, {"damaged": False, "whole": True})
        # A key let go while the focus is in a field is let go for the program too, and so is
        # every key when the page loses the focus.
        b.eval("window.sentEvents = []; const push = Module.zuvikEvents.push.bind(Module.zuvikEvents);"
               " Module.zuvikEvents.push = e => { sentEvents.push(e); return push(e); }")
        b.key("Right", True)
        b.eval("document.getElementById('link').focus()")
        b.key("Right", False)
        b.eval("document.activeElement.blur()")
        b.key("Down", True)
        b.eval("window.dispatchEvent(new Event('blur'))")
        self.assertEqual(b.eval("sentEvents"), [3 * 65536 + 39, 4 * 65536 + 39, 3 * 65536 + 40, 4 * 65536 + 40])

    def test_a_first_visit_speaks_the_browser_s_language_and_a_failed_load_says_so(self):
        self.browser.close()
        self.browser = b = Browser(languages="en-US,en")
        self.addCleanup(b.close)
        # The program cannot be fetched: a message instead of a black screen.
        b.send("Network.enable")
        b.send("Network.setBlockedURLs", urls=["*zuvik.wasm*"])
        b.navigate(self.server.url + "index.html")
        b.wait("document.getElementById('loading').textContent.includes('could not be loaded')", "the failure")
        self.assertIn("could not be loaded", self.status())
        b.send("Network.setBlockedURLs", urls=[])
        with Session() as s:
            s.press("r", "Down", "Right", "x")
            s.pause(0.3)
            english = s.screenshot()
        self.open_page()
        self.assertEqual(b.eval("document.documentElement.lang"), "en")
        self.assert_same_frame(english, b.frame(), "first frame of an English browser")
        self.assertIsNone(self.stored_bank(), "nothing is stored before the program saves")

    def test_idle_page_wakes_rarely(self):
        b = self.browser
        b.send("Page.addScriptToEvaluateOnNewDocument", source="""
            window.zuvikTimers = 0;
            const later = window.setTimeout;
            window.setTimeout = function (f, ms) { window.zuvikTimers++; return later.apply(window, arguments); };""")
        self.open_page()
        time.sleep(1.0)
        start = b.eval("window.zuvikTimers")
        time.sleep(3.0)
        rate = (b.eval("window.zuvikTimers") - start) / 3.0
        print("idle wake-ups: %.1f a second" % rate, file=sys.stderr)
        self.assertLess(rate, 80)


if __name__ == "__main__":
    unittest.main()
