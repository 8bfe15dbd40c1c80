// The table of the Windows faces a design names: every offered name has a row, and the em box
// the row gives its stand-in is the one the installed face declares (its OS/2 typographic
// ascender), so that the office and the designer place the same em box.
#include "design/Fonts.h"
#include "merge/LineHeights.h"

#include <QFont>
#include <QRawFont>
#include <QTest>

#include <optional>

namespace {
// The OS/2 typographic ascender of the face `name` resolves to, in ems.
std::optional<double> typographicAscender(const QString& name) {
    QFont font(name);
    font.setPixelSize(1000);
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    if (!raw.isValid() || raw.unitsPerEm() <= 0 || os2.size() < 70)
        return std::nullopt;
    const auto ascender = qint16((quint8(os2[68]) << 8) | quint8(os2[69]));
    return ascender / raw.unitsPerEm();
}
} // namespace

class NamedFacesTest : public QObject {
    Q_OBJECT

private slots:
    void standInEmBoxIsTheInstalledFaces_data() {
        QTest::addColumn<QString>("name");
        for (const QString& name : DesignFontNames())
            QTest::newRow(qPrintable(name)) << name;
    }

    void standInEmBoxIsTheInstalledFaces() {
        QFETCH(QString, name);
        const std::optional<merge::LineHeights::NamedFace> face =
            merge::LineHeights::namedFace(name);
        QVERIFY(face);
        const std::optional<double> installed = typographicAscender(name);
        QVERIFY(installed);
        QVERIFY2(std::abs(*installed - face->standInEmAscent) < 0.001,
                 qPrintable(QString::number(*installed)));
    }

    // Where the baseline of a horizontal line lies below the line's top, in ems.
    void baselineOfTheLine_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("ascent");
        QTest::addColumn<double>("descent");
        QTest::addColumn<double>("baseline");
        // The stand-in's em box fills the line as the GB face's does: 0.88 em of Noto's box
        // above the baseline.
        QTest::newRow("宋体 in Noto Serif CJK") << QStringLiteral("宋体") << 1.151 << 0.286 << 0.88;
        QTest::newRow("楷体 in AR PL UKai")
            << QStringLiteral("楷体") << 0.9736 << 0.1299 << 900.0 / 1024;
        QTest::newRow("微软雅黑: its own 1.32 em line")
            << QStringLiteral("微软雅黑") << 1.16 << 0.288 << 2167.0 / 2048;
        QTest::newRow("Times New Roman: where Word puts it")
            << QStringLiteral("Times New Roman") << 0.891 << 0.216 << 1825.0 / 2048;
        QTest::newRow("another face: its own line scaled to one em")
            << QStringLiteral("DejaVu Sans") << 0.928 << 0.236 << 0.928 / (0.928 + 0.236);
    }

    void baselineOfTheLine() {
        QFETCH(QString, name);
        QFETCH(double, ascent);
        QFETCH(double, descent);
        QFETCH(double, baseline);
        const double line = merge::LineHeights::horizontalEms(name, ascent, descent);
        QCOMPARE(qRound(line * merge::LineHeights::FixedLineAscent * 10000),
                 qRound(baseline * 10000));
    }
};

QTEST_MAIN(NamedFacesTest)
#include "tst_named_faces.moc"
