/*
 * Builds the scan controls and wires them to the surface and the document. On every document
 * change, refreshBlanks runs the blank finder again, but only when the picture path or the page
 * size text differ from the last run. openPicture reads a picture and looks for the page in it.
 * Depending on what it finds, it either takes the picture stretched or outlines the page and asks
 * whether to straighten it, perhaps to a suggested size. takeStraightened writes the result as a
 * JPEG and gives it to the document, and placeOnBlanks moves boxes onto nearby blanks in one
 * change.
 */
#include "designer/ScanTools.h"

#include "base/Dialogs.h"
#include "design/DecimalText.h"
#include "design/DesignUnits.h"
#include "design/PictureBeside.h"
#include "designer/DesignSurface.h"
#include "designer/DesignerDocument.h"
#include "designer/ScanGuides.h"
#include "scan/BlankPlacement.h"
#include "scan/PageFinder.h"
#include "scan/PictureReader.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace {

// Proportions further apart than this put boxes visibly off their places.
constexpr double ProportionWarning = 0.02;
// The page picture written for a straightened scan.
constexpr double PageDotsPerInch = 200;
constexpr int PageJpegQuality = 92;

// One decimal, none when it is 0: "120", "100.5".
QString millimetres(double mm) {
    // The value is rounded to tenths, then a trailing ".0" is dropped: 120.04 gives "120" and
    // 100.46 gives "100.5".
    QString text = QString::number(std::round(mm * 10) / 10, 'f', 1);
    if (text.endsWith(QStringLiteral(".0")))
        text.chop(2);
    return text;
}

// A page size as the page fields write it: whole millimetres or one decimal.
QString pageSideText(double mm) {
    return millimetres(mm);
}

QString sizeText(QSizeF mm) {
    return pageSideText(mm.width()) + QStringLiteral("×") + pageSideText(mm.height());
}

bool pageSideAccepted(double mm) {
    // Only sides strictly between 91 and 301 mm are accepted, and a suggested size outside that
    // range is not offered.
    return mm > 91 && mm < 301;
}

// The result is the relative difference of the two width-to-height ratios. A 2000×1500 picture
// (1.333) on a 200×160 mm page (1.25) gives about 0.067, which is above the 0.02 warning. Empty
// input gives 0, which means no warning.
double proportionMismatch(QSize picture, QSizeF pageMm) {
    if (picture.isEmpty() || pageMm.isEmpty())
        return 0;
    const double pictureRatio = double(picture.width()) / picture.height();
    const double pageRatio = pageMm.width() / pageMm.height();
    return std::abs(pictureRatio / pageRatio - 1);
}

QString proportionWarning(double mismatch) {
    return QStringLiteral("图片与页面的长宽比相差 %1%，文本框不会落在画出的位置。")
        .arg(QString::number(100 * mismatch, 'f', 1));
}

} // namespace

const QString ScanTools::StraightenButton = QStringLiteral("拉正裁剪");
const QString ScanTools::StretchButton = QStringLiteral("按原样拉伸");

ScanTools::ScanTools(Dialogs& dialogs, DesignerDocument* document, DesignSurface* surface,
                     QObject* parent)
    : QObject(parent), m_dialogs(dialogs), m_document(document), m_surface(surface) {
    showBlanksCheck = new QCheckBox(QStringLiteral("显示空白"));
    showBlanksCheck->setObjectName(QStringLiteral("ShowBlanks"));
    showBlanksCheck->setToolTip(QStringLiteral("用淡色标出在图片上找到的空白处（横线和空格）"));
    snapCheck = new QCheckBox(QStringLiteral("吸附"));
    snapCheck->setObjectName(QStringLiteral("SnapToBlanks"));
    snapCheck->setToolTip(QStringLiteral("拖动文本框时吸附到附近的空白处（按住 Alt 暂不吸附）"));
    snapCheck->setChecked(true);
    placeButton = new QPushButton(QStringLiteral("放到空白处"));
    placeButton->setObjectName(QStringLiteral("PlaceOnBlanks"));
    placeButton->setToolTip(
        QStringLiteral("把选中的文本框（未选中时为全部文本框）放到附近的空白处"));
    readout = new QLabel;
    readout->setObjectName(QStringLiteral("DragReadout"));

    // The checks drive the guides and the surface directly, and toggling a check also fires its
    // slot.
    connect(showBlanksCheck, &QCheckBox::toggled, m_surface->guides(), &ScanGuides::setBlanksShown);
    connect(snapCheck, &QCheckBox::toggled, m_surface, &DesignSurface::setSnapping);
    connect(placeButton, &QPushButton::clicked, this, &ScanTools::placeOnBlanks);
    connect(m_surface, &DesignSurface::dragShown, this, &ScanTools::showDrag);
    // The place a drag left a box at stays in the read-out until the design is put back.
    connect(m_document, &DesignerDocument::stateReplaced, readout, &QLabel::clear);
    connect(m_document, &DesignerDocument::changed, this, &ScanTools::refreshBlanks);
    // This first call finds the blanks for the state the document already holds.
    refreshBlanks();
}

QList<QWidget*> ScanTools::controls() const {
    return {showBlanksCheck, snapCheck, placeButton, readout};
}

const std::vector<scan::Blank>& ScanTools::blanks() const {
    return m_surface->blanks();
}

QSizeF ScanTools::pageMm() const {
    const TemplateDesign& design = m_document->design();
    // A page field that does not parse counts as 0, which gives an empty size. The callers treat
    // an empty size as having no page.
    return {readNumber(design.pageWidth).value_or(0), readNumber(design.pageHeight).value_or(0)};
}

void ScanTools::refreshBlanks() {
    const DesignerState& state = m_document->state();
    const QSizeF page = pageMm();
    // The key is the picture path plus the raw page texts. Edits that leave all three alone return
    // early, so findBlanks is not rerun.
    const QString key = state.picturePath + QLatin1Char('|') + state.design.pageWidth +
                        QLatin1Char('|') + state.design.pageHeight;
    if (key == m_blanksFor)
        return;
    m_blanksFor = key;
    std::vector<scan::Blank> blanks;
    // Only a clerk's own picture has blanks to find; the built-in form is a placeholder.
    if (!state.picturePath.isEmpty() && !page.isEmpty()) {
        const scan::PictureRead read = scan::PictureReader::read(state.picturePath);
        if (read.ok())
            blanks = scan::findBlanks(read.image, page);
    }
    m_surface->setBlanks(blanks, page);
    // Show-blanks turns on exactly when blanks were found, and the place button is usable only
    // then.
    showBlanksCheck->setChecked(!blanks.empty());
    placeButton->setEnabled(!blanks.empty());
}

void ScanTools::showDrag(int slot, BoxGeometry geometry, bool snapped) {
    // The geometry arrives in twips and is shown in page millimetres.
    const QRectF mm =
        twipsToPageMm(QRectF(geometry.left, geometry.top, geometry.width, geometry.height));
    readout->setText(QStringLiteral("文本框%1：左 %2 上 %3 宽 %4 高 %5 毫米%6")
                         .arg(slot + 1)
                         .arg(millimetres(mm.left()), millimetres(mm.top()),
                              millimetres(mm.width()), millimetres(mm.height()),
                              snapped ? QStringLiteral("（已吸附到空白处）") : QString()));
}

void ScanTools::openPicture(const QString& path) {
    // The design names the picture only once it has loaded.
    const QImage shown = m_surface->readPicture(path);
    if (shown.isNull()) {
        m_dialogs.message(DesignerDocument::pictureLoadRefusal(path));
        return;
    }
    const QSizeF page = pageMm();
    const scan::PictureRead whole = scan::PictureReader::read(path);
    if (!whole.ok() || page.isEmpty()) {
        // A kind of picture the page finder does not read (TIFF): stretched as it is.
        m_document->setPicture(shown, path);
        return;
    }
    // This mismatch is for the whole picture and applies only when the picture is stretched as it
    // is.
    const scan::PageFinding found = scan::findPage(whole.image, page);
    const QString stretchedWarning =
        proportionMismatch(whole.image.size(), page) > ProportionWarning
            ? proportionWarning(proportionMismatch(whole.image.size(), page))
            : QString();
    // The picture already is the page, so it is taken, with a warning only when its proportions
    // are off.
    if (found.source == scan::PageSource::WholePicture) {
        m_document->setPicture(shown, path);
        if (!stretchedWarning.isEmpty())
            m_dialogs.message(stretchedWarning);
        return;
    }
    if (found.source == scan::PageSource::NotFound) {
        m_document->setPicture(shown, path);
        m_dialogs.message(QStringLiteral("没有在图片中找到纸张的边缘，图片按原样拉伸到整个页面。") +
                          stretchedWarning);
        return;
    }

    // The page found, outlined over the picture while the clerk decides.
    std::array<QPointF, 4> outline;
    // Corners in image pixels become fractions, which is what ScanGuides expects.
    for (int i = 0; i < 4; ++i)
        outline[i] = QPointF(found.corners[i].x() / whole.image.width(),
                             found.corners[i].y() / whole.image.height());
    // The surface shows the picture for the question, but the document has not taken it yet.
    m_surface->restorePicture(shown, path);
    m_surface->guides()->setPageOutline(outline);

    QString question = found.description;
    if (found.source == scan::PageSource::PaperEdges &&
        found.proportionMismatch > ProportionWarning)
        question += QStringLiteral("找到的纸张与页面的长宽比相差 %1%。")
                        .arg(QString::number(100 * found.proportionMismatch, 'f', 1));
    question += QStringLiteral("拉正并裁剪为 %1 毫米的页面吗？").arg(sizeText(page));
    // The buttons are in order: straighten to the design's page, the optional suggested size, then
    // stretch last. The answer is compared against these indices.
    QStringList buttons{StraightenButton};
    std::optional<QSizeF> suggested = found.suggestedPageMm;
    if (suggested &&
        !(pageSideAccepted(suggested->width()) && pageSideAccepted(suggested->height())))
        suggested.reset();
    if (suggested) {
        // The suggested size goes through its own text, so the button and the page fields later
        // show the same tenths.
        suggested = QSizeF(pageSideText(suggested->width()).toDouble(),
                           pageSideText(suggested->height()).toDouble());
        buttons << QStringLiteral("按 %1 毫米拉正裁剪").arg(sizeText(*suggested));
    }
    buttons << StretchButton;
    const int answer = m_dialogs.askChoice(question, buttons);
    m_surface->guides()->setPageOutline(std::nullopt);

    // Answer 0 cuts at the design's page with the corners already found. Answer 1, which exists
    // only with a suggestion, looks for the page again at the suggested size. If writing the
    // straightened page fails, the code falls through to stretching.
    if (answer == 0 || (suggested && answer == 1)) {
        const QSizeF cut = answer == 0 ? page : *suggested;
        const scan::PageFinding onPage = answer == 0 ? found : scan::findPage(whole.image, cut);
        if (takeStraightened(scan::straightenPage(whole.image, onPage, cut, PageDotsPerInch), path,
                             cut))
            return;
    }
    // As it is, stretched over the page.
    m_document->setPicture(shown, path);
    // The proportion warning follows only when the last button, stretch, was chosen.
    if (answer == buttons.size() - 1 && !stretchedWarning.isEmpty())
        m_dialogs.message(stretchedWarning);
    // The picture shown for the question goes if the design did not take it.
    const DesignerState& state = m_document->state();
    // The surface goes back to the document's picture whenever it still shows one the design did
    // not take.
    if (!state.samePicture(m_surface->picturePath(), m_surface->picture()))
        m_surface->restorePicture(state.picture, state.picturePath);
}

bool ScanTools::takeStraightened(const QImage& page, const QString& source, QSizeF pageMm) {
    QImage picture = page;
    // The image records 200 dots per inch, which matches the resolution it was straightened at.
    scan::setRecordedDotsPerInch(picture, PageDotsPerInch);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The picture is encoded into memory first, so a failure to encode writes no file.
    if (picture.isNull() || !picture.save(&buffer, "JPEG", PageJpegQuality)) {
        m_dialogs.message(DesignerDocument::pictureLoadRefusal(source));
        return false;
    }
    // Beside the settings file, where the design finds it; never over the clerk's own file.
    QString folder = m_document->settings().folder;
    // Without a settings folder, the copy goes beside the source picture.
    if (folder.isEmpty())
        folder = QFileInfo(source).absolutePath();
    // The file name is the source's base name with a suffix. writePictureInto reports the name it
    // used, and both the message and the path are built from that name.
    const PictureCopy written = writePictureInto(
        folder, QFileInfo(source).completeBaseName() + QStringLiteral("-拉正.jpg"), bytes);
    if (written.failure) {
        m_dialogs.message(written.failure->text() + QStringLiteral("（") +
                          QDir::toNativeSeparators(QDir(folder).filePath(written.name)) +
                          QStringLiteral("）"));
        return false;
    }
    const QString path = QDir(folder).filePath(written.name);
    // The page size texts are set together with the new picture.
    m_document->setPagePicture(m_surface->readPicture(path), path, pageSideText(pageMm.width()),
                               pageSideText(pageMm.height()));
    return true;
}

void ScanTools::placeOnBlanks() {
    const std::vector<scan::Blank>& found = blanks();
    if (found.empty())
        return;
    TemplateDesign design = m_document->design();
    // When a box is selected (index 0 or above), only that slot moves. Otherwise every visible
    // slot below boxCount moves.
    const int selected = m_surface->selectedBox();
    const int inUse = design.boxCount.toInt();
    for (int slot = 0; slot < MaxBoxes; ++slot) {
        if (selected >= 0 ? slot != selected : (slot >= inUse || !design.boxes[slot].visible))
            continue;
        FieldBox& box = design.boxes[slot];
        const QRectF mm = twipsToPageMm(QRectF(box.left, box.top, box.width, box.height));
        const QRectF placed = scan::placeOnBlank(mm, found);
        // The rectangles are compared exactly, and a box left unmoved keeps its stored values.
        if (placed == mm)
            continue;
        const QRectF twips = pageMmToTwips(placed);
        box.left = float(twips.left());
        box.top = float(twips.top());
        box.width = float(twips.width());
        box.height = float(twips.height());
    }
    // All the moves go to the document in one setBoxes call under one label.
    m_document->setBoxes(design, QStringLiteral("放到空白处"));
}
