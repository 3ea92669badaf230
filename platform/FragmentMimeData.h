#pragma once

#include <QMimeData>
#include <QTextDocumentFragment>

// A copied piece of a document as plain text and HTML, each made only when a program asks for it,
// as the editor's own copy offers them.
class FragmentMimeData final : public QMimeData
{
public:
    explicit FragmentMimeData(QTextDocumentFragment fragment);

    QStringList formats() const override;
    bool hasFormat(const QString &format) const override;

protected:
    QVariant retrieveData(const QString &format, QMetaType type) const override;

private:
    QTextDocumentFragment m_fragment;
};
