/*
 * Reads a design from a settings file, finds the blanks on a picture of the blank form, moves
 * every box that placeOnBlank shifts, and writes the result to a separate file. Checks run in
 * order: all three options, a target distinct from both inputs, a readable settings file, a
 * positive numeric page size, and a loadable picture. Apart from usage errors, each failure prints
 * on out and returns ExitFailureReported. Only `target` is ever written.
 */
#include "batch/PlaceCommand.h"

#include "base/Failure.h"
#include "base/FailureNumbers.h"
#include "batch/ScanCommandLine.h"
#include "batch/ScannedPage.h"
#include "design/DesignUnits.h"
#include "design/SettingsFile.h"
#include "design/TemplateDesign.h"
#include "scan/BlankFinder.h"
#include "scan/BlankPlacement.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

QList<QCommandLineOption> PlaceCommand::options() const {
    return {{QStringLiteral("settings"), QStringLiteral("设置文件（不会被改动）"),
             QStringLiteral("FILE")},
            {QStringLiteral("picture"), QStringLiteral("母版图片"), QStringLiteral("PICTURE")},
            {QStringLiteral("out"), QStringLiteral("要写的新设置文件"), QStringLiteral("FILE")}};
}

int PlaceCommand::run(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) {
    // An absent option and an empty value both give an empty value(), so either is a usage error
    // on err.
    for (const QString& name :
         {QStringLiteral("settings"), QStringLiteral("picture"), QStringLiteral("out")})
        if (parser.value(name).isEmpty())
            return scancommandline::usage(*this, QStringLiteral("缺少选项 --") + name, err);
    const QString settings = parser.value(QStringLiteral("settings"));
    const QString picture = parser.value(QStringLiteral("picture"));
    const QString target = parser.value(QStringLiteral("out"));
    // Refusing a target that names either input keeps the source settings file and picture intact.
    // sameFile also catches a target not yet on disk whose absolute path equals an input's.
    if (scancommandline::sameFile(settings, target) || scancommandline::sameFile(picture, target)) {
        out << QStringLiteral("新设置文件不能写在输入的文件上：")
            << QDir::toNativeSeparators(target) << Qt::endl;
        return ExitFailureReported;
    }

    if (!QFileInfo(settings).isFile()) {
        out << Failure::of(FailureNumber::NoSuchFile).text() << QStringLiteral("（")
            << QDir::toNativeSeparators(settings) << QStringLiteral("）") << Qt::endl;
        return ExitFailureReported;
    }
    TemplateDesign design = TemplateDesign::initial();
    if (const SettingsLoad load = SettingsFile::read(settings, design); load.failure) {
        out << load.failure->text() << Qt::endl;
        return ExitFailureReported;
    }
    bool widthOk = false, heightOk = false;
    // Page width and height are stored as text. The ok flags catch non-numbers, and zero or
    // negative sizes are refused because the picture's page is found and straightened to this
    // size.
    const QSizeF pageMm(design.pageWidth.toDouble(&widthOk), design.pageHeight.toDouble(&heightOk));
    if (!widthOk || !heightOk || pageMm.width() <= 0 || pageMm.height() <= 0) {
        out << QStringLiteral("设置文件中的页面尺寸无效：") << design.pageWidth << 'x'
            << design.pageHeight << Qt::endl;
        return ExitFailureReported;
    }

    const auto scanned = ScannedPage::load(picture, pageMm, out);
    if (!scanned)
        return ExitFailureReported;
    out << "# " << scanned->finding.description << Qt::endl;
    const std::vector<scan::Blank> blanks = scan::findBlanks(scanned->page, pageMm);

    // Boxes lie on the design surface in twips; the page starts at the picture's origin there.
    const double unit = TwipsPerMillimetre;
    // boxCount is text. A non-number gives 0, so no box is moved, and the clamp keeps the index
    // inside the fixed boxes array for negative or oversized counts.
    const int count = std::clamp(design.boxCount.toInt(), 0, MaxBoxes);
    int placed = 0;
    for (int i = 0; i < count; ++i) {
        FieldBox& box = design.boxes[static_cast<size_t>(i)];
        // Converts twips on the design surface to millimetres on the page. For example, a box
        // whose left equals PictureOrigin.x() starts at 0 mm.
        const QRectF mm((box.left - PictureOrigin.x()) / unit, (box.top - PictureOrigin.y()) / unit,
                        box.width / unit, box.height / unit);
        const QRectF moved = scan::placeOnBlank(mm, blanks);
        // A box that placeOnBlank leaves where it was is skipped, so its stored values are not
        // rounded and it is not counted.
        if (moved == mm)
            continue;
        // The reverse conversion back to twips, rounded to whole twips.
        box.left = static_cast<float>(std::round(moved.left() * unit + PictureOrigin.x()));
        box.top = static_cast<float>(std::round(moved.top() * unit + PictureOrigin.y()));
        box.width = static_cast<float>(std::round(moved.width() * unit));
        box.height = static_cast<float>(std::round(moved.height() * unit));
        ++placed;
        out << QStringLiteral("文本框 %1 放到了 %2,%3 毫米处（%4×%5 毫米）")
                   .arg(box.number)
                   .arg(moved.left(), 0, 'f', 2)
                   .arg(moved.top(), 0, 'f', 2)
                   .arg(moved.width(), 0, 'f', 2)
                   .arg(moved.height(), 0, 'f', 2)
            << Qt::endl;
    }
    // The file is written once, after every box has been handled. A write failure reports the
    // target path and returns a failure.
    if (const auto failure = SettingsFile::write(target, design)) {
        out << failure->text() << QStringLiteral("（") << QDir::toNativeSeparators(target)
            << QStringLiteral("）") << Qt::endl;
        return ExitFailureReported;
    }
    out << QStringLiteral("%1 个文本框放到了空白处，已写出：").arg(placed)
        << QDir::toNativeSeparators(target) << Qt::endl;
    return ExitDone;
}
