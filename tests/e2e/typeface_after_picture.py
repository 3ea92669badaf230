#!/usr/bin/env python3
"""Text typed or pasted behind a picture keeps the typeface of the line before it.

    typeface_after_picture.py [APP_DIR] [GUIPROBE_DIR] [--shots DIR]

The arguments are those of paste_after_picture.py, whose scenario this one shares.

A user logs in, opens the writer and types a line in the writer's default font (宋体), presses
Enter and inserts a small red picture through the file dialog. Then, as people do, the user
clicks the body below the text, presses Ctrl+End (the caret is already there), types a word
and pastes a Chinese word through the real X clipboard. That text used to come out in the
bare default face ("Sans Serif") while the font box still said 宋体. The font of every run of
text, as the accessibility bus reports it, is checked in the writer, in the reader after
saving, and again after the program is restarted, when the entry can only have come back
from the encrypted diary file; the font box must say the same. Screenshots of each step are
kept for a look at the glyphs: 宋体 shows as Noto Serif CJK, whose Latin letters have serifs.

Prints PASS or FAIL with the reason; exits 0 only on PASS.
"""
import os
import sys

sys.dont_write_bytecode = True  # the shared scenario is imported from the source folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from paste_after_picture import (OBJECT, PICTURE_SIZE, WRITER, Failure, Scenario,  # noqa: E402
                                 check, done, run_main, write_png)

FACE = '宋体'
LINE = 'Spring'
TYPED = 'river'
PASTED = '明月'
EXPECTED_BODY = LINE + '\n' + OBJECT + TYPED + PASTED


class TypefaceScenario(Scenario):
    def fonts_of_text(self, body):
        """The font family of each run of text in the body, pictures left out."""
        runs = self.p.text_runs(body)
        return {r['attrs'].get('family-name', '?').strip('"') for r in runs
                if r['text'].replace(OBJECT, '').strip()}

    def check_typeface(self, body, where):
        check(body.text == EXPECTED_BODY, '%s: body reads %r (want %r)'
              % (where, body.text, EXPECTED_BODY))
        fonts = self.fonts_of_text(body)
        check(fonts == {FACE}, '%s: all text, before and behind the picture, is in %s (found %s)'
              % (where, FACE, ', '.join(sorted(fonts))))
        self.p.screenshot(os.path.join(self.shots, where.replace(' ', '-') + '.png'))

    def run(self, picture):
        p = self.p = self.probe_mod.Probe()
        try:
            self.start_and_log_in()
            body = self.open_writer()
            check(p.find(role='combo box', name=FACE) is not None, 'the font box says %s' % FACE)

            p.click(body)
            p.type_text(LINE, via='keys')
            p.key('Return')
            p.wait_for(lambda: self.body(WRITER).text == LINE + '\n', 5,
                       what='the line to be typed')
            self.insert_picture(picture, LINE + '\n' + OBJECT)

            # Below the text, where a user clicks to go on writing; the caret lands behind the
            # picture, and Ctrl+End leaves it there.
            x, y, w, h = self.body(WRITER).extents
            p.click((x + 40, y + h - 40))
            p.key('ctrl+End')
            p.type_text(TYPED, via='keys')
            p.type_text(PASTED, via='paste')
            check(p.get_clipboard() == PASTED, 'the X clipboard held %r' % PASTED)
            p.wait_for(lambda: self.body(WRITER).text.endswith(PASTED), 5,
                       what='the pasted text in the writer')
            self.check_typeface(self.body(WRITER), 'writer')
            check(p.find(role='combo box', name=FACE) is not None,
                  'the font box still says %s' % FACE)

            self.check_typeface(self.save_and_show_entry(), 'reader after saving')

            self.choose_from_main_menu('退出')
            p.wait_for(lambda: not p.running(), 10, what='the program to exit through 退出')
            p.stop()

            self.start_and_log_in()
            self.check_typeface(self.show_all_entries(), 'reader after a restart')
        except (Failure, self.probe_mod.ProbeError) as e:
            self.report_failure()
            raise Failure(str(e))
        finally:
            p.stop()


def main():
    def scenario(probe, app, scratch, shots):
        picture = os.path.join(scratch, 'red.png')
        write_png(picture, PICTURE_SIZE)
        TypefaceScenario(probe, app, shots).run(picture)

    return run_main(__doc__, scenario,
                           'text typed and pasted behind a picture stayed in %s' % FACE)


if __name__ == '__main__':
    sys.exit(main())
