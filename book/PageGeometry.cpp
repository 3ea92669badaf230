#include "book/PageGeometry.h"

#include <QPaintDevice>

namespace {

// Millimetres: the binding side, the outer side, the head and the foot.
struct Margins
{
    qreal inner;
    qreal outer;
    qreal top;
    qreal bottom;
};

Margins marginsOf(PaperSize paper)
{
    return paper == PaperSize::A4 ? Margins { 25, 16, 20, 22 } : Margins { 20, 12, 15, 18 };
}

} // namespace

PageGeometry::PageGeometry(PaperSize paper, const QPaintDevice &device)
    : m_dotsPerMm(device.logicalDpiY() / 25.4)
{
    const qreal dotsPerMm = m_dotsPerMm;
    const QSizeF pageMm = pageSize(paper).size(QPageSize::Millimeter);
    const Margins margins = marginsOf(paper);
    m_page = QRectF(0, 0, pageMm.width() * dotsPerMm, pageMm.height() * dotsPerMm);
    m_column = QRectF(margins.inner * dotsPerMm, margins.top * dotsPerMm,
        (pageMm.width() - margins.inner - margins.outer) * dotsPerMm,
        (pageMm.height() - margins.top - margins.bottom) * dotsPerMm);
    m_footerHeight = margins.bottom * dotsPerMm;
}

QPageSize PageGeometry::pageSize(PaperSize paper)
{
    return QPageSize(paper == PaperSize::A4 ? QPageSize::A4 : QPageSize::A5);
}

QRectF PageGeometry::column(int page) const
{
    if (page % 2 == 1)
        return m_column;
    // An even page is the back of the sheet: its binding is on the right.
    QRectF mirrored = m_column;
    mirrored.moveRight(m_page.width() - m_column.left());
    return mirrored;
}

QRectF PageGeometry::footer(int page) const
{
    // The whole foot margin, whose middle the number takes, well clear of the column's last line
    // and of the paper's edge.
    const QRectF text = column(page);
    return QRectF(text.left(), m_page.height() - m_footerHeight, text.width(), m_footerHeight);
}
