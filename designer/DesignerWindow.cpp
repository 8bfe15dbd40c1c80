#include "designer/DesignerWindow.h"

#include "base/Dialogs.h"
#include "base/OfficeUnits.h"
#include "base/SharedRegex.h"
#include "builder/TemplateBuilder.h"
#include "design/DecimalText.h"
#include "design/DesignChecks.h"
#include "design/DesignerWindowFit.h"
#include "design/Fonts.h"
#include "design/NoScope.h"
#include "design/OffsetCheck.h"
#include "design/PageGeometry.h"
#include "design/SettingsFile.h"
#include "design/SettingsStore.h"
#include "design/SurfaceZoom.h"
#include "designer/BoxEdit.h"
#include "designer/CanvasBlankForm.h"
#include "designer/DesignCommand.h"
#include "designer/DesignPreview.h"
#include "designer/DesignSurface.h"
#include "designer/DesignView.h"
#include "fonts/FontStandIns.h"

#include <QAbstractItemView>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QImageReader>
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
// What the window's border and title bar add to the client area, in twips: the outer size of a
// 235 x 164 mm page (15574 x 10048) around the initial client area, so that page shows the
// initial client area again (to the pixel).
constexpr int FrameWidthTwips = 90;
constexpr int FrameHeightTwips = 478;
// The panel's column: the page's view starts where the picture's margin on the surface begins,
// so at 100 % every box and the picture sit where the window's twips put them.
constexpr int PanelWidthTwips = PictureOrigin.x() - SurfaceZoom::MarginPixels * TwipsPerPixel;
// Room for the zoom bar beside the panel when the window is as small as it goes.
constexpr int SmallestViewWidth = 260;

QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                 twipsToPixels(height));
}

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

QString pictureLoadRefusal(const QString& path) {
    return QStringLiteral("无法打开图片：") + QDir::toNativeSeparators(path);
}

const QString PictureFilter =
    QStringLiteral("所有图片(*.jpg;*.jpeg;*.png;*.tif;*.tiff;*.bmp;*.dib)|"
                   "*.jpg;*.jpeg;*.png;*.tif;*.tiff;*.bmp;*.dib|"
                   "JPEG Images(*.jpg)|*.jpg|Bitmaps(*.bmp;*.dib)|*.bmp;*.dib");
const QString SettingsFilter = QStringLiteral("文本文档(*.txt)|*.txt");
} // namespace

DesignerWindow::DesignerWindow(const AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_store(std::make_unique<SettingsStore>()) {
    installFontSubstitutions();
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("模板设计"));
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

    const TemplateDesign initial = TemplateDesign::initial();
    for (int slot = 0; slot < MaxBoxes; ++slot)
        showBox(slot, initial.boxes[slot]);
    showPicture(CanvasBlankForm::picture());
    // The sizes the window is drawn with; page sizes only take effect when a field is left or a
    // file is loaded.
    setPictureTwips(InitialPictureTwips.width(), InitialPictureTwips.height());
    setWindowTwips(InitialClientTwips.width() + FrameWidthTwips,
                   InitialClientTwips.height() + FrameHeightTwips);

    buildUndo();
    loadOnOpening();
    m_recorded = captureState();
    m_quiet = false;
}

DesignerWindow::~DesignerWindow() = default;

void DesignerWindow::buildPanel() {
    const auto button = [this](const char* name, const QString& caption, const QString& tip,
                               QRect twips) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        b->setAutoDefault(false);
        b->setGeometry(twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
        return b;
    };
    const auto label = [this](const char* name, const QString& caption, QRect twips) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
        return l;
    };
    const auto field = [this](const char* name, const QString& text, QRect twips) {
        auto* f = new QLineEdit(text, this);
        f->setObjectName(QLatin1String(name));
        f->setGeometry(twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
        return f;
    };
    const auto option = [this](int index, const QString& caption, const QString& tip, QRect twips) {
        auto* o = new QRadioButton(caption, this);
        o->setObjectName(QStringLiteral("Option1_%1").arg(index));
        o->setToolTip(tip);
        // The rectangles are narrow ("R" has 375 twips): a small gap between the dot and the
        // caption keeps the caption whole.
        o->setStyleSheet(QStringLiteral("QRadioButton { spacing: 2px; }"));
        o->setGeometry(twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
        settingOptions[index] = o;
        m_optionGroup->addButton(o, index);
    };

    openPictureButton = button("cmdOpen", QStringLiteral("打开"), QStringLiteral("打开背景图片"),
                     {120, 120, 735, 330});
    resetButton = button("cmdReset", QStringLiteral("重置"), QStringLiteral("重置界面"),
                      {1080, 120, 735, 330});
    pageSizeLabel = label("Label2", QStringLiteral("母版尺寸(mm)"), {120, 600, 1335, 330});
    pageWidthEdit = field("pgWidth", QStringLiteral("235"), {360, 960, 615, 330});
    pageTimesLabel = label("Label3", QStringLiteral("×"), {960, 1080, 255, 255});
    pageTimesLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    pageHeightEdit = field("pgHeight", QStringLiteral("164"), {1200, 960, 615, 330});
    boxCountLabel = label("Label4", QStringLiteral("文本框数目"), {120, 1440, 1095, 330});
    boxCountEdit = field("TextBoxSum", QStringLiteral("18"), {1320, 1440, 495, 330});
    verticalCheck = new QCheckBox(QStringLiteral("竖排"), this);
    verticalCheck->setObjectName(QStringLiteral("Check1"));
    verticalCheck->setGeometry(twipsRect(120, 1920, 735, 375));
    matchWidthsButton = button("Command2", QStringLiteral("="), QStringLiteral("文本框宽度对齐"),
                      {960, 1920, 375, 375});
    matchHeightsButton = button("Command3", QStringLiteral("||"), QStringLiteral("文本框高度对齐"),
                      {1440, 1920, 375, 375});
    rangeLabel = label("Label5", QStringLiteral("范围(例：2,5,8-15)"), {120, 2400, 1815, 330});
    rangeEdit = field("Text2", QString(), {120, 2760, 1095, 330});
    settingButton = button("Command1", QStringLiteral("设置"), QStringLiteral("设置对齐方式、字体字号"),
                      {1320, 2760, 495, 330});

    settingOptions.resize(5);
    m_optionGroup = new QButtonGroup(this);
    option(2, QStringLiteral("L"), QStringLiteral("左对齐"), {120, 3240, 375, 375});
    option(3, QStringLiteral("M"), QStringLiteral("居中"), {720, 3240, 495, 375});
    option(4, QStringLiteral("R"), QStringLiteral("右对齐"), {1440, 3240, 375, 375});
    option(0, QStringLiteral("字体"), QString(), {120, 3600, 735, 375});
    option(1, QStringLiteral("字号"), QString(), {1080, 3600, 735, 375});
    settingOptions[0]->setChecked(true);

    fontNameCombo = new QComboBox(this);
    fontNameCombo->setObjectName(QStringLiteral("Combo1"));
    fontNameCombo->setEditable(true);
    fontNameCombo->setInsertPolicy(QComboBox::NoInsert);
    fontNameCombo->setGeometry(twipsRect(120, 3960, 975, 315));
    fontSizeCombo = new QComboBox(this);
    fontSizeCombo->setObjectName(QStringLiteral("Combo2"));
    fontSizeCombo->setEditable(true);
    fontSizeCombo->setInsertPolicy(QComboBox::NoInsert);
    fontSizeCombo->setGeometry(twipsRect(1080, 3960, 735, 315));
    fontSizeCombo->setEnabled(false);

    insertMarksButton = button("cmdInsert", QStringLiteral("添加"), QStringLiteral("添加书名号"),
                       {120, 4440, 735, 375});
    deleteMarksButton = button("cmdDel", QStringLiteral("清除"), QStringLiteral("删除书名号"),
                    {1080, 4440, 735, 375});
    offsetLabel = label("Label6", QStringLiteral("偏移(x,y)"), {120, 4920, 855, 330});
    // The printers' own offsets, which printing adds to this one (stencilry-batch print
    // --printer-offset sets them), in a small line under it when there are any.
    {
        const QMap<QString, QString> printers = m_store->printerOffsets();
        QStringList lines;
        for (auto it = printers.cbegin(); it != printers.cend(); ++it)
            lines.append(QStringLiteral("%1 %2").arg(it.key(), it.value()));
        printerOffsetsLabel = label("PrinterOffsets",
                               lines.isEmpty() ? QString()
                                               : QStringLiteral("打印机偏移：") +
                                                     lines.join(QStringLiteral("；")),
                               {120, 5250, 1695, 150});
        QFont small = printerOffsetsLabel->font();
        small.setPixelSize(9);
        printerOffsetsLabel->setFont(small);
        printerOffsetsLabel->setToolTip(QStringLiteral("打印时另加的打印机偏移（向右,向下 mm）：\n") +
                                   lines.join(QLatin1Char('\n')));
        printerOffsetsLabel->setVisible(!lines.isEmpty());
    }
    offsetEdit = field("Text3", QStringLiteral("0,0"), {960, 4920, 855, 330});
    offsetEdit->setToolTip(QStringLiteral("文本框整体偏移量(mm)"));
    importButton = button("cmdImport", QStringLiteral("导入"), QStringLiteral("导入设置数据"),
                       {120, 5400, 495, 375});
    saveButton = button("cmdSave", QStringLiteral("保存"), QStringLiteral("保存设置数据"),
                     {720, 5400, 495, 375});
    saveAsButton = button("cmdSaveAs", QStringLiteral("另存"), QStringLiteral("另存设置数据"),
                       {1320, 5400, 495, 375});
    applyButton = button("cmdApply", QStringLiteral("应用"),
                      QStringLiteral("将设置数据应用到模板文件中"), {120, 5880, 735, 375});
    closeButton = button("cmdClose", QStringLiteral("关闭"), QStringLiteral("直接退出"),
                      {1080, 5880, 735, 375});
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

    for (QLineEdit* f : {pageWidthEdit, pageHeightEdit, boxCountEdit, offsetEdit})
        f->setAlignment(Qt::AlignCenter);
    for (QLineEdit* f : {pageWidthEdit, pageHeightEdit, boxCountEdit})
        f->installEventFilter(this);

    connect(openPictureButton, &QPushButton::clicked, this, &DesignerWindow::openPicture);
    connect(resetButton, &QPushButton::clicked, this, &DesignerWindow::resetSettings);
    connect(importButton, &QPushButton::clicked, this, &DesignerWindow::importSettings);
    connect(saveButton, &QPushButton::clicked, this, &DesignerWindow::saveSettings);
    connect(saveAsButton, &QPushButton::clicked, this, &DesignerWindow::saveSettingsAs);
    connect(applyButton, &QPushButton::clicked, this, &DesignerWindow::applyToTemplate);
    connect(closeButton, &QPushButton::clicked, this, &DesignerWindow::closeDesigner);
    connect(settingButton, &QPushButton::clicked, this, &DesignerWindow::applySetting);
    connect(matchWidthsButton, &QPushButton::clicked, this, &DesignerWindow::matchWidths);
    connect(matchHeightsButton, &QPushButton::clicked, this, &DesignerWindow::matchHeights);
    connect(insertMarksButton, &QPushButton::clicked, this, &DesignerWindow::insertMarks);
    connect(deleteMarksButton, &QPushButton::clicked, this, &DesignerWindow::deleteMarks);
    connect(m_optionGroup, &QButtonGroup::idClicked, this, &DesignerWindow::chooseSettingOption);
    connect(previewCheck, &QCheckBox::clicked, this, &DesignerWindow::switchPreview);
}

void DesignerWindow::buildSurface() {
    // Under the panel: a box dragged over the panel does not hide its controls.
    m_surface = new DesignSurface;
    m_view = new DesignView(m_surface, this);
    m_view->lower();
    // The record preview's controls sit in the bar under the page, so the panel keeps its size.
    m_view->addToBar(previewCheck);
    m_view->addToBar(previewRecordSpin);
    m_view->addToBar(previewLegendLabel);
    pictureArea = m_surface->pictureArea();
    boxes = m_surface->boxes();
    m_preview = new DesignPreview(
        m_context, m_surface, [this] { return designFromControls(); }, this);
    connect(previewRecordSpin, &QSpinBox::valueChanged, m_preview, &DesignPreview::showRecord);
}

void DesignerWindow::buildUndo() {
    m_undo = new QUndoStack(this);
    m_undo->setUndoLimit(UndoLimit);
    QAction* undo = m_undo->createUndoAction(this, QStringLiteral("撤销"));
    undo->setShortcuts(QKeySequence::Undo);
    QAction* redo = m_undo->createRedoAction(this, QStringLiteral("重做"));
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    addAction(undo);
    addAction(redo);
    connect(m_undo, &QUndoStack::cleanChanged, this, &DesignerWindow::showCaption);

    for (int slot = 0; slot < MaxBoxes; ++slot)
        connect(boxes[slot], &QTextEdit::textChanged, this,
                [this, slot] { recordChange(QStringLiteral("输入文字"), typingKey(slot)); });
    connect(m_surface, &DesignSurface::dragFinished, this, [this](int, DragMode mode) {
        recordChange(mode == DragMode::Move ? QStringLiteral("移动文本框")
                                            : QStringLiteral("调整文本框大小"));
    });
    // A run of arrow keys on one box is one step.
    connect(m_surface, &DesignSurface::boxNudged, this,
            [this](int slot) { recordChange(QStringLiteral("移动文本框"), nudgeKey(slot)); });
    connect(m_surface, &DesignSurface::selectionChanged, this, [this] { ++m_typingSession; });
    // A preview that shows follows every change of the design.
    connect(m_undo, &QUndoStack::indexChanged, m_preview, [this] {
        if (m_preview->isActive())
            m_preview->refresh();
    });
    connect(verticalCheck, &QCheckBox::toggled, m_surface, &DesignSurface::setVertical);
    connect(verticalCheck, &QCheckBox::toggled, this, [this] { recordChange(QStringLiteral("竖排")); });
    connect(offsetEdit, &QLineEdit::editingFinished, this,
            [this] { recordChange(QStringLiteral("偏移")); });
}

DesignerState DesignerWindow::captureState() const {
    DesignerState state;
    state.design = designFromControls();
    state.picture = m_surface->picture();
    state.picturePath = m_surface->picturePath();
    state.windowWidthTwips = m_windowWidthTwips;
    state.windowHeightTwips = m_windowHeightTwips;
    state.pictureWidthTwips = pictureWidthTwips();
    state.pictureHeightTwips = pictureHeightTwips();
    return state;
}

void DesignerWindow::restoreState(const DesignerState& state) {
    const QScopedValueRollback quiet(m_quiet, true);
    const TemplateDesign& design = state.design;
    setWindowTwips(state.windowWidthTwips, state.windowHeightTwips);
    setPictureTwips(state.pictureWidthTwips, state.pictureHeightTwips);
    m_pictureName = design.pictureName;
    m_surface->restorePicture(state.picture, state.picturePath);
    pageWidthEdit->setText(design.pageWidth);
    pageHeightEdit->setText(design.pageHeight);
    boxCountEdit->setText(design.boxCount);
    verticalCheck->setChecked(design.vertical != 0);
    offsetEdit->setText(design.offset);
    for (int slot = 0; slot < MaxBoxes; ++slot)
        showBox(slot, design.boxes[slot]);
    m_recorded = captureState();
}

void DesignerWindow::recordChange(const QString& text, int mergeKey) {
    if (m_quiet || !m_undo)
        return;
    DesignerState now = captureState();
    if (now.sameAs(m_recorded))
        return;
    if (mergeKey < 0)
        ++m_typingSession;
    m_undo->push(new DesignCommand(
        text, m_recorded, now, [this](const DesignerState& state) { restoreState(state); },
        mergeKey));
    m_recorded = std::move(now);
}

bool DesignerWindow::hasUnsavedChanges() const {
    return !m_undo->isClean();
}

QString DesignerWindow::unsavedChangesQuestion() const {
    return QStringLiteral("是否保存对“%1”的修改？").arg(m_settings.name);
}

void DesignerWindow::closeEvent(QCloseEvent* event) {
    // A field still being edited counts as changed.
    recordChange(QStringLiteral("修改"));
    if (!hasUnsavedChanges()) {
        QDialog::closeEvent(event);
        return;
    }
    const int answer = m_context.dialogs.askChoice(
        unsavedChangesQuestion(),
        {QStringLiteral("保存"), QStringLiteral("不保存"), QStringLiteral("取消")});
    if (answer == 0 && (!InputCheckPass() || !userSave(m_settings.filePath()))) {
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
    fontNameCombo->addItems(DesignFontNames());
    fontNameCombo->setCurrentIndex(InitialFontIndex);
    fontSizeCombo->addItems(FontSizeNameList());
    fontSizeCombo->setCurrentIndex(InitialFontSizeIndex);
    // The lists open as wide as their longest entry, whatever the width of the box.
    for (QComboBox* combo : {fontNameCombo, fontSizeCombo}) {
        QAbstractItemView* list = combo->view();
        list->setTextElideMode(Qt::ElideNone);
        const QFontMetrics metrics(list->font());
        int widest = 0;
        for (int i = 0; i < combo->count(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(i)));
        list->setMinimumWidth(widest + 4 * metrics.averageCharWidth() +
                              list->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    }

    m_imported = false;
    m_settings = m_store->resolveOnOpening(m_context.appFolder);
    showCaption();
    if (QFileInfo(m_settings.filePath()).isFile())
        界面初始化(m_settings.filePath());
    else
        m_pictureName = QStringLiteral("NULL");
}

void DesignerWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_centred)
        return;
    m_centred = true;
    if (QWindow* window = windowHandle())
        connect(window, &QWindow::screenChanged, m_surface, &DesignSurface::refreshPicture);
    // The page's own size when the window fits the screen, else the largest zoom that fits;
    // centred either way.
    const QScreen* s = screen();
    if (!s)
        return;
    const DesignerWindowFit fit = windowFit();
    const QMargins frame = frameMargins();
    const double zoom = fit.openingZoom(s->availableGeometry().size(), frame);
    m_view->setZoom(zoom, QPointF(0, 0));
    const QRect outer = fit.openingFrame(zoom, s->availableGeometry(), frame);
    resize(outer.size().shrunkBy(frame));
    move(outer.topLeft());
}

void DesignerWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int panel = twipsToPixels(PanelWidthTwips);
    m_view->setGeometry(panel, 0, std::max(0, width() - panel), height());
}

// ---------------------------------------------------------------------------------------------
// Sizes

DesignerWindowFit DesignerWindow::windowFit() const {
    const QSize pageClient(twipsToPixels(m_windowWidthTwips - FrameWidthTwips),
                           twipsToPixels(m_windowHeightTwips - FrameHeightTwips));
    // The panel's height: the window's height for the lowest page.
    const int panelHeight = twipsToPixels(::windowHeightTwips(0) - FrameHeightTwips);
    return DesignerWindowFit(pageClient, QSizeF(pictureWidthTwips(), pictureHeightTwips()),
                             panelHeight, DesignView::BarHeight);
}

QMargins DesignerWindow::frameMargins() const {
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const QMargins margins(inner.left() - outer.left(), inner.top() - outer.top(),
                           outer.right() - inner.right(), outer.bottom() - inner.bottom());
    if (!margins.isNull())
        return margins;
    // Not known before the window manager has framed the window: a usual border and title bar.
    const int side = twipsToPixels(FrameWidthTwips) / 2;
    return {side, twipsToPixels(FrameHeightTwips) - side, side, side};
}

void DesignerWindow::fitWindowToPage() {
    QSize client = windowFit().clientAt(m_view->zoom());
    const QScreen* s = screen();
    if (!s) {
        resize(client);
        return;
    }
    const QRect available = s->availableGeometry();
    client = client.boundedTo(available.size().shrunkBy(frameMargins()));
    resize(client);
    if (!isVisible())
        return; // placed when it is shown
    // A window that grew keeps its place as far as it stays on the screen.
    QRect outer(frameGeometry().topLeft(), client.grownBy(frameMargins()));
    outer.moveRight(std::min(outer.right(), available.right()));
    outer.moveBottom(std::min(outer.bottom(), available.bottom()));
    outer.moveLeft(std::max(outer.left(), available.left()));
    outer.moveTop(std::max(outer.top(), available.top()));
    move(outer.topLeft());
}

void DesignerWindow::setWindowTwips(int width, int height) {
    // Undo puts the sizes back with every change: a size the user gave the window stays until
    // the page size changes.
    if (width == m_windowWidthTwips && height == m_windowHeightTwips)
        return;
    m_windowWidthTwips = width;
    m_windowHeightTwips = height;
    setMinimumSize(twipsToPixels(PanelWidthTwips) + SmallestViewWidth,
                   twipsToPixels(::windowHeightTwips(0) - FrameHeightTwips));
    fitWindowToPage();
}

void DesignerWindow::setPictureTwips(int width, int height) {
    if (width == pictureWidthTwips() && height == pictureHeightTwips())
        return;
    m_surface->setPictureTwips(width, height);
    fitWindowToPage();
}

void DesignerWindow::sizeWidthFrom(double pageWidthMillimetres) {
    setWindowTwips(::windowWidthTwips(pageWidthMillimetres), m_windowHeightTwips);
    setPictureTwips(pictureExtentTwips(pageWidthMillimetres), pictureHeightTwips());
}

void DesignerWindow::sizeHeightFrom(double pageHeightMillimetres) {
    setPictureTwips(pictureWidthTwips(), pictureExtentTwips(pageHeightMillimetres));
    setWindowTwips(m_windowWidthTwips, ::windowHeightTwips(pageHeightMillimetres));
}

void DesignerWindow::checkPageWidth() {
    const QString refusal = pageSizeRefusal(m_context.regex, pageWidthEdit->text(), PageSide::Width);
    if (!refusal.isEmpty()) {
        m_context.dialogs.message(refusal);
        return;
    }
    sizeWidthFrom(pageWidthEdit->text().toDouble());
    recordChange(QStringLiteral("页面宽度"));
}

void DesignerWindow::checkPageHeight() {
    const QString refusal = pageSizeRefusal(m_context.regex, pageHeightEdit->text(), PageSide::Height);
    if (!refusal.isEmpty()) {
        m_context.dialogs.message(refusal);
        return;
    }
    sizeHeightFrom(pageHeightEdit->text().toDouble());
    recordChange(QStringLiteral("页面高度"));
}

void DesignerWindow::checkBoxCount() {
    const QString refusal = boxCountRefusal(m_context.regex, boxCountEdit->text());
    if (!refusal.isEmpty()) {
        m_context.dialogs.message(refusal);
        return;
    }
    const int count = boxCountEdit->text().toInt();
    for (int slot = 0; slot < count; ++slot)
        boxes[slot]->setVisible(true);
    for (int slot = count; slot < MaxBoxes; ++slot)
        boxes[slot]->setVisible(false);
    recordChange(QStringLiteral("文本框数目"));
}

// ---------------------------------------------------------------------------------------------
// Picture

void DesignerWindow::showPicture(const QImage& image) {
    m_surface->showPicture(image);
}

void DesignerWindow::loadPictureFile(const QString& path) {
    if (!m_surface->loadPicture(path))
        m_context.dialogs.message(pictureLoadRefusal(path));
}

void DesignerWindow::openPicture() {
    const QString path = chooseFile(FileDialog::Open, QStringLiteral("打开"), PictureFilter);
    if (path.isEmpty())
        return;
    // The design names the picture only once it has loaded.
    if (!m_surface->loadPicture(path)) {
        m_context.dialogs.message(pictureLoadRefusal(path));
        return;
    }
    m_pictureName = SettingsLocation::fromFilePath(path).name;
    recordChange(QStringLiteral("打开图片"));
}

// ---------------------------------------------------------------------------------------------
// Option buttons and batch edits

void DesignerWindow::chooseSettingOption(int index) {
    fontNameCombo->setEnabled(index == int(SettingOption::FontName));
    fontSizeCombo->setEnabled(index == int(SettingOption::FontSize));
}

QString DesignerWindow::NoScope(const QString& rangeText) {
    return ::NoScope(m_context.regex, rangeText, boxCountEdit->text());
}

void DesignerWindow::runBatchEdit(BatchCommand command) {
    TemplateDesign design = designFromControls();
    SettingInput setting;
    setting.option = SettingOption(std::max(0, m_optionGroup->checkedId()));
    setting.fontBoxText = fontNameCombo->currentText();
    setting.sizeBoxText = fontSizeCombo->currentText();
    const BatchOutcome outcome =
        ::runBatchEdit(design, m_context.regex, rangeEdit->text(), command, setting);
    if (!outcome.message.isEmpty()) {
        m_context.dialogs.message(outcome.message);
        return;
    }
    {
        const QScopedValueRollback quiet(m_quiet, true);
        for (int slot : outcome.changed)
            showBox(slot, design.boxes[slot]);
    }
    recordChange(QStringLiteral("批量修改"));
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
// Design in the controls

TemplateDesign DesignerWindow::designFromControls() const {
    TemplateDesign design;
    design.pictureName = m_pictureName;
    design.pageWidth = pageWidthEdit->text();
    design.pageHeight = pageHeightEdit->text();
    design.boxCount = boxCountEdit->text();
    design.vertical = verticalCheck->isChecked() ? 1 : 0;
    design.offset = offsetEdit->text();
    for (int slot = 0; slot < MaxBoxes; ++slot)
        design.boxes[slot] = m_surface->boxAt(slot);
    return design;
}

void DesignerWindow::showBox(int slot, const FieldBox& box) {
    m_surface->showBox(slot, box);
}

// ---------------------------------------------------------------------------------------------
// Settings files

bool DesignerWindow::InputCheckPass() {
    const OffsetCheck check = checkOffset(m_context.regex, offsetEdit->text());
    offsetEdit->setText(check.normalised);
    recordChange(QStringLiteral("偏移"));
    if (check.valid)
        return true;
    m_context.dialogs.message(OffsetRefusedMessage);
    offsetEdit->setFocus(Qt::OtherFocusReason);
    offsetEdit->setSelection(0, int(offsetEdit->text().size()));
    return false;
}

bool DesignerWindow::DesignFieldsPass() {
    const QString refusal =
        designFieldsRefusal(m_context.regex, pageWidthEdit->text(), pageHeightEdit->text(), boxCountEdit->text());
    if (refusal.isEmpty())
        return true;
    m_context.dialogs.message(refusal);
    return false;
}

bool DesignerWindow::userSave(const QString& path) {
    if (!DesignFieldsPass())
        return false;
    const TemplateDesign design = designFromControls();
    m_snapshot.take(design);
    if (const auto failure = SettingsFile::write(path, m_snapshot)) {
        m_context.dialogs.message(failure->text());
        return false;
    }
    m_savedDesign = design;
    // Saved to the current file (a Save As moves the window to its file right after).
    m_undo->setClean();
    return true;
}

void DesignerWindow::界面初始化(const QString& path) {
    const QScopedValueRollback quiet(m_quiet, true);
    TemplateDesign design = designFromControls();
    const SettingsLoad load = SettingsFile::read(path, design);
    using Step = SettingsLoad::Step;

    if (load.reachedStep(Step::PictureName)) {
        m_pictureName = design.pictureName;
        if (m_pictureName != QLatin1String("NULL")) {
            const QString picturePath = QDir(m_settings.folder).filePath(m_pictureName);
            if (QFileInfo(picturePath).isFile())
                loadPictureFile(picturePath);
            else
                m_context.dialogs.message(QStringLiteral("未找到母版图片：") +
                                          QDir::toNativeSeparators(picturePath));
        } else if (m_imported) {
            m_context.dialogs.message(QStringLiteral("可能需要更换背景图片！"));
        }
    }
    if (load.reachedStep(Step::PageWidth)) {
        sizeWidthFrom(readNumber(design.pageWidth).value_or(0));
        pageWidthEdit->setText(design.pageWidth);
    }
    if (load.reachedStep(Step::PageHeight)) {
        sizeHeightFrom(readNumber(design.pageHeight).value_or(0));
        pageHeightEdit->setText(design.pageHeight);
    }
    if (load.reachedStep(Step::BoxCount))
        boxCountEdit->setText(design.boxCount);
    if (load.reachedStep(Step::Vertical))
        verticalCheck->setChecked(design.vertical != 0);
    if (load.reachedStep(Step::Offset))
        offsetEdit->setText(design.offset);
    // The reader changed only the boxes it reached; the others are shown as they were.
    for (int slot = 0; slot < MaxBoxes; ++slot)
        showBox(slot, design.boxes[slot]);

    m_loadFailed = load.failure.has_value();
    if (load.failure)
        m_context.dialogs.message(load.failure->text());
}

void DesignerWindow::switchSettingsFile(const SettingsLocation& location) {
    m_settings = location;
    m_store->setCurrent(location);
    showCaption();
}

void DesignerWindow::showCaption() {
    // A star after the file's name while the design holds changes not saved to it.
    const bool modified = m_undo && !m_undo->isClean();
    setWindowTitle(QStringLiteral("模板设计 - ") + m_settings.name +
                   (modified ? QStringLiteral("*") : QString()));
}

QString DesignerWindow::dialogFolder(const QString& firstFolder) const {
    if (!m_lastDialogFolder.isEmpty())
        return m_lastDialogFolder;
    if (!firstFolder.isEmpty())
        return firstFolder;
    if (!m_settings.folder.isEmpty() && QFileInfo(m_settings.folder).isDir())
        return m_settings.folder;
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
    switchSettingsFile(SettingsLocation::defaultIn(m_context.appFolder));
    if (!QFileInfo(m_settings.filePath()).isFile()) {
        m_context.dialogs.message(QStringLiteral("默认配置文件：“") + m_settings.displayPath() +
                                  QStringLiteral("”丢失！"));
        return;
    }
    loadAsChange(m_settings.filePath(), QStringLiteral("重置"));
}

void DesignerWindow::loadAsChange(const QString& path, const QString& text) {
    界面初始化(path);
    recordChange(text);
    // The design is now the file's, unless the file failed halfway.
    if (!m_loadFailed)
        m_undo->setClean();
}

void DesignerWindow::importSettings() {
    const QString path = chooseFile(FileDialog::Open, QStringLiteral("导入"), SettingsFilter);
    if (path.isEmpty())
        return;
    switchSettingsFile(SettingsLocation::fromFilePath(path));
    m_imported = true;
    loadAsChange(path, QStringLiteral("导入"));
}

void DesignerWindow::saveSettings() {
    if (!InputCheckPass())
        return;
    userSave(m_settings.filePath());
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
    if (userSave(path))
        switchSettingsFile(SettingsLocation::fromFilePath(path));
}

void DesignerWindow::applyToTemplate() {
    apply();
}

void DesignerWindow::apply() {
    TemplateBuilder builder(m_context.dialogs, m_context.office, m_context.appFolder);
    builder.applyButton({[this] { return InputCheckPass() && DesignFieldsPass(); },
                      [this] { return userSave(m_settings.filePath()); },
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
    switch (event->type()) {
    case QEvent::FocusOut: {
        // Leaving a field runs its check; the window losing activation (a message box, another
        // program) does not leave the field.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        if (watched == pageWidthEdit)
            checkPageWidth();
        else if (watched == pageHeightEdit)
            checkPageHeight();
        else if (watched == boxCountEdit)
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

int DesignerWindow::pictureWidthTwips() const {
    return m_surface->pictureWidthTwips();
}

int DesignerWindow::pictureHeightTwips() const {
    return m_surface->pictureHeightTwips();
}
