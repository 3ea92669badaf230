#!/usr/bin/env python3
"""Text pasted behind a picture stays text, from the writer through the diary file to the reader.

    paste_after_picture.py [APP_DIR] [GUIPROBE_DIR] [--shots DIR]

APP_DIR is a laid-out application folder (the program with skin/ and sud/ beside it;
$VELLUMINE_APP_DIR, else build/Vellumine of this repository). It is copied to a scratch
folder with an empty user/, so the run starts from a fresh diary and never touches the
diary in APP_DIR. GUIPROBE_DIR holds the gui-probe harness ($GUIPROBE_DIR, else
../shared/gui-probe beside this repository).

A user logs in, opens the writer, types a line, inserts a small red picture through the
file dialog, goes to the end and pastes "abc表情" through the real X clipboard, and saves.
The picture's character format used to leak into the pasted characters, which then showed
and were saved as copies of the picture, losing the text. So the body is checked by its
accessible text (one object character, then the text) and by pixels (one red rectangle of
the picture's size, text drawn right of it), in the writer before saving, in the reader
after saving, and again after the program is restarted, when the entry can only have come
back from the encrypted diary file.

Prints PASS or FAIL with the reason; exits 0 only on PASS.
"""
import argparse
import os
import re
import shutil
import struct
import sys
import tempfile
import zlib

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PASSWORD = '574'
PICTURE_SIZE = (40, 30)
RED = (255, 0, 0)
PASTED = 'abc表情'
OBJECT = '\ufffc'                 # what a text widget reports for an embedded picture
EXPECTED_BODY = 'x\n' + OBJECT + PASTED
# Widgets that only one of the two book windows has, to tell which of them is showing.
READER = '全部'
WRITER = '图片'


class Failure(Exception):
    pass


def check(cond, what):
    if not cond:
        raise Failure(what)
    done(what)


def done(what):
    print('  ok  ' + what)


def write_png(path, size, colour=RED):
    """A solid RGB PNG, written by hand so the run needs no image tools."""
    w, h = size
    rows = b''.join(b'\x00' + bytes(colour) * w for _ in range(h))

    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff))

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))


def fresh_app_copy(app_dir, scratch):
    """The program folder without its diary: the first login then uses the initial password."""
    dest = os.path.join(scratch, 'app')
    shutil.copytree(app_dir, dest, ignore=lambda d, names: ['user'] if d == app_dir else [])
    os.mkdir(os.path.join(dest, 'user'))
    return dest


def red_blobs(shot, box):
    """Bounding boxes (x, y, w, h) of the 4-connected pure-red areas inside box."""
    bx, by, bw, bh = box
    x0, y0 = max(bx, 0), max(by, 0)
    x1, y1 = min(bx + bw, shot.width), min(by + bh, shot.height)
    red = set()
    for y in range(y0, y1):
        row = shot.data[(y * shot.width + x0) * 3:(y * shot.width + x1) * 3]
        for i in range(0, len(row), 3):
            r, g, b = row[i], row[i + 1], row[i + 2]
            if r >= 235 and g <= 30 and b <= 30:
                red.add((x0 + i // 3, y))
    blobs = []
    while red:
        todo = [red.pop()]
        xs, ys = [], []
        while todo:
            x, y = todo.pop()
            xs.append(x)
            ys.append(y)
            for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if n in red:
                    red.remove(n)
                    todo.append(n)
        blobs.append((min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1))
    return blobs


def ink_right_of(shot, blob, width=120):
    """Dark pixels (glyphs) on the picture's line, right of the picture."""
    x, y, w, h = blob
    count = 0
    for yy in range(y, min(y + h + 4, shot.height)):
        for xx in range(x + w + 1, min(x + w + 1 + width, shot.width)):
            if sum(shot.pixel(xx, yy)) < 250:
                count += 1
    return count


class Scenario:
    def __init__(self, probe_mod, app, shots):
        self.probe_mod = probe_mod
        self.app = app
        self.shots = shots
        self.p = None

    def body(self, window_has):
        """The rich text box of the window that shows the widget named window_has."""
        p = self.p
        for w in p.tree():
            if not w.showing or not any(n.name == window_has and n.showing for n in w.walk()):
                continue
            for n in w.walk():
                if n.role == 'text' and n.showing and 'multi-line' in n.states:
                    return n
        return None

    def look_at_body(self, body, where):
        """Screenshot the body; exactly one picture of its own size, with the text drawn after it."""
        shot = self.p.screenshot(os.path.join(self.shots, where + '.png'))
        blobs = red_blobs(shot, body.extents)
        sizes = ', '.join('%dx%d at %d,%d' % (w, h, x, y) for x, y, w, h in blobs)
        check(len(blobs) == 1, '%s: exactly one red picture in the body (found %d: %s)'
              % (where, len(blobs), sizes or 'none'))
        _, _, w, h = blobs[0]
        check(abs(w - PICTURE_SIZE[0]) <= 2 and abs(h - PICTURE_SIZE[1]) <= 2,
              '%s: the picture is %dx%d as inserted, not copies side by side (%dx%d)'
              % ((where,) + PICTURE_SIZE + (w, h)))
        check(ink_right_of(shot, blobs[0]) > 20, '%s: text is drawn right of the picture' % where)

    def check_body_text(self, body, where):
        text = body.text or ''
        check(text.count(OBJECT) == 1,
              '%s: one picture in the body text, found %d (%r)' % (where, text.count(OBJECT), text))
        check(text == EXPECTED_BODY, '%s: body reads %r (want %r)' % (where, text, EXPECTED_BODY))

    def start_and_log_in(self, env=None, started=None):
        """Starts the program with env added to its environment, runs started() once it shows,
        and logs in."""
        p = self.p
        p.start('./vellumine', cwd=self.app, env=env)
        if started:
            started()
        p.click(p.get(name='打开', window='Vellumine', timeout=10))
        login = p.find(role='dialog', name='登陆', timeout=10)
        check(login is not None, 'the login dialog opened from the cover')
        p.click(p.get(role='password text', window='登陆'))
        p.type_text(PASSWORD, via='keys')
        p.wait_for(lambda: p.get(role='password text', window='登陆').chars == len(PASSWORD), 5,
                   what='the password to be typed')
        p.click(p.get(name='确定', role='push button', window='登陆'))
        p.wait_for(lambda: self.body(READER) and p.find(role='dialog', name='登陆') is None, 15,
                   what='the reader after login')
        done('the reader opened after login')

    def show_all_entries(self):
        """The reader opens on the frequent list; the new entry is under 全部."""
        p = self.p
        p.click(p.get(name=READER, timeout=5))

        def entry_shown():
            body = self.body(READER)
            return body if body is not None and body.text else None
        return p.wait_for(entry_shown, 10, what='an entry in the reader after choosing 全部')

    def open_writer(self):
        self.choose_from_main_menu('记事')
        body = self.p.wait_for(lambda: self.body(WRITER), 10, what='the writer')
        done('记事 opened the writer')
        return body

    def choose_picture(self, path):
        """Clicks 图片 and gives path to its file dialog."""
        p = self.p
        p.click(p.get(name=WRITER, role='push button'))
        dialog = p.wait_for(lambda: p.find(role='dialog'), 10, what='the picture file dialog')
        name_box = p.get(role='text', window=dialog.name, focused=True, timeout=5)
        p.click(name_box)
        self.before_typing_path()
        p.type_text(path, via='keys')
        p.wait_for(lambda: p.get(role='text', window=dialog.name, focused=True).text == path, 5,
                   what='the path in the file name box')
        p.key('Return')
        p.wait_for(lambda: p.find(role='dialog', name=dialog.name) is None, 10,
                   what='the file dialog to close')

    def before_typing_path(self):
        """What the user does in the file name box before typing a path there: nothing, unless an
        input method has to be switched off first."""

    def insert_picture(self, path, body_after):
        """Inserts the picture at path through 图片; the writer's body then reads body_after."""
        self.choose_picture(path)
        self.p.wait_for(lambda: self.body(WRITER).text == body_after, 5,
                        what='the body to read %r after the picture' % body_after)
        done('the picture went in through the file dialog')

    def message(self, pattern, where):
        """Waits for a message whose text matches pattern, keeps a screenshot and presses OK."""
        p = self.p
        label = p.wait_for(lambda: p.find(role='label', name=re.compile(pattern, re.S)), 15,
                           what='the message %s' % where)
        self.p.screenshot(os.path.join(self.shots, where + '.png'))
        ok = p.wait_for(lambda: p.find(role='push button', name=re.compile('^(OK|确定)$')), 5,
                        what='the OK button of %s' % where)
        p.click(ok)
        p.wait_for(lambda: p.find(role='label', name=label.name) is None, 5,
                   what='%s to close' % where)
        return label.name

    def save_and_show_entry(self):
        """Saves the writer's entry, the first of a fresh diary, and shows it in the reader that
        follows once the notice of the first automatic backup is answered."""
        p = self.p
        p.click(p.get(name='保存', role='push button'))
        self.message('自动备份到', 'the first backup notice')
        p.wait_for(lambda: p.find(name=WRITER) is None and self.body(READER), 15,
                   what='the reader after saving')
        return self.show_all_entries()

    def choose_from_main_menu(self, item):
        p = self.p
        p.click(p.get(name='菜单', window='Vellumine'))
        menu = p.menu(timeout=5)
        check(menu is not None, '菜单 pops the main menu')
        entry = next((c for c in menu.children if c.name == item), None)
        check(entry is not None and entry.enabled, 'the main menu offers %s' % item)
        p.click(entry)

    def run(self, picture):
        p = self.p = self.probe_mod.Probe()
        try:
            self.start_and_log_in()
            empty = self.body(READER)
            check(empty is not None and empty.text == '', 'a fresh diary shows an empty reader page')

            body = self.open_writer()
            p.click(body)
            p.type_text('x', via='keys')
            p.key('Return')
            p.wait_for(lambda: self.body(WRITER).text == 'x\n', 5, what="the writer's body to read 'x\\n'")

            self.insert_picture(picture, 'x\n' + OBJECT)

            p.key('ctrl+End')
            p.type_text(PASTED, via='paste')
            check(p.get_clipboard() == PASTED, 'the X clipboard held %r' % PASTED)
            p.wait_for(lambda: self.body(WRITER).text.endswith(PASTED), 5, what='the pasted text in the writer')
            body = self.body(WRITER)
            self.check_body_text(body, 'writer')
            self.look_at_body(body, 'writer-before-save')

            body = self.save_and_show_entry()
            self.check_body_text(body, 'reader after saving')
            self.look_at_body(body, 'reader-after-save')

            self.choose_from_main_menu('退出')
            p.wait_for(lambda: not p.running(), 10, what='the program to exit through 退出')
            p.stop()

            self.start_and_log_in()
            body = self.show_all_entries()
            self.check_body_text(body, 'reader after a restart')
            self.look_at_body(body, 'reader-after-restart')
        except (Failure, self.probe_mod.ProbeError) as e:
            self.report_failure()
            raise Failure(str(e))
        finally:
            p.stop()

    def report_failure(self):
        p = self.p
        try:
            p.screenshot(os.path.join(self.shots, 'failure.png'))
            print(p.dump())
            log = p.app_log()
            if log:
                print('program output:\n' + log)
        except Exception:
            pass


def run_main(doc, scenario, passed):
    """The command line the scenarios share, as described above. scenario(probe, app, scratch,
    shots) drives a fresh copy of the program in the folder app and raises Failure; passed is
    printed after PASS."""
    ap = argparse.ArgumentParser(description=doc.split('\n\n')[0])
    ap.add_argument('app_dir', nargs='?',
                    default=os.environ.get('VELLUMINE_APP_DIR', os.path.join(REPO, 'build', 'Vellumine')))
    ap.add_argument('guiprobe_dir', nargs='?',
                    default=os.environ.get('GUIPROBE_DIR',
                                           os.path.join(os.path.dirname(REPO), 'shared', 'gui-probe')))
    ap.add_argument('--shots', help='folder for the screenshots (default: a new folder in /tmp)')
    args = ap.parse_args()

    app_dir = os.path.abspath(args.app_dir)
    if not os.access(os.path.join(app_dir, 'vellumine'), os.X_OK):
        print('FAIL: no program at %s/vellumine' % app_dir)
        return 2
    if not os.path.isfile(os.path.join(args.guiprobe_dir, 'probe.py')):
        print('FAIL: no gui-probe harness (probe.py) in %s' % args.guiprobe_dir)
        return 2
    sys.path.insert(0, os.path.abspath(args.guiprobe_dir))
    import probe

    scratch = tempfile.mkdtemp(prefix='vellumine-e2e-')
    shots = os.path.abspath(args.shots) if args.shots else os.path.join(scratch, 'shots')
    os.makedirs(shots, exist_ok=True)
    try:
        scenario(probe, fresh_app_copy(app_dir, scratch), scratch, shots)
    except Exception as e:
        print('FAIL: %s' % (e if isinstance(e, Failure) else repr(e)))
        print('screenshots in %s' % shots)
        return 1
    finally:
        if args.shots:
            shutil.rmtree(scratch, ignore_errors=True)
        else:
            shutil.rmtree(os.path.join(scratch, 'app'), ignore_errors=True)
    print('PASS: %s (screenshots in %s)' % (passed, shots))
    return 0


def main():
    def scenario(probe, app, scratch, shots):
        picture = os.path.join(scratch, 'red.png')
        write_png(picture, PICTURE_SIZE)
        Scenario(probe, app, shots).run(picture)

    return run_main(__doc__, scenario,
                    'text pasted behind a picture was saved as text, with the picture once')


if __name__ == '__main__':
    sys.exit(main())
