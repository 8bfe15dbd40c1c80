// The shipped sample design, as a first-time clerk meets it: every box on its blank of the
// built-in form, and every placeholder shown whole in the designer.

#include "TestFiles.h"
#include "base/AppContext.h"
#include "base/ScriptedDialogs.h"
#include "base/SharedRegex.h"
#include "design/DesignUnits.h"
#include "design/SettingsFile.h"
#include "design/TemplateDesign.h"
#include "designer/BoxEdit.h"
#include "designer/CanvasBlankForm.h"
#include "designer/DesignView.h"
#include "designer/DesignerWindow.h"
#include "office/OfficeHost.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// The sample options.txt, found in the samples folder fixed at build time. boxOnItsBlank reads it
// directly, while placeholdersShowWhole works on a copy of it.
const QString SampleSettings = QStringLiteral(STENCILRY_SAMPLES_DIR "/options.txt");

// The office is never asked for here.
struct NoOffice : office::OfficeHost {
    std::unique_ptr<office::SpreadsheetApp> CreateSpreadsheetApp() override { return nullptr; }
    std::unique_ptr<office::WordProcessorApp> CreateWordProcessorApp() override { return nullptr; }
};

// A blank of the built-in form in the design's twips, for a page of the given millimetres.
QLineF blankInTwips(const QLineF& blank, double pageWidth, double pageHeight) {
    // Blank ends are fractions of the page, so each end is scaled by the page size in twips and
    // then shifted by PictureOrigin. For example, x1 = 0.5 on a 200 mm page lies at
    // PictureOrigin.x() + 0.5 × 200 × TwipsPerMillimetre.
    const double width = pageWidth * double(TwipsPerMillimetre);
    const double height = pageHeight * double(TwipsPerMillimetre);
    return QLineF(PictureOrigin.x() + blank.x1() * width, PictureOrigin.y() + blank.y1() * height,
                  PictureOrigin.x() + blank.x2() * width, PictureOrigin.y() + blank.y2() * height);
}

} // namespace

// boxOnItsBlank checks the settings file on its own, with no window. placeholdersShowWhole opens a
// real designer window at each zoom and measures the laid-out text.
class SampleDesignTest : public QObject {
    Q_OBJECT

private slots:
    void boxOnItsBlank_data();
    void boxOnItsBlank();
    void placeholdersShowWhole_data();
    void placeholdersShowWhole();
};

void SampleDesignTest::boxOnItsBlank_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("blank"); // CanvasBlankForm::blanks() index
    QTest::newRow("name after 学生") << QStringLiteral("《姓名》") << 0;
    QTest::newRow("sex after 性别") << QStringLiteral("《性别》") << 1;
    QTest::newRow("year before 年") << QStringLiteral("《出生年》") << 2;
    QTest::newRow("month between 年 and 月") << QStringLiteral("《出生月》") << 3;
    QTest::newRow("day between 月 and 日") << QStringLiteral("《出生日》") << 4;
    QTest::newRow("major before 专业") << QStringLiteral("《专业》") << 5;
    QTest::newRow("schooling before 修业期满") << QStringLiteral("《学制》") << 6;
    // No row uses blank 7, so no box is checked against that blank.
    QTest::newRow("number after 证书编号") << QStringLiteral("《学号》") << 8;
}

// The box lies over its blank, within the blank's ends, its bottom just above the line.
void SampleDesignTest::boxOnItsBlank() {
    QFETCH(QString, text);
    QFETCH(int, blank);
    TemplateDesign design;
    QVERIFY(SettingsFile::read(SampleSettings, design).ok());
    // The sample must carry no picture name; the blanks checked below are those of the built-in
    // form.
    QCOMPARE(design.pictureName, NoPictureName);
    const QLineF line = blankInTwips(CanvasBlankForm::blanks().at(blank),
                                     design.pageWidth.toDouble(), design.pageHeight.toDouble());
    const FieldBox* found = nullptr;
    // Only visible boxes count. If several boxes match the text, the last one found is checked.
    for (const FieldBox& box : design.boxes)
        if (box.visible && box.text == text)
            found = &box;
    QVERIFY2(found, qPrintable(text));
    const QString where = QStringLiteral("box %1-%2 x, bottom %3; blank %4-%5 x at %6")
                              .arg(found->left)
                              .arg(found->left + found->width)
                              .arg(found->top + found->height)
                              .arg(line.x1())
                              .arg(line.x2())
                              .arg(line.y1());
    // One twip of slack at each end absorbs rounding in the fractional blank ends.
    QVERIFY2(found->left >= line.x1() - 1 && found->left + found->width <= line.x2() + 1,
             qPrintable(where));
    const double bottom = found->top + found->height;
    // The bottom must lie on the line or at most 60 twips above it. A box that ends below the
    // line, or floats well above it, fails.
    QVERIFY2(bottom <= line.y1() && bottom >= line.y1() - 60, qPrintable(where));
}

void SampleDesignTest::placeholdersShowWhole_data() {
    QTest::addColumn<double>("zoom");
    QTest::newRow("100 %") << 1.0;
    QTest::newRow("200 %") << 2.0;
}

// Each placeholder stands on one line of its box and the box is tall enough for it, as the
// designer lays the box's text out.
void SampleDesignTest::placeholdersShowWhole() {
    QFETCH(double, zoom);
    QTemporaryDir appFolder;
    QTemporaryDir store;
    // User-scope settings go to a fresh folder, so each zoom row opens with nothing remembered
    // from an earlier row.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
    QFile sample(SampleSettings);
    QVERIFY(sample.open(QIODevice::ReadOnly));
    // The window opens a copy in a fresh app folder, so the shipped sample file is never written.
    QVERIFY(writeTestFile(appFolder.filePath(QStringLiteral("options.txt")), sample.readAll()));
    ScriptedDialogs dialogs;
    SharedRegex regex;
    NoOffice office;
    DesignerWindow window(AppContext{dialogs, office, nullptr, regex, appFolder.path()});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The zoom is set after the window is shown; the checks below then measure the boxes at that
    // zoom.
    window.view()->setZoom(zoom);
    QVERIFY(dialogs.messages().isEmpty());
    int shown = 0;
    for (BoxEdit* box : window.boxes) {
        if (box->isHidden())
            continue;
        ++shown;
        QTextDocument* text = box->document();
        // Asking for the document's size forces layout, so the lineCount calls below count
        // laid-out lines.
        const QSizeF laidOut = text->size(); // lays the text out
        int lines = 0;
        for (QTextBlock block = text->begin(); block.isValid(); block = block.next())
            lines += block.layout()->lineCount();
        const QString what = QStringLiteral("box %1 %2: %3 lines, %4 px high in %5 px")
                                 .arg(box->number())
                                 .arg(box->text())
                                 .arg(lines)
                                 .arg(laidOut.height())
                                 .arg(box->viewport()->height());
        QVERIFY2(lines == 1, qPrintable(what));
        // Half a pixel of slack lets the fractional document height sit within the whole-pixel
        // viewport height.
        QVERIFY2(laidOut.height() <= box->viewport()->height() + 0.5, qPrintable(what));
    }
    // Eight shown boxes, as many as boxOnItsBlank_data has rows.
    QCOMPARE(shown, 8);
}

QTEST_MAIN(SampleDesignTest)
#include "tst_sample_design.moc"
