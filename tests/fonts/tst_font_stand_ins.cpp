// The faces that stand in for the design's Windows font names are fontconfig aliases of the
// system, so a merged document prints in them wherever it is opened: here by a LibreOffice of
// the system with a fresh profile of its own (not ours, with no replacement table).
#include "design/Fonts.h"
#include "fonts/FontStandIns.h"
#include "office/OfficeHost.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A face as pdffonts names it, told apart from the others: the PostScript name fontconfig
// knows, without its style and without the region of a CJK collection (the office names the
// collection's faces after its first one: "NotoSerifCJKjp" for Noto Serif CJK SC).
QString faceStem(QString postScriptName) {
    // Both the pattern and the text it is matched against are lowercase, so only a region at the
    // very end of the name is folded: "NotoSerifCJKsc-Regular" becomes "notoserifcjksc" on the
    // next line and then "notoserifcjk", the same stem as "NotoSerifCJKjp-Regular".
    static const QRegularExpression region(QStringLiteral("cjk(jp|kr|sc|tc|hk)$"));
    // Keeping only the part before the first hyphen drops the style ("-Regular", "-Bold").
    // Lowercasing makes the stem comparable with the lowercased pdffonts listing.
    postScriptName = postScriptName.section(u'-', 0, 0).toLower();
    return postScriptName.replace(region, QStringLiteral("cjk"));
}

// Asks fontconfig which face it resolves the family to and prints only that face's PostScript
// name. The exit status is not checked, and the wait is capped at 30 s.
QString postScriptStem(const QString& family) {
    QProcess match;
    match.start(QStringLiteral("fc-match"),
                {QStringLiteral("-f"), QStringLiteral("%{postscriptname}"), family});
    match.waitForFinished(30000);
    return faceStem(QString::fromUtf8(match.readAllStandardOutput()));
}
} // namespace

class FontStandInsTest : public QObject {
    Q_OBJECT

private slots:
    void everyOfferedNameHasAFace() {
        QSet<QString> named;
        for (const FontStandIn& entry : FontStandIns)
            named.insert(QString::fromUtf16(entry.name));
        for (const QString& offered : DesignFontNames())
            QVERIFY2(named.contains(offered), qPrintable(offered));
    }

    void aFreshOfficeEmbedsTheStandIns() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString merged = folder.filePath(QStringLiteral("merged.doc"));
        {
            // The braces end the lifetimes of the host, its apps and its documents before the
            // separate soffice conversion starts.
            auto host = office::createLibreOfficeHost();
            auto spreadsheet = host->CreateSpreadsheetApp();
            auto workbook = spreadsheet->WorkbooksAdd();
            // The sheet name and the header cell "姓名" are what the merge query and the merge field
            // refer to later.
            workbook->AddWorksheet(QStringLiteral("打印"))
                ->SetValues(1, 1, {{QStringLiteral("姓名")}, {QStringLiteral("欧阳Ab")}});
            const QString data = folder.filePath(QStringLiteral("data.xls"));
            workbook->SaveAs(data);
            workbook->Close(false);
            spreadsheet->Quit();

            auto word = host->CreateWordProcessorApp();
            auto document = word->DocumentsAdd();
            office::DocumentPageSetup setup;
            setup.landscape = true;
            setup.pageWidth = 666.14;
            setup.pageHeight = 464.88;
            setup.topMargin = setup.bottomMargin = setup.leftMargin = setup.rightMargin = 28.35;
            document->ApplyPageSetup(setup);
            document->ClearHeaderFooter();
            int row = 0;
            // row is incremented inside the expression for top, so the first box sits at 40 + 40·0
            // = 40 and leaves row at 1. That box therefore gets the 《姓名》 placeholder, and every
            // later box gets the fixed text.
            for (const FontStandIn& entry : FontStandIns) {
                office::TextBoxDefinition box;
                box.left = 60;
                box.top = 40 + 40 * row++;
                box.width = 300;
                box.height = 30;
                box.fontName = QString::fromUtf16(entry.name);
                box.fontSize = 16;
                box.text = row == 1 ? QStringLiteral("《姓名》") : QStringLiteral("毕业证书Ab");
                document->AddTextbox(box);
            }
            const QString templatePath = folder.filePath(QStringLiteral("template.doc"));
            document->SaveAs(templatePath);
            document->Close(false);
            auto mainDocument = word->DocumentsAdd(templatePath);
            mainDocument->ConvertToMergeField(0, QStringLiteral("姓名"));
            mainDocument->Merge().OpenDataSource(data, QStringLiteral("SELECT * FROM `打印$`"));
            auto result = mainDocument->Merge().Execute(1, 1);
            result->SaveAs(merged);
            result->Close(false);
            mainDocument->Close(false);
            word->Quit();
        }

        QProcess office;
        // The UserInstallation folder inside the temporary directory gives this soffice a profile
        // of its own. The PDF is written beside the input as merged.pdf.
        office.setWorkingDirectory(folder.path());
        office.start(QStringLiteral("soffice"),
                     {QStringLiteral("-env:UserInstallation=file://") + folder.filePath("profile"),
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                      QStringLiteral("pdf"), QStringLiteral("--outdir"), folder.path(), merged});
        QVERIFY(office.waitForFinished(300000));
        const QString pdf = folder.filePath(QStringLiteral("merged.pdf"));
        QProcess fonts;
        fonts.start(QStringLiteral("pdffonts"), {pdf});
        QVERIFY(fonts.waitForFinished(60000));
        const QString listing = QString::fromUtf8(fonts.readAllStandardOutput()).toLower();
        // If pdffonts printed nothing, the failure shows soffice's error output instead.
        QVERIFY2(!listing.isEmpty(), qPrintable(QString::fromUtf8(office.readAllStandardError())));

        QSet<QString> expected;
        for (const FontStandIn& entry : FontStandIns)
            expected.insert(postScriptStem(QString::fromUtf16(entry.face)));
        QSet<QString> embedded;
        // An optional six-letter tag and "+" mark a subset font. The first non-space token after
        // it is the font name.
        static const QRegularExpression name(QStringLiteral("^(?:[a-z]{6}\\+)?(\\S+)"));
        // pdffonts prints a column header and a dashed rule before its rows, so both are skipped.
        for (const QString& line : listing.split(u'\n').mid(2)) {
            const QRegularExpressionMatch match = name.match(line);
            if (match.hasMatch())
                embedded.insert(faceStem(match.captured(1)));
        }
        QCOMPARE(embedded, expected);
    }
};

QTEST_GUILESS_MAIN(FontStandInsTest)
#include "tst_font_stand_ins.moc"
