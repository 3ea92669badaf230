#include "format/Rtf.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdlib>

// Documents need a GUI application for their fonts; offscreen keeps the fuzzer headless.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication application(*argc, *argv);
    // Damaged pictures make the image plug-ins complain on every run; that output only slows it.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

// Whatever the bytes, reading must not crash and what was read must write again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray rtf(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QTextDocument document;
    Rtf::read(rtf, document);
    const QByteArray written = Rtf::write(document);
    QTextDocument again;
    if (!Rtf::read(written, again))
        std::abort();
    return 0;
}
