#pragma once

#include <benchmark/benchmark.h>

#include <QString>

// Bodies of a given number of characters, for timing how the page body lays them out.
namespace LongText {

enum class Kind {
    // Hexadecimal digits with no break opportunity between them, as a pasted hash or log line.
    UnbrokenRun,
    // Chinese and English sentences with no line break: one paragraph as long as the body.
    OneParagraph,
    // The same sentences in paragraphs of a thousand characters, as a long entry is written.
    Paragraphs,
};

inline QString of(Kind kind, qsizetype characters)
{
    static const QString sentences
        = QStringLiteral("今天天气很好，我们去公园散步。The lake was calm and the willows green. ");
    QString text(characters, Qt::Uninitialized);
    for (qsizetype i = 0; i < characters; ++i) {
        if (kind == Kind::UnbrokenRun)
            text[i] = QLatin1Char("0123456789abcdef"[(i * 7 + i / 16) % 16]);
        else if (kind == Kind::Paragraphs && i % 1000 == 999)
            text[i] = u'\n';
        else
            text[i] = sentences[i % sentences.size()];
    }
    return text;
}

// The two body lengths every long-text benchmark runs at, in milliseconds, medians only.
inline void lengths(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Arg(128 << 10)
        ->Arg(1 << 20)
        ->Unit(benchmark::kMillisecond)
        ->ReportAggregatesOnly(true);
}

} // namespace LongText
