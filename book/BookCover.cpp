#include "book/BookCover.h"

#include "appearance/BuiltInArt.h"
#include "appearance/CoverTextSettings.h"
#include "appearance/Skin.h"
#include "platform/AppPaths.h"
#include "settings/SettingsCatalogue.h"

#include <QLabel>
#include <QPainter>

namespace {

// The cover window's size, which the designer's positions are measured in.
constexpr QSize coverSize { 509, 623 };
// A printed page takes the densest picture a skin has.
constexpr qreal printDensity = 2;

// Screen points are 96 to the inch; on the page the cover is scaled as a whole, so its texts are
// sized in its own pixels.
QFont inCoverPixels(QFont font)
{
    if (font.pointSizeF() > 0)
        font.setPixelSize(qMax(1, qRound(font.pointSizeF() * 96 / 72)));
    return font;
}

} // namespace

BookCover::BookCover(QImage picture, QList<Text> texts)
    : m_picture(std::move(picture))
    , m_texts(std::move(texts))
{ }

BookCover BookCover::fromSettings(const SettingsFile &settings, const AppPaths &paths)
{
    namespace Section = SettingsCatalogue::Section;
    const QString coverName
        = SettingsCatalogue::read(settings, Section::skin, SettingsCatalogue::Key::cover);
    QImage picture = Skin::readSharpest(paths.skin(coverName), printDensity);
    if (picture.isNull())
        picture = BuiltInArt::coverPictureFor(printDensity);
    picture = Skin::compose(picture, coverSize, Qt::white);

    QList<Text> texts;
    // The labels read the design exactly as the cover's do; a cover never shown holds them, so
    // that showing one opens no window.
    QWidget cover;
    for (const QString &section : { Section::title, Section::author, Section::publisher }) {
        QLabel label(&cover);
        CoverTextSettings::applyDefaults(label, section);
        CoverTextSettings::applyFromFile(label, settings, section);
        if (label.isHidden())
            continue;
        texts.append({ label.text(), label.font(), label.palette().color(QPalette::WindowText),
            label.pos() });
    }
    return BookCover(std::move(picture), std::move(texts));
}

QString BookCover::title() const
{
    return m_texts.isEmpty() ? QString() : m_texts.first().text;
}

void BookCover::draw(QPainter &painter, const QRectF &area) const
{
    // Measured in the cover window's pixels, whatever the picture's density.
    const QSizeF size = m_picture.deviceIndependentSize();
    const QSizeF cover = size.scaled(area.size(), Qt::KeepAspectRatio);
    const QRectF target(area.left() + (area.width() - cover.width()) / 2,
        area.top() + (area.height() - cover.height()) / 2, cover.width(), cover.height());
    painter.save();
    painter.drawImage(target, m_picture);
    painter.translate(target.topLeft());
    painter.scale(target.width() / size.width(), target.height() / size.height());
    painter.setClipRect(QRectF(QPointF(), size));
    for (const Text &text : m_texts) {
        painter.setFont(inCoverPixels(text.font));
        painter.setPen(text.colour);
        const QFontMetricsF metrics(painter.font(), painter.device());
        painter.drawText(QPointF(text.position) + QPointF(0, metrics.ascent()), text.text);
    }
    painter.restore();
}
