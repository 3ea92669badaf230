// Writes a sample diary: a few weeks of entries with headings, styled text and a drawn picture.
#include "format/DocumentPicture.h"
#include "format/Rtf.h"
#include "storage/DatabaseKey.h"
#include "storage/DiaryStore.h"

#include <QBuffer>
#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// One diary entry's content; text holds four sentences separated by '|', which body places in
// turn.
struct Sample
{
    QString title;
    QString weather;
    QString category;
    // Stored as "1" or "0" in the entry record.
    bool frequent;
    QString text;
};

// Draws a small scene and returns it encoded as PNG bytes; each step of seed moves the sun 20 px
// left and the hill's peak 10 px right.
QByteArray landscape(int seed)
{
    QImage image(220, 130, QImage::Format_RGB32);
    image.fill(QColor(150, 190, 220));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(245, 200, 80));
    painter.drawEllipse(160 - seed * 20, 18, 36, 36);
    painter.setBrush(QColor(70, 130, 90));
    painter.drawPolygon(QPolygon({ { 0, 130 }, { 80 + seed * 10, 45 }, { 170, 130 } }));
    painter.setBrush(QColor(50, 100, 140));
    painter.drawRect(0, 112, 220, 18);
    // Ending the painter before encoding makes sure all drawing is in the image that is saved.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Builds the entry as a text document and returns it as RTF: a red bold heading, a paragraph of
// plain, italic blue and underlined runs, a picture block for odd indexes, and a closing
// paragraph. A missing sentence comes out empty through value rather than failing.
QByteArray body(const Sample &sample, int index)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat heading;
    heading.setFontFamilies({ u"楷体"_s });
    heading.setFontPointSize(16);
    heading.setFontWeight(QFont::Bold);
    heading.setForeground(QColor(170, 30, 30));
    cursor.insertText(sample.title, heading);
    cursor.insertBlock();

    QTextCharFormat plain;
    plain.setFontFamilies({ u"宋体"_s });
    plain.setFontPointSize(11);
    const QStringList sentences = sample.text.split(u'|');
    cursor.insertText(sentences.value(0), plain);
    QTextCharFormat marked = plain;
    marked.setFontItalic(true);
    marked.setForeground(QColor(30, 60, 170));
    cursor.insertText(sentences.value(1), marked);
    QTextCharFormat underlined = plain;
    underlined.setFontUnderline(true);
    cursor.insertText(sentences.value(2), underlined);
    if (index % 2 == 1) {
        cursor.insertBlock();
        // Indexes 1, 3 and 5 get pictures drawn with seeds 1, 0 and 2.
        DocumentPicture::insert(cursor, landscape(index % 3));
    }
    cursor.insertBlock();
    cursor.insertText(sentences.value(3), plain);
    return Rtf::write(document);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vellumine-sample-diary <new user.dbf>\n");
        return 2;
    }
    const QList<Sample> samples = {
        { u"春游西湖"_s, u"晴"_s, u"生活"_s, true,
            u"一早就和家人出发去西湖。|湖边的柳树已经发芽，|空气里都是春天的味道。|傍晚回家，写下这一篇。"_s },
        { u"读《红楼梦》有感"_s, u"多云"_s, u"学习"_s, true,
            u"今天读完了第五回。|太虚幻境的判词写得真好，|值得反复读几遍。|明天接着读。"_s },
        { u"加班到深夜"_s, u"小雨"_s, u"工作"_s, false,
            u"项目上线前的最后一周。|大家都很辛苦，|好在问题都解决了。|回家的路上下起了小雨。"_s },
        { u"和朋友吃火锅"_s, u"阴"_s, u"生活"_s, true,
            u"好久不见的老同学来了。|我们聊起了大学时的事，|笑得停不下来。|约好明年再聚。"_s },
        { u"第一场雪"_s, u"雪"_s, u"生活"_s, true,
            u"早上拉开窗帘，外面一片白。|楼下的孩子在堆雪人，|我也忍不住下去走了走。|冬天真的来了。"_s },
        { u"新年计划"_s, u"晴"_s, QString(), true,
            u"新的一年，给自己定几个小目标。|每周读一本书，|每天写几行日记。|希望都能做到。"_s },
    };
    DiaryStore store(QString::fromLocal8Bit(argv[1]), DatabaseKey::builtIn());
    // Each entry's date, time and timestamp strings are all formatted from this one moment.
    QDateTime moment(QDate(2025, 3, 5), QTime(9, 5, 3));
    for (int i = 0; i < samples.size(); ++i) {
        const Sample &sample = samples[i];
        const EntryRecord entry { body(sample, i), moment.toString(u"yyyy年MM月dd日"_s),
            moment.toString(u"HH:mm:ss"_s), sample.weather, sample.title,
            moment.toString(u"yyyyMMddHHmmss"_s), sample.category,
            sample.frequent ? u"1"_s : u"0"_s };
        // The first failed insert stops the run with the store's error text and exit code 1.
        if (const StoreStatus stored = store.insertEntry(entry); !stored) {
            std::fprintf(stderr, "%s\n", qPrintable(stored.error().text()));
            return 1;
        }
        // Each gap is three days plus i hours: entry 1 comes 3 days after entry 0, entry 2 comes 3
        // days and 1 hour after entry 1.
        moment = moment.addDays(3).addSecs(3600 * i);
    }
    return 0;
}
