/*
 * Fills the workbook with six student rows and writes their photos in several formats, one of them
 * missing and one not a picture. It then saves a template with a photo box, a QR box, a barcode
 * box and two text boxes holding placeholders. initTestCase merges all six records once and keeps
 * the PDF path, the page count and the reported picture problems, and every later test reads
 * those. The tests render pages with pdftoppm at Dpi and measure in pixels where the photo's two
 * colours land. They also check that missing or unreadable photos leave the box blank and are
 * reported, that each code decodes to its record's value, and that text placeholders print the
 * values.
 */
#include "CodeReader.h"
#include "MergeFixtures.h"
#include "MergeOffice.h"
#include "PdfMeasure.h"
#include "office/OfficeHost.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTest>

// Photo, QR code and barcode boxes merged by the real office: each record's photo whole in its
// box with its colours, each code read back from the printed page, values inside fixed text.
namespace {

// Used both to render pages and to turn points into pixels in pixelsOf, so the two must stay
// equal.
constexpr double Dpi = 200;
constexpr double PointsPerMillimetre = 72 / 25.4;

// The order matches each workbook row's columns and the fieldNames passed to the merge.
const QStringList FieldNames{QStringLiteral("学号"), QStringLiteral("姓名"), QStringLiteral("班级"),
                             QStringLiteral("编号")};

// number names the photo file and is the barcode's value, certificate is the QR code's value, and
// name and className fill the second text box.
struct Student {
    QString number;
    QString name;
    QString className;
    QString certificate;
};

const QList<Student> Students{
    {"20230101", "张伟", "01", "https://verify.example.cn/BY2023-0101"},
    {"20230102", "李娜", "02", "BY2023-0102"},
    {"20230103", "王芳", "03", "BY2023-0103"},
    {"20230104", "刘洋", "01", "BY2023-0104"},
    {"20230105", "陈静", "02", "BY2023-0105"},
    {"20230106", "赵敏", "03", "BY2023-0106"},
};

// The boxes, in points from the page's top-left corner.
const QRectF PhotoBox(60, 60, 25 * PointsPerMillimetre, 35 * PointsPerMillimetre);
// A square box of 25 mm: at a Dpi of 200 it becomes 197 by 197 pixels (25 × 200 / 25.4 = 196.85,
// rounded).
const QRectF QrBox(400, 60, 25 * PointsPerMillimetre, 25 * PointsPerMillimetre);
const QRectF BarcodeBox(300, 330, 55 * PointsPerMillimetre, 12 * PointsPerMillimetre);
const QRectF NumberedBox(60, 200, 300, 24);
const QRectF NameClassBox(60, 240, 300, 24);

// A photo: `size` pixels in two colours, the first on the left (or top) half.
QImage twoColourPhoto(const QSize& size, QColor first, QColor second, bool sideBySide) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(second);
    QPainter painter(&image);
    painter.fillRect(sideBySide ? QRect(0, 0, size.width() / 2, size.height())
                                : QRect(0, 0, size.width(), size.height() / 2),
                     first);
    return image;
}

// A JPEG with an EXIF orientation tag (6: turn 90° clockwise to show).
QByteArray jpegWithOrientation(const QImage& image, quint16 orientation) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    QByteArray tiff("MM\0\x2a\0\0\0\x08", 8);
    tiff += QByteArray("\0\x01", 2);                   // one entry
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8); // Orientation, SHORT, 1
    tiff += char(orientation >> 8);
    tiff += char(orientation & 0xff);
    tiff += QByteArray("\0\0", 2);
    tiff += QByteArray("\0\0\0\0", 4); // no next directory
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // A JPEG segment's length counts its own two length bytes plus the payload, but not the two
    // marker bytes.
    const int length = int(payload.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment += char(length >> 8);
    segment += char(length & 0xff);
    segment += payload;
    // Splices the segment in right after the image's first two bytes, the start-of-image marker,
    // ahead of everything the encoder wrote.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// A failing QVERIFY or QCOMPARE returns only from this helper, so the calling test carries on
// after a failed write.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void saveImage(const QImage& image, const QString& path, const char* format) {
    QVERIFY2(image.save(path, format), qPrintable(path));
}

// Worked: PhotoBox is 25 by 35 mm; at k = 200/72 its left edge of 60 pt becomes 167 pixels and its
// size becomes 197 by 276 pixels.
QRect pixelsOf(const QRectF& points) {
    const double k = Dpi / 72;
    return QRect(qRound(points.left() * k), qRound(points.top() * k), qRound(points.width() * k),
                 qRound(points.height() * k));
}

// The page rendered in colour.
QImage colourPage(const QString& pdf, int page) {
    // The -f and -l options pick only the page asked for, and -singlefile writes stem.png without
    // a page suffix. The exit code is ignored, so a failed render shows up as a null image, which
    // the callers check.
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(Dpi),
                       QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                       QString::number(page), QStringLiteral("-singlefile"), pdf, stem});
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// Each of the three channels must differ by less than 40; every pair of colours used in this file
// differs by far more than that in at least one channel.
bool near(QColor a, QColor b) {
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 &&
           qAbs(a.blue() - b.blue()) < 40;
}

// The bounding box of the pixels near `colour` inside `area` (pixels).
QRect pixelsOfColour(const QImage& page, const QRect& area, QColor colour) {
    // Uniting a null QRect with a pixel gives that pixel, so found stays empty until a matching
    // pixel is seen and then grows to the bounding box of all matches, touching or not; valid()
    // skips any part of the area outside the page.
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (page.valid(x, y) && near(page.pixelColor(x, y), colour))
                found |= QRect(x, y, 1, 1);
    return found;
}

} // namespace

Q_DECLARE_METATYPE(QColor)

class PhotosAndCodesTest : public QObject {
    Q_OBJECT

    MergeOffice m_office;
    QString m_pdf;
    QList<office::PictureProblem> m_problems;
    int m_pages = 0;

private slots:
    void initTestCase() {
        QVERIFY(m_office.isValid());
        // The header row comes first, then one row per student in the order of FieldNames.
        office::CellBlock rows{{FieldNames[0], FieldNames[1], FieldNames[2], FieldNames[3]}};
        for (const Student& s : Students)
            rows << QList<office::CellValue>{s.number, s.name, s.className, s.certificate};
        m_office.start(office::createLibreOfficeHost(), rows);

        // Photos as they come: a large portrait JPEG, a landscape PNG, a square BMP with an
        // upper-case extension, a JPEG taken sideways with its EXIF orientation; none for the
        // fifth; the sixth not a picture at all.
        const QString photos = m_office.path(QStringLiteral("照片"));
        QVERIFY(QDir().mkpath(photos));
        saveImage(twoColourPhoto({1500, 2000}, QColor(220, 30, 30), QColor(30, 160, 40), false),
                  photos + QStringLiteral("/20230101.jpg"), "JPEG");
        saveImage(twoColourPhoto({800, 600}, QColor(30, 60, 200), QColor(230, 200, 20), true),
                  photos + QStringLiteral("/20230102.png"), "PNG");
        saveImage(twoColourPhoto({300, 300}, QColor(30, 160, 40), QColor(220, 30, 30), true),
                  photos + QStringLiteral("/20230103.BMP"), "BMP");
        // Stored 400 x 300 with red on top; shown turned clockwise, red is on the right.
        writeFile(
            photos + QStringLiteral("/20230104.jpeg"),
            jpegWithOrientation(
                twoColourPhoto({400, 300}, QColor(220, 30, 30), QColor(30, 60, 200), false), 6));
        // Record 5 gets no file and record 6 gets a file that is not a picture; both are expected
        // as problems, and the other four as none.
        writeFile(photos + QStringLiteral("/20230106.jpg"), QByteArray("not a photo at all"));

        auto document = m_office.word().DocumentsAdd();
        document->ApplyPageSetup(MergeFixtures::certificatePage(m_office.word()));
        document->ClearHeaderFooter();
        // Each box's kind decides what the merge draws in it from the placeholder's value: a
        // photo, a QR code, a barcode or text.
        auto add = [&](const QRectF& r, const QString& text, BoxKind kind) {
            office::TextBoxDefinition box;
            box.left = r.left();
            box.top = r.top();
            box.width = r.width();
            box.height = r.height();
            box.alignment = TextAlignment::Left;
            box.fontName = QStringLiteral("宋体");
            box.fontSize = 14;
            box.text = text;
            box.kind = kind;
            document->AddTextbox(box);
        };
        add(PhotoBox, QStringLiteral("《学号》"), BoxKind::Photo);
        add(QrBox, QStringLiteral("《编号》"), BoxKind::QrCode);
        add(BarcodeBox, QStringLiteral("《学号》"), BoxKind::Barcode);
        add(NumberedBox, QStringLiteral("证书编号：《学号》"), BoxKind::Text);
        add(NameClassBox, QStringLiteral("《姓名》（《班级》）"), BoxKind::Text);
        const QString templatePath = m_office.path(QStringLiteral("kinds.doc"));
        document->SaveAs(templatePath);
        document->Close(false);

        // Merges records 1 to 6 once for the whole class, looking photos up in the folder just
        // filled; each test reads the stored results.
        const MergeFixtures::MergedRecords merged =
            MergeFixtures::mergedRecords(m_office.word(), m_office.workbook(), templatePath,
                                         {.fieldNames = FieldNames,
                                          .firstRecord = 1,
                                          .lastRecord = int(Students.size()),
                                          .photoFolder = photos});
        m_pdf = merged.pdf;
        m_pages = merged.pageCount;
        m_problems = merged.pictureProblems;
    }

    void cleanupTestCase() { m_office.stop(); }

    void everyRecordHasItsPage() { QCOMPARE(m_pages, int(Students.size())); }

    void photoLandsWholeInItsBox_data() {
        QTest::addColumn<int>("record");
        QTest::addColumn<QSizeF>("seen"); // the photo's proportions as shown
        QTest::addColumn<QColor>("first");
        QTest::addColumn<QColor>("second");
        QTest::addColumn<bool>("sideBySide");
        // seen is the shape after any EXIF turn: 1500 by 2000 is 3:4 and 800 by 600 is 4:3.
        QTest::newRow("portrait jpeg")
            << 1 << QSizeF(3, 4) << QColor(220, 30, 30) << QColor(30, 160, 40) << false;
        QTest::newRow("landscape png")
            << 2 << QSizeF(4, 3) << QColor(30, 60, 200) << QColor(230, 200, 20) << true;
        QTest::newRow("square bmp")
            << 3 << QSizeF(1, 1) << QColor(30, 160, 40) << QColor(220, 30, 30) << true;
        // Stored 400 by 300 with blue below red; turned clockwise it shows 300 by 400 (3:4) with
        // blue on the left, which is why first is blue.
        QTest::newRow("jpeg turned by exif")
            << 4 << QSizeF(3, 4) << QColor(30, 60, 200) << QColor(220, 30, 30) << true;
    }

    void photoLandsWholeInItsBox() {
        QFETCH(int, record);
        QFETCH(QSizeF, seen);
        QFETCH(QColor, first);
        QFETCH(QColor, second);
        QFETCH(bool, sideBySide);
        const QImage page = colourPage(m_pdf, record);
        QVERIFY(!page.isNull());
        const QRect box = pixelsOf(PhotoBox);
        // Colours are searched 20 pixels beyond the box, so a photo spilling over is still
        // measured and then fails the containment check below.
        const QRect around = box.adjusted(-20, -20, 20, 20);
        const QRect firstInk = pixelsOfColour(page, around, first);
        const QRect secondInk = pixelsOfColour(page, around, second);
        QVERIFY2(!firstInk.isEmpty() && !secondInk.isEmpty(), "the photo's colours are missing");
        const QRect photo = firstInk | secondInk;
        // Inside the box (a pixel of rounding), centred in it, as large as the box allows.
        QVERIFY2(box.adjusted(-2, -2, 2, 2).contains(photo),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 in %5,%6 %7x%8")
                                .arg(photo.x())
                                .arg(photo.y())
                                .arg(photo.width())
                                .arg(photo.height())
                                .arg(box.x())
                                .arg(box.y())
                                .arg(box.width())
                                .arg(box.height())));
        // Worked for the portrait: 3:4 fitted into the 197 by 276 pixel box gives about 197 by
        // 263, with the width filling the box and the height leaving room above and below.
        const QSizeF fitted = seen.scaled(QSizeF(box.size()), Qt::KeepAspectRatio);
        QVERIFY(qAbs(photo.width() - fitted.width()) <= 6);
        QVERIFY(qAbs(photo.height() - fitted.height()) <= 6);
        QVERIFY(qAbs(photo.center().x() - box.center().x()) <= 3);
        QVERIFY2(qAbs(photo.center().y() - box.center().y()) <= 3,
                 qPrintable(QStringLiteral("centre at %1, the box's at %2")
                                .arg(photo.center().y())
                                .arg(box.center().y())));
        // The halves where they belong: never turned or mirrored.
        if (sideBySide)
            QVERIFY(firstInk.center().x() < secondInk.center().x());
        else
            QVERIFY(firstInk.center().y() < secondInk.center().y());
    }

    void missingAndUnreadablePhotosLeaveTheBoxEmpty_data() {
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("problem");
        QTest::newRow("missing") << 5
                                 << QStringLiteral(
                                        "照片文件夹中没有 20230105 的照片（.jpg/.png/.bmp）");
        QTest::newRow("unreadable") << 6 << QStringLiteral("照片 20230106.jpg 无法读取");
    }

    void missingAndUnreadablePhotosLeaveTheBoxEmpty() {
        QFETCH(int, record);
        QFETCH(QString, problem);
        const QImage page = colourPage(m_pdf, record);
        QVERIFY(!page.isNull());
        const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
        // Only the box's inside, 4 pixels in from each side, must be free of dark pixels.
        QVERIFY(!darkPixelsWithin(grey, pixelsOf(PhotoBox).adjusted(4, 4, -4, -4)));
        // The expected problem carries the record number, the student's number and the exact
        // message text, and must equal one reported entry.
        const office::PictureProblem expected{1, QStringLiteral("学号"), record,
                                              Students[record - 1].number, problem};
        QVERIFY(m_problems.contains(expected));
    }

    // Only records 5 and 6 may be reported; a problem reported for any of the first four photos
    // makes this count wrong.
    void onlyTheMissingPhotosAreReported() { QCOMPARE(m_problems.size(), 2); }

    void everyCodeReadsBackAsItsRecordsValue() {
        for (int record = 1; record <= Students.size(); ++record) {
            const QImage page = colourPage(m_pdf, record);
            QVERIFY(!page.isNull());
            // The search area reaches 30 pixels past the box, and exactly one code must be found
            // there.
            const QList<ReadCode> qr = readCodes(page, pixelsOf(QrBox).adjusted(-30, -30, 30, 30));
            QCOMPARE(qr.size(), 1);
            QCOMPARE(qr.first().format, QStringLiteral("QRCode"));
            QCOMPARE(qr.first().text, Students[record - 1].certificate);
            const QList<ReadCode> bars =
                readCodes(page, pixelsOf(BarcodeBox).adjusted(-30, -30, 30, 30));
            QCOMPARE(bars.size(), 1);
            QCOMPARE(bars.first().format, QStringLiteral("Code128"));
            QCOMPARE(bars.first().text, Students[record - 1].number);
            // The QR code is a square as large as the box's width allows, the box being square.
            const std::optional<QRect> ink =
                darkPixelsWithin(page.convertToFormat(QImage::Format_Grayscale8), pixelsOf(QrBox));
            QVERIFY(ink);
            QVERIFY(qAbs(ink->width() - ink->height()) <= 2);
            // Worked: the QR box is 197 pixels wide, so the code's dark area must be wider than
            // about 138 pixels and square to within 2.
            QVERIFY(ink->width() > pixelsOf(QrBox).width() * 0.7);
        }
    }

    void placeholdersInsideTextPrintTheValues() {
        const PdfText text = PdfText::read(m_pdf);
        QCOMPARE(text.pages.size(), Students.size());
        for (int k = 0; k < Students.size(); ++k) {
            const PdfPage& page = text.pages[k];
            const QString all = page.allText().join(QString());
            QVERIFY2(all.contains(QStringLiteral("证书编号：") + Students[k].number),
                     qPrintable(all));
            QVERIFY2(all.contains(Students[k].name + QStringLiteral("（") + Students[k].className +
                                  QStringLiteral("）")),
                     qPrintable(all));
            // No placeholder bracket may remain anywhere on the page.
            QVERIFY(!all.contains(QStringLiteral("《")));
            // Where the box put it.
            const auto numbered = page.line(QStringLiteral("证书编号：") + Students[k].number);
            if (numbered)
                QVERIFY(qAbs(numbered->xMin - NumberedBox.left()) < 2);
        }
    }
};

QTEST_MAIN(PhotosAndCodesTest)
#include "tst_photos_and_codes.moc"
