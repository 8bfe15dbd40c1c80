/*
 * Runs the dialog for lining a printer up with the form. It offers a printer choice, that
 * printer's stored offset, a button that prints the design's test sheet, and two millimetre fields
 * with the offset they would give. Any change of printer or field runs showOffsets, which reads
 * the stored offset and passes it, with the two fields, through corrected. printTestSheet writes
 * the sheet into a new temporary folder and sends it with the stored offset. saveOffset stores the
 * corrected offset under the printer's name, zeroes the fields and offers a check print. The
 * dialog keeps no offset of its own and reads it back through PrinterOffset::stored each time.
 */
#include "printui/LineUpDialog.h"

#include "base/Dialogs.h"
#include "base/PrivateTempFolder.h"
#include "design/SettingsStore.h"
#include "print/CupsPrinters.h"
#include "print/DocumentPrinter.h"
#include "print/TestSheet.h"
#include "printui/PrinterConfirmation.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The picture beside the two fields: a form with the place a box belongs (dashed) and the box
// as the test sheet printed it (solid), down and to the right of it, with the two distances.
QPixmap directions() {
    // The form fills y 6 to 166, which leaves the strip from 172 to 192 for the rule about signs
    // that is drawn last.
    QPixmap picture(300, 196);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 1));
    painter.setBrush(QColor(0xfa, 0xf3, 0xe0));
    painter.drawRect(QRectF(6, 6, 288, 160));
    painter.setBrush(Qt::NoBrush);

    const QRectF wanted(40, 36, 110, 44);
    // The printed box starts at (86, 72), 46 pixels right of and 36 pixels below the dashed box;
    // the two arrows show these two distances.
    const QRectF printed = wanted.translated(46, 36);
    painter.setPen(QPen(QColor(0x20, 0x60, 0xc0), 1.5, Qt::DashLine));
    painter.drawRect(wanted);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.drawRect(printed);

    QFont small = painter.font();
    small.setPixelSize(11);
    painter.setFont(small);
    painter.setPen(QColor(0x20, 0x60, 0xc0));
    // Each caption is a 160 by 16 strip, placed 18 pixels above the dashed box and 2 pixels below
    // the solid one, so neither caption overlaps its box.
    painter.drawText(QRectF(wanted.left(), wanted.top() - 18, 160, 16), Qt::AlignLeft,
                     QStringLiteral("证书上应在的位置"));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(printed.left(), printed.bottom() + 2, 160, 16), Qt::AlignLeft,
                     QStringLiteral("测试页上印出的框"));

    // The two distances, as arrows from the corner where the box belongs.
    const auto arrow = [&painter](QPointF from, QPointF to) {
        painter.drawLine(from, to);
        // This is the unit vector along the shaft, and `side` is it turned a quarter turn. For the
        // first arrow, from (40, 36) to (86, 36), the direction is (1, 0) and the head's back
        // corners fall at (79, 39.5) and (79, 32.5). Both calls pass two distinct points.
        const QPointF direction = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
        const QPointF side(-direction.y(), direction.x());
        QPainterPath head;
        head.moveTo(to);
        head.lineTo(to - direction * 7 + side * 3.5);
        head.lineTo(to - direction * 7 - side * 3.5);
        head.closeSubpath();
        // The head is filled with the pen's current colour, so it always matches the red shaft set
        // below.
        painter.fillPath(head, painter.pen().color());
    };
    painter.setPen(QPen(QColor(0xc0, 0x20, 0x20), 1.5));
    // The first arrow runs along the dashed box's top edge to the printed box's left side, which
    // is the distance to the right. The second drops from there to the printed box's corner, which
    // is the distance down.
    arrow(wanted.topLeft(), QPointF(printed.left(), wanted.top()));
    arrow(QPointF(printed.left(), wanted.top()), printed.topLeft());
    painter.drawText(QRectF(wanted.left() + 8, wanted.top() + 3, 40, 14), Qt::AlignLeft,
                     QStringLiteral("向右"));
    painter.drawText(QRectF(printed.left() + 4, wanted.top() + 14, 40, 14), Qt::AlignLeft,
                     QStringLiteral("向下"));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(6, 172, 288, 20), Qt::AlignLeft,
                     QStringLiteral("框偏右、偏下填正数；偏左、偏上填负数"));
    // Painting ends before the pixmap the painter is drawing on is returned.
    painter.end();
    return picture;
}

// The ±50 range bounds the measurement, not the result. For example, an offset of 30 corrected by
// a measurement of -40 gives 70, and corrected refuses that.
QDoubleSpinBox* millimetres(QWidget* parent, const char* name) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(-50, 50);
    box->setDecimals(2);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" 毫米"));
    return box;
}

} // namespace

// The form is built in the order the clerk works through it. The signals are connected first, and
// then showOffsets runs once, so the labels and buttons match the first printer before any signal
// fires.
LineUpDialog::LineUpDialog(Dialogs& dialogs, office::OfficeHost& office, const PrintDesign& design,
                           const QString& printer, QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs), m_office(office), m_design(design) {
    setObjectName(QStringLiteral("LineUpDialog"));
    setWindowTitle(QStringLiteral("对准打印机"));

    printerBox = new QComboBox(this);
    printerBox->setObjectName(QStringLiteral("printerBox"));
    printerBox->addItems(CupsPrinters::names());
    // The printer passed in is chosen only when CUPS lists it. Otherwise the first listed name
    // stays current, or there is none when the list is empty.
    if (const int at = printerBox->findText(printer); at >= 0)
        printerBox->setCurrentIndex(at);
    currentOffsetLabel = new QLabel(this);
    currentOffsetLabel->setObjectName(QStringLiteral("currentOffsetLabel"));

    printTestSheetButton = new QPushButton(QStringLiteral("打印测试页"), this);
    printTestSheetButton->setObjectName(QStringLiteral("printTestSheetButton"));
    printTestSheetButton->setToolTip(
        QStringLiteral("在白纸上打印各文本框的框线和毫米标尺，按现在的偏移"));

    auto* step1 = new QLabel(
        QStringLiteral("① 在白纸上打印测试页（与证书同样大小的纸，同样放进打印机）。"), this);
    step1->setWordWrap(true);
    auto* step2 = new QLabel(
        QStringLiteral("② 把测试页叠在一张空白证书上，对着光看：测试页上的框比证书上应在的位置"
                       "偏了多少？用标尺量出，填在下面。"),
        this);
    step2->setWordWrap(true);

    directionsPicture = new QLabel(this);
    directionsPicture->setObjectName(QStringLiteral("directionsPicture"));
    directionsPicture->setPixmap(directions());

    rightBox = millimetres(this, "rightBox");
    downBox = millimetres(this, "downBox");
    newOffsetLabel = new QLabel(this);
    newOffsetLabel->setObjectName(QStringLiteral("newOffsetLabel"));
    newOffsetLabel->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("打印机："), printerBox);
    form->addRow(QStringLiteral("现在的偏移："), currentOffsetLabel);
    form->addRow(step1);
    form->addRow(QString(), printTestSheetButton);
    form->addRow(step2);
    form->addRow(directionsPicture);
    form->addRow(QStringLiteral("框偏右："), rightBox);
    form->addRow(QStringLiteral("框偏下："), downBox);
    form->addRow(QStringLiteral("保存后的偏移："), newOffsetLabel);

    auto* buttons = new QDialogButtonBox(this);
    saveButton = buttons->addButton(QStringLiteral("保存偏移"), QDialogButtonBox::AcceptRole);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    closeButton = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    closeButton->setObjectName(QStringLiteral("closeButton"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // A change of printer or of either field recomputes both offset labels.
    connect(printerBox, &QComboBox::currentIndexChanged, this, &LineUpDialog::showOffsets);
    connect(rightBox, &QDoubleSpinBox::valueChanged, this, &LineUpDialog::showOffsets);
    connect(downBox, &QDoubleSpinBox::valueChanged, this, &LineUpDialog::showOffsets);
    connect(printTestSheetButton, &QPushButton::clicked, this, &LineUpDialog::printTestSheet);
    connect(saveButton, &QPushButton::clicked, this, &LineUpDialog::saveOffset);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    showOffsets();
}

std::optional<PrinterOffset> LineUpDialog::corrected(const PrinterOffset& printedWith, double right,
                                                     double down) {
    // Rounded to the hundredths an offset keeps, so that the stored text is the offset.
    const auto hundredths = [](double value) { return std::round(value * 100) / 100; };
    // Subtracting moves the print back to where it belongs. For example, with a sheet printed at x
    // 1.20 whose boxes stood 0.75 to the right, the new x is 0.45. The rounding turns a value such
    // as 0.4499999 into 0.45.
    const PrinterOffset offset{hundredths(printedWith.x - right), hundredths(printedWith.y - down)};
    // The offset goes through its text and back, so the result equals what a later read of the
    // stored text gives. Parsing is also what yields nullopt when a value is beyond ±50.
    return PrinterOffset::parse(offset.text());
}

PrinterOffset LineUpDialog::storedOffset() const {
    // The offset is read from the settings on every call, so after a save every label and print
    // uses the new value.
    return PrinterOffset::stored(printerBox->currentText());
}

void LineUpDialog::showOffsets() {
    // When CUPS lists no printer, the name is empty, so printing and saving are disabled and the
    // current-offset label says so.
    const bool any = !printerBox->currentText().isEmpty();
    printTestSheetButton->setEnabled(any);
    saveButton->setEnabled(any);
    const PrinterOffset now = storedOffset();
    currentOffsetLabel->setText(any ? now.description()
                                    : QStringLiteral("CUPS 中没有可用的打印机"));
    const std::optional<PrinterOffset> next = corrected(now, rightBox->value(), downBox->value());
    // A nullopt result is explained here, and saveOffset refuses the same result.
    newOffsetLabel->setText(next ? next->description() : QStringLiteral("超出 ±50 毫米，不能保存"));
}

void LineUpDialog::printTestSheet() {
    const QString printer = printerBox->currentText();
    // When printerMayPrint returns false, nothing is written or sent.
    if (!printerMayPrint(m_dialogs, printer, m_design.pageMillimetres()))
        return;
    // The folder and the sheet inside it are removed when `folder` goes out of scope at the end of
    // this method, which is after sendPdf has returned.
    QTemporaryDir folder(PrivateTempFolder::path() + QStringLiteral("/XXXXXX"));
    const QString sheet = folder.filePath(QStringLiteral("test-sheet.pdf"));
    QString error;
    // The folder's validity is checked first, so no write is tried into a folder that was not
    // made. In that case `error` stays empty and the message shows only its prefix.
    if (!folder.isValid() || !TestSheet::write(m_design.design, sheet, error)) {
        m_dialogs.message(QStringLiteral("未能生成对位测试页：") + error);
        return;
    }
    QStringList lines;
    // The sender's report lines are collected and shown together in one message once sending is
    // done.
    DocumentPrinter sender(m_office, [&lines](const QString& line) { lines.append(line); });
    // The sheet goes out with the offset stored now, so the check print after a save shows the new
    // offset at work.
    sender.sendPdf(sheet, QStringLiteral("对位测试页"), printer, storedOffset());
    m_dialogs.message(lines.join(QLatin1Char('\n')), Dialogs::Icon::Information);
}

void LineUpDialog::saveOffset() {
    const QString printer = printerBox->currentText();
    // The stored offset and fields used here are the same ones showOffsets used, so what is saved
    // is what newOffsetLabel showed.
    const std::optional<PrinterOffset> next =
        corrected(storedOffset(), rightBox->value(), downBox->value());
    if (!next) {
        m_dialogs.message(PrinterOffsetRefused);
        return;
    }
    // The text kept is the same text that corrected parsed.
    SettingsStore().setPrinterOffset(printer, next->text());
    // Zeroing the fields stops the same measurement from correcting the new offset a second time.
    // A field already at zero emits no valueChanged, so showOffsets is also called directly
    // afterwards.
    rightBox->setValue(0);
    downBox->setValue(0);
    showOffsets();
    if (m_dialogs.askYesNo(QStringLiteral("打印机“%1”的偏移已设为%2。\n是否再打印一张测试页核对？")
                               .arg(printer, next->description())) == Dialogs::Answer::Yes)
        printTestSheet();
}
