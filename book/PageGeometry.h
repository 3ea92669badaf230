#pragma once

#include <QPageSize>
#include <QRectF>

class QPaintDevice;

enum class PaperSize { A4, A5 };

// Where print goes on the pages of a bound book: a text column with a wider margin on the side of
// the binding (left on odd pages, right on even ones), and the page number in the foot. Measured
// in the units of the device the book is printed on, whose pages have no margins of their own.
class PageGeometry
{
public:
    PageGeometry(PaperSize paper, const QPaintDevice &device);

    static QPageSize pageSize(PaperSize paper);

    // Pages are counted from 1, the title page.
    QRectF column(int page) const;
    QRectF footer(int page) const;
    qreal columnWidth() const { return m_column.width(); }
    qreal columnHeight() const { return m_column.height(); }
    QRectF page() const { return m_page; }
    qreal fromMm(qreal mm) const { return mm * m_dotsPerMm; }

private:
    qreal m_dotsPerMm;
    QRectF m_page;
    QRectF m_column; // on an odd page
    qreal m_footerHeight;
};
