/*
 * Lays out a one-page sheet for a recovery key. Each line is drawn from the top of the printable
 * area downward, and the QR code goes between the grouped code and the explanation. The copies of
 * the code made for the QR encoder are wiped once they are used, and so are the modules it
 * produces. The explanation and the grouping of the code are shared with the dialog that shows the
 * key.
 */
#include "app/RecoveryKeySheet.h"

#include <QDir>
#include <QFontDatabase>
#include <QPainter>
#include <QPrinter>

#include <qrencode.h>

#include <cstring>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace RecoveryKeySheet {

namespace {

// For example, a code of ten dash-separated groups prints as lines of four, four and two groups.
constexpr int groupsPerLine = 4;

// Only the size and weight are set, so the family is the application's default.
QFont font(qreal points, bool bold = false)
{
    QFont chosen;
    chosen.setPointSizeF(points);
    chosen.setBold(bold);
    return chosen;
}

// The modules of a QR code of text, black where true; wiped when it goes, since it spells the key.
class QrModules
{
public:
    explicit QrModules(const QString &text)
    {
        // The Latin-1 copy is wiped as soon as it has been encoded.
        QByteArray bytes = text.toLatin1();
        // Version 0 lets the encoder pick the smallest size that fits, with medium error
        // correction, in 8-bit mode and case-sensitive. The result is null when encoding fails.
        m_code.reset(QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1));
        ::explicit_bzero(bytes.data(), size_t(bytes.size()));
    }
    ~QrModules()
    {
        // The module bytes are a square of width by width.
        if (m_code)
            ::explicit_bzero(m_code->data, size_t(m_code->width) * size_t(m_code->width));
    }
    QrModules(const QrModules &) = delete;
    QrModules &operator=(const QrModules &) = delete;

    // A failed encoding reads as width 0, which drawQr takes as nothing to draw.
    int width() const { return m_code ? m_code->width : 0; }
    // Bit 0 of each module byte marks a black module.
    bool black(int x, int y) const { return m_code->data[y * m_code->width + x] & 1; }

private:
    struct Free
    {
        void operator()(QRcode *code) const { QRcode_free(code); }
    };
    std::unique_ptr<QRcode, Free> m_code;
};

// Draws the QR code in square, with the quiet zone of four modules a reader needs around it.
void drawQr(QPainter &painter, const QRectF &square, const QString &code)
{
    const QrModules modules(code);
    if (modules.width() == 0)
        return;
    // The width is split into modules plus four quiet modules on each side. A code 21 modules wide
    // in a 1200-pixel square gives each module 1200 / 29, about 41.4 pixels.
    const qreal module = square.width() / (modules.width() + 8);
    const QPointF origin = square.topLeft() + QPointF(4 * module, 4 * module);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int y = 0; y < modules.width(); ++y) {
        for (int x = 0; x < modules.width(); ++x) {
            if (modules.black(x, y))
                painter.drawRect(
                    QRectF(origin + QPointF(x * module, y * module), QSizeF(module, module)));
        }
    }
    painter.restore();
}

} // namespace

QFont codeFont(qreal points)
{
    // The system's fixed-pitch font keeps every character the same width, and the bold weight
    // keeps them large.
    QFont chosen = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    chosen.setPointSizeF(points);
    chosen.setBold(true);
    return chosen;
}

QString explanation()
{
    return u"忘记密码时，在登录窗口点“忘记密码…”，输入这个恢复密钥，就能设置新密码、打开日记。\n"
           "请把它打印或抄下，与电脑分开存放，例如锁在抽屉里：谁拿到它，谁就能读您的日记。\n"
           "每次修改密码，日记都会改用新的密钥加密，这个恢复密钥随即失效；那时程序会给您新的。"_s;
}

QString inLines(const QString &code)
{
    const QStringList groups = code.split(u'-');
    QStringList lines;
    for (qsizetype first = 0; first < groups.size(); first += groupsPerLine)
        lines.append(groups.mid(first, groupsPerLine).join(u'-'));
    return lines.join(u'\n');
}

bool print(QPrinter &printer, const Sheet &sheet)
{
    printer.setDocName(u"日记恢复密钥"_s);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The area has the printable rectangle's size but starts at zero, because the painter's
    // coordinates on a printer begin at the corner of that rectangle.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRectF area(0, 0, page.width(), page.height());
    qreal top = area.top();
    const auto write = [&](const QString &text, const QFont &font, qreal gapAfter) {
        painter.setFont(font);
        const QRectF box(area.left(), top, area.width(), area.bottom() - top);
        QRectF used;
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text, &used);
        // The gap is given in points, 72 to the inch. At 600 dpi, 18 points adds 150 pixels below
        // the text that was actually drawn.
        top = used.bottom() + gapAfter * printer.resolution() / 72.0;
    };
    write(u"Vellumine 日记恢复密钥"_s, font(20, true), 18);
    write(u"日记：%1"_s.arg(QDir::toNativeSeparators(sheet.diaryFile)), font(11), 4);
    write(u"制作日期：%1"_s.arg(sheet.made.toString(u"yyyy年M月d日"_s)), font(11), 24);
    write(inLines(sheet.code), codeFont(20), 24);
    // Two inches, whatever the printer's resolution.
    const qreal qrSide = 2.0 * printer.resolution(); // two inches
    drawQr(painter, QRectF(area.left(), top, qrSide, qrSide), sheet.code);
    top += qrSide + 18 * printer.resolution() / 72.0;
    for (const QString &paragraph : explanation().split(u'\n'))
        write(paragraph, font(12), 8);
    // The result of end tells whether the page was finished.
    return painter.end();
}

} // namespace RecoveryKeySheet
