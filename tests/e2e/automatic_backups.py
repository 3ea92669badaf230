#!/usr/bin/env python3
"""The diary backs itself up after the first save, and 还原数据 offers the backups it made.

    automatic_backups.py [APP_DIR] [GUIPROBE_DIR] [--shots DIR]

The arguments are those of paste_after_picture.py, whose scenario this one shares.

A user logs in, writes an entry and saves it. The program backs the diary up on its own and, as
the backups share the diary's disk, says once where to choose another folder. 数据工具 ›
自动备份… shows the folder and the backup; 还原数据 lists that backup above 从备份文件还原……,
and choosing it restores the diary. The backup's files are checked on the disk: private to
their user and no file left unfinished. Screenshots of each dialog are kept.

Prints PASS or FAIL with the reason; exits 0 only on PASS.
"""
import os
import re
import stat
import sys

sys.dont_write_bytecode = True  # the shared scenario is imported from the source folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from paste_after_picture import WRITER, Failure, Scenario, check, done, run_main  # noqa: E402

TEXT = 'Spring'


class BackupScenario(Scenario):
    def data_tool(self, item):
        p = self.p
        self.choose_from_main_menu('数据工具')
        entry = p.wait_for(lambda: next((c for m in [p.menu()] if m for c in m.children
                                         if c.name == item), None)
                           or p.find(role='menu item', name=item), 5,
                           what='%s in 数据工具' % item)
        p.click(entry)

    def run(self):
        p = self.p = self.probe_mod.Probe()
        try:
            self.start_and_log_in()
            body = self.open_writer()
            p.click(body)
            p.type_text(TEXT, via='keys')
            p.wait_for(lambda: self.body(WRITER).text == TEXT, 5, what='the text to be typed')
            p.click(p.get(name='保存', role='push button'))
            told = self.message('自动备份到', 'the same-disk notice')
            check('同一块磁盘' in told and '自动备份…' in told,
                  'the notice says the backups share the disk and where to change it')
            done('the first save was backed up, and the user told once where the backups are')

            self.data_tool('自动备份…')
            question = p.wait_for(lambda: p.find(role='label', name=re.compile('备份文件夹')), 10,
                                  what='自动备份… to show the folder')
            check('1篇日记' in question.name, '自动备份… shows the backup with its one entry')
            p.screenshot(os.path.join(self.shots, 'automatic-backups.png'))
            p.click(p.get(role='push button', name='确定'))
            done('自动备份… shows the folder and the last backup')

            self.data_tool('还原数据')
            listed = p.wait_for(lambda: p.find(role='list'), 10, what='the list of backups')
            names = [c.name for c in listed.children]
            check(len(names) == 2 and '1篇日记' in names[0] and names[1] == '从备份文件还原……',
                  '还原数据 lists the backup above 从备份文件还原…… (%r)' % names)
            p.screenshot(os.path.join(self.shots, 'restore-list.png'))
            p.click(p.get(role='push button', name='确定'))
            self.message('还原成功', 'the restore')
            done('the automatic backup was restored')

            backups = os.path.join(self.app, 'user', 'backups')
            for folder, _, files in os.walk(backups):
                check(stat.S_IMODE(os.stat(folder).st_mode) & 0o077 == 0,
                      '%s is private' % folder)
                for name in files:
                    path = os.path.join(folder, name)
                    check(stat.S_IMODE(os.stat(path).st_mode) & 0o077 == 0, '%s is private' % path)
                    check(not name.endswith(('.part', '.unchecked')), '%s is finished' % path)
            done('the backup folder is private and holds no unfinished file')
        except (Failure, self.probe_mod.ProbeError) as e:
            self.report_failure()
            raise Failure(str(e))
        finally:
            p.stop()


def main():
    def scenario(probe, app, scratch, shots):
        BackupScenario(probe, app, shots).run()

    return run_main(__doc__, scenario, 'the diary backed itself up and restored from it')


if __name__ == '__main__':
    sys.exit(main())
