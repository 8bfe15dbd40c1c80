/*
 * Lets the clerk choose a CUPS printer, the number of copies, which exported documents to print
 * and which pages. It shows the printer's state and stored offset, with a preview of one page over
 * the form. Pages come from the range field or, after a search through the record finder, from the
 * per-row found pages in m_foundPages. Found pages win over the range until the clerk types a
 * range again. A timer re-reads the printer's state. After the line-up dialog closes, showPrinter
 * refreshes the offset and preview. printDocuments sends every checked document through one
 * DocumentPrinter and adds the job numbers to those listed.
 */
#include "printui/PrintDialog.h"

#include "base/Dialogs.h"
#include "print/CupsPrinters.h"
#include "print/DocumentPrinter.h"
#include "print/PrinterStatus.h"
#include "printui/LineUpDialog.h"
#include "printui/PagePreview.h"
#include "printui/PrinterConfirmation.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The preview box has a fixed size. The page is rendered to its width and scaled down when it
// comes out taller.
constexpr int PreviewWidth = 400;
constexpr int PreviewHeight = 300;

} // namespace

PrintDialog::PrintDialog(Dialogs& dialogs, office::OfficeHost& office,
                         const DocumentExports& documents, const PrintDesign& design,
                         QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs), m_office(office), m_documents(documents),
      m_design(design) {
    setObjectName(QStringLiteral("PrintDialog"));
    setWindowTitle(QStringLiteral("打印"));

    printerBox = new QComboBox(this);
    printerBox->setObjectName(QStringLiteral("printerBox"));
    printerBox->addItems(CupsPrinters::names());
    printerStatusLabel = new QLabel(this);
    printerStatusLabel->setObjectName(QStringLiteral("printerStatusLabel"));
    printerStatusLabel->setWordWrap(true);
    printerOffsetLabel = new QLabel(this);
    printerOffsetLabel->setObjectName(QStringLiteral("printerOffsetLabel"));
    lineUpButton = new QPushButton(QStringLiteral("对准打印机…"), this);
    lineUpButton->setObjectName(QStringLiteral("lineUpButton"));
    lineUpButton->setToolTip(QStringLiteral("打印测试页，量出打印机的偏移并记下"));
    auto* offsetRow = new QHBoxLayout;
    offsetRow->addWidget(printerOffsetLabel, 1);
    offsetRow->addWidget(lineUpButton);

    copiesBox = new QSpinBox(this);
    copiesBox->setObjectName(QStringLiteral("copiesBox"));
    copiesBox->setRange(1, 99);
    copiesBox->setValue(1);

    documentList = new QListWidget(this);
    documentList->setObjectName(QStringLiteral("documentList"));
    for (const DocumentExports::Entry& entry : documents.entries()) {
        const QString name = QFileInfo(entry.document).fileName();
        auto* item = new QListWidgetItem(
            entry.pdf.isEmpty() ? QStringLiteral("%1（无法打印：%2）").arg(name, entry.failure)
                                : QStringLiteral("%1（%2 页）").arg(name).arg(entry.pages),
            documentList);
        // A document without a PDF stays listed with its failure reason. Its item is selectable
        // but not enabled or checkable, and it starts unchecked, so it is never printed. Every
        // other document starts checked.
        item->setFlags(entry.pdf.isEmpty()
                           ? Qt::ItemIsSelectable
                           : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.pdf.isEmpty() ? Qt::Unchecked : Qt::Checked);
    }
    documentList->setMinimumHeight(90);

    pageRangeEdit = new QLineEdit(this);
    pageRangeEdit->setObjectName(QStringLiteral("pageRangeEdit"));
    pageRangeEdit->setPlaceholderText(QStringLiteral("全部页；或如 1-3,5"));
    pageRangeEdit->setToolTip(QStringLiteral("每份文档要打印的页，空着为全部页"));

    // 查找: a record's pages by any of its values, across the documents.
    findEdit = new QLineEdit(this);
    findEdit->setObjectName(QStringLiteral("findEdit"));
    findEdit->setPlaceholderText(QStringLiteral("姓名、学号、身份证号……"));
    findEdit->setToolTip(QStringLiteral("只打印值与此相同的记录所在的页"));
    findButton = new QPushButton(QStringLiteral("查找"), this);
    findButton->setObjectName(QStringLiteral("findButton"));
    findResultLabel = new QLabel(this);
    findResultLabel->setObjectName(QStringLiteral("findResultLabel"));
    findResultLabel->setWordWrap(true);
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(findEdit, 1);
    findRow->addWidget(findButton);
    // The search controls stay hidden until setRecordFinder supplies a finder.
    for (QWidget* control : {static_cast<QWidget*>(findEdit), static_cast<QWidget*>(findButton),
                             static_cast<QWidget*>(findResultLabel)})
        control->setVisible(false);
    connect(findButton, &QPushButton::clicked, this, &PrintDialog::findRecords);
    connect(findEdit, &QLineEdit::returnPressed, this, &PrintDialog::findRecords);
    // A range typed after a search is the clerk's own choice again.
    connect(pageRangeEdit, &QLineEdit::textEdited, this, [this] {
        m_foundPages.clear();
        findResultLabel->clear();
    });

    jobsLabel = new QLabel(this);
    jobsLabel->setObjectName(QStringLiteral("jobsLabel"));
    jobsLabel->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("打印机："), printerBox);
    form->addRow(QString(), printerStatusLabel);
    form->addRow(QStringLiteral("打印机偏移："), offsetRow);
    form->addRow(QStringLiteral("份数："), copiesBox);
    form->addRow(QStringLiteral("文档："), documentList);
    form->addRow(QStringLiteral("页码范围："), pageRangeEdit);
    form->addRow(QStringLiteral("查找："), findRow);
    form->addRow(QString(), findResultLabel);
    // The row's label is kept so that setRecordFinder can show and hide it together with its
    // field.
    m_findLabel = form->labelForField(findRow);
    if (m_findLabel)
        m_findLabel->setVisible(false);
    form->addRow(QString(), jobsLabel);

    previewTitleLabel = new QLabel(this);
    previewTitleLabel->setObjectName(QStringLiteral("previewTitleLabel"));
    previewLabel = new QLabel(this);
    previewLabel->setObjectName(QStringLiteral("previewLabel"));
    previewLabel->setFixedSize(PreviewWidth, PreviewHeight);
    previewLabel->setAlignment(Qt::AlignCenter);
    auto* previewColumn = new QVBoxLayout;
    previewColumn->addWidget(previewTitleLabel);
    previewColumn->addWidget(previewLabel);
    previewColumn->addStretch();

    auto* columns = new QHBoxLayout;
    columns->addLayout(form, 1);
    columns->addLayout(previewColumn);

    auto* buttons = new QDialogButtonBox(this);
    printButton = buttons->addButton(QStringLiteral("打印"), QDialogButtonBox::AcceptRole);
    printButton->setObjectName(QStringLiteral("printButton"));
    closeButton = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    printButton->setDefault(true);
    // 打印 keeps the dialog open: the clerk may print the class again or another document.
    connect(printButton, &QPushButton::clicked, this, &PrintDialog::printDocuments);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);

    connect(printerBox, &QComboBox::currentIndexChanged, this, &PrintDialog::showPrinter);
    // Every change to the range moves the preview to the first page that the range would print.
    connect(pageRangeEdit, &QLineEdit::textChanged, this, &PrintDialog::showPreview);
    // A printer paused, out of paper or back again while the clerk is here shows as it happens.
    m_statusTimer = new QTimer(this);
    // The printer's status is polled every StatusIntervalMilliseconds.
    m_statusTimer->setInterval(StatusIntervalMilliseconds);
    connect(m_statusTimer, &QTimer::timeout, this, &PrintDialog::showPrinterStatus);
    m_statusTimer->start();
    connect(lineUpButton, &QPushButton::clicked, this, &PrintDialog::lineUpPrinter);

    // The first checked document becomes current, so the preview opens on a printable one. When
    // none is checked, no row is current and the preview shows 无预览.
    for (int row = 0; row < documentList->count(); ++row)
        if (documentList->item(row)->checkState() == Qt::Checked) {
            documentList->setCurrentRow(row);
            break;
        }
    // Connected after the first row is chosen: showPrinter() draws its preview once.
    connect(documentList, &QListWidget::currentRowChanged, this, &PrintDialog::showPreview);
    showPrinter();
}

// Full-width commas are turned into commas and all whitespace is removed. An empty result returns
// an empty string, not nullopt. Every part must be N or N-M with 1 ≤ N ≤ M and at most five
// digits. For example, "1-3， 5" becomes "1-3,5", while "3-1", "0", "1,,2" and a trailing comma
// give nullopt.
std::optional<QString> PrintDialog::pageRanges(const QString& text) {
    QString ranges = text;
    ranges.replace(QStringLiteral("，"), QStringLiteral(","));
    ranges.remove(QRegularExpression(QStringLiteral("\\s")));
    if (ranges.isEmpty())
        return QString();
    static const QRegularExpression form(QStringLiteral("^(\\d{1,5})(?:-(\\d{1,5}))?$"));
    for (const QString& part : ranges.split(QLatin1Char(','))) {
        const QRegularExpressionMatch match = form.match(part);
        if (!match.hasMatch())
            return std::nullopt;
        const int first = match.captured(1).toInt();
        const int last = match.hasCaptured(2) ? match.captured(2).toInt() : first;
        if (first < 1 || last < first)
            return std::nullopt;
    }
    return ranges;
}

// The result is the lowest start among the parts, so "5,2-4" gives 2. An empty range has no parts,
// leaves `first` at 0, and gives page 1.
std::optional<int> PrintDialog::firstPage(const QString& text) {
    const std::optional<QString> ranges = pageRanges(text);
    if (!ranges)
        return std::nullopt;
    int first = 0;
    for (const QString& part : ranges->split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int page = part.section(QLatin1Char('-'), 0, 0).toInt();
        if (first == 0 || page < first)
            first = page;
    }
    return first == 0 ? 1 : first;
}

PrinterOffset PrintDialog::offsetOfPrinter() const {
    // The offset is read from the settings on each call, so an offset saved in the line-up dialog
    // appears at the next refresh.
    return PrinterOffset::stored(printerBox->currentText());
}

void PrintDialog::showPrinter() {
    const QString printer = printerBox->currentText();
    const bool any = !printer.isEmpty();
    lineUpButton->setEnabled(any);
    printButton->setEnabled(any);
    // With no printer, the red notice replaces the status, the offset is cleared, and the preview
    // is still refreshed.
    if (!any) {
        printerStatusLabel->setText(QStringLiteral("CUPS 中没有可用的打印机"));
        printerStatusLabel->setStyleSheet(QStringLiteral("color: #b00000"));
        printerOffsetLabel->clear();
        showPreview();
        return;
    }
    showPrinterStatus();
    printerOffsetLabel->setText(offsetOfPrinter().description());
    showPreview();
}

void PrintDialog::showPrinterStatus() {
    const QString printer = printerBox->currentText();
    if (printer.isEmpty())
        return;
    const QStringList warnings =
        PrinterStatus::of(printer).warnings(printer, m_design.pageMillimetres());
    const QString text = warnings.isEmpty() ? QStringLiteral("就绪") : warnings.join('\n');
    // Skipping unchanged text keeps each timer tick from resetting the label and its style.
    if (text == printerStatusLabel->text())
        return;
    printerStatusLabel->setText(text);
    printerStatusLabel->setStyleSheet(warnings.isEmpty() ? QString()
                                                         : QStringLiteral("color: #b00000"));
}

// The preview goes blank when no row is current, when the row has no PDF, or when the page lies
// past the document's end.
void PrintDialog::showPreview() {
    // The first page the range prints; while the range is mistyped, the first page.
    const int pageNumber = firstPage(pageRangeEdit->text()).value_or(1);
    previewTitleLabel->setText(
        QStringLiteral("打印预览（第 %1 页，叠在证书上）：").arg(pageNumber));
    const int row = documentList->currentRow();
    const QList<DocumentExports::Entry>& entries = m_documents.entries();
    if (row < 0 || row >= entries.size() || entries.at(row).pdf.isEmpty()) {
        previewLabel->setPixmap(QPixmap());
        previewLabel->setText(QStringLiteral("无预览"));
        return;
    }
    if (pageNumber > entries.at(row).pages) {
        previewLabel->setPixmap(QPixmap());
        previewLabel->setText(QStringLiteral("这份文档只有 %1 页，没有第 %2 页")
                                  .arg(entries.at(row).pages)
                                  .arg(pageNumber));
        return;
    }
    // The page is rendered in device pixels, so it stays sharp on high-density screens.
    QImage page = pagePreview(entries.at(row).pdf, m_design.picture, offsetOfPrinter(),
                              PreviewWidth * devicePixelRatio(), pageNumber);
    // Taller pages are scaled to fit. For example, portrait A4 rendered 400 pixels wide is about
    // 566 pixels tall and is scaled down to 300.
    if (!page.isNull() && page.height() > PreviewHeight * devicePixelRatio())
        page =
            page.scaledToHeight(int(PreviewHeight * devicePixelRatio()), Qt::SmoothTransformation);
    // Setting the device pixel ratio makes the label show the image at its logical size.
    page.setDevicePixelRatio(devicePixelRatio());
    previewLabel->setPixmap(QPixmap::fromImage(page));
}

void PrintDialog::lineUpPrinter() {
    // The dialog is modal and opens on the printer chosen here.
    LineUpDialog lineUp(m_dialogs, m_office, m_design, printerBox->currentText(), this);
    lineUp.exec();
    // The clerk may switch printers inside the line-up dialog, and that choice is adopted here. A
    // changed index runs showPrinter through currentIndexChanged; otherwise showPrinter is called
    // directly, so that a newly saved offset shows.
    const int chosen = printerBox->findText(lineUp.printerBox->currentText());
    if (chosen >= 0 && chosen != printerBox->currentIndex())
        printerBox->setCurrentIndex(chosen); // shows the printer
    else
        showPrinter();
}

void PrintDialog::printDocuments() {
    const QString printer = printerBox->currentText();
    // The range is checked even when found pages exist, and a mistyped range stops the print
    // before anything is sent.
    const std::optional<QString> ranges = pageRanges(pageRangeEdit->text());
    if (!ranges) {
        m_dialogs.message(QStringLiteral("页码范围须为页码或页码范围，用逗号隔开，如 1-3,5"));
        pageRangeEdit->setFocus();
        return;
    }
    QList<DocumentExports::Entry> chosen;
    QStringList pages;
    for (int row = 0; row < documentList->count(); ++row)
        if (documentList->item(row)->checkState() == Qt::Checked) {
            chosen.append(m_documents.entries().at(row));
            // A row's found pages win over the typed range. Rows without found pages use the
            // range, where empty means all pages.
            pages.append(m_foundPages.value(row, *ranges));
        }
    if (chosen.isEmpty()) {
        m_dialogs.message(QStringLiteral("请勾选要打印的文档"));
        return;
    }
    // Asked only after the selection is known to be printable, so a refusal sends nothing.
    if (!printerMayPrint(m_dialogs, printer, m_design.pageMillimetres()))
        return;

    QStringList lines;
    // One sender serves every document, and its report lines are collected into one message.
    DocumentPrinter sender(m_office, [&lines](const QString& line) { lines.append(line); });
    const PrinterOffset offset = offsetOfPrinter();
    for (qsizetype i = 0; i < chosen.size(); ++i) {
        // Every document gets the same number of copies and its own pages.
        const CupsPrinters::JobOptions options{copiesBox->value(), pages[i]};
        sender.sendPdf(chosen[i].pdf, QFileInfo(chosen[i].document).fileName(), printer, offset,
                       options);
    }
    // Job numbers build up across every print made while the dialog stays open.
    m_jobs.append(sender.jobs());
    QStringList numbers;
    for (const int job : m_jobs)
        numbers.append(QString::number(job));
    jobsLabel->setText(numbers.isEmpty()
                           ? QString()
                           : QStringLiteral("已送出的作业：") + numbers.join(QStringLiteral("、")));
    m_dialogs.message(lines.join(QLatin1Char('\n')), Dialogs::Icon::Information);
    // Sending may change the printer's state, so the status and preview are refreshed.
    showPrinter();
}

// An empty finder hides the search controls again.
void PrintDialog::setRecordFinder(RecordFinder finder) {
    m_finder = std::move(finder);
    for (QWidget* control :
         {m_findLabel, static_cast<QWidget*>(findEdit), static_cast<QWidget*>(findButton),
          static_cast<QWidget*>(findResultLabel)})
        if (control)
            control->setVisible(bool(m_finder));
}

QString PrintDialog::pagesToPrint(int row) const {
    // The rule is the same as in printDocuments, except that a mistyped range gives an empty
    // string here.
    return m_foundPages.value(row, pageRanges(pageRangeEdit->text()).value_or(QString()));
}

// The finder maps a document's path to the pages holding records that match. For example, a result
// of {"a.docx": [2, 5]} makes that row's pages "2,5" and reports "a.docx 第 2、5 页". Rows without a
// PDF are skipped.
void PrintDialog::findRecords() {
    const QString text = findEdit->text().trimmed();
    if (!m_finder || text.isEmpty())
        return;
    const QMap<QString, QList<int>> found = m_finder(text);
    QMap<int, QString> chosen;
    QStringList said;
    const QList<DocumentExports::Entry>& entries = m_documents.entries();
    for (int row = 0; row < entries.size(); ++row) {
        const QList<int> pages = found.value(entries[row].document);
        if (pages.isEmpty() || entries[row].pdf.isEmpty())
            continue;
        QStringList numbers;
        for (const int page : pages)
            numbers << QString::number(page);
        chosen.insert(row, numbers.join(QLatin1Char(',')));
        said << QStringLiteral("%1 第 %2 页")
                    .arg(QFileInfo(entries[row].document).fileName(),
                         numbers.join(QStringLiteral("、")));
    }
    // When nothing is found, the earlier found pages, check marks and range stay as they were.
    if (chosen.isEmpty()) {
        m_dialogs.message(QStringLiteral("列出的文档中没有值为“%1”的记录。").arg(text));
        return;
    }
    // Exactly the found pages: the documents without them are not printed.
    m_foundPages = chosen;
    // Only checkable rows are touched. Rows without a PDF stay unchecked and unenabled.
    for (int row = 0; row < documentList->count(); ++row)
        if (documentList->item(row)->flags() & Qt::ItemIsUserCheckable)
            documentList->item(row)->setCheckState(chosen.contains(row) ? Qt::Checked
                                                                        : Qt::Unchecked);
    // firstKey is the lowest row with found pages, and currentRowChanged moves the preview there.
    documentList->setCurrentRow(chosen.firstKey());
    // clear() emits textChanged, which refreshes the preview, but not textEdited, so m_foundPages
    // survives.
    pageRangeEdit->clear();
    findResultLabel->setText(QStringLiteral("将打印：") + said.join(QStringLiteral("；")));
}
