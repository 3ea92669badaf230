#include "book/BookExport.h"

#include "book/PdfTextMap.h"

#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace BookExport {

namespace {

// Fine enough for print; each picture takes as many of its own pixels as this needs at its
// printed size.
constexpr int pdfResolution = 300;

StoreError writeFailure(const QString &target)
{
    return { StoreError::Kind::Failed, target, StoreError::writeCause(target, 1 << 20) };
}

// The writer reports no failure of its own, and a write the disk took only part of (the disk being
// full) is no error to the file either, after which the writer writes nothing more: a PDF is whole
// only when it ends as a PDF ends.
bool isWholePdf(QFileDevice &file)
{
    constexpr qint64 tail = 32;
    return file.seek(qMax<qint64>(0, file.size() - tail)) && file.read(tail).contains("%%EOF");
}

} // namespace

StoreStatus writePdf(const BookContent &content, PaperSize paper, const QString &target,
    const BookProgress &progress)
{
    // The character maps are mended in the finished file, so it is open for reading as well,
    // which rules out QSaveFile.
    const QFileInfo targetInfo(target);
    if (targetInfo.isDir())
        return writeFailure(target);
    QTemporaryFile file(targetInfo.absolutePath() + u"/."_s + targetInfo.fileName() + u".XXXXXX"_s);
    if (!file.open())
        return writeFailure(target);
    {
        QPdfWriter writer(&file);
        writer.setResolution(pdfResolution);
        writer.setPageSize(PageGeometry::pageSize(paper));
        writer.setPageMargins(QMarginsF());
        writer.setTitle(content.cover.title());
        writer.setCreator(u"Vellumine"_s);
        const StoreStatus printed = PagedBook(content, paper).print(writer, progress);
        if (!printed)
            return printed;
    }
    // A seek forgets a failed write, so the writer's writes are checked before the mending seeks.
    const auto written = [&file] { return file.flush() && file.error() == QFileDevice::NoError; };
    if (!written() || !isWholePdf(file) || !PdfTextMap::repair(file) || !written()
        || ::fsync(file.handle()) != 0
        || std::rename(QFile::encodeName(file.fileName()).constData(),
               QFile::encodeName(target).constData())
            != 0)
        return writeFailure(target);
    file.setAutoRemove(false);
    return Done {};
}

void preparePrinter(QPrinter &printer, PaperSize paper)
{
    printer.setResolution(pdfResolution);
    printer.setPageSize(PageGeometry::pageSize(paper));
}

StoreStatus print(
    const BookContent &content, PaperSize paper, QPrinter &printer, const BookProgress &progress)
{
    // The book's paper is the one its dialog chose, whatever the print dialog was left at.
    preparePrinter(printer, paper);
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF());
    printer.setDocName(content.cover.title());
    return PagedBook(content, paper).print(printer, progress);
}

} // namespace BookExport
