// Writes the sample files that let a new user's first Create work: the data workbook
// 套打数据.xls with a fictional roster, the settings file options.txt of a graduation
// certificate over the designer's built-in blank form, and the template document 套打模板.doc
// built from it as the designer's Apply builds it.
//
//   stencilry_make_samples [OUTPUT_FOLDER]      (default: the samples folder of the sources)

#include "base/Failure.h"
#include "base/ScriptedDialogs.h"
#include "builder/TemplateBuilder.h"
#include "design/SettingsFile.h"
#include "design/TemplateDesign.h"
#include "designer/CanvasBlankForm.h"
#include "generate/GraduateDetails.h"
#include "generate/NameSpacing.h"
#include "generate/NumeralTable.h"
#include "office/OfficeHost.h"
#include "office/libreoffice/LibreOfficeHost.h"
#include "samples/SampleRoster.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <cmath>

namespace {

const QString WorkbookName = QStringLiteral("套打数据.xls");
const QString SettingsName = QStringLiteral("options.txt");

// How many graduates of each class the ordinary-mode print sheet holds.
constexpr int PrintSheetPerClass = 3;

// ---- The certificate design -------------------------------------------------------------

// The boxes lie on the blanks of the built-in blank form, as long as their blank, their bottoms
// one pixel (at 100 %) above its line:
//   学生 [姓名] 性别 [性别]
//   于 [出生年] 年 [出生月] 月 [出生日] 日生，
//   在本校 [专业] 专业学习，
//   [学制] 修业期满，成绩合格，准予毕业。
//   证书编号：[学号]
struct SampleBox {
    int blank; // CanvasBlankForm::blanks() index
    const char* text;
    double points;
    TextAlignment alignment;
};

constexpr SampleBox CertificateBoxes[] = {
    {0, "《姓名》", 16, TextAlignment::Centre},   {1, "《性别》", 16, TextAlignment::Centre},
    {2, "《出生年》", 16, TextAlignment::Centre}, {3, "《出生月》", 16, TextAlignment::Centre},
    {4, "《出生日》", 16, TextAlignment::Centre}, {5, "《专业》", 16, TextAlignment::Centre},
    {6, "《学制》", 16, TextAlignment::Centre},   {8, "《学号》", 14, TextAlignment::Left},
};

constexpr int PageWidthMillimetres = 235;
constexpr int PageHeightMillimetres = 164;

TemplateDesign certificateDesign() {
    TemplateDesign design = TemplateDesign::initial();
    design.pictureName = NoPictureName; // the built-in blank form
    design.pageWidth = QString::number(PageWidthMillimetres);
    design.pageHeight = QString::number(PageHeightMillimetres);
    design.boxCount = QString::number(std::size(CertificateBoxes));
    design.vertical = 0;
    design.offset = QStringLiteral("0,0");
    const QList<QLineF> blanks = CanvasBlankForm::blanks();
    for (size_t slot = 0; slot < design.boxes.size(); ++slot) {
        FieldBox& box = design.boxes[slot];
        box.visible = slot < std::size(CertificateBoxes);
        if (!box.visible)
            continue;
        const SampleBox& sample = CertificateBoxes[slot];
        // The picture area stretches the form over the page from PictureOrigin.
        const QLineF blank = blanks.at(sample.blank);
        const double formWidth = PageWidthMillimetres * double(TwipsPerMillimetre);
        const double formHeight = PageHeightMillimetres * double(TwipsPerMillimetre);
        const double height = std::round(sample.points * 20 * 1.5);
        const double bottom = std::round(PictureOrigin.y() + blank.y1() * formHeight) - 15;
        box.left = float(std::round(PictureOrigin.x() + blank.x1() * formWidth));
        box.width = float(std::round((blank.x2() - blank.x1()) * formWidth));
        box.top = float(bottom - height);
        box.height = float(height);
        box.text = QString::fromUtf8(sample.text);
        box.fontName = QStringLiteral("楷体_GB2312");
        box.fontSize = FontPoints::fromDouble(sample.points);
        box.alignment = sample.alignment;
    }
    return design;
}

// ---- The data workbook -------------------------------------------------------------------

const QStringList RosterHeader = {
    QStringLiteral("班级"),       QStringLiteral("学号"),   QStringLiteral("姓名"),
    QStringLiteral("身份证号码"), QStringLiteral("序号"),   QStringLiteral("专业"),
    QStringLiteral("学制"),       QStringLiteral("性别"),   QStringLiteral("出生年"),
    QStringLiteral("出生月"),     QStringLiteral("出生日"), QStringLiteral("年龄")};

QList<office::CellValue> headerRow() {
    QList<office::CellValue> row;
    for (const QString& name : RosterHeader)
        row.append(name);
    return row;
}

// Columns A to G of a graduate; the five derived columns stay empty.
QList<office::CellValue> rosterRow(const samples::Graduate& graduate) {
    QList<office::CellValue> row = {
        double(graduate.classNumber), graduate.studentNumber, graduate.name,     graduate.identity,
        double(graduate.sequence),    graduate.major,         graduate.schooling};
    row.resize(RosterHeader.size());
    return row;
}

// A graduate as the print sheet of an ordinary run holds it: the name spaced and the derived
// columns filled as the roster preparation fills them.
QList<office::CellValue> printRow(const samples::Graduate& graduate,
                                  const graduation::NumeralTable& numerals, int year) {
    const auto details =
        graduation::GraduateDetails::fromIdentity(graduate.identity, year, numerals);
    if (details.outcome != graduation::GraduateDetails::Outcome::Complete)
        throw std::runtime_error(details.fault.toStdString());
    QList<office::CellValue> row = rosterRow(graduate);
    row[2] = graduation::spacedName(graduate.name).value_or(graduate.name);
    row[7] = details.sex;
    row[8] = details.year;
    row[9] = details.month;
    row[10] = details.day;
    row[11] = details.age;
    return row;
}

QString xmlEscaped(const QString& text) {
    return text.toHtmlEscaped();
}

// A flat OpenDocument spreadsheet with the three sheets and readable column widths; the office
// fills it and saves it as .xls, so the workbook holds exactly these sheets.
QByteArray workbookSkeleton(const QStringList& sheetNames) {
    const QList<double> rosterWidths = {12, 22, 22, 45, 12, 30, 12, 12, 22, 14, 14, 12}; // mm
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "office:version=\"1.2\" "
        "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">\n"
        "<office:automatic-styles>\n");
    for (int c = 0; c < rosterWidths.size(); ++c)
        xml += QStringLiteral("<style:style style:name=\"co%1\" style:family=\"table-column\">"
                              "<style:table-column-properties style:column-width=\"%2mm\"/>"
                              "</style:style>\n")
                   .arg(c)
                   .arg(rosterWidths[c]);
    xml += QStringLiteral("</office:automatic-styles>\n<office:body><office:spreadsheet>\n");
    for (const QString& name : sheetNames) {
        xml += QStringLiteral("<table:table table:name=\"%1\">\n").arg(xmlEscaped(name));
        for (int c = 0; c < rosterWidths.size(); ++c)
            xml += QStringLiteral("<table:table-column table:style-name=\"co%1\"/>\n").arg(c);
        xml += QStringLiteral("<table:table-row><table:table-cell/></table:table-row>\n"
                              "</table:table>\n");
    }
    xml += QStringLiteral("</office:spreadsheet></office:body></office:document>\n");
    return xml.toUtf8();
}

void writeWorkbook(office::SpreadsheetApp& spreadsheet, const QString& path,
                   const QList<samples::Graduate>& roster, int year) {
    QTemporaryDir scratch;
    if (!scratch.isValid())
        throw std::runtime_error("no temporary folder");
    const QString skeletonPath = scratch.filePath(QStringLiteral("skeleton.fods"));
    QFile skeleton(skeletonPath);
    if (!skeleton.open(QIODevice::WriteOnly) ||
        skeleton.write(workbookSkeleton({QStringLiteral("打印"), QStringLiteral("附件(毕业证专用)"),
                                         QStringLiteral("分班统计(毕业证专用)")})) < 0)
        throw std::runtime_error("cannot write the workbook skeleton");
    skeleton.close();

    const graduation::NumeralTable numerals;
    office::CellBlock print{headerRow()};
    office::CellBlock attachment{headerRow()};
    for (const samples::Graduate& graduate : roster) {
        attachment.append(rosterRow(graduate));
        if (graduate.sequence <= PrintSheetPerClass)
            print.append(printRow(graduate, numerals, year));
    }

    std::unique_ptr<office::Workbook> workbook = spreadsheet.WorkbooksOpen(skeletonPath);
    workbook->Worksheets(QStringLiteral("打印"))->SetValues(1, 1, print);
    workbook->Worksheets(QStringLiteral("附件(毕业证专用)"))->SetValues(1, 1, attachment);
    workbook->Worksheets(QStringLiteral("分班统计(毕业证专用)"))
        ->SetValues(1, 1, {{QStringLiteral("班级"), QStringLiteral("人数")}});
    QFile::remove(path);
    workbook->SaveAs(QDir::toNativeSeparators(path));
    workbook->Close(false);
}

// ---- The template document ---------------------------------------------------------------

// The designer's Apply on the design: the settings file is saved, then 套打模板.doc is built
// into the folder as a new one-page document.
void buildTemplate(office::OfficeHost& office, const QString& folder,
                   const TemplateDesign& design) {
    ScriptedDialogs dialogs;
    dialogs.yesNoAnswers.enqueue(Dialogs::Answer::No); // not in front of an existing template
    ApplyHooks hooks;
    hooks.inputCheckPass = [] { return true; };
    hooks.saveDesign = [&] {
        const auto failure = SettingsFile::write(QDir(folder).filePath(SettingsName), design);
        if (failure)
            dialogs.message(failure->text());
        return !failure;
    };
    hooks.savedDesign = [&] { return design; };
    TemplateBuilder builder(dialogs, office, QDir::toNativeSeparators(folder));
    if (builder.apply(hooks) != TemplateBuilder::Outcome::Built)
        throw std::runtime_error(dialogs.messages().join(QLatin1Char('\n')).toStdString());
}

// Reads the roster back and checks what the samples promise: every identity number well formed
// with the right check character, the derived columns still empty.
void checkWorkbook(office::SpreadsheetApp& spreadsheet, const QString& path, int graduates) {
    std::unique_ptr<office::Workbook> workbook = spreadsheet.WorkbooksOpen(path);
    const auto roster = workbook->Worksheets(QStringLiteral("附件(毕业证专用)"));
    const int lastRow = roster->LastRowInColumn(1);
    if (lastRow != graduates + 1 || roster->LastColumnInRow(1) != RosterHeader.size())
        throw std::runtime_error("the roster did not come back whole");
    const office::CellBlock cells = roster->Values({2, 1, lastRow, int(RosterHeader.size())});
    for (const auto& row : cells) {
        const QString identity = row[3].toString();
        if (identity.size() != 18 ||
            samples::identityCheckCharacter(QStringView(identity).left(17)) != identity[17])
            throw std::runtime_error("identity number read back wrong: " + identity.toStdString());
        for (int column = 7; column < RosterHeader.size(); ++column)
            if (row[column].isValid())
                throw std::runtime_error("a derived cell is not empty");
    }
    workbook->Close(false);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList arguments = QCoreApplication::arguments();
    const QString folder =
        QDir(arguments.size() > 1 ? arguments[1] : QStringLiteral(STENCILRY_SAMPLES_DIR))
            .absolutePath();
    if (!QDir().mkpath(folder)) {
        out << "cannot create " << folder << Qt::endl;
        return 1;
    }

    const int year = QDate::currentDate().year();
    const QList<samples::Graduate> roster = samples::fictionalRoster();
    const TemplateDesign design = certificateDesign();
    try {
        const std::unique_ptr<office::OfficeHost> office = office::createLibreOfficeHost();
        const std::unique_ptr<office::SpreadsheetApp> spreadsheet = office->CreateSpreadsheetApp();
        const QString workbookPath = QDir(folder).filePath(WorkbookName);
        writeWorkbook(*spreadsheet, workbookPath, roster, year);
        checkWorkbook(*spreadsheet, workbookPath, int(roster.size()));
        buildTemplate(*office, folder, design);
        spreadsheet->Quit();
    } catch (const Failure& e) {
        out << "office failure " << e.number() << '-' << e.description() << Qt::endl;
        return 1;
    } catch (const std::exception& e) {
        out << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }

    for (const QString& name : {WorkbookName, SettingsName, TemplateDocumentName})
        out << QDir(folder).filePath(name) << "  " << QFileInfo(QDir(folder).filePath(name)).size()
            << " bytes" << Qt::endl;
    return 0;
}
