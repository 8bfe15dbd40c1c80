/*
 * Draws a certificate or a registration form with known blanks, turns it into a scan or photo
 * through formscans::take with turning, noise, blur, JPEG, uneven light or perspective, then runs
 * the scan chain in order: findPage locates the paper, straightenPage maps it to an upright
 * picture and findBlanks finds rules and cells in millimetres. compare pairs the found blanks with
 * the drawn ones, and the test bounds misses, extras and position errors. Further cases check how
 * findPage chooses its page source and warns about proportions, and the resolution floor of
 * straightenPage.
 */
#include "FormScans.h"
#include "scan/BlankFinder.h"
#include "scan/PageFinder.h"
#include "scan/PictureReader.h"

#include <QTest>

#include <cmath>

using formscans::Shot;
using scan::Blank;
using scan::PageSource;

// Lets the data rows carry Shot and PageSource through addColumn and QFETCH.
Q_DECLARE_METATYPE(Shot)
Q_DECLARE_METATYPE(scan::PageSource)

namespace {

// Result of one compare: truth and found are the two counts, matched the pairs made, falseBlanks
// the found blanks left unpaired, and the worst fields the largest errors in millimetres over all
// pairs.
struct Comparison {
    int truth = 0;
    int found = 0;
    int matched = 0;
    int falseBlanks = 0;
    double worstRuleLine = 0, worstRuleEnds = 0, worstCellEdge = 0;
    QStringList missed;
    QString worstRule;
};

// Each drawn blank against the found blank of its kind that overlaps it most.
Comparison compare(const std::vector<Blank>& drawn, const std::vector<Blank>& found) {
    Comparison c;
    c.truth = static_cast<int>(drawn.size());
    c.found = static_cast<int>(found.size());
    // Marks found blanks already paired, so two drawn blanks never share one.
    std::vector<bool> used(found.size(), false);
    // Pairs greedily in drawn order: an earlier drawn blank may take a found one that lies closer
    // to a later one.
    for (const Blank& d : drawn) {
        int best = -1;
        // Only centres closer than 4 mm in x plus y can pair; centres 2.5 mm apart across and 1 mm
        // down give 3.5 and qualify.
        double bestDistance = 4;
        for (size_t i = 0; i < found.size(); ++i) {
            if (used[i] || found[i].kind != d.kind)
                continue;
            const double distance = (found[i].mm.center() - d.mm.center()).manhattanLength();
            if (distance < bestDistance) {
                bestDistance = distance;
                best = static_cast<int>(i);
            }
        }
        if (best < 0) {
            c.missed << QStringLiteral("%1 at %2,%3 %4x%5")
                            .arg(d.kind == Blank::Kind::Rule ? "rule" : "cell")
                            .arg(d.mm.left())
                            .arg(d.mm.top())
                            .arg(d.mm.width())
                            .arg(d.mm.height());
            continue;
        }
        used[static_cast<size_t>(best)] = true;
        ++c.matched;
        const QRectF f = found[static_cast<size_t>(best)].mm;
        if (d.kind == Blank::Kind::Rule) {
            // For a rule, the line error is the gap between the centre lines' heights on the page.
            c.worstRuleLine =
                std::max(c.worstRuleLine, std::abs(f.center().y() - d.mm.center().y()));
            const double ends =
                std::max(std::abs(f.left() - d.mm.left()), std::abs(f.right() - d.mm.right()));
            // The new worst pair is described before the maximum is taken, so once above zero
            // worstRule names the pair behind worstRuleEnds.
            if (ends > c.worstRuleEnds)
                c.worstRule = QStringLiteral("drawn %1-%2 found %3-%4")
                                  .arg(d.mm.left())
                                  .arg(d.mm.right())
                                  .arg(f.left())
                                  .arg(f.right());
            c.worstRuleEnds = std::max(c.worstRuleEnds, ends);
        } else {
            // A cell's error is the worst of its four edges.
            c.worstCellEdge =
                std::max({c.worstCellEdge, std::abs(f.left() - d.mm.left()),
                          std::abs(f.right() - d.mm.right()), std::abs(f.top() - d.mm.top()),
                          std::abs(f.bottom() - d.mm.bottom())});
        }
    }
    // Every found blank left unpaired counts as false, including those of a kind no drawn blank
    // had.
    c.falseBlanks = c.found - c.matched;
    return c;
}

// One line per blank with two decimals, for failure messages.
QString describe(const std::vector<Blank>& blanks) {
    QStringList lines;
    for (const Blank& b : blanks)
        lines << QStringLiteral("%1 %2,%3 %4x%5")
                     .arg(b.kind == Blank::Kind::Rule ? "rule" : "cell")
                     .arg(b.mm.left(), 0, 'f', 2)
                     .arg(b.mm.top(), 0, 'f', 2)
                     .arg(b.mm.width(), 0, 'f', 2)
                     .arg(b.mm.height(), 0, 'f', 2);
    return lines.join('\n');
}

} // namespace

class ScanBlanksTest : public QObject {
    Q_OBJECT

private slots:
    void blanksFoundOnPicturesOfTheForm_data();
    void blanksFoundOnPicturesOfTheForm();
    void pageFromTheScannerCorner();
    void pictureThatIsThePageIsUsedAsItIs();
    void pictureOfOtherProportionsIsWarnedAbout();
    void straightenedPageHasTheAskedResolution();
};

void ScanBlanksTest::blanksFoundOnPicturesOfTheForm_data() {
    QTest::addColumn<bool>("a4");
    QTest::addColumn<Shot>("shot");
    QTest::addColumn<PageSource>("source");

    // Builds a shot from resolution, turn and bed size; its other fields keep their defaults.
    auto shot = [](double dpi, double degrees, QSizeF bed) {
        Shot s;
        s.dotsPerInch = dpi;
        s.degrees = degrees;
        s.bedMm = bed;
        return s;
    };
    const QSizeF a4Bed(216, 297), a3Bed(297, 420), desk(290, 220);
    Q_UNUSED(a4Bed);

    // With no bed size the picture is the page alone, and the whole picture is expected to be
    // taken as the page.
    QTest::newRow("certificate page 200 dpi")
        << false << shot(200, 0, {}) << PageSource::WholePicture;
    QTest::newRow("form page 300 dpi") << true << shot(300, 0, {}) << PageSource::WholePicture;
    {
        Shot s = shot(300, 2, a4Bed);
        s.paperAtMm = {10, 15};
        // Set after the call, replacing the A4 bed the lambda was given.
        s.bedMm = QSizeF(260, 200);
        QTest::newRow("certificate 300 dpi turned 2 degrees on the lid")
            << false << s << PageSource::PaperEdges;
    }
    {
        Shot s = shot(150, -3, QSizeF(260, 200));
        s.noiseSigma = 6;
        s.jpegQuality = 75;
        QTest::newRow("certificate 150 dpi turned -3 degrees noise jpeg")
            << false << s << PageSource::PaperEdges;
    }
    {
        Shot s = shot(600, 1, QSizeF(250, 180));
        s.paperAtMm = {5, 5};
        s.blurSigmaPx = 1.5;
        QTest::newRow("certificate 600 dpi turned 1 degree blurred")
            << false << s << PageSource::PaperEdges;
    }
    {
        Shot s = shot(300, -1.5, a3Bed);
        s.unevenLight = 0.3;
        s.jpegQuality = 85;
        s.noiseSigma = 4;
        QTest::newRow("form 300 dpi turned on an A3 bed uneven light jpeg")
            << true << s << PageSource::PaperEdges;
    }
    {
        Shot s = shot(200, 2.5, QSizeF(240, 320));
        s.blurSigmaPx = 1;
        s.bed = QColor(40, 40, 40);
        QTest::newRow("form 200 dpi turned 2.5 degrees black lid")
            << true << s << PageSource::PaperEdges;
    }
    {
        Shot s = shot(250, 1, desk);
        s.paperAtMm = {25, 25};
        s.bed = QColor(120, 80, 50);
        s.perspective = {0.05, 0.03, 0, 0};
        s.unevenLight = 0.25;
        s.jpegQuality = 85;
        QTest::newRow("certificate phone photo at an angle on a desk")
            << false << s << PageSource::PaperEdges;
    }
}

void ScanBlanksTest::blanksFoundOnPicturesOfTheForm() {
    QFETCH(bool, a4);
    QFETCH(Shot, shot);
    QFETCH(PageSource, source);

    // a4 picks the registration form, otherwise the certificate, both drawn at the shot's
    // resolution.
    const formscans::DrawnForm form = a4 ? formscans::registrationForm(shot.dotsPerInch)
                                         : formscans::certificate(shot.dotsPerInch);
    const formscans::ShotPicture picture = formscans::take(form.page, form.pageMm, shot);

    const scan::PageFinding page = scan::findPage(picture.image, form.pageMm);
    QCOMPARE(page.source, source);
    // The page's corners where the paper lies, within half a millimetre.
    const double pixelsPerMm = shot.dotsPerInch / 25.4;
    // At 300 dpi pixelsPerMm is 11.81, so a corner may be off by less than 5.9 px.
    for (int i = 0; i < 4; ++i) {
        const double off = std::hypot(page.corners[i].x() - picture.pageCorners[i].x(),
                                      page.corners[i].y() - picture.pageCorners[i].y());
        QVERIFY2(
            off < 0.5 * pixelsPerMm,
            qPrintable(QStringLiteral("corner %1 off by %2 mm").arg(i).arg(off / pixelsPerMm)));
    }
    // The angle is checked only for shots without perspective.
    if (shot.perspective == std::array<double, 4>{0, 0, 0, 0})
        QVERIFY2(std::abs(page.angleDegrees - shot.degrees) < 0.2,
                 qPrintable(QString::number(page.angleDegrees)));

    const QImage straight = scan::straightenPage(picture.image, page, form.pageMm);
    const std::vector<Blank> found = scan::findBlanks(straight, form.pageMm);
    const Comparison c = compare(form.blanks, found);
    qInfo("%s: found %d, true %d, false %d; worst rule line %.2f mm, rule ends %.2f mm, cell edge "
          "%.2f mm",
          QTest::currentDataTag(), c.found, c.matched, c.falseBlanks, c.worstRuleLine,
          c.worstRuleEnds, c.worstCellEdge);
    // With 40 drawn blanks, ceil(38.8) = 39 must be paired, so at most one may be missed.
    QVERIFY2(c.matched >= std::ceil(0.97 * c.truth),
             qPrintable(QStringLiteral("missed:\n") + c.missed.join('\n') + "\nfound:\n" +
                        describe(found)));
    QVERIFY2(c.falseBlanks <= 1, qPrintable(describe(found)));
    QVERIFY(c.worstRuleLine <= 0.5);
    QVERIFY2(c.worstRuleEnds <= 1.0, qPrintable(c.worstRule));
    QVERIFY(c.worstCellEdge <= 0.5);
}

void ScanBlanksTest::pageFromTheScannerCorner() {
    // A white lid: the certificate lies in the corner of an A4 bed, a little turned.
    const formscans::DrawnForm form = formscans::certificate(300);
    Shot shot;
    shot.dotsPerInch = 300;
    shot.degrees = 0.8;
    // Transposed to 297 x 216, a bed on its side, with the certificate at its corner.
    shot.bedMm = QSizeF(216, 297).transposed();
    shot.paperAtMm = {0, 0};
    shot.bed = QColor(252, 252, 252);
    shot.noiseSigma = 3;
    formscans::ShotPicture picture = formscans::take(form.page, form.pageMm, shot);
    // The picture carries its 300 dpi recorded on the image itself.
    scan::setRecordedDotsPerInch(picture.image, 300);

    const scan::PageFinding page = scan::findPage(picture.image, form.pageMm);
    QCOMPARE(page.source, PageSource::ScannerCorner);
    QVERIFY2(std::abs(page.angleDegrees - 0.8) < 0.15,
             qPrintable(QString::number(page.angleDegrees)));
    // No size is suggested when the given page fits.
    QVERIFY(!page.suggestedPageMm);
    const std::vector<Blank> found =
        scan::findBlanks(scan::straightenPage(picture.image, page, form.pageMm), form.pageMm);
    const Comparison c = compare(form.blanks, found);
    QVERIFY2(c.matched >= std::ceil(0.97 * c.truth), qPrintable(c.missed.join('\n')));
    QVERIFY(c.falseBlanks <= 1);

    // The clerk kept the page size of the certificate but scanned an A4 form: its printing reaches
    // beyond, and the picture's own size is offered.
    const formscans::DrawnForm a4Form = formscans::registrationForm(300);
    QImage a4 = a4Form.page;
    scan::setRecordedDotsPerInch(a4, 300);
    // Asked for a 150 x 200 mm page on an A4 picture, findPage still takes the scanner corner and
    // offers about 210 x 297 mm, what 300 dpi makes of the picture's size.
    const scan::PageFinding cut = scan::findPage(a4, QSizeF(150, 200));
    QCOMPARE(cut.source, PageSource::ScannerCorner);
    QVERIFY(cut.suggestedPageMm);
    QVERIFY(std::abs(cut.suggestedPageMm->width() - 210) < 1);
    QVERIFY(std::abs(cut.suggestedPageMm->height() - 297) < 1);
}

void ScanBlanksTest::pictureThatIsThePageIsUsedAsItIs() {
    const formscans::DrawnForm form = formscans::certificate(150);
    // Within 1 % of the page's proportions: the whole picture.
    const QImage wider = form.page.scaled(form.page.width() * 1.008, form.page.height());
    // 1.008 makes it 0.8 % wider, inside the 1 % allowed.
    const scan::PageFinding page = scan::findPage(wider, form.pageMm);
    QCOMPARE(page.source, PageSource::WholePicture);
    // Corner 2 is the picture's bottom-right, so the page spans the whole picture.
    QCOMPARE(page.corners[2], QPointF(wider.width(), wider.height()));
}

void ScanBlanksTest::pictureOfOtherProportionsIsWarnedAbout() {
    const formscans::DrawnForm form = formscans::certificate(150);
    // 10 % taller: the mismatch expected is 1 - 1/1.1 ≈ 0.091.
    const QImage squeezed = form.page.scaled(form.page.width(), form.page.height() * 1.1);
    const scan::PageFinding page = scan::findPage(squeezed, form.pageMm);
    QCOMPARE(page.source, PageSource::NotFound);
    QVERIFY(std::abs(page.proportionMismatch - (1 - 1 / 1.1)) < 0.01);
    QVERIFY(page.description.contains(QStringLiteral("长宽比")));
}

void ScanBlanksTest::straightenedPageHasTheAskedResolution() {
    const formscans::DrawnForm form = formscans::certificate(100);
    const scan::PageFinding page = scan::findPage(form.page, form.pageMm);
    // 150 dpi is asked but 200 is given: 235 / 25.4 × 200 = 1850.4, so 1850 px wide, and
    // qRound(7874.0) = 7874 dots per metre.
    const QImage at150 = scan::straightenPage(form.page, page, form.pageMm, 150);
    // Never less than 200 dpi of the page.
    QCOMPARE(at150.width(), qRound(235 / 25.4 * 200));
    QCOMPARE(at150.dotsPerMeterX(), qRound(200 / 0.0254));
    const QImage at300 = scan::straightenPage(form.page, page, form.pageMm, 300);
    // Above the floor the asked resolution holds: 164 / 25.4 × 300 = 1937.0, so 1937 px high.
    QCOMPARE(at300.height(), qRound(164 / 25.4 * 300));
}

QTEST_MAIN(ScanBlanksTest)
#include "tst_scan_blanks.moc"
