#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The markup of RedNotebook's day texts (txt2tags with its own additions) as Markdown: what
// both can say is said in Markdown, the rest stays readable text.
namespace RedNotebookMarkup {

struct Markdown
{
    QString text;
    // The pictures the text names, each by the name it gives them, with the file's path.
    QMap<QString, QString> pictures;
};

// Relative picture paths are relative to the data folder, as RedNotebook resolves them.
Markdown toMarkdown(const QString &text, const QString &dataFolder);

// The #tags of the text in RedNotebook's own sense (not colours such as #FF0000), lowercase as
// RedNotebook lists them, each once, in the order of first use.
QStringList hashtags(const QString &text);

} // namespace RedNotebookMarkup
