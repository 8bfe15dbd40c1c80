#include "MergeBenchFixture.h"

#include <QRandomGenerator>

namespace MergeBenchFixture {

const QStringList FieldNames{QStringLiteral("姓名"),     QStringLiteral("性别"),
                             QStringLiteral("出生年"),   QStringLiteral("出生月"),
                             QStringLiteral("出生日"),   QStringLiteral("专业"),
                             QStringLiteral("身份证号"), QStringLiteral("证书编号")};

void writeTemplate(office::WordProcessorApp& word, const QString& path) {
    auto document = word.DocumentsAdd();
    office::DocumentPageSetup setup;
    setup.landscape = true;
    setup.pageWidth = word.CentimetersToPoints(23.5);
    setup.pageHeight = word.CentimetersToPoints(16.4);
    setup.topMargin = setup.bottomMargin = setup.leftMargin = setup.rightMargin = 28.35;
    document->ApplyPageSetup(setup);
    document->ClearHeaderFooter();
    struct Box {
        double left, top, width, height;
        office::ParagraphAlignment alignment;
        double size;
        QString text;
    };
    using A = office::ParagraphAlignment;
    const Box boxes[] = {
        {70, 60, 90, 24, A::Center, 16, QStringLiteral("《姓名》")},
        {180, 60, 40, 24, A::Center, 16, QStringLiteral("《性别》")},
        {70, 100, 50, 22, A::Right, 14, QStringLiteral("《出生年》")},
        {125, 100, 20, 22, A::Left, 14, QStringLiteral("年")},
        {150, 100, 30, 22, A::Center, 14, QStringLiteral("《出生月》")},
        {185, 100, 20, 22, A::Left, 14, QStringLiteral("月")},
        {210, 100, 30, 22, A::Center, 14, QStringLiteral("《出生日》")},
        {245, 100, 20, 22, A::Left, 14, QStringLiteral("日")},
        {70, 140, 260, 24, A::Left, 14, QStringLiteral("《专业》")},
        {380, 240, 220, 22, A::Left, 12, QStringLiteral("《身份证号》")},
        {380, 280, 80, 22, A::Right, 12, QStringLiteral("证书编号：")},
        {465, 280, 135, 22, A::Left, 12, QStringLiteral("《证书编号》")},
    };
    for (const Box& b : boxes) {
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
    document->SaveAs(path);
    document->Close(false);
}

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
        if (i % 3 == 0)
            name += given[random.bounded(given.size())];
        const int year = 2000 + random.bounded(6);
        const int month = 1 + random.bounded(12);
        const int day = 1 + random.bounded(28);
        const QString id = QStringLiteral("320102%1%2%3%4")
                               .arg(year)
                               .arg(month, 2, 10, QLatin1Char('0'))
                               .arg(day, 2, 10, QLatin1Char('0'))
                               .arg(random.bounded(10000), 4, 10, QLatin1Char('0'));
        rows << QList<office::CellValue>{
            name,
            i % 2 ? QStringLiteral("男") : QStringLiteral("女"),
            QString::number(year),
            QString::number(month),
            QString::number(day),
            QStringLiteral("数控技术应用"),
            id,
            QStringLiteral("2024%1").arg(i + 1, 6, 10, QLatin1Char('0'))};
    }
    auto workbook = spreadsheet.WorkbooksAdd();
    auto sheet = workbook->AddWorksheet(QStringLiteral("打印"));
    sheet->SetValues(1, 1, rows);
    workbook->SaveAs(path);
    workbook->Close(false);
}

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
