/*
 * Writes the straightened page of a picture to an image file. It reads --page and the one picture,
 * checks the output name and format, loads the page through ScannedPage, encodes it in memory, and
 * then hands the bytes to SafeFileWriter. Problems with the command line go to err as ExitUsage.
 * Failures after that are reported on out with ExitFailureReported.
 */
#include "batch/StraightenCommand.h"

#include "base/SafeFileWriter.h"
#include "batch/ScanCommandLine.h"
#include "batch/ScannedPage.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QTextStream>

QList<QCommandLineOption> StraightenCommand::options() const {
    return {{QStringLiteral("page"), QStringLiteral("页面（母版）尺寸，宽x高，单位毫米"),
             QStringLiteral("WxH")},
            {QStringLiteral("out"),
             QStringLiteral("要写的页面图片（.png、.jpg 或 .bmp；不能是原图片）"),
             QStringLiteral("FILE")}};
}

int StraightenCommand::run(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) {
    const auto pageMm = scancommandline::pageSize(*this, parser, err);
    if (!pageMm)
        return ExitUsage;
    const auto picture = scancommandline::picture(*this, parser, err);
    if (!picture)
        return ExitUsage;
    const QString target = parser.value(QStringLiteral("out"));
    if (target.isEmpty())
        return scancommandline::usage(*this, QStringLiteral("缺少选项 --out"), err);
    // The format comes from the target's suffix, ignoring case. "page.JPEG" gives "jpeg", which is
    // written with the "jpg" writer below.
    const QByteArray format = QFileInfo(target).suffix().toLower().toLatin1();
    if (format != "png" && format != "jpg" && format != "jpeg" && format != "bmp")
        return scancommandline::usage(
            *this, QStringLiteral("页面图片只能写成 .png、.jpg 或 .bmp：") + target, err);
    // Checked before the picture is loaded, so the picture can never be overwritten by its own
    // page.
    if (scancommandline::sameFile(*picture, target)) {
        out << QStringLiteral("不能把页面图片写在原图片上：") << QDir::toNativeSeparators(target)
            << Qt::endl;
        return ExitFailureReported;
    }

    const auto scanned = ScannedPage::load(*picture, *pageMm, out);
    if (!scanned)
        return ExitFailureReported;
    out << scanned->finding.description << Qt::endl;

    // Encoding into a buffer first means a failed encode leaves the target untouched. Only
    // complete bytes reach SafeFileWriter.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format == "jpeg" ? QByteArray("jpg") : format);
    // Quality 95 is set for every format other than PNG. PNG keeps the writer's default.
    if (format != "png")
        writer.setQuality(95);
    if (!writer.write(scanned->page)) {
        out << QStringLiteral("无法写出页面图片：") << QDir::toNativeSeparators(target) << Qt::endl;
        return ExitFailureReported;
    }
    if (const auto failure = SafeFileWriter::write(target, buffer.data())) {
        out << failure->text() << QStringLiteral("（") << QDir::toNativeSeparators(target)
            << QStringLiteral("）") << Qt::endl;
        return ExitFailureReported;
    }
    // Reports the pixel size of the written page with its path.
    out << QStringLiteral("已写出 %1×%2 像素的页面图片：")
               .arg(scanned->page.width())
               .arg(scanned->page.height())
        << QDir::toNativeSeparators(target) << Qt::endl;
    return ExitDone;
}
