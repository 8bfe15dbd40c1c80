#include "designer/DesignerWindow.h"

#include "about/HelpViewer.h"
#include "base/Dialogs.h"
#include "base/OfficeUnits.h"
#include "base/SharedRegex.h"
#include "builder/TemplateBuilder.h"
#include "design/BoxKind.h"
#include "design/DesignChecks.h"
#include "design/DesignerWindowFit.h"
#include "design/Fonts.h"
#include "design/OffsetCheck.h"
#include "design/SettingsStore.h"
#include "design/SurfaceZoom.h"
#include "designer/BoxEdit.h"
#include "designer/CanvasBlankForm.h"
#include "designer/DesignPreview.h"
#include "designer/DesignSurface.h"
#include "designer/DesignView.h"
#include "designer/DesignerDocument.h"
#include "designer/DesignerPanel.h"
#include "designer/DesignerWindowSizer.h"
#include "designer/ScanTools.h"
#include "fonts/FontStandIns.h"
#include "printui/LineUpDialog.h"

#include <QAbstractItemView>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QUndoStack>
#include <QWindow>

#include <cmath>

namespace {
constexpr QSize InitialClientTwips{15480, 9570};
constexpr QSize InitialPictureTwips{13320, 9300};
// The Windows font names of the designs, shown in the free faces that stand in for them when
// the page prints (the system's fontconfig aliases say the same where they are installed).
void installFontSubstitutions() {
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const FontStandIn& entry : FontStandIns)
        QFont::insertSubstitution(QString::fromUtf16(entry.name), QString::fromUtf16(entry.face));
}

const QString PictureFilter =
    QStringLiteral("所有图片(*.jpg;*.jpeg;*.png;*.tif;*.tiff;*.bmp;*.dib)|"
                   "*.jpg;*.jpeg;*.png;*.tif;*.tiff;*.bmp;*.dib|"
                   "JPEG Images(*.jpg)|*.jpg|Bitmaps(*.bmp;*.dib)|*.bmp;*.dib");
const QString SettingsFilter = QStringLiteral("文本文档(*.txt)|*.txt");
} // namespace

DesignerWindow::DesignerWindow(const AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context) {
    installFontSubstitutions();
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("模板设计"));
    addHelpKey(this, m_context.appFolder, HelpTopic::Designer);
    // Resizable, so a large page can be given the whole screen.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // One sans-serif face for the whole panel.
    QFont uiFont;
    uiFont.setFamilies({QStringLiteral("Microsoft YaHei UI"), QStringLiteral("WenQuanYi Micro Hei"),
                        QStringLiteral("Noto Sans CJK SC"), QStringLiteral("宋体")});
    uiFont.setPointSize(9);
    setFont(uiFont);

    // Created in tab order; the picture area is created before the boxes so they lie over it.
    buildPanel();
    buildSurface();

    DesignerState initial;
    initial.design = TemplateDesign::initial();
    initial.picture = CanvasBlankForm::picture();
    // The sizes the window is drawn with; page sizes only take effect when a field is left or a
    // file is loaded.
    initial.pictureWidthTwips = InitialPictureTwips.width();
    initial.pictureHeightTwips = InitialPictureTwips.height();
    initial.windowWidthTwips = InitialClientTwips.width() + DesignerWindowSizer::FrameWidthTwips;
    initial.windowHeightTwips = InitialClientTwips.height() + DesignerWindowSizer::FrameHeightTwips;
    m_document = new DesignerDocument(m_context.appFolder, initial, this);
    m_document->setPictureReader(
        [this](const QString& path) { return m_surface->readPicture(path); });
    m_scanTools = new ScanTools(m_context.dialogs, m_document, m_surface, this);
    for (QWidget* control : m_scanTools->controls())
        m_view->addToBar(control);
    showPrinterOffsets();
    showState();

    connectDocument();
    loadOnOpening();
    m_showing = false;
}

DesignerWindow::~DesignerWindow() {
    // What follows this destructor hides the window, which takes the focus out of its fields,
    // and empties the undo stack, which says so: neither is a change of the design nor anything
    // for a window that is going to show.
    m_closing = true;
    m_showing = true;
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
}

void DesignerWindow::buildPanel() {
    m_panel = new DesignerPanel(this);
    m_panel->resize(DesignerWindowSizer::panelWidthPixels(), m_panel->childrenRect().bottom() + 1);
    m_optionGroup = m_panel->settingOptionGroup;

    // Record N of the print sheet shown on the form: in the bar under the page.
    previewCheck = new QCheckBox(QStringLiteral("预览"), this);
    previewCheck->setObjectName(QStringLiteral("Preview"));
    previewCheck->setToolTip(QStringLiteral("在母版上预览“打印”表中的一条记录"));
    previewRecordSpin = new QSpinBox(this);
    previewRecordSpin->setObjectName(QStringLiteral("PreviewRecord"));
    previewRecordSpin->setToolTip(QStringLiteral("预览第几条记录"));
    previewRecordSpin->setPrefix(QStringLiteral("第 "));
    previewRecordSpin->setSuffix(QStringLiteral(" 条"));
    previewRecordSpin->setRange(1, 1);
    previewRecordSpin->setEnabled(false);
    // What the red marks of the preview mean, beside its controls while it shows.
    previewLegendLabel = new QLabel(PreviewOverlay::legend(), this);
    previewLegendLabel->setObjectName(QStringLiteral("PreviewLegend"));
    previewLegendLabel->setToolTip(QStringLiteral("指向红框可看到超出多少或缺少哪一列"));
    previewLegendLabel->setVisible(false);
    // Its place is kept while it is hidden, so that ticking 预览 moves nothing in the bar.
    QSizePolicy keepPlace = previewLegendLabel->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    previewLegendLabel->setSizePolicy(keepPlace);

    for (QLineEdit* f : {m_panel->pageWidthEdit, m_panel->pageHeightEdit, m_panel->boxCountEdit})
        f->installEventFilter(this);

    connect(m_panel->openPictureButton, &QPushButton::clicked, this, &DesignerWindow::openPicture);
    connect(m_panel->resetButton, &QPushButton::clicked, this, &DesignerWindow::resetSettings);
    connect(m_panel->importButton, &QPushButton::clicked, this, &DesignerWindow::importSettings);
    connect(m_panel->saveButton, &QPushButton::clicked, this, &DesignerWindow::saveSettings);
    connect(m_panel->saveAsButton, &QPushButton::clicked, this, &DesignerWindow::saveSettingsAs);
    connect(m_panel->applyButton, &QPushButton::clicked, this, &DesignerWindow::applyToTemplate);
    connect(m_panel->closeButton, &QPushButton::clicked, this, &DesignerWindow::closeDesigner);
    connect(m_panel->settingButton, &QPushButton::clicked, this, &DesignerWindow::applySetting);
    connect(m_panel->matchWidthsButton, &QPushButton::clicked, this, &DesignerWindow::matchWidths);
    connect(m_panel->matchHeightsButton, &QPushButton::clicked, this,
            &DesignerWindow::matchHeights);
    connect(m_panel->insertMarksButton, &QPushButton::clicked, this, &DesignerWindow::insertMarks);
    connect(m_panel->deleteMarksButton, &QPushButton::clicked, this, &DesignerWindow::deleteMarks);
    connect(m_optionGroup, &QButtonGroup::idClicked, this, &DesignerWindow::chooseSettingOption);
    connect(previewCheck, &QCheckBox::clicked, this, &DesignerWindow::switchPreview);
}

void DesignerWindow::showPrinterOffsets() {
    m_panel->showPrinterOffsets(m_document->store().printerOffsets());
}

void DesignerWindow::buildSurface() {
    // Under the panel: a box dragged over the panel does not hide its controls.
    m_surface = new DesignSurface;
    m_view = new DesignView(m_surface, this);
    m_sizer = std::make_unique<DesignerWindowSizer>(this, m_view);
    m_view->lower();
    // What the selected box prints, first in the bar under the page.
    boxKindCombo = new QComboBox(this);
    boxKindCombo->setObjectName(QStringLiteral("boxKindCombo"));
    boxKindCombo->setToolTip(QStringLiteral("所选文本框印出什么：文字、照片、二维码或条形码"));
    for (BoxKind kind : {BoxKind::Text, BoxKind::Photo, BoxKind::QrCode, BoxKind::Barcode})
        boxKindCombo->addItem(boxKindName(kind), int(kind));
    boxKindCombo->setFocusPolicy(Qt::ClickFocus); // not a stop of the panel's Tab order
    boxKindCombo->setEnabled(false);
    m_view->addToBar(boxKindCombo);
    // The record preview's controls sit in the bar under the page, so the panel keeps its size.
    m_view->addToBar(previewCheck);
    m_view->addToBar(previewRecordSpin);
    m_view->addToBar(previewLegendLabel);
    // Lining the printer up with the form: the test sheet of the design as it stands now.
    auto* lineUp = new QPushButton(QStringLiteral("对准打印机…"));
    lineUp->setObjectName(QStringLiteral("lineUpButton"));
    lineUp->setToolTip(QStringLiteral("打印本设计的测试页，量出打印机的偏移并记下"));
    m_view->addToBar(lineUp);
    connect(lineUp, &QPushButton::clicked, this, [this] {
        LineUpDialog dialog(m_context.dialogs, m_context.office,
                            PrintDesign{m_document->design(), picture()}, QString(), this);
        addHelpKey(&dialog, m_context.appFolder, HelpTopic::LineUp);
        dialog.exec();
        showPrinterOffsets();
    });
    pictureArea = m_surface->pictureArea();
    boxes = m_surface->boxes();
}

void DesignerWindow::connectDocument() {
    QUndoStack* stack = m_document->undoStack();
    QAction* undo = stack->createUndoAction(this, QStringLiteral("撤销"));
    undo->setShortcuts(QKeySequence::Undo);
    QAction* redo = stack->createRedoAction(this, QStringLiteral("重做"));
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    addAction(undo);
    addAction(redo);

    // What the document says, shown.
    connect(m_document, &DesignerDocument::modifiedChanged, this, &DesignerWindow::showCaption);
    connect(m_document, &DesignerDocument::settingsChanged, this, &DesignerWindow::showCaption);
    connect(m_document, &DesignerDocument::stateReplaced, this, &DesignerWindow::showState);
    // A box the user is typing in or dragging already shows the change: the surface shows
    // again only what differs.
    connect(m_document, &DesignerDocument::boxChanged, this,
            [this](int slot) { m_surface->showBox(slot, m_document->design().boxes[slot]); });
    connect(m_document, &DesignerDocument::changed, this, &DesignerWindow::showPage);

    // What the user does, as edits of the document.
    connect(m_surface, &DesignSurface::boxTextEdited, this, [this](int slot, const QString& text) {
        FieldBox box = m_document->design().boxes[slot];
        box.text = text;
        m_document->setBox(slot, box, QStringLiteral("输入文字"), m_document->typingKey(slot));
    });
    connect(m_surface, &DesignSurface::boxDragged, this,
            [this](int slot, BoxGeometry geometry, DragMode mode) {
                placeBox(slot, geometry,
                         mode == DragMode::Move ? QStringLiteral("移动文本框")
                                                : QStringLiteral("调整文本框大小"));
            });
    // A run of arrow keys on one box is one step.
    connect(m_surface, &DesignSurface::boxNudged, this, [this](int slot, BoxGeometry geometry) {
        placeBox(slot, geometry, QStringLiteral("移动文本框"), m_document->nudgeKey(slot));
    });
    connect(m_surface, &DesignSurface::selectionChanged, m_document,
            &DesignerDocument::endTypingSession);
    connect(m_surface, &DesignSurface::selectionChanged, this, &DesignerWindow::showBoxKind);
    connect(m_document, &DesignerDocument::changed, this, &DesignerWindow::showBoxKind);
    connect(boxKindCombo, &QComboBox::activated, this, [this](int index) {
        const int slot = m_surface->selectedBox();
        if (slot < 0)
            return;
        FieldBox box = m_document->design().boxes[slot];
        box.kind = BoxKind(boxKindCombo->itemData(index).toInt());
        m_document->setBox(slot, box, QStringLiteral("文本框类型"));
    });
    connect(m_panel->verticalCheck, &QCheckBox::toggled, m_surface, &DesignSurface::setVertical);
    connect(m_panel->verticalCheck, &QCheckBox::toggled, this, [this](bool vertical) {
        if (!m_showing)
            m_document->setVertical(vertical);
    });
    connect(m_panel->offsetEdit, &QLineEdit::editingFinished, this, [this] {
        if (!m_showing)
            m_document->setOffset(m_panel->offsetEdit->text());
    });

    // Made last, so that it measures a change after the surface shows it.
    m_preview = new DesignPreview(m_context, m_surface, m_document, this);
    connect(previewRecordSpin, &QSpinBox::valueChanged, m_preview, &DesignPreview::showRecord);
}

void DesignerWindow::placeBox(int slot, const BoxGeometry& geometry, const QString& text,
                              int mergeKey) {
    FieldBox box = m_document->design().boxes[slot];
    box.left = geometry.left;
    box.top = geometry.top;
    box.width = geometry.width;
    box.height = geometry.height;
    m_document->setBox(slot, box, text, mergeKey);
}

void DesignerWindow::showBoxKind() {
    const int slot = m_surface->selectedBox();
    const bool chosen = slot >= 0 && m_document->design().boxes[slot].visible;
    const QSignalBlocker quiet(boxKindCombo);
    boxKindCombo->setEnabled(chosen);
    const BoxKind kind = chosen ? m_document->design().boxes[slot].kind : BoxKind::Text;
    boxKindCombo->setCurrentIndex(boxKindCombo->findData(int(kind)));
}

void DesignerWindow::showState() {
    const QScopedValueRollback showing(m_showing, true);
    const TemplateDesign& design = m_document->design();
    showPage();
    m_panel->pageWidthEdit->setText(design.pageWidth);
    m_panel->pageHeightEdit->setText(design.pageHeight);
    m_panel->boxCountEdit->setText(design.boxCount);
    m_panel->verticalCheck->setChecked(design.vertical != 0);
    m_panel->offsetEdit->setText(design.offset);
    for (int slot = 0; slot < MaxBoxes; ++slot)
        m_surface->showBox(slot, design.boxes[slot]);
}

void DesignerWindow::showPage() {
    const DesignerState& state = m_document->state();
    // A scan is read again at every zoom, so the surface's copy is the one to keep while the
    // file is the same.
    if (!state.samePicture(m_surface->picturePath(), picture()))
        m_surface->restorePicture(state.picture, state.picturePath);
    m_sizer->setWindowTwips(state.windowWidthTwips, state.windowHeightTwips);
    setPictureTwips(state.pictureWidthTwips, state.pictureHeightTwips);
}

bool DesignerWindow::fieldsPending() const {
    const TemplateDesign& design = m_document->design();
    return m_panel->pageWidthEdit->text() != design.pageWidth ||
           m_panel->pageHeightEdit->text() != design.pageHeight ||
           m_panel->boxCountEdit->text() != design.boxCount ||
           m_panel->offsetEdit->text() != design.offset;
}

void DesignerWindow::showMessages(const DesignerDocument::LoadReport& report) {
    for (const QString& message : report.messages)
        m_context.dialogs.message(message);
}

QString DesignerWindow::unsavedChangesQuestion() const {
    return m_document->unsavedChangesQuestion();
}

void DesignerWindow::closeEvent(QCloseEvent* event) {
    // A field still being edited counts as changed.
    if (!hasUnsavedChanges() && !fieldsPending()) {
        QDialog::closeEvent(event);
        return;
    }
    const int answer = m_context.dialogs.askChoice(
        unsavedChangesQuestion(),
        {QStringLiteral("保存"), QStringLiteral("不保存"), QStringLiteral("取消")});
    if (answer == 0 && (!InputCheckPass() || !userSave(m_document->settings().filePath()))) {
        event->ignore(); // the save refused or failed and said so: stay
        return;
    }
    if (answer != 0 && answer != 1) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void DesignerWindow::loadOnOpening() {
    m_panel->fontNameCombo->addItems(DesignFontNames());
    m_panel->fontNameCombo->setCurrentIndex(InitialFontIndex);
    m_panel->fontSizeCombo->addItems(FontSizeNameList());
    m_panel->fontSizeCombo->setCurrentIndex(InitialFontSizeIndex);
    // The lists open as wide as their longest entry, whatever the width of the box.
    for (QComboBox* combo : {m_panel->fontNameCombo, m_panel->fontSizeCombo}) {
        QAbstractItemView* list = combo->view();
        list->setTextElideMode(Qt::ElideNone);
        const QFontMetrics metrics(list->font());
        int widest = 0;
        for (int i = 0; i < combo->count(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(i)));
        list->setMinimumWidth(widest + 4 * metrics.averageCharWidth() +
                              list->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    }

    showMessages(m_document->open());
}

void DesignerWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_sizer->placeOnFirstShow())
        return;
    if (QWindow* window = windowHandle())
        connect(window, &QWindow::screenChanged, m_surface, &DesignSurface::refreshPicture);
}

void DesignerWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (m_sizer)
        m_sizer->layoutView();
}

// ---------------------------------------------------------------------------------------------
// Sizes

void DesignerWindow::setPictureTwips(int width, int height) {
    if (width == pictureWidthTwips() && height == pictureHeightTwips())
        return;
    m_surface->setPictureTwips(width, height);
    m_sizer->fitWindowToPage();
}

void DesignerWindow::checkPageWidth() {
    const QString refusal =
        pageSizeRefusal(m_context.regex, m_panel->pageWidthEdit->text(), PageSide::Width);
    if (!refusal.isEmpty()) {
        m_context.dialogs.message(refusal);
        return;
    }
    m_document->setPageWidth(m_panel->pageWidthEdit->text());
}

void DesignerWindow::checkPageHeight() {
    const QString refusal =
        pageSizeRefusal(m_context.regex, m_panel->pageHeightEdit->text(), PageSide::Height);
    if (!refusal.isEmpty()) {
        m_context.dialogs.message(refusal);
        return;
    }
    m_document->setPageHeight(m_panel->pageHeightEdit->text());
}

void DesignerWindow::checkBoxCount() {
    const QString refusal = boxCountRefusal(m_context.regex, m_panel->boxCountEdit->text());
    if (!refusal.isEmpty()) {
        m_context.dialogs.message(refusal);
        return;
    }
    m_document->setBoxCount(m_panel->boxCountEdit->text());
}

// ---------------------------------------------------------------------------------------------
// Picture

void DesignerWindow::openPicture() {
    const QString path = chooseFile(FileDialog::Open, QStringLiteral("打开"), PictureFilter);
    if (path.isEmpty())
        return;
    m_scanTools->openPicture(path);
}

// ---------------------------------------------------------------------------------------------
// Option buttons and batch edits

void DesignerWindow::chooseSettingOption(int index) {
    m_panel->fontNameCombo->setEnabled(index == int(SettingOption::FontName));
    m_panel->fontSizeCombo->setEnabled(index == int(SettingOption::FontSize));
}

void DesignerWindow::runBatchEdit(BatchCommand command) {
    TemplateDesign design = m_document->design();
    // The range is checked against the boxes the box-count field shows now, accepted or not;
    // only the boxes are taken back from this copy.
    design.boxCount = m_panel->boxCountEdit->text();
    SettingInput setting;
    setting.option = SettingOption(std::max(0, m_optionGroup->checkedId()));
    setting.fontBoxText = m_panel->fontNameCombo->currentText();
    setting.sizeBoxText = m_panel->fontSizeCombo->currentText();
    const BatchOutcome outcome =
        ::runBatchEdit(design, m_context.regex, m_panel->rangeEdit->text(), command, setting);
    if (!outcome.message.isEmpty()) {
        m_context.dialogs.message(outcome.message);
        return;
    }
    m_document->setBoxes(design, QStringLiteral("批量修改"));
}

void DesignerWindow::applySetting() {
    runBatchEdit(BatchCommand::Setting);
}
void DesignerWindow::matchWidths() {
    runBatchEdit(BatchCommand::MatchWidths);
}
void DesignerWindow::matchHeights() {
    runBatchEdit(BatchCommand::MatchHeights);
}
void DesignerWindow::insertMarks() {
    runBatchEdit(BatchCommand::InsertMarks);
}
void DesignerWindow::deleteMarks() {
    runBatchEdit(BatchCommand::DeleteMarks);
}

// ---------------------------------------------------------------------------------------------
// previewCheck

void DesignerWindow::switchPreview(bool on) {
    const QSignalBlocker quiet(previewRecordSpin);
    if (on && !m_preview->start()) {
        const QSignalBlocker unchecked(previewCheck);
        previewCheck->setChecked(false);
    } else if (!on) {
        m_preview->stop();
    }
    previewRecordSpin->setRange(1, std::max(1, m_preview->recordCount()));
    previewRecordSpin->setValue(m_preview->record());
    previewRecordSpin->setEnabled(m_preview->isActive());
    previewLegendLabel->setVisible(m_preview->isActive());
}

// ---------------------------------------------------------------------------------------------
// Settings files

bool DesignerWindow::InputCheckPass() {
    const OffsetCheck check = checkOffset(m_context.regex, m_panel->offsetEdit->text());
    m_panel->offsetEdit->setText(check.normalised);
    m_document->setOffset(check.normalised);
    if (check.valid)
        return true;
    m_context.dialogs.message(OffsetRefusedMessage);
    m_panel->offsetEdit->setFocus(Qt::OtherFocusReason);
    m_panel->offsetEdit->setSelection(0, int(m_panel->offsetEdit->text().size()));
    return false;
}

bool DesignerWindow::DesignFieldsPass() {
    const QString refusal =
        designFieldsRefusal(m_context.regex, m_panel->pageWidthEdit->text(),
                            m_panel->pageHeightEdit->text(), m_panel->boxCountEdit->text());
    if (refusal.isEmpty())
        return true;
    m_context.dialogs.message(refusal);
    return false;
}

bool DesignerWindow::userSave(const QString& path) {
    return saveChecked([this, &path] { return m_document->saveTo(path); });
}

bool DesignerWindow::saveChecked(const std::function<std::optional<Failure>()>& write) {
    if (!DesignFieldsPass())
        return false;
    // Text typed into a field that was not left is saved as typed.
    m_document->takeFieldTexts(m_panel->pageWidthEdit->text(), m_panel->pageHeightEdit->text(),
                               m_panel->boxCountEdit->text(), m_panel->offsetEdit->text());
    if (const auto failure = write()) {
        m_context.dialogs.message(failure->text());
        return false;
    }
    return true;
}

void DesignerWindow::showCaption() {
    // A star after the file's name while the design holds changes not saved to it.
    const bool modified = m_document && m_document->isModified();
    const QString name = m_document ? m_document->settings().name : QString();
    setWindowTitle(QStringLiteral("模板设计 - ") + name +
                   (modified ? QStringLiteral("*") : QString()));
}

QString DesignerWindow::dialogFolder(const QString& firstFolder) const {
    if (!m_lastDialogFolder.isEmpty())
        return m_lastDialogFolder;
    if (!firstFolder.isEmpty())
        return firstFolder;
    const QString& settingsFolder = m_document->settings().folder;
    if (!settingsFolder.isEmpty() && QFileInfo(settingsFolder).isDir())
        return settingsFolder;
    return m_context.appFolder;
}

QString DesignerWindow::chooseFile(FileDialog kind, const QString& title, const QString& filter,
                                   const QString& firstFolder) {
    const QString folder = dialogFolder(firstFolder);
    const QString path = kind == FileDialog::Open
                             ? m_context.dialogs.openFile(title, filter, folder)
                             : m_context.dialogs.saveFile(title, filter, folder);
    if (!path.isEmpty())
        m_lastDialogFolder = QFileInfo(path).absolutePath();
    return path;
}

void DesignerWindow::resetSettings() {
    showMessages(m_document->reset());
}

void DesignerWindow::importSettings() {
    const QString path = chooseFile(FileDialog::Open, QStringLiteral("导入"), SettingsFilter);
    if (path.isEmpty())
        return;
    showMessages(m_document->importFrom(path));
}

void DesignerWindow::saveSettings() {
    if (!InputCheckPass())
        return;
    userSave(m_document->settings().filePath());
}

void DesignerWindow::saveSettingsAs() {
    if (!InputCheckPass() || !DesignFieldsPass())
        return;
    QString path = chooseFile(FileDialog::Save, QStringLiteral("另存为"), SettingsFilter);
    if (path.isEmpty())
        return;
    // "cert" means cert.txt: the import dialog shows only .txt files.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    // The window moves to the new file only once it is written; a failed Save As leaves it bound
    // to the file it had.
    saveChecked([this, &path] { return m_document->saveAs(path); });
}

void DesignerWindow::applyToTemplate() {
    apply();
}

void DesignerWindow::apply() {
    TemplateBuilder builder(m_context.dialogs, m_context.office, m_context.appFolder);
    builder.apply({[this] { return InputCheckPass() && DesignFieldsPass(); },
                   [this] { return userSave(m_document->settings().filePath()); },
                   [this] { return savedDesign(); },
                   // The existing templates lie with 套打模板.doc in the program folder.
                   [this](const QString& title, const QString& filter) {
                       return chooseFile(FileDialog::Open, title, filter, m_context.appFolder);
                   }});
}

void DesignerWindow::closeDesigner() {
    close();
}

void DesignerWindow::keyPressEvent(QKeyEvent* event) {
    // Only Close and the title bar leave the designer; a stray Escape must not throw away the
    // unsaved design.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool DesignerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (m_closing)
        return false;
    switch (event->type()) {
    case QEvent::FocusOut: {
        // Leaving a field runs its check; the window losing activation (a message box, another
        // program) does not leave the field.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        if (watched == m_panel->pageWidthEdit)
            checkPageWidth();
        else if (watched == m_panel->pageHeightEdit)
            checkPageHeight();
        else if (watched == m_panel->boxCountEdit)
            checkBoxCount();
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

const QImage& DesignerWindow::picture() const {
    return m_surface->picture();
}

DesignerWindow::DragMode DesignerWindow::dragMode() const {
    return m_surface->dragMode();
}

int DesignerWindow::windowWidthTwips() const {
    return m_sizer->windowWidthTwips();
}

int DesignerWindow::windowHeightTwips() const {
    return m_sizer->windowHeightTwips();
}

int DesignerWindow::pictureWidthTwips() const {
    return m_surface->pictureWidthTwips();
}

int DesignerWindow::pictureHeightTwips() const {
    return m_surface->pictureHeightTwips();
}
