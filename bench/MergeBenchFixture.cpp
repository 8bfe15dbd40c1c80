/*
 * Builds the inputs of the merge benchmark. A single table of twelve boxes drives both templates.
 * writeTemplate places them one by one through the word processor. writeRichTemplate writes them
 * into a flat OpenDocument text, together with body text, an embedded picture and a text-holding
 * shape, and has the word processor re-save it. The workbook comes from a fixed-seed generator, so
 * each run gets the same graduates. The templates keep placeholders as plain box text, and
 * convertPlaceholders turns them into merge fields on an opened document afterwards.
 */
#include "MergeBenchFixture.h"

#include "base/SafeFileWriter.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QRandomGenerator>

#include <stdexcept>

namespace MergeBenchFixture {

// Column order of the workbook header. Each name also appears in Boxes as the placeholder 《name》.
const QStringList FieldNames{QStringLiteral("姓名"),     QStringLiteral("性别"),
                             QStringLiteral("出生年"),   QStringLiteral("出生月"),
                             QStringLiteral("出生日"),   QStringLiteral("专业"),
                             QStringLiteral("身份证号"), QStringLiteral("证书编号")};

namespace {

// Positions and sizes are in points: writeTemplate passes them straight through, and richTemplate
// adds "pt". size is the font size in points.
struct Box {
    double left, top, width, height;
    TextAlignment alignment;
    double size;
    QString text;
};
using A = TextAlignment;
// Eight boxes hold a whole placeholder and four hold fixed labels (年, 月, 日, 证书编号：). The labels sit
// between or beside the placeholder boxes at the same top.
const Box Boxes[] = {
    {70, 60, 90, 24, A::Centre, 16, QStringLiteral("《姓名》")},
    {180, 60, 40, 24, A::Centre, 16, QStringLiteral("《性别》")},
    {70, 100, 50, 22, A::Right, 14, QStringLiteral("《出生年》")},
    {125, 100, 20, 22, A::Left, 14, QStringLiteral("年")},
    {150, 100, 30, 22, A::Centre, 14, QStringLiteral("《出生月》")},
    {185, 100, 20, 22, A::Left, 14, QStringLiteral("月")},
    {210, 100, 30, 22, A::Centre, 14, QStringLiteral("《出生日》")},
    {245, 100, 20, 22, A::Left, 14, QStringLiteral("日")},
    {70, 140, 260, 24, A::Left, 14, QStringLiteral("《专业》")},
    {380, 240, 220, 22, A::Left, 12, QStringLiteral("《身份证号》")},
    {380, 280, 80, 22, A::Right, 12, QStringLiteral("证书编号：")},
    {465, 280, 135, 22, A::Left, 12, QStringLiteral("《证书编号》")},
};

// Two decimals plus the unit, so 70 becomes "70.00pt".
QString pt(double points) {
    return QString::number(points, 'f', 2) + QStringLiteral("pt");
}

// A small picture (a red seal-like square), as PNG in base 64.
QByteArray pictureData() {
    // The whole 64 x 64 square is filled red, then pixels 8 to 55 are made pale, which leaves a
    // red border 8 pixels wide.
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    for (int i = 8; i < 56; ++i)
        for (int j = 8; j < 56; ++j)
            image.setPixel(i, j, qRgb(250, 240, 240));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Base 64 so that the PNG can sit as text inside office:binary-data in the XML.
    return buffer.data().toBase64();
}

// The template with its boxes as page-anchored text frames, and besides them body text, a
// picture and a drawn shape holding text, as flat OpenDocument text.
QByteArray richTemplate() {
    // n numbers each box's paragraph style (B n), frame name (Box n) and z-index, so frame n uses
    // style n.
    QString styles, frames;
    int n = 0;
    for (const Box& b : Boxes) {
        // Maps the alignment onto fo:text-align values: Centre to center, Right to end, anything
        // else to start.
        const char* align = b.alignment == A::Centre  ? "center"
                            : b.alignment == A::Right ? "end"
                                                      : "start";
        styles += QStringLiteral(
                      "<style:style style:name=\"B%1\" style:family=\"paragraph\">"
                      "<style:paragraph-properties fo:text-align=\"%2\"/>"
                      "<style:text-properties style:font-name=\"K\" style:font-name-asian=\"K\" "
                      "fo:font-size=\"%3\" style:font-size-asian=\"%3\"/></style:style>")
                      .arg(n)
                      .arg(QLatin1String(align))
                      .arg(pt(b.size));
        // The first arg(n) fills all three %1 markers. The six-argument arg then fills the lowest
        // markers left, %2 to %6, with position, size and text.
        frames += QStringLiteral(
                      "<draw:frame draw:style-name=\"fr\" draw:name=\"Box%1\" "
                      "text:anchor-type=\"page\" text:anchor-page-number=\"1\" svg:x=\"%2\" "
                      "svg:y=\"%3\" svg:width=\"%4\" svg:height=\"%5\" draw:z-index=\"%1\">"
                      "<draw:text-box><text:p text:style-name=\"B%1\">%6</text:p></draw:text-box>"
                      "</draw:frame>")
                      .arg(n)
                      .arg(pt(b.left), pt(b.top), pt(b.width), pt(b.height), b.text);
        ++n;
    }
    // STYLES, FRAMES and PICTURE are tokens replaced below. The page is 235 x 164 mm, landscape,
    // with margins of 28.35 pt, which is 10 mm, matching writeTemplate.
    QString document = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:font-face-decls><style:font-face style:name="K" svg:font-family="楷体_GB2312"/>
</office:font-face-decls>
<office:styles><style:style style:name="Frame" style:family="graphic"/></office:styles>
<office:automatic-styles>STYLES
<style:style style:name="BODY" style:family="paragraph"><style:text-properties
 style:font-name="K" style:font-name-asian="K" fo:font-size="12pt" style:font-size-asian="12pt"/>
</style:style>
<style:style style:name="fr" style:family="graphic" style:parent-style-name="Frame">
<style:graphic-properties fo:border="none" fo:padding="0pt" style:wrap="run-through"
 style:run-through="foreground" style:vertical-pos="from-top" style:vertical-rel="page"
 style:horizontal-pos="from-left" style:horizontal-rel="page" draw:fill="none"/></style:style>
<style:style style:name="gr" style:family="graphic"><style:graphic-properties
 style:wrap="run-through" style:run-through="foreground" style:vertical-pos="from-top"
 style:vertical-rel="page" style:horizontal-pos="from-left" style:horizontal-rel="page"/>
</style:style>
<style:page-layout style:name="pm"><style:page-layout-properties fo:page-width="235mm"
 fo:page-height="164mm" style:print-orientation="landscape" fo:margin-top="28.35pt"
 fo:margin-bottom="28.35pt" fo:margin-left="28.35pt" fo:margin-right="28.35pt"/>
</style:page-layout></office:automatic-styles>
<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="pm"/>
</office:master-styles>
<office:body><office:text>FRAMES
<draw:frame draw:style-name="fr" draw:name="Seal" text:anchor-type="page"
 text:anchor-page-number="1" svg:x="480pt" svg:y="330pt" svg:width="60pt" svg:height="60pt"
 draw:z-index="20"><draw:image><office:binary-data>PICTURE</office:binary-data></draw:image>
</draw:frame>
<draw:custom-shape draw:style-name="gr" text:anchor-type="page" text:anchor-page-number="1"
 svg:x="70pt" svg:y="330pt" svg:width="160pt" svg:height="40pt" draw:z-index="21">
<text:p text:style-name="BODY">学校教务处（章）</text:p><draw:enhanced-geometry
 svg:viewBox="0 0 21600 21600" draw:type="rectangle"
 draw:enhanced-path="M 0 0 L 21600 0 21600 21600 0 21600 0 0 Z N"/></draw:custom-shape>
<text:p text:style-name="BODY"/><text:p text:style-name="BODY"/><text:p text:style-name="BODY"/>
<text:p text:style-name="BODY"/><text:p text:style-name="BODY"/><text:p text:style-name="BODY"/>
<text:p text:style-name="BODY">兹证明该生在我校修业期满，成绩合格，准予毕业。</text:p>
</office:text></office:body></office:document>
)");
    // PICTURE is replaced last, so letters in the base-64 data are never scanned as STYLES or
    // FRAMES.
    document.replace(QStringLiteral("STYLES"), styles);
    document.replace(QStringLiteral("FRAMES"), frames);
    document.replace(QStringLiteral("PICTURE"), QString::fromLatin1(pictureData()));
    // UTF-8, as the XML declaration states.
    return document.toUtf8();
}

} // namespace

void writeTemplate(office::WordProcessorApp& word, const QString& path, ExtraBoxes extra) {
    auto document = word.DocumentsAdd();
    office::DocumentPageSetup setup;
    setup.landscape = true;
    // The page size goes through the word processor's centimetre conversion. The 28.35-point
    // margins equal 1 cm.
    setup.pageWidth = word.CentimetersToPoints(23.5);
    setup.pageHeight = word.CentimetersToPoints(16.4);
    setup.topMargin = setup.bottomMargin = setup.leftMargin = setup.rightMargin = 28.35;
    document->ApplyPageSetup(setup);
    document->ClearHeaderFooter();
    for (const Box& b : Boxes) {
        office::TextBoxDefinition box;
        box.left = b.left;
        box.top = b.top;
        box.width = b.width;
        box.height = b.height;
        box.alignment = b.alignment;
        box.fontName = QStringLiteral("楷体_GB2312");
        box.fontSize = b.size;
        box.text = b.text;
        document->AddTextbox(box);
    }
    // Left and top are already in points, but width and height are given in millimetres and
    // converted here, so 25 mm becomes about 70.87 pt.
    if (extra == ExtraBoxes::PhotoAndQrCode) {
        constexpr double PointsPerMillimetre = 72 / 25.4;
        auto add = [&](double left, double top, double width, double height, const QString& text,
                       BoxKind kind) {
            office::TextBoxDefinition box;
            box.left = left;
            box.top = top;
            box.width = width * PointsPerMillimetre;
            box.height = height * PointsPerMillimetre;
            box.alignment = TextAlignment::Centre;
            box.fontName = QStringLiteral("楷体_GB2312");
            box.fontSize = 12;
            box.text = text;
            box.kind = kind;
            document->AddTextbox(box);
        };
        add(540, 60, 25, 35, QStringLiteral("《证书编号》"), BoxKind::Photo);
        add(540, 330, 25, 25, QStringLiteral("https://verify.example.cn/《证书编号》"),
            BoxKind::QrCode);
    }
    document->SaveAs(path);
    document->Close(false);
}

void writeRichTemplate(office::WordProcessorApp& word, const QString& path) {
    // The flat XML is written beside the target with .fodt appended, opened by the word processor,
    // and saved again under path.
    const QString flat = path + QStringLiteral(".fodt");
    if (SafeFileWriter::write(flat, richTemplate()))
        throw std::runtime_error("cannot write the template");
    auto document = word.DocumentsOpen(flat);
    document->SaveAs(path);
    document->Close(false);
}

// Six digits, zero-padded: index 0 gives "2024000001" and index 122 gives "2024000123". Beyond
// 999999 records the number simply grows longer.
QString certificateNumber(int index) {
    return QStringLiteral("2024%1").arg(index + 1, 6, 10, QLatin1Char('0'));
}

// With the fixed seed, every call with the same record count yields the same rows.
void writeWorkbook(office::SpreadsheetApp& spreadsheet, const QString& path, int records) {
    const QString surnames = QStringLiteral("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗");
    const QString given = QStringLiteral("伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华");
    QRandomGenerator random(20240601);
    office::CellBlock rows;
    QList<office::CellValue> header;
    for (const QString& name : FieldNames)
        header << name;
    rows << header;
    for (int i = 0; i < records; ++i) {
        QString name = surnames[random.bounded(surnames.size())];
        name += given[random.bounded(given.size())];
        // Every third record (i % 3 == 0) gets a two-character given name.
        if (i % 3 == 0)
            name += given[random.bounded(given.size())];
        // Days stop at 28, so every year-month-day is a real date.
        const int year = 2000 + random.bounded(6);
        const int month = 1 + random.bounded(12);
        const int day = 1 + random.bounded(28);
        // The ID string is 18 characters: a six-character prefix, the year, a two-digit month, a
        // two-digit day, and four random digits.
        const QString id = QStringLiteral("320102%1%2%3%4")
                               .arg(year)
                               .arg(month, 2, 10, QLatin1Char('0'))
                               .arg(day, 2, 10, QLatin1Char('0'))
                               .arg(random.bounded(10000), 4, 10, QLatin1Char('0'));
        // Every cell is written as a string, numbers included. Even i gives 女 and odd gives 男.
        rows << QList<office::CellValue>{name,
                                         i % 2 ? QStringLiteral("男") : QStringLiteral("女"),
                                         QString::number(year),
                                         QString::number(month),
                                         QString::number(day),
                                         QStringLiteral("数控技术应用"),
                                         id,
                                         certificateNumber(i)};
    }
    auto workbook = spreadsheet.WorkbooksAdd();
    auto sheet = workbook->AddWorksheet(QStringLiteral("打印"));
    // The header and all records go in as one block starting at row 1, column 1, so the header is
    // row 1.
    sheet->SetValues(1, 1, rows);
    workbook->SaveAs(path);
    workbook->Close(false);
}

// Only boxes whose whole text is exactly the placeholder, and that are not fields already, are
// converted. A box whose text merely ends in 《证书编号》 stays plain text. The box list is read again
// for each field, so it reflects the conversions made for earlier fields.
void convertPlaceholders(office::Document& document, const QStringList& fieldNames) {
    for (const QString& field : fieldNames) {
        const QString placeholder = QStringLiteral("《") + field + QStringLiteral("》");
        const QList<office::TextBoxInfo> boxes = document.TextBoxes();
        for (int i = 0; i < boxes.size(); ++i)
            if (!boxes[i].isField && boxes[i].text == placeholder)
                document.ConvertToMergeField(i, field);
    }
}

} // namespace MergeBenchFixture
