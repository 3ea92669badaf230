#!/usr/bin/env python3
"""A screen reader finds the reader's contents lines that hold entries, and no others.

    contents_lines_for_screen_readers.py [APP_DIR] [GUIPROBE_DIR] [--shots DIR]

Arguments as for paste_after_picture.py. A user logs in to a fresh diary, whose reader shows
25 empty contents lines: the accessibility bus must offer none of them (they used to show as
25 buttons without a name). After one entry is written and listed under 全部, exactly one
line is offered, as a button named by its caption (date, leader, title).

Prints PASS or FAIL with the reason; exits 0 only on PASS.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from paste_after_picture import READER, WRITER, Failure, Scenario, check, run_main  # noqa: E402

LINE_SIZE = (353, 17)             # every contents line, filled or not
CAPTION = re.compile(r'^\d{4}年\d{2}月\d{2}日\.{20}$')   # date and the default leader, no title


class ContentsLines(Scenario):
    def offered_lines(self):
        """The contents lines the reader shows on the bus: showing nodes of a line's size."""
        reader = next(w for w in self.p.tree() if any(n.name == READER for n in w.walk()))
        return [n for n in reader.walk()
                if n.showing and tuple(n.extents[2:]) == LINE_SIZE]

    def run(self):
        p = self.p = self.probe_mod.Probe()
        try:
            self.start_and_log_in()
            lines = self.offered_lines()
            check(lines == [], 'an empty contents page offers no lines (found %d: %r)'
                  % (len(lines), [(n.role, n.name) for n in lines]))

            body = self.open_writer()
            p.click(body)
            p.type_text('x', via='keys')
            p.wait_for(lambda: self.body(WRITER).text == 'x', 5, what="the writer's body to read 'x'")
            self.save_and_show_entry()

            lines = self.offered_lines()
            check(len(lines) == 1, 'one entry, one line offered (found %d: %r)'
                  % (len(lines), [(n.role, n.name) for n in lines]))
            check(lines[0].role == 'push button' and 'Press' in lines[0].actions,
                  'the line is a button that can be pressed (%s, %r)' % (lines[0].role, lines[0].actions))
            check(CAPTION.match(lines[0].name) is not None,
                  'the button is named by its caption (%r)' % lines[0].name)
        except (Failure, self.probe_mod.ProbeError) as e:
            self.report_failure()
            raise Failure(str(e))
        finally:
            p.stop()


def main():
    def scenario(probe, app, scratch, shots):
        ContentsLines(probe, app, shots).run()

    return run_main(__doc__, scenario, 'only the contents lines with entries are offered, by caption')


if __name__ == '__main__':
    sys.exit(main())
