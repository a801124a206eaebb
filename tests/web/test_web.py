"""The web build in headless Chromium against the desktop build under Xvfb: the same frames
pixel for pixel, the page's buttons and the keyboard, the bank kept across reloads, banks
brought in from a file or a link checked before they are taken, and the page's texts in the
program's language.

Needs ZUVIK_WEB_DIR (the built web folder) and ZUVIK_BIN (the desktop program).
"""

import base64
import json
import os
import shutil
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "scenario"))
sys.path.insert(0, os.path.join(HERE, "..", "robust"))
sys.path.insert(0, HERE)

from savefile import T_HOCH, T_MINUS, T_X, encode, number  # noqa: E402
from zuvik_session import ScenarioTest, Session  # noqa: E402
from cdp import Browser, Server, find_chromium  # noqa: E402

WEB_DIR = os.environ.get("ZUVIK_WEB_DIR", os.path.join(HERE, "..", "..", "build-web", "web"))

# Two formulas, both plotted: "x" in colour 3 and "2" in colour 7; German, 25 percent, Move mode.
TWO_FORMULAS = encode([[T_X], [number(2)]], colours=[3, 7], flags=[1, 1])


# One formula, "x" in colour 9, plotted; German, 25 percent, Move mode.
ONE_FORMULA = encode([[T_X]], colours=[9], flags=[1])

# x ^ 2 - 2 in colour 3, plotted; German, 25 percent, Show mode.
PARABOLA = encode([[T_X, T_HOCH, number(2), T_MINUS, number(2)]], colours=[3], flags=[1], drawmode=1)


def rgb565(pixels):
    """The frame as the program drew it: 16-bit colours, whatever the display widened them to."""
    return bytes(c >> (2 if i % 3 == 1 else 3) for i, c in enumerate(pixels))


def differences(a, b):
    a, b = rgb565(a), rgb565(b)
    return [(i // 3 % 320, i // 3 // 320) for i in range(0, min(len(a), len(b)), 3) if a[i:i + 3] != b[i:i + 3]]


class PageTest(ScenarioTest):
    """A fresh headless Chromium (preferring LANGUAGES) and a server for the web folder."""
    LANGUAGES = "en-US,en"

    def setUp(self):
        super().setUp()
        if find_chromium() is None:
            self.fail("chromium is missing: install chromium")
        if not os.path.exists(os.path.join(WEB_DIR, "zuvik.wasm")):
            self.fail("web folder not built: %s" % WEB_DIR)
        self.server = Server(WEB_DIR)
        self.browser = Browser(languages=self.LANGUAGES)
        self.addCleanup(self.browser.close)
        self.addCleanup(self.server.close)

    def assert_same_frame(self, desktop, web, what):
        diff = differences(desktop.pixels, web)
        if diff:
            with open("/tmp/zuvik-web-%s.rgb" % what.replace(" ", "-"), "wb") as f:
                f.write(web)
            desktop.save_png("/tmp/zuvik-web-%s-desktop.png" % what.replace(" ", "-"))
        self.assertEqual(len(diff), 0, "%s: %d pixels differ, first at %r" % (what, len(diff), diff[:5]))

    def open_page(self, fragment=""):
        b = self.browser
        b.navigate(self.server.url + "index.html" + fragment)
        b.wait("typeof Module !== 'undefined' && Module.zuvikFrames > 1", "the program's first frames")
        return b.eval("Module.zuvikFirstFrameMs")

    def stored_bank(self):
        data = self.browser.eval("(() => { try { const b = Module.FS.readFile('/bank/zuvik.dat');"
                                 " let s = ''; for (const c of b) s += String.fromCharCode(c); return btoa(s); }"
                                 " catch (e) { return null; } })()")
        return None if data is None else base64.b64decode(data)

    def status(self):
        return self.browser.eval("document.getElementById('status').textContent")


class WebTest(PageTest):
    # A German browser: a fresh page then starts in German, as a fresh desktop program does.
    LANGUAGES = "de-DE,de"

    def test_frames_buttons_and_the_kept_bank(self):
        b = self.browser
        # The desktop build: the list, a formula typed in the editor, the list again, its plot.
        with Session() as s:
            desktop = {"list": s.screenshot()}
            s.press("a")
            s.press("space")
            s.press("b")
            s.press("space")
            s.keydown("Up")
            s.press("b")
            s.keyup("Up")
            s.press("b")
            desktop["editor"] = s.screenshot()
            s.press("Escape")
            s.pause(0.3)
            desktop["stored"] = s.screenshot()
            desktop_bank = s.savefile()  # written when the editor was left
            s.press("Return")
            s.pause(1.0)
            desktop["plot"] = s.screenshot()

        first_ms = self.open_page()
        # Reported, not asserted: how fast the first frame comes is a measure of the
        # machine as much as of the page.
        print("first frame after %.0f ms" % first_ms, file=sys.stderr)
        self.assert_same_frame(desktop["list"], b.frame(), "first frame")
        # The screen is enlarged by a whole factor, without smoothing.
        width = b.eval("document.getElementById('screen').getBoundingClientRect().width")
        self.assertEqual(b.eval("document.getElementById('screen').width") % 320, 0)
        self.assertEqual(width * b.eval("devicePixelRatio"), b.eval("document.getElementById('screen').width"))
        self.assertGreaterEqual(width, 640)
        self.assertIn(b.eval("getComputedStyle(document.getElementById('screen')).imageRendering"),
                      ("pixelated", "crisp-edges"))
        self.assertIsNone(self.stored_bank(), "a fresh browser has no bank")
        self.assertEqual(b.eval("getComputedStyle(document.getElementById('offer')).display"), "none",
                         "no link, no offer")

        # The same formula, typed with keys, the mouse on the page's buttons, and touch.
        b.press("a")
        b.click("[data-button='9']")                        # Select
        b.press("b")
        b.press("space")
        b.touch(["[data-button='0']", "[data-button='13']"])  # Up held, then B
        b.click("[data-button='13']")                       # B
        self.assert_same_frame(desktop["editor"], b.frame(), "editor")
        b.touch(["[data-button='10']", "[data-button='11']"], together=True)  # L and R
        time.sleep(0.3)
        self.assert_same_frame(desktop["stored"], b.frame(), "list with the formula")
        self.assertEqual(self.stored_bank(), desktop_bank)
        b.click("[data-button='8']")                        # Start: plot
        time.sleep(1.0)
        self.assert_same_frame(desktop["plot"], b.frame(), "plot")

        # The bank outlives a reload.
        time.sleep(0.5)
        b.reload()
        b.wait("typeof Module !== 'undefined' && Module.zuvikFrames > 1", "the frames after a reload")
        self.assert_same_frame(desktop["stored"], b.frame(), "list after a reload")
        self.assertEqual(self.stored_bank(), desktop_bank)

        # The page's download button hands out the bank as zuvik.dat.
        downloads = tempfile.mkdtemp(prefix="zuvik-web-downloads-")
        self.addCleanup(shutil.rmtree, downloads, True)
        b.send("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
        b.eval("document.getElementById('download').click()")
        saved = os.path.join(downloads, "zuvik.dat")
        for _ in range(100):
            if os.path.exists(saved) and os.path.getsize(saved) == len(desktop_bank):
                break
            time.sleep(0.1)
        with open(saved, "rb") as f:
            self.assertEqual(f.read(), desktop_bank)

        # A damaged bank file is refused; the bank stays.
        # Files handed to the file chooser come from the local disk, not from the server.
        folder = tempfile.mkdtemp(prefix="zuvik-web-")
        self.addCleanup(shutil.rmtree, folder, True)
        damaged = os.path.join(folder, "damaged.dat")
        with open(damaged, "wb") as f:
            f.write(TWO_FORMULAS[:-3])
        node = b.send("DOM.querySelector", nodeId=b.send("DOM.getDocument")["root"]["nodeId"],
                      selector="#upload")["nodeId"]
        b.send("DOM.setFileInputFiles", files=[damaged], nodeId=node)
        b.wait("document.getElementById('status').textContent.startsWith('Abgelehnt')", "the refusal")
        self.assertIn("damaged.dat", self.status())
        time.sleep(0.3)
        self.assert_same_frame(desktop["stored"], b.frame(), "list after a damaged file")
        self.assertEqual(self.stored_bank(), desktop_bank)

        # A damaged link changes nothing either, opened in a new page or in the running one.
        damaged_link = "#bank=" + base64.urlsafe_b64encode(TWO_FORMULAS[:-1]).decode().rstrip("=")
        for fresh in (False, True):
            b.eval("document.getElementById('status').textContent = ''")
            if fresh:
                b.navigate("about:blank")
                self.open_page(damaged_link)
            else:
                b.eval("location.hash = %r" % damaged_link)
            b.wait("document.getElementById('status').textContent.startsWith('Abgelehnt')", "the link's refusal")
            self.assertIn("Link", self.status())
            self.assertEqual(b.eval("location.hash"), "")
            self.assertEqual(self.stored_bank(), desktop_bank)
            self.assert_same_frame(desktop["stored"], b.frame(), "list after a damaged link")
        b.eval("document.getElementById('status').textContent = ''")
        b.eval("location.hash = '#bank=' + 'A'.repeat((1 << 20) + 4)")
        b.wait("document.getElementById('status').textContent.includes('zu gro\u00df')", "the long link's refusal")
        self.assertEqual(self.stored_bank(), desktop_bank)
        b.navigate("about:blank")

        # A link's bank replaces the stored one once the person agrees.
        with Session(savefile=TWO_FORMULAS) as s:
            two = s.screenshot()
            # The calculator: 2 + 3, evaluated by Start.
            s.press("y")
            for key in ("Up", "Up", "Prior"):
                s.press("space")
                s.keydown(key)
                s.press("b")
                s.keyup(key)
            s.press("space")
            s.press("Return")
            calculator = s.screenshot()
        self.open_page("#bank=" + base64.urlsafe_b64encode(TWO_FORMULAS).decode().rstrip("="))
        b.wait("getComputedStyle(document.getElementById('offer')).display !== 'none'", "the link's offer")
        self.assertEqual(self.stored_bank(), desktop_bank, "nothing changes before the person agrees")
        b.eval("document.getElementById('agree').click()")
        time.sleep(0.5)
        b.wait("typeof Module !== 'undefined' && Module.zuvikFrames > 1 && location.hash === ''",
               "the page with the link's bank")
        self.assertEqual(self.stored_bank(), TWO_FORMULAS)
        self.assert_same_frame(two, b.frame(), "list of the link's bank")
        # The calculator, with the page's buttons and the keyboard mixed.
        b.press("y")
        b.press("space")
        b.touch(["[data-button='0']", "[data-button='13']"])   # Up held, then B: 2
        b.click("[data-button='9']")                           # Select
        b.key("Up", True)
        b.press("b")
        b.key("Up", False)                                     # +
        b.press("space")
        b.touch(["[data-button='7']", "[data-button='13']"])   # up-right held, then B: 3
        b.press("space")
        b.click("[data-button='8']")                           # Start
        self.assert_same_frame(calculator, b.frame(), "calculator")
        b.press("Escape")
        time.sleep(0.3)
        self.assert_same_frame(two, b.frame(), "list after the calculator")

        # The page's link carries the same bytes.
        b.eval("document.getElementById('makelink').click()")
        b.wait("document.getElementById('link').value !== ''", "the bank link")
        link = b.eval("document.getElementById('link').value")
        code = link.split("#bank=")[1]
        self.assertEqual(base64.urlsafe_b64decode(code + "=" * (-len(code) % 4)), TWO_FORMULAS)

        # L and R on the list end the program; the bank it saved on the way out is kept.
        b.eval("document.activeElement.blur()")  # keys typed into the link's field stay there
        b.press("Escape")
        b.wait("Module.zuvikEndedNow === true", "the program's end")
        self.assertIn("beendet", self.status())
        self.assertEqual(self.stored_bank(), TWO_FORMULAS)
        b.reload()
        b.wait("typeof Module !== 'undefined' && Module.zuvikFrames > 1", "the frames after the end")
        self.assert_same_frame(two, b.frame(), "list after the end")

    # The page's own texts, by element, as each language shows them; the console's buttons keep
    # the names the console prints.
    PAGE_TEXTS = {
        "de": {
            "#help": "Tasten: Pfeile oder Ziffernblock = Stick, Pos1/Bild\u2191/Ende/Bild\u2193 = Diagonalen, "
                     "Ziffernblock 5 oder C = Stick-Klick, Eingabe = Start, Leertaste = Select, L, R, A, B, X, Y, "
                     "+ und \u2212 = Lautst\u00e4rke, Esc = L und R zusammen. Mit der Maus: ein Klick auf den "
                     "Stick h\u00e4lt ihn gedr\u00fcckt bis zum n\u00e4chsten anderen Knopf (Stick, dann B tippt "
                     "die Taste des Tastenfelds); L+R dr\u00fcckt beide zusammen.",
            "#download": "Bank herunterladen (zuvik.dat)",
            "#uploadbutton": "Bank aus Datei laden",
            "#copylink": "Link kopieren",
            "#restart": "Zuvik neu starten",
            "#makelink": "Bank-Link erzeugen",
            "#agree": "Meine Bank ersetzen",
            "#decline": "Meine Bank behalten",
        },
        "en": {
            "#help": "Keys: arrows or keypad = stick, Home/PgUp/End/PgDn = diagonals, keypad 5 or C = stick click, "
                     "Enter = Start, Space = Select, L, R, A, B, X, Y, + and \u2212 = volume, Esc = L and R together. "
                     "With the mouse: a click on the stick keeps it pushed until the next other button (stick, then "
                     "B types the keypad's key); L+R presses both together.",
            "#download": "Download bank (zuvik.dat)",
            "#uploadbutton": "Load bank from file",
            "#copylink": "Copy link",
            "#restart": "Start Zuvik again",
            "#makelink": "Make bank link",
            "#agree": "Replace my bank",
            "#decline": "Keep my bank",
        },
    }
    PLACEHOLDERS = {"de": "Bank-Link", "en": "bank link"}
    DAMAGED_LINK = {"de": "Abgelehnt: die Bank des Links ist besch\u00e4digt. Nichts wurde ge\u00e4ndert.",
                    "en": "Refused: the link's bank is damaged. Nothing changed."}
    CONSOLE_BUTTONS = {"10": "L", "11": "R", "12": "A", "13": "B", "14": "X", "15": "Y",
                       "8": "Start", "9": "Select", "16": "Vol+", "17": "Vol\u2212"}

    def assert_page_speaks(self, lang):
        b = self.browser
        self.assertEqual(b.eval("document.documentElement.lang"), lang)
        shown = b.eval("(() => { const t = {}; for (const s of %s) t[s] = document.querySelector(s).textContent;"
                       " return t; })()" % json.dumps(sorted(self.PAGE_TEXTS[lang])))
        self.assertEqual(shown, self.PAGE_TEXTS[lang])
        self.assertEqual(b.eval("document.getElementById('link').placeholder"), self.PLACEHOLDERS[lang])
        buttons = b.eval("(() => { const t = {}; for (const e of document.querySelectorAll('[data-button]'))"
                         " t[e.dataset.button] = e.textContent; return t; })()")
        self.assertEqual({k: buttons[k] for k in self.CONSOLE_BUTTONS}, self.CONSOLE_BUTTONS)

    def test_window_tangent_and_area_as_on_the_desktop(self):
        """A window of one's own typed on the window screen, then in the plotter the snapped
        cross-hair's tangent and the area between the zeros: the same frames as the desktop's."""
        b = self.browser
        keys = [["Left"], ["Down"], ["a"], ["b"], ["Return"], ["x"],  # x max 5 on the window screen
                ["Return"], ["space"],                                # plot, snap to the parabola
                ["c"], ["c"], ["a"], ["c"], ["c"], ["a"], ["b"]]      # area between the zeros, tangent
        frames = {}
        with Session(savefile=PARABOLA) as s:
            for i, key in enumerate(keys):
                s.press(*key)
                if i in (4, 14):
                    s.pause(0.5)
                    frames[i] = s.screenshot()
        self.open_page("#bank=" + base64.urlsafe_b64encode(PARABOLA).decode().rstrip("="))
        b.wait("getComputedStyle(document.getElementById('offer')).display !== 'none'", "the link's offer")
        b.eval("document.getElementById('agree').click()")
        time.sleep(0.5)
        b.wait("typeof Module !== 'undefined' && Module.zuvikFrames > 1 && location.hash === ''",
               "the page with the link's bank")
        for i, key in enumerate(keys):
            b.press(*key)
            if i in (4, 14):
                time.sleep(0.5)
                self.assert_same_frame(frames[i], b.frame(), "window screen" if i == 4 else "tangent and area")

    def damaged_link_refused(self):
        b = self.browser
        b.eval("document.getElementById('status').textContent = ''")
        b.eval("location.hash = %r" % ("#bank=" + base64.urlsafe_b64encode(TWO_FORMULAS[:-1]).decode().rstrip("=")))
        b.wait("document.getElementById('status').textContent !== ''", "the link's refusal")
        return self.status()

    def switch_language(self):
        """R opens the options; Down goes to the language row, Right toggles it; X leaves and saves."""
        b = self.browser
        b.press("r")
        b.press("Down")
        b.press("Right")
        b.press("x")

    def test_the_page_speaks_the_programs_language(self):
        b = self.browser
        # The desktop program, switched to English the same way, for the bank it saves.
        with Session() as s:
            s.press("r")
            s.press("Down")
            s.press("Right")
            s.press("x")
            s.pause(0.3)
            english_bank = s.savefile()

        # A fresh bank is German, and so is the page from its first frame, messages included.
        self.open_page()
        self.assert_page_speaks("de")
        self.assertEqual(self.damaged_link_refused(), self.DAMAGED_LINK["de"])

        # The options screen switches the program to English; the page follows when it is left,
        # the message on show included.
        self.switch_language()
        b.wait("document.documentElement.lang === 'en'", "the page in English")
        self.assert_page_speaks("en")
        self.assertEqual(self.status(), self.DAMAGED_LINK["en"])
        self.assertEqual(self.stored_bank(), english_bank)
        self.assertEqual(self.damaged_link_refused(), self.DAMAGED_LINK["en"])

        # The stored bank brings its language back with the page, before any save.
        time.sleep(0.5)
        b.reload()
        b.wait("typeof Module !== 'undefined' && Module.zuvikFrames > 1", "the frames after a reload")
        self.assert_page_speaks("en")
        # A link's offer (of a German bank) speaks the language of the program that runs.
        b.eval("document.getElementById('status').textContent = ''")
        b.eval("location.hash = %r" % ("#bank=" + base64.urlsafe_b64encode(TWO_FORMULAS).decode().rstrip("=")))
        b.wait("getComputedStyle(document.getElementById('offer')).display !== 'none'", "the link's offer")
        self.assertEqual(b.eval("document.getElementById('offertext').textContent"),
                         "This link brings a bank of 2 formulas. Replace your bank with it?")
        # One formula is one formula.
        b.eval("document.getElementById('decline').click()")
        b.eval("location.hash = %r" % ("#bank=" + base64.urlsafe_b64encode(ONE_FORMULA).decode().rstrip("=")))
        b.wait("getComputedStyle(document.getElementById('offer')).display !== 'none'", "the second link's offer")
        self.assertEqual(b.eval("document.getElementById('offertext').textContent"),
                         "This link brings a bank of 1 formula. Replace your bank with it?")
        b.eval("document.getElementById('decline').click()")
        self.assertEqual(self.status(), "Your bank is unchanged.")
        self.assertEqual(self.stored_bank(), english_bank)

        # And back to German.
        self.switch_language()
        b.wait("document.documentElement.lang === 'de'", "the page in German again")
        self.assert_page_speaks("de")
        self.assertEqual(self.status(), "Deine Bank ist unver\u00e4ndert.")



if __name__ == "__main__":
    unittest.main()