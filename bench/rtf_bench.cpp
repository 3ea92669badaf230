// Times writing and reading entry bodies as RTF: a 2 MB text-heavy entry whose formatting changes
// every few words, and a 20 MB entry of large PNG and JPEG pictures, beside a plain hex decode of
// the same bytes, the least any reader has to do; and a megabyte of characters with no break
// opportunity beside a megabyte of sentences in paragraphs.
#include "bench/LongText.h"
#include "format/DocumentPicture.h"
#include "format/Rtf.h"
#include "format/RtfHex.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qsizetype textHeavyBytes = 2 * 1000 * 1000;
constexpr qsizetype pictureHeavyBytes = 20 * 1000 * 1000;

void buildTextHeavy(QTextDocument &document)
{
    static const QStringList words { u"今天"_s, u"天气"_s, u"很好"_s, u"我们"_s, u"去公园"_s,
        u"散步"_s, u"，"_s, u"看见"_s, u"湖边的"_s, u"柳树"_s, u"。"_s, u"diary "_s };
    static const QStringList families { u"宋体"_s, u"黑体"_s, u"楷体"_s, u"Arial"_s };
    QRandomGenerator random(7);
    QTextCursor cursor(&document);
    // Grow in chunks until the written RTF reaches the wanted size.
    while (Rtf::write(document).size() < textHeavyBytes) {
        for (int run = 0; run < 2000; ++run) {
            QTextCharFormat format;
            format.setFontFamilies({ families[random.bounded(families.size())] });
            format.setFontPointSize(9 + random.bounded(4) * 1.5);
            format.setFontWeight(random.bounded(3) == 0 ? QFont::Bold : QFont::Normal);
            format.setFontItalic(random.bounded(4) == 0);
            format.setFontUnderline(random.bounded(5) == 0);
            if (random.bounded(3) == 0)
                format.setForeground(QColor::fromRgb(random.bounded(0x1000000)));
            QString text;
            for (int word = 1 + random.bounded(4); word > 0; --word)
                text += words[random.bounded(words.size())];
            cursor.insertText(text, format);
            if (random.bounded(40) == 0)
                cursor.insertBlock();
        }
    }
}

QByteArray encodedNoise(const char *format, QSize size, QRandomGenerator &random)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Smooth bands with noise: compresses like a photograph rather than like a flat fill.
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb((x + y) & 0xff, (x * 3) & 0xff, random.bounded(256));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return bytes;
}

void buildPictureHeavy(QTextDocument &document)
{
    QRandomGenerator random(11);
    QTextCursor cursor(&document);
    for (int i = 0; Rtf::write(document).size() < pictureHeavyBytes; ++i) {
        cursor.insertText(u"第%1张照片："_s.arg(i + 1));
        DocumentPicture::insert(cursor,
            encodedNoise(i % 2 == 0 ? "png" : "jpg", { 1200, 900 }, random), QSizeF(600, 450));
        cursor.insertBlock();
    }
}

template <LongText::Kind kind> void buildMegabyte(QTextDocument &document)
{
    document.setPlainText(LongText::of(kind, 1 << 20));
}

// Each entry is built once, on first use: building takes longer than any measurement.
template <void (*build)(QTextDocument &)> const QTextDocument &entry()
{
    static const QTextDocument *const document = [] {
        auto *made = new QTextDocument;
        build(*made);
        return made;
    }();
    return *document;
}

using Entry = const QTextDocument &(*)();

void writeEntry(benchmark::State &state, Entry entry)
{
    const QTextDocument &document = entry();
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray rtf = Rtf::write(document);
        bytes = rtf.size();
        benchmark::DoNotOptimize(rtf.constData());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["rtf_MB"] = static_cast<double>(bytes) / 1e6;
}

void readEntry(benchmark::State &state, Entry entry)
{
    const QByteArray rtf = Rtf::write(entry());
    for (auto _ : state) {
        QTextDocument document;
        if (!Rtf::read(rtf, document))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}

void hexDecodeEntry(benchmark::State &state, Entry entry)
{
    const QByteArray rtf = Rtf::write(entry());
    for (auto _ : state) {
        RtfHex::Decoder decoder;
        decoder.feed(rtf);
        benchmark::DoNotOptimize(decoder.take().constData());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}

} // namespace

BENCHMARK_CAPTURE(writeEntry, textHeavy, entry<buildTextHeavy>)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readEntry, textHeavy, entry<buildTextHeavy>)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(hexDecodeEntry, textHeavy, entry<buildTextHeavy>)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeEntry, pictureHeavy, entry<buildPictureHeavy>)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readEntry, pictureHeavy, entry<buildPictureHeavy>)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(hexDecodeEntry, pictureHeavy, entry<buildPictureHeavy>)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(writeEntry, unbrokenRun_1M, entry<buildMegabyte<LongText::Kind::UnbrokenRun>>)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readEntry, unbrokenRun_1M, entry<buildMegabyte<LongText::Kind::UnbrokenRun>>)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeEntry, paragraphs_1M, entry<buildMegabyte<LongText::Kind::Paragraphs>>)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readEntry, paragraphs_1M, entry<buildMegabyte<LongText::Kind::Paragraphs>>)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Documents need a GUI application for their fonts; offscreen needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
