#!/usr/bin/env python3
"""Chinese typed through a real input method reaches the diary, behind a picture too.

    pinyin_input.py [APP_DIR] [GUIPROBE_DIR] [--shots DIR]

Arguments as for paste_after_picture.py. Needs fcitx5, fcitx5-chinese-addons and
fcitx5-frontend-qt6 (scripts/install-deps.sh installs them).

fcitx5 runs on the program's display and session bus with a configuration home of its own, in
which pinyin is the input method and is on from the start. A user logs in, opens the writer and
types pinyin as keys: "nihao" into the title, "jintian" into the body, then a picture and
"tianqi" behind it. While a word is being composed its letters show in place, where the caret
is (pixels in the box change while its text is still empty, and no copy of the picture
appears); the space bar commits the first candidate. The entry is saved and read back in the
reader: title and body hold the committed Chinese, with the picture between, all in one typeface.

Prints PASS or FAIL with the reason; exits 0 only on PASS.
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from paste_after_picture import (OBJECT, WRITER, Failure, check, done, red_blobs,  # noqa: E402
                                 run_main, write_png)
from typeface_after_picture import TypefaceScenario  # noqa: E402

PROFILE = """[Groups/0]
Name=Default
Default Layout=us
DefaultIM=pinyin

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=pinyin
Layout=

[GroupOrder]
0=Default
"""
# Pinyin on in every box from the start; what is being composed shows in the box itself.
CONFIG = """[Behavior]
ActiveByDefault=True
ShareInputState=No
PreeditEnabledByDefault=True
"""
# What the test needs of fcitx5: the X connection, its D-Bus frontend and pinyin. Without its
# panel no candidate window covers the boxes, so whatever shows there is the program's drawing.
ADDONS = 'xcb,dbus,dbusfrontend,keyboard,punctuation,pinyin'


def is_chinese(text):
    return bool(text) and all('\u4e00' <= c <= '\u9fff' for c in text)


class PinyinInput(TypefaceScenario):
    def __init__(self, probe_mod, app, shots, scratch):
        super().__init__(probe_mod, app, shots)
        self.home = os.path.join(scratch, 'im-home')
        self.fcitx = None

    def private_home(self):
        """The input method's settings and learned words live in the test's own folder."""
        config = os.path.join(self.home, 'config')
        os.makedirs(os.path.join(config, 'fcitx5'), exist_ok=True)
        os.makedirs(os.path.join(self.home, 'data'), exist_ok=True)
        for name, text in (('profile', PROFILE), ('config', CONFIG)):
            with open(os.path.join(config, 'fcitx5', name), 'w') as f:
                f.write(text)
        return {'XDG_CONFIG_HOME': config, 'XDG_DATA_HOME': os.path.join(self.home, 'data')}

    def start_fcitx(self, home):
        env = dict(os.environ, **self.p.env, **home)
        self.fcitx_log = open(os.path.join(self.home, 'fcitx5.log'), 'w')
        self.fcitx = subprocess.Popen(['fcitx5', '-D', '--disable=all', '--enable=' + ADDONS],
                                      env=env, stdout=self.fcitx_log, stderr=subprocess.STDOUT)

        def pinyin_ready():
            if self.fcitx.poll() is not None:
                raise self.probe_mod.ProbeFatal('fcitx5 ended, see %s' % self.fcitx_log.name)
            with open(self.fcitx_log.name) as f:
                return 'Loaded addon pinyin' in f.read()
        self.p.wait_for(pinyin_ready, 20, what='fcitx5 with its pinyin engine')
        done('fcitx5 runs with pinyin on the program\'s display and bus')

    def stop_fcitx(self):
        if self.fcitx and self.fcitx.poll() is None:
            self.fcitx.terminate()
            try:
                self.fcitx.wait(5)
            except subprocess.TimeoutExpired:
                self.fcitx.kill()
                self.fcitx.wait()

    def before_typing_path(self):
        """A path is typed in Latin letters: Ctrl+Space, fcitx5's own switch, turns pinyin off in
        the file dialog's name box, as a user does."""
        self.p.key('ctrl+space')

    def box_text(self, name):
        return self.p.get(name=name, role='text', window='Vellumine').text or ''

    def changed(self, before, after, area):
        """Pixels of area (x, y, w, h) that differ between two screenshots."""
        x, y, w, h = area
        return sum(1 for yy in range(y, y + h) for xx in range(x, x + w)
                   if before.pixel(xx, yy) != after.pixel(xx, yy))

    def compose(self, pinyin, area, read_text, text_before, where, while_composing=None):
        """Types pinyin as keys: the letters show in area while the text is still text_before,
        and while_composing(screenshot) may check more; the space bar then commits the first
        candidate, which read_text() ends with."""
        p = self.p
        before = p.screenshot()
        p.type_text(pinyin, via='keys')
        # More than a blinking caret: the letters, drawn in the box where the caret was.
        p.wait_for(lambda: self.changed(before, p.screenshot(), area) > 150, 5,
                   what='the pinyin %r to show in place in %s' % (pinyin, where))
        shot = p.screenshot(os.path.join(self.shots, 'composing-%s.png' % pinyin))
        if while_composing:
            while_composing(shot)
        check(read_text() == text_before,
              '%s: %r shows while composing, and is not yet text (%r)' % (where, pinyin, read_text()))
        p.key('space')
        committed = p.wait_for(lambda: (lambda t: t if t != text_before and not t.endswith(pinyin)
                                        else None)(read_text()), 5,
                               what='the candidate for %r to be committed in %s' % (pinyin, where))
        word = committed[len(text_before):]
        check(is_chinese(word), '%s: the space bar committed Chinese for %r: %r' % (where, pinyin, word))
        return word

    def run(self, picture):
        p = self.p = self.probe_mod.Probe()
        started = time.monotonic()
        try:
            home = self.private_home()
            self.start_and_log_in(env=dict(home, QT_IM_MODULE='fcitx'),
                                  started=lambda: self.start_fcitx(home))
            self.open_writer()

            title = p.get(name='标题', role='text', window='Vellumine')
            p.click(title)
            title_word = self.compose('nihao', title.extents, lambda: self.box_text('标题'), '',
                                      'the title')

            body = self.body(WRITER)
            p.click(body)
            x, y, w, h = body.extents
            first_line = (x, y, w, 30)
            body_word = self.compose('jintian', first_line, lambda: self.body(WRITER).text, '',
                                     'the body')
            p.key('Return')
            self.insert_picture(picture, body_word + '\n' + OBJECT)
            p.key('ctrl+End')
            blob = red_blobs(p.screenshot(), body.extents)
            check(len(blob) == 1, 'one picture in the body before composing behind it')
            bx, by, bw, bh = blob[0]
            behind = (bx + bw + 1, by, 160, bh + 4)
            text_before = body_word + '\n' + OBJECT

            def picture_once(shot, when):
                found = red_blobs(shot, body.extents)
                check(len(found) == 1, 'the picture shows once %s (found %d)' % (when, len(found)))
            behind_word = self.compose('tianqi', behind, lambda: self.body(WRITER).text, text_before,
                                       'behind the picture',
                                       lambda shot: picture_once(shot, 'while a word is composed behind it'))
            picture_once(p.screenshot(os.path.join(self.shots, 'writer-before-save.png')),
                         'after the word behind it is committed')
            written = text_before + behind_word

            reader_body = self.save_and_show_entry()
            check(reader_body.text == written,
                  'the reader shows the body back: %r (want %r)' % (reader_body.text, written))
            fonts = self.fonts_of_text(reader_body)
            check(len(fonts) == 1, 'the word behind the picture has the typeface of the one before it: %s'
                  % ', '.join(sorted(fonts)))
            line = p.find(name=lambda n: n.endswith(title_word), role='push button', window='Vellumine')
            check(line is not None, 'the contents line ends with the title %r' % title_word)
            p.screenshot(os.path.join(self.shots, 'reader-after-save.png'))
            done('%.1f s in all' % (time.monotonic() - started))
        except (Failure, self.probe_mod.ProbeError) as e:
            self.report_failure()
            raise Failure(str(e))
        finally:
            self.stop_fcitx()
            p.stop()


def main():
    def scenario(probe, app, scratch, shots):
        picture = os.path.join(scratch, 'red.png')
        write_png(picture, (40, 30))
        PinyinInput(probe, app, shots, scratch).run(picture)

    return run_main(__doc__, scenario, 'pinyin typed through fcitx5 was saved as Chinese')


if __name__ == '__main__':
    sys.exit(main())
