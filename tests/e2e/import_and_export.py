#!/usr/bin/env python3
"""数据工具 › 导入日记… brings a folder of dated files in, 导出全部… takes the diary out.

    import_and_export.py [APP_DIR] [GUIPROBE_DIR] [--shots DIR]

The arguments are those of paste_after_picture.py, whose scenario this one shares.

A user logs in and imports a folder of three dated files: a Markdown entry with a picture beside
it, a text entry, and a text file in neither UTF-8 nor GBK. The program asks which kind of place
the diary is in, takes the folder through the folder dialog, says what it found and imports after
导入; its report names the file it left out. 导出全部… then writes the diary into a new folder
beside the chosen one: a Markdown file per entry, the picture and index.json, all private to
their user. Screenshots of each dialog are kept.

Prints PASS or FAIL with the reason; exits 0 only on PASS.
"""
import glob
import json
import os
import re
import stat
import sys

sys.dont_write_bytecode = True  # the shared scenario is imported from the source folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automatic_backups import BackupScenario  # noqa: E402
from paste_after_picture import Failure, check, done, run_main, write_png  # noqa: E402


class TransferScenario(BackupScenario):
    def choose_folder(self, path):
        """Gives path to the folder dialog that is open and chooses it."""
        p = self.p
        dialog = p.wait_for(lambda: p.find(role='dialog', name=re.compile('选择要导入|导出全部')),
                            10, what='the folder dialog')
        name_box = p.get(role='text', window=dialog.name, focused=True, timeout=5)
        p.click(name_box)
        p.type_text(path, via='keys')
        p.key('Return')
        if p.find(role='dialog', name=dialog.name) is not None:
            p.click(p.get(role='push button', name=re.compile('^(选择|Choose)$'),
                          window=dialog.name, timeout=5))
        p.wait_for(lambda: p.find(role='dialog', name=dialog.name) is None, 10,
                   what='the folder dialog to close')

    def run(self, scratch):
        p = self.p = self.probe_mod.Probe()
        source = os.path.join(scratch, 'days')
        os.makedirs(source)
        write_png(os.path.join(source, 'sky.png'), (40, 30))
        with open(os.path.join(source, '2024-03-01 春天.md'), 'w', encoding='utf-8') as f:
            f.write('---\ncategory: 旅行\n---\n今天**很暖和**。\n\n![](sky.png)\n')
        with open(os.path.join(source, '2024-03-02.txt'), 'w', encoding='utf-8') as f:
            f.write('下雨了\n')
        with open(os.path.join(source, '2024-03-03.txt'), 'wb') as f:
            f.write(b'\xff\xfe\xff\x80')
        try:
            self.start_and_log_in()
            self.data_tool('导入日记…')
            listed = p.wait_for(lambda: p.find(role='list'), 10, what='the choice of folder or file')
            p.screenshot(os.path.join(self.shots, 'import-where.png'))
            check(listed.children[0].name.startswith('文件夹'), 'the folder is offered first')
            p.click(p.get(role='push button', name='确定'))
            self.choose_folder(source)

            preview = p.wait_for(lambda: p.find(role='label', name=re.compile('找到 2 篇日记')), 15,
                                 what='what the import found')
            check('2024年03月01日 到 2024年03月02日' in preview.name and '旅行' in preview.name
                  and '另有 1 项' in preview.name, 'the preview tells dates, category, the bad file')
            p.screenshot(os.path.join(self.shots, 'import-preview.png'))
            p.click(p.get(role='push button', name='导入'))
            report = self.message('导入了 2 篇日记', 'import-report')
            check('2024-03-03.txt' in report, 'the report names the file left out')
            done('the folder was imported after its preview, and the report names what was left out')

            self.data_tool('导出全部…')
            self.choose_folder(scratch)
            told = self.message('导出了 2 篇日记', 'export-report')
            folders = glob.glob(os.path.join(scratch, 'Vellumine日记 *'))
            check(len(folders) == 1 and folders[0] in told, 'the export names its new folder')
            out = folders[0]
            names = sorted(os.listdir(out))
            check(names == ['2024-03-01_000000.md', '2024-03-01_000000_1.png',
                            '2024-03-02_000000.md', 'index.json'], 'the export holds %r' % names)
            with open(os.path.join(out, 'index.json'), encoding='utf-8') as f:
                index = json.load(f)
            check([e['category'] for e in index] == ['旅行', ''], 'index.json lists the categories')
            with open(os.path.join(out, '2024-03-01_000000.md'), encoding='utf-8') as f:
                text = f.read()
            check('**很暖和**' in text and '![图片](<2024-03-01_000000_1.png>)' in text,
                  'the entry is Markdown with its picture (%r)' % text)
            for path in [out] + [os.path.join(out, n) for n in names]:
                check(stat.S_IMODE(os.stat(path).st_mode) & 0o077 == 0, '%s is private' % path)
            done('the whole diary went out as Markdown, its picture and index.json, privately')
        except (Failure, self.probe_mod.ProbeError) as e:
            self.report_failure()
            raise Failure(str(e))
        finally:
            p.stop()


def main():
    def scenario(probe, app, scratch, shots):
        TransferScenario(probe, app, shots).run(scratch)

    return run_main(__doc__, scenario, 'a folder was imported and the diary exported')


if __name__ == '__main__':
    sys.exit(main())
