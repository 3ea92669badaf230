#!/usr/bin/env python3
"""Inserting a picture leaves no trace outside the entry: the clipboard and the user folder stay as they were.

    picture_leaves_no_trace.py [APP_DIR] [GUIPROBE_DIR] [--shots DIR]

The folders are found as for paste_after_picture.py, whose steps this scenario shares.

Another program owns the X clipboard with a line of text. A user opens the writer and inserts
a wide picture through 图片, which the writer scales to the page by way of user/btemp; then a
file that is not a picture, which is refused. The clipboard still holds the text from the
other program, and no btemp file is left in the user folder. Then the other program offers a
PNG picture instead, a small picture is inserted, and the clipboard still offers those PNG
bytes. The pictures are checked by pixels in the writer and, after saving, in the reader.

Prints PASS or FAIL with the reason; exits 0 only on PASS.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from paste_after_picture import (OBJECT, WRITER, Failure, Scenario, check, done,  # noqa: E402
                                 red_blobs, run_main, write_png)

CLIPBOARD_TEXT = '别人的剪贴板 other words'
WIDE = (600, 300)
SMALL = (40, 30)
CLIPBOARD_PICTURE = (20, 20)
BLUE = (0, 0, 255)
REFUSED = '该文件不是图片文件或者已损坏'
BOTH = OBJECT + '\nx\n' + OBJECT


class NoTrace(Scenario):
    def __init__(self, probe_mod, app, shots, files):
        super().__init__(probe_mod, app, shots)
        self.files = files
        self.owner = None

    def left_in_user_folder(self):
        return sorted(f for f in os.listdir(os.path.join(self.app, 'user')) if f.startswith('btemp'))

    def clipboard(self, target):
        r = subprocess.run(['xclip', '-o', '-selection', 'clipboard', '-t', target], env=self.p.env,
                           capture_output=True, timeout=5)
        return r.stdout if r.returncode == 0 else None

    def offer_picture_on_clipboard(self, path):
        """Another program owns the clipboard with the PNG file at path, as an image viewer would."""
        self.owner = subprocess.Popen(
            ['xclip', '-quiet', '-selection', 'clipboard', '-t', 'image/png', '-i', path],
            env=self.p.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        with open(path, 'rb') as f:
            png = f.read()
        self.p.wait_for(lambda: self.clipboard('image/png') == png, 5,
                        what='the other program to own the clipboard with a picture')
        return png

    def pictures_on_screen(self, body, where):
        shot = self.p.screenshot(os.path.join(self.shots, where + '.png'))
        return sorted((w, h) for _, _, w, h in red_blobs(shot, body.extents))

    def check_no_trace(self, what):
        left = self.left_in_user_folder()
        check(not left, '%s: nothing of the scaled picture is left in user/ (found %s)'
              % (what, ', '.join(left) or 'nothing'))

    def run(self):
        p = self.p = self.probe_mod.Probe()
        try:
            self.start_and_log_in()
            self.open_writer()

            p.set_clipboard(CLIPBOARD_TEXT)
            self.insert_picture(self.files['wide'], OBJECT)
            self.check_no_trace('after a wide picture')
            check(p.get_clipboard() == CLIPBOARD_TEXT,
                  'after a wide picture the clipboard still holds the other program\'s text (%r)'
                  % p.get_clipboard())
            scaled = self.pictures_on_screen(self.body(WRITER), 'writer-wide-picture')
            check(len(scaled) == 1, 'the writer shows one red picture (%s)' % scaled)
            w, h = scaled[0]
            check(240 <= w < WIDE[0] and abs(w - 2 * h) <= 2,
                  'the wide picture is scaled to the page, keeping its shape (%dx%d)' % (w, h))

            self.choose_picture(self.files['refused'])
            message = p.get(name=REFUSED, timeout=10)
            done('a file that is not a picture is refused with %r' % message.name)
            p.key('Return')
            p.wait_for(lambda: p.find(name=REFUSED) is None, 5, what='the message to close')
            self.check_no_trace('after a refused file')
            check(p.get_clipboard() == CLIPBOARD_TEXT,
                  'after a refused file the clipboard still holds the other program\'s text')

            png = self.offer_picture_on_clipboard(self.files['clipboard'])
            p.click(self.body(WRITER))
            # A line of text between keeps the two pictures apart on screen.
            p.key('ctrl+End', 'Return')
            p.type_text('x', via='keys')
            p.key('Return')
            self.insert_picture(self.files['small'], BOTH)
            self.check_no_trace('after a small picture')
            check(self.clipboard('image/png') == png,
                  'after a small picture the clipboard still offers the other program\'s PNG')
            in_writer = self.pictures_on_screen(self.body(WRITER), 'writer-both-pictures')
            check(in_writer == sorted([scaled[0], SMALL]),
                  'the writer shows the scaled and the small picture (%s)' % in_writer)

            body = self.save_and_show_entry()
            check(body.text == BOTH, 'the reader shows the saved entry (%r)' % body.text)
            in_reader = self.pictures_on_screen(body, 'reader-after-save')
            check(in_reader == in_writer, 'the reader shows the same two pictures (%s)' % in_reader)
            self.check_no_trace('after saving')
        except (Failure, self.probe_mod.ProbeError) as e:
            self.report_failure()
            raise Failure(str(e))
        finally:
            if self.owner is not None:
                self.owner.kill()
                self.owner.wait()
            p.stop()


def main():
    def scenario(probe, app, scratch, shots):
        files = {name: os.path.join(scratch, name + ext) for name, ext in
                 (('wide', '.png'), ('small', '.png'), ('clipboard', '.png'), ('refused', '.jpg'))}
        write_png(files['wide'], WIDE)
        write_png(files['small'], SMALL)
        write_png(files['clipboard'], CLIPBOARD_PICTURE, BLUE)
        with open(files['refused'], 'wb') as f:
            f.write('这不是图片'.encode('utf-8'))
        NoTrace(probe, app, shots, files).run()

    return run_main(__doc__, scenario,
                    'inserting pictures left the clipboard as it was and no scaled picture behind')


if __name__ == '__main__':
    sys.exit(main())
