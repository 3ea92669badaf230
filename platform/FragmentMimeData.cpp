/*
 * Serves a copied fragment as plain text or HTML, converting it only when a program asks for that
 * format. Any other format gives an empty variant.
 */
#include "platform/FragmentMimeData.h"

using namespace Qt::Literals::StringLiterals;

FragmentMimeData::FragmentMimeData(QTextDocumentFragment fragment)
    : m_fragment(std::move(fragment))
{ }

QStringList FragmentMimeData::formats() const
{
    return { u"text/plain"_s, u"text/html"_s };
}

bool FragmentMimeData::hasFormat(const QString &format) const
{
    // Stays in step with formats(), so both report the same two formats.
    return formats().contains(format);
}

QVariant FragmentMimeData::retrieveData(const QString &format, QMetaType) const
{
    if (format == u"text/plain"_s)
        return m_fragment.toPlainText();
    if (format == u"text/html"_s)
        return m_fragment.toHtml();
    return {};
}
