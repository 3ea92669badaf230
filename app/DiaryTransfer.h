#pragma once

class AppContext;
class QWidget;

// 数据工具 → 导入日记… and 导出全部…: the diary of another program brought in, after the user has
// seen what it holds, and the whole diary written out as Markdown files. Both run behind a wait
// dialog over owner with 取消.
namespace DiaryTransfer {

void importDiary(AppContext &context, QWidget &owner);
void exportAll(AppContext &context, QWidget &owner);

} // namespace DiaryTransfer
