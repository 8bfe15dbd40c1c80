/*
 * Runs the template designer dialog: a left panel of controls placed in twips, a picture label,
 * and MaxBoxes BoxEdit text boxes laid over the picture. The design lives in the controls
 * themselves. `designFromControls` gathers it into a TemplateDesign for batch edits and saving,
 * and `showBox` pushes a box back. The constructor builds the panel and surface, shows the initial
 * design and sizes, then `Form_Load` reads the current settings file through `界面初始化`. Mouse events
 * on the boxes' viewports go through `eventFilter` to the `Text1_Mouse*` handlers, which move and
 * resize a box in twips. Apply gives TemplateBuilder callbacks for the checks, the save and the
 * saved design.
 */
#include "designer/Form2.h"

#include "base/Dialogs.h"
#include "base/SharedRegex.h"
#include "builder/TemplateBuilder.h"
#include "design/DecimalText.h"
#include "design/DesignChecks.h"
#include "design/Fonts.h"
#include "design/PageGeometry.h"
#include "design/SettingsFile.h"
#include "design/SettingsStore.h"
#include "designer/BoxEdit.h"
#include "designer/CanvasBlankForm.h"
#include "design/OffsetCheck.h"
#include "design/NoScope.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <cmath>

namespace {
// Every twip conversion in this file rounds to the nearest pixel: 735 twips is 49 px.
constexpr double TwipsPerPixel = 15;

// At 15 twips to the pixel this is a 1032 x 638 px client area and an 888 x 620 px picture.
constexpr QSize InitialClientTwips{15480, 9570};
constexpr QSize InitialPictureTwips{13320, 9300};
// What the window's border and title bar add to the client area, in twips: the outer size of a
// 235 x 164 mm page (15574 x 10048) around the initial client area, so that page shows the
// initial client area again (to the pixel).
constexpr int FrameWidthTwips = 90;
constexpr int FrameHeightTwips = 478;

// `lround` rounds halves away from zero: 478 / 15 = 31.87 gives 32 and 90 / 15 gives 6.
int toPixels(double twips) {
    return int(std::lround(twips / TwipsPerPixel));
}

// Each value is rounded on its own, so the right edge can land a pixel away from where rounding
// left + width together would put it.
QRect twipsRect(int left, int top, int width, int height) {
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

// The Windows font names of the designs, shown in free CJK fonts of similar style where the
// originals are not installed, so a design looks on screen much as it prints.
void installFontSubstitutions() {
    // The static flag makes the substitutions go in once per process, however many designer
    // windows are built.
    static bool done = false;
    if (done)
        return;
    done = true;
    const QString kai = QStringLiteral("AR PL UKai CN");
    const QString ming = QStringLiteral("AR PL UMing CN");
    const QString hei = QStringLiteral("WenQuanYi Micro Hei");
    // The entries hold references to the local QStrings above, which is only valid while this
    // function runs.
    const struct {
        const char16_t* name;
        const QString& substitute;
    } table[] = {
        {u"楷体_GB2312", kai}, {u"楷体", kai}, {u"宋体", ming},    {u"黑体", hei},
        {u"微软雅黑", hei},    {u"隶书", kai}, {u"华文行楷", kai}, {u"方正魏碑简体", kai},
    };
    for (const auto& entry : table)
        QFont::insertSubstitution(QString::fromUtf16(entry.name), entry.substitute);
}

// A picture file read by its content, whatever its name ends with (a .dib is a bitmap).
QImage readPicture(const QString& path) {
    // Deciding by content lets a file of any extension load. `read` returns a null image on
    // failure, which every caller checks.
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

QString pictureLoadRefusal(const QString& path) {
    return QStringLiteral("无法打开图片：") + QDir::toNativeSeparators(path);
}
} // namespace

// The store is created in the initialiser list because `buildPanel` already reads the printers'
// offsets from it.
Form2::Form2(const AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_store(std::make_unique<SettingsStore>()) {
    // The substitutions are installed before the dialog's 宋体 font is set below, so that font
    // already resolves to its substitute.
    installFontSubstitutions();
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("模板设计"));
    // The fixed-size hint, together with `setFixedSize` in `setWindowTwips`, keeps the user from
    // resizing the window. Its size follows only the page.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("宋体"), 9));

    // Created in tab order; the picture area is created before the boxes so they lie over it.
    buildPanel();
    buildSurface();

    // The initial design is shown before loading because `界面初始化` starts from the controls. Boxes a
    // settings file does not reach keep these values.
    const TemplateDesign initial = TemplateDesign::initial();
    for (int slot = 0; slot < MaxBoxes; ++slot)
        showBox(slot, initial.boxes[slot]);
    // A picture is shown from the start, so the area is not empty when the settings file names no
    // picture or its picture fails to load.
    showPicture(CanvasBlankForm::picture());
    // The sizes the window is drawn with; page sizes only take effect when a field is left or a
    // file is loaded.
    setPictureTwips(InitialPictureTwips.width(), InitialPictureTwips.height());
    // The frame twips added here are subtracted again in `setWindowTwips`, so the fixed client
    // area is exactly 15480 x 9570 twips, which is 1032 x 638 px.
    setWindowTwips(InitialClientTwips.width() + FrameWidthTwips,
                   InitialClientTwips.height() + FrameHeightTwips);

    // Loading comes after the initial sizing, so page sizes read from the file replace the initial
    // ones.
    Form_Load();
}

Form2::~Form2() = default;

void Form2::buildPanel() {
    // Turning off auto-default keeps Enter in a field from pressing whichever button had focus
    // last.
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
    // Each option is stored in `Option1` at `index` and added to the group with the same id, so
    // `checkedId()` is that index. `Option1` must be resized and `m_optionGroup` created before
    // the first call.
    const auto option = [this](int index, const QString& caption, const QString& tip, QRect twips) {
        auto* o = new QRadioButton(caption, this);
        o->setObjectName(QStringLiteral("Option1_%1").arg(index));
        o->setToolTip(tip);
        o->setGeometry(twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
        Option1[index] = o;
        m_optionGroup->addButton(o, index);
    };

    // Widgets are created in tab order, so this order is the keyboard order of the panel.
    cmdOpen = button("cmdOpen", QStringLiteral("打开"), QStringLiteral("打开背景图片"),
                     {120, 120, 735, 330});
    cmdReset = button("cmdReset", QStringLiteral("重置"), QStringLiteral("重置界面"),
                      {1080, 120, 735, 330});
    Label2 = label("Label2", QStringLiteral("母版尺寸(mm)"), {120, 600, 1335, 330});
    pgWidth = field("pgWidth", QStringLiteral("235"), {360, 960, 615, 330});
    Label3 = label("Label3", QStringLiteral("×"), {960, 1080, 255, 255});
    Label3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    pgHeight = field("pgHeight", QStringLiteral("164"), {1200, 960, 615, 330});
    Label4 = label("Label4", QStringLiteral("文本框数目"), {120, 1440, 1095, 330});
    TextBoxSum = field("TextBoxSum", QStringLiteral("18"), {1320, 1440, 495, 330});
    Check1 = new QCheckBox(QStringLiteral("竖排"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(twipsRect(120, 1920, 735, 375));
    Command2 = button("Command2", QStringLiteral("="), QStringLiteral("文本框宽度对齐"),
                      {960, 1920, 375, 375});
    Command3 = button("Command3", QStringLiteral("||"), QStringLiteral("文本框高度对齐"),
                      {1440, 1920, 375, 375});
    Label5 = label("Label5", QStringLiteral("范围(例：2,5,8-15)"), {120, 2400, 1815, 330});
    Text2 = field("Text2", QString(), {120, 2760, 1095, 330});
    Command1 = button("Command1", QStringLiteral("设置"), QStringLiteral("设置对齐方式、字体字号"),
                      {1320, 2760, 495, 330});

    Option1.resize(5);
    m_optionGroup = new QButtonGroup(this);
    // The ids are 2 to 4 for the alignments and 0 and 1 for font and size, so the creation order
    // (L, M, R, 字体, 字号) sets the tab order, not the id order.
    option(2, QStringLiteral("L"), QStringLiteral("左对齐"), {120, 3240, 375, 375});
    option(3, QStringLiteral("M"), QStringLiteral("居中"), {720, 3240, 495, 375});
    option(4, QStringLiteral("R"), QStringLiteral("右对齐"), {1440, 3240, 375, 375});
    option(0, QStringLiteral("字体"), QString(), {120, 3600, 735, 375});
    option(1, QStringLiteral("字号"), QString(), {1080, 3600, 735, 375});
    // 字体 starts checked, which matches Combo1 enabled and Combo2 disabled below.
    Option1[0]->setChecked(true);

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    // With NoInsert, typed text is never added to the list. It stays only as `currentText()`,
    // which `runBatchEdit` reads.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setGeometry(twipsRect(120, 3960, 975, 315));
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setEditable(true);
    Combo2->setInsertPolicy(QComboBox::NoInsert);
    Combo2->setGeometry(twipsRect(1080, 3960, 735, 315));
    Combo2->setEnabled(false);

    cmdInsert = button("cmdInsert", QStringLiteral("添加"), QStringLiteral("添加书名号"),
                       {120, 4440, 735, 375});
    cmdDel = button("cmdDel", QStringLiteral("清除"), QStringLiteral("删除书名号"),
                    {1080, 4440, 735, 375});
    Label6 = label("Label6", QStringLiteral("偏移(x,y)"), {120, 4920, 855, 330});
    // The printers' own offsets, which printing adds to this one (stencilry-batch print
    // --printer-offset sets them), in a small line under it when there are any.
    {
        // The offsets are read only here, while the window is built. Offsets stored later show
        // only after `showPrinterOffsets` or in a new window.
        const QMap<QString, QString> printers = m_store->printerOffsets();
        QStringList lines;
        for (auto it = printers.cbegin(); it != printers.cend(); ++it)
            lines.append(QStringLiteral("%1 %2").arg(it.key(), it.value()));
        // With no printers the label is empty and hidden. The tooltip lists one printer per line,
        // as "name offset".
        PrinterOffsets = label("PrinterOffsets",
                               lines.isEmpty() ? QString()
                                               : QStringLiteral("打印机偏移：") +
                                                     lines.join(QStringLiteral("；")),
                               {120, 5250, 1695, 150});
        QFont small = PrinterOffsets->font();
        // A 9-pixel font fits the text into the 150-twip (10 px) row under the offset field.
        small.setPixelSize(9);
        PrinterOffsets->setFont(small);
        PrinterOffsets->setToolTip(QStringLiteral("打印时另加的打印机偏移（向右,向下 mm）：\n") +
                                   lines.join(QLatin1Char('\n')));
        PrinterOffsets->setVisible(!lines.isEmpty());
    }
    Text3 = field("Text3", QStringLiteral("0,0"), {960, 4920, 855, 330});
    Text3->setToolTip(QStringLiteral("文本框整体偏移量(mm)"));
    cmdImport = button("cmdImport", QStringLiteral("导入"), QStringLiteral("导入设置数据"),
                       {120, 5400, 495, 375});
    cmdSave = button("cmdSave", QStringLiteral("保存"), QStringLiteral("保存设置数据"),
                     {720, 5400, 495, 375});
    cmdSaveAs = button("cmdSaveAs", QStringLiteral("另存"), QStringLiteral("另存设置数据"),
                       {1320, 5400, 495, 375});
    cmdApply = button("cmdApply", QStringLiteral("应用"),
                      QStringLiteral("将设置数据应用到模板文件中"), {120, 5880, 735, 375});
    cmdClose = button("cmdClose", QStringLiteral("关闭"), QStringLiteral("直接退出"),
                      {1080, 5880, 735, 375});

    for (QLineEdit* f : {pgWidth, pgHeight, TextBoxSum, Text3})
        f->setAlignment(Qt::AlignCenter);
    // Only these three fields get the filter, so only they are checked when focus leaves them. The
    // offset field `Text3` is checked at Save, Save As and Apply instead.
    for (QLineEdit* f : {pgWidth, pgHeight, TextBoxSum})
        f->installEventFilter(this);

    connect(cmdOpen, &QPushButton::clicked, this, &Form2::cmdOpen_Click);
    connect(cmdReset, &QPushButton::clicked, this, &Form2::cmdReset_Click);
    connect(cmdImport, &QPushButton::clicked, this, &Form2::cmdImport_Click);
    connect(cmdSave, &QPushButton::clicked, this, &Form2::cmdSave_Click);
    connect(cmdSaveAs, &QPushButton::clicked, this, &Form2::cmdSaveAs_Click);
    connect(cmdApply, &QPushButton::clicked, this, &Form2::cmdApply_Click);
    connect(cmdClose, &QPushButton::clicked, this, &Form2::cmdClose_Click);
    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form2::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form2::Command3_Click);
    connect(cmdInsert, &QPushButton::clicked, this, &Form2::cmdInsert_Click);
    connect(cmdDel, &QPushButton::clicked, this, &Form2::cmdDel_Click);
    // `idClicked` passes the group id, which is the index into `Option1`.
    connect(m_optionGroup, &QButtonGroup::idClicked, this, &Form2::Option1_Click);
}

void Form2::buildSurface() {
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // Scaled contents stretch the picture to the label's geometry, which `setPictureTwips` sets
    // from the page size.
    Image1->setScaledContents(true);
    Text1.resize(MaxBoxes);
    for (int slot = 0; slot < MaxBoxes; ++slot) {
        // The box's number is 1-based while its objectName uses the 0-based slot: slot 0 is number
        // 1 and "Text1_0".
        auto* box = new BoxEdit(slot + 1, this);
        box->setObjectName(QStringLiteral("Text1_%1").arg(slot));
        // The filter sits on the viewport because mouse events reach a box's viewport, not the
        // box. `eventFilter` maps them back to a slot.
        box->viewport()->installEventFilter(this);
        Text1[slot] = box;
    }
}

void Form2::Form_Load() {
    // The lists are filled before loading, so font and size choices from the file can be shown in
    // them.
    Combo1->addItems(DesignFontNames());
    Combo1->setCurrentIndex(InitialFontIndex);
    Combo2->addItems(FontSizeNameList());
    Combo2->setCurrentIndex(InitialFontSizeIndex);

    // Not marking the window as imported keeps the first load from warning that the background
    // picture may need changing.
    m_imported = false;
    m_settings = m_store->resolveOnOpening(m_context.appFolder);
    if (QFileInfo(m_settings.filePath()).isFile())
        界面初始化(m_settings.filePath());
    else
        m_pictureName = QStringLiteral("NULL");
}

void Form2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The window is centred on its first show only. Later shows keep the place it had.
    if (m_centred)
        return;
    m_centred = true;
    if (const QScreen* s = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}

// ---------------------------------------------------------------------------------------------
// Sizes

void Form2::setWindowTwips(int width, int height) {
    m_windowWidthTwips = width;
    m_windowHeightTwips = height;
    // Each side stays at least 1 px, so a page that gives fewer twips than the frame still gets a
    // valid fixed size: 90 twips wide would otherwise be 0.
    setFixedSize(std::max(1, toPixels(width - FrameWidthTwips)),
                 std::max(1, toPixels(height - FrameHeightTwips)));
}

void Form2::setPictureTwips(int width, int height) {
    m_pictureWidthTwips = width;
    m_pictureHeightTwips = height;
    // Negative extents from a bad page size are clamped to 0, which hides the picture rather than
    // giving the label a negative size.
    Image1->setGeometry(toPixels(PictureOrigin.x()), toPixels(PictureOrigin.y()),
                        std::max(0, toPixels(width)), std::max(0, toPixels(height)));
}

// The page width sets both the window width and the picture width. The heights are kept as they
// were.
void Form2::sizeWidthFrom(double pageWidthMillimetres) {
    setWindowTwips(::windowWidthTwips(pageWidthMillimetres), m_windowHeightTwips);
    setPictureTwips(pictureExtentTwips(pageWidthMillimetres), m_pictureHeightTwips);
}

void Form2::sizeHeightFrom(double pageHeightMillimetres) {
    setPictureTwips(m_pictureWidthTwips, pictureExtentTwips(pageHeightMillimetres));
    setWindowTwips(m_windowWidthTwips, ::windowHeightTwips(pageHeightMillimetres));
}

void Form2::pgWidth_LostFocus() {
    // A refused width leaves the sizes as they were and the field as typed, after the message.
    // Focus is not pulled back.
    const QString refusal = pageSizeRefusal(m_context.regex, pgWidth->text(), PageSide::Width);
    if (!refusal.isEmpty()) {
        m_context.dialogs.message(refusal);
        return;
    }
    sizeWidthFrom(pgWidth->text().toDouble());
}

void Form2::pgHeight_LostFocus() {
    const QString refusal = pageSizeRefusal(m_context.regex, pgHeight->text(), PageSide::Height);
    if (!refusal.isEmpty()) {
        m_context.dialogs.message(refusal);
        return;
    }
    sizeHeightFrom(pgHeight->text().toDouble());
}

void Form2::TextBoxSum_LostFocus() {
    const QString refusal = boxCountRefusal(m_context.regex, TextBoxSum->text());
    if (!refusal.isEmpty()) {
        m_context.dialogs.message(refusal);
        return;
    }
    // Slots below the count are shown and the rest hidden: a count of 18 shows slots 0 to 17.
    const int count = TextBoxSum->text().toInt();
    for (int slot = 0; slot < count; ++slot)
        Text1[slot]->setVisible(true);
    for (int slot = count; slot < MaxBoxes; ++slot)
        Text1[slot]->setVisible(false);
}

// ---------------------------------------------------------------------------------------------
// Picture

void Form2::showPicture(const QImage& image) {
    // The image is kept as well as the pixmap, so `picture()` returns it at full quality.
    m_picture = image;
    Image1->setPixmap(QPixmap::fromImage(image));
}

// A file that will not load leaves the previous picture showing.
void Form2::loadPictureFile(const QString& path) {
    const QImage image = readPicture(path);
    if (image.isNull()) {
        m_context.dialogs.message(pictureLoadRefusal(path));
        return;
    }
    showPicture(image);
}

void Form2::cmdOpen_Click() {
    const QString path = m_context.dialogs.openFile(
        QStringLiteral("打开"),
        QStringLiteral("JPEG Images(*.jpg)|*.jpg|Bitmaps(*.bmp;*.dib)|*.bmp;*.dib"));
    if (path.isEmpty())
        return;
    // The design names the picture only once it has loaded.
    const QImage image = readPicture(path);
    if (image.isNull()) {
        m_context.dialogs.message(pictureLoadRefusal(path));
        return;
    }
    // Only the file name is stored. On loading, the name is looked for in the settings file's
    // folder, so a picture opened from another folder is found only if a copy is there.
    m_pictureName = SettingsLocation::fromFilePath(path).name;
    showPicture(image);
}

// ---------------------------------------------------------------------------------------------
// Option buttons and batch edits

void Form2::Option1_Click(int index) {
    // Only the list that matches the checked option can be used. The alignment options disable
    // both.
    Combo1->setEnabled(index == int(SettingOption::FontName));
    Combo2->setEnabled(index == int(SettingOption::FontSize));
}

QString Form2::NoScope(const QString& rangeText) {
    // The box-count field's text, as typed, is passed as the upper limit the range is checked
    // against.
    return ::NoScope(m_context.regex, rangeText, TextBoxSum->text());
}

void Form2::runBatchEdit(BatchCommand command) {
    TemplateDesign design = designFromControls();
    SettingInput setting;
    // With no option checked, `checkedId()` is -1. The clamp turns that into option 0, the font
    // name.
    setting.option = SettingOption(std::max(0, m_optionGroup->checkedId()));
    setting.fontBoxText = Combo1->currentText();
    setting.sizeBoxText = Combo2->currentText();
    // The edit works on a copy gathered from the controls. After a message nothing is shown;
    // otherwise only the slots it reports as changed are shown again.
    const BatchOutcome outcome =
        ::runBatchEdit(design, m_context.regex, Text2->text(), command, setting);
    if (!outcome.message.isEmpty()) {
        m_context.dialogs.message(outcome.message);
        return;
    }
    for (int slot : outcome.changed)
        showBox(slot, design.boxes[slot]);
}

void Form2::Command1_Click() {
    runBatchEdit(BatchCommand::Setting);
}
void Form2::Command2_Click() {
    runBatchEdit(BatchCommand::MatchWidths);
}
void Form2::Command3_Click() {
    runBatchEdit(BatchCommand::MatchHeights);
}
void Form2::cmdInsert_Click() {
    runBatchEdit(BatchCommand::InsertMarks);
}
void Form2::cmdDel_Click() {
    runBatchEdit(BatchCommand::DeleteMarks);
}

// ---------------------------------------------------------------------------------------------
// Design in the controls

TemplateDesign Form2::designFromControls() const {
    // The page, count and offset texts are taken as typed and are not checked here.
    TemplateDesign design;
    design.pictureName = m_pictureName;
    design.pageWidth = pgWidth->text();
    design.pageHeight = pgHeight->text();
    design.boxCount = TextBoxSum->text();
    design.vertical = Check1->isChecked() ? 1 : 0;
    design.offset = Text3->text();
    for (int slot = 0; slot < MaxBoxes; ++slot) {
        const BoxEdit* edit = Text1[slot];
        FieldBox& box = design.boxes[slot];
        box.number = slot + 1;
        box.left = edit->leftTwips();
        box.top = edit->topTwips();
        box.width = edit->widthTwips();
        box.height = edit->heightTwips();
        box.text = edit->text();
        box.fontName = edit->fontName();
        box.fontSize = edit->fontSize();
        box.alignment = edit->alignmentCode();
        // `isHidden` rather than `isVisible` is used so the box's own state is read correctly even
        // before the window is shown.
        box.visible = !edit->isHidden();
    }
    return design;
}

void Form2::showBox(int slot, const FieldBox& box) {
    BoxEdit* edit = Text1[slot];
    edit->setGeometryTwips(box.left, box.top, box.width, box.height);
    // The text is set only when it differs, so showing an unchanged box does not reset its text.
    if (edit->text() != box.text)
        edit->setText(box.text);
    edit->setFontName(box.fontName);
    edit->setFontSize(box.fontSize);
    edit->setAlignmentCode(box.alignment);
    edit->setVisible(box.visible);
}

// ---------------------------------------------------------------------------------------------
// Settings files

bool Form2::InputCheckPass() {
    const OffsetCheck check = checkOffset(m_context.regex, Text3->text());
    // The normalised text is written back to the field whether or not the check passes.
    Text3->setText(check.normalised);
    if (check.valid)
        return true;
    m_context.dialogs.message(OffsetRefusedMessage);
    Text3->setFocus(Qt::OtherFocusReason);
    // All of the field's text is selected so the next keystroke replaces it.
    Text3->setSelection(0, int(Text3->text().size()));
    return false;
}

bool Form2::BoxCountPass() {
    const QString refusal = boxCountRefusal(m_context.regex, TextBoxSum->text());
    if (refusal.isEmpty())
        return true;
    m_context.dialogs.message(refusal);
    return false;
}

// Only the box count is checked here; the callers run the offset check first. The snapshot is
// taken even when the write fails, but `m_savedDesign` changes only on success.
bool Form2::userSave(const QString& path) {
    if (!BoxCountPass())
        return false;
    const TemplateDesign design = designFromControls();
    m_snapshot.take(design);
    if (const auto failure = SettingsFile::write(path, m_snapshot)) {
        m_context.dialogs.message(failure->text());
        return false;
    }
    m_savedDesign = design;
    return true;
}

void Form2::界面初始化(const QString& path) {
    // Reading starts from the controls, so any step the file does not reach keeps what the window
    // shows.
    TemplateDesign design = designFromControls();
    const SettingsLoad load = SettingsFile::read(path, design);
    using Step = SettingsLoad::Step;

    if (load.reachedStep(Step::PictureName)) {
        m_pictureName = design.pictureName;
        // When the design names no picture the current picture stays. The replace-picture warning
        // is given only for imported files.
        if (m_pictureName != QLatin1String("NULL")) {
            // The picture is looked for beside the settings file, by its name.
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
        // An unreadable number sizes the window as for a 0 mm page, while the field still shows
        // the text that was read.
        sizeWidthFrom(readNumber(design.pageWidth).value_or(0));
        pgWidth->setText(design.pageWidth);
    }
    if (load.reachedStep(Step::PageHeight)) {
        sizeHeightFrom(readNumber(design.pageHeight).value_or(0));
        pgHeight->setText(design.pageHeight);
    }
    if (load.reachedStep(Step::BoxCount))
        TextBoxSum->setText(design.boxCount);
    if (load.reachedStep(Step::Vertical))
        Check1->setChecked(design.vertical != 0);
    if (load.reachedStep(Step::Offset))
        Text3->setText(design.offset);
    // The reader changed only the boxes it reached; the others are shown as they were.
    for (int slot = 0; slot < MaxBoxes; ++slot)
        showBox(slot, design.boxes[slot]);

    // A read failure is reported after everything the reader did reach has been shown.
    if (load.failure)
        m_context.dialogs.message(load.failure->text());
}

void Form2::switchSettingsFile(const SettingsLocation& location) {
    m_settings = location;
    m_store->setCurrent(location);
}

void Form2::cmdReset_Click() {
    // Reset moves to the default file even when it is missing. The controls then stay as they
    // were, after the message.
    switchSettingsFile(SettingsLocation::defaultIn(m_context.appFolder));
    if (QFileInfo(m_settings.filePath()).isFile())
        界面初始化(m_settings.filePath());
    else
        m_context.dialogs.message(QStringLiteral("默认配置文件：“") + m_settings.displayPath() +
                                  QStringLiteral("”丢失！"));
}

void Form2::cmdImport_Click() {
    const QString path =
        m_context.dialogs.openFile(QStringLiteral("导入"), QStringLiteral("文本文档(*.txt)|*.txt"));
    if (path.isEmpty())
        return;
    switchSettingsFile(SettingsLocation::fromFilePath(path));
    // Once set, `m_imported` stays true for later loads, Reset included, until `Form_Load` runs
    // again.
    m_imported = true;
    界面初始化(path);
}

void Form2::cmdSave_Click() {
    if (!InputCheckPass())
        return;
    // Save checks the offset here and the box count in `userSave`. The page fields are not checked
    // again.
    userSave(m_settings.filePath());
}

void Form2::cmdSaveAs_Click() {
    // Both checks run before the file dialog, so a refused field stops Save As before a path is
    // asked for. `userSave` repeats the count check.
    if (!InputCheckPass() || !BoxCountPass())
        return;
    const QString path = m_context.dialogs.saveFile(QStringLiteral("另存为"),
                                                    QStringLiteral("文本文档(*.txt)|*.txt"));
    if (path.isEmpty())
        return;
    // The window moves to the new file only once it is written; a failed Save As leaves it bound
    // to the file it had.
    if (userSave(path))
        switchSettingsFile(SettingsLocation::fromFilePath(path));
}

void Form2::cmdApply_Click() {
    apply();
}

void Form2::apply() {
    // A builder is made for each Apply. It receives the checks, a save to the current settings
    // file and the saved design as callbacks and decides when to call them.
    TemplateBuilder builder(m_context.dialogs, m_context.office, m_context.appFolder);
    builder.cmdApply({[this] { return InputCheckPass() && BoxCountPass(); },
                      [this] { return userSave(m_settings.filePath()); },
                      [this] { return savedDesign(); }});
}

void Form2::cmdClose_Click() {
    close();
}

void Form2::keyPressEvent(QKeyEvent* event) {
    // Only Close and the title bar leave the designer; a stray Escape must not throw away the
    // unsaved design.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Mouse on the boxes

bool Form2::Text1_MouseDown(int index, Qt::MouseButton button, QPointF position) {
    // Presses other than the left button are not taken, so they reach the box itself.
    if (button != Qt::LeftButton)
        return false;
    BoxEdit* box = Text1[index];
    m_dragMode = DragMode::None;
    // The anchor is the press point in twips from the box's top-left corner, as `eventFilter`
    // computes it.
    m_dragAnchor = position;
    // Each edge band sets its cursor and drag mode. A press inside returns false so it edits the
    // text.
    switch (box->zoneAt(position.x(), position.y())) {
    case BoxEdit::Zone::LeftBand:
        box->viewport()->setCursor(Qt::SizeAllCursor);
        m_dragMode = DragMode::Move;
        break;
    case BoxEdit::Zone::RightBand:
        box->viewport()->setCursor(Qt::SizeHorCursor);
        m_dragMode = DragMode::SizeRight;
        break;
    case BoxEdit::Zone::TopBand:
        box->viewport()->setCursor(Qt::SizeVerCursor);
        m_dragMode = DragMode::SizeTop;
        break;
    case BoxEdit::Zone::BottomBand:
        box->viewport()->setCursor(Qt::SizeVerCursor);
        m_dragMode = DragMode::SizeBottom;
        break;
    case BoxEdit::Zone::Inside:
        return false; // the press acts on the text
    }
    // The box gets focus and the press is consumed, so the box does not place a text cursor.
    m_dragBox = index;
    box->setFocus(Qt::MouseFocusReason);
    return true;
}

bool Form2::Text1_MouseMove(int index, Qt::MouseButtons buttons, QPointF position) {
    BoxEdit* box = Text1[index];
    if (m_dragMode != DragMode::None) {
        // While one box is dragged, moves over any other box are ignored.
        if (index != m_dragBox)
            return false;
        // A release that never arrived (the button let go outside the program, a dialog in
        // between) ends the drag instead of leaving the box stuck to the pointer.
        if (!(buttons & Qt::LeftButton)) {
            endDrag(index);
            return true;
        }
        const double x = position.x();
        const double y = position.y();
        float left = box->leftTwips();
        float top = box->topTwips();
        float width = box->widthTwips();
        float height = box->heightTwips();
        switch (m_dragMode) {
        case DragMode::Move:
            // The pointer's distance from the box's corner stays at the anchor: with anchor x 300
            // and the pointer now at 345, left grows by 45 and the pointer is again 300 from the
            // edge.
            left = float(left + x - m_dragAnchor.x());
            top = float(top + y - m_dragAnchor.y());
            break;
        case DragMode::SizeRight: {
            // The edge keeps its distance to the pointer, also after a stop at the smallest size.
            const double edgeOffset = width - m_dragAnchor.x();
            width = std::max(MinimumBoxTwips, float(width + x - m_dragAnchor.x()));
            m_dragAnchor.setX(width - edgeOffset);
            break;
        }
        case DragMode::SizeTop: {
            // The bottom edge stays put. Top moves with the pointer but stops where the height
            // would fall below MinimumBoxTwips, and the anchor stays the same since the box's top
            // follows the pointer.
            const float bottom = top + height;
            top = std::min(float(top + y - m_dragAnchor.y()), bottom - MinimumBoxTwips);
            height = bottom - top;
            break;
        }
        case DragMode::SizeBottom: {
            // This works like the right edge, so the pointer keeps its distance to the bottom
            // edge.
            const double edgeOffset = height - m_dragAnchor.y();
            height = std::max(MinimumBoxTwips, float(height + y - m_dragAnchor.y()));
            m_dragAnchor.setY(height - edgeOffset);
            break;
        }
        case DragMode::None:
            break;
        }
        box->setGeometryTwips(left, top, width, height);
        return true;
    }
    // While a button is held but no drag runs, the cursor is left alone and the move goes to the
    // box.
    if (buttons != Qt::NoButton)
        return false;
    switch (box->zoneAt(position.x(), position.y())) {
    case BoxEdit::Zone::LeftBand:
        box->viewport()->setCursor(Qt::SizeAllCursor);
        break;
    case BoxEdit::Zone::RightBand:
        box->viewport()->setCursor(Qt::SizeHorCursor);
        break;
    case BoxEdit::Zone::TopBand:
    case BoxEdit::Zone::BottomBand:
        box->viewport()->setCursor(Qt::SizeVerCursor);
        break;
    case BoxEdit::Zone::Inside:
        box->viewport()->setCursor(Qt::IBeamCursor);
        // The tooltip is refreshed with the box's readout each time the pointer moves over its
        // inside.
        box->setToolTip(box->readout());
        break;
    }
    return false;
}

bool Form2::Text1_MouseUp(int index, Qt::MouseButton button, QPointF) {
    if (button != Qt::LeftButton)
        return false;
    // The release is consumed only when it ends a drag, so a plain click still reaches the text.
    const bool dragging = m_dragMode != DragMode::None;
    endDrag(index);
    return dragging;
}

void Form2::endDrag(int index) {
    Text1[index]->viewport()->setCursor(Qt::IBeamCursor);
    // When the release lands on another box, the dragged box's resize cursor is reset too.
    if (m_dragBox >= 0 && m_dragBox != index)
        Text1[m_dragBox]->viewport()->setCursor(Qt::IBeamCursor);
    m_dragMode = DragMode::None;
    m_dragBox = -1;
}

bool Form2::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusOut: {
        // Leaving a field runs its check; the window losing activation (a message box, another
        // program) does not leave the field.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Activation and popup focus changes are not counted as leaving, so a message box from a
        // check does not run the check again.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        if (watched == pgWidth)
            pgWidth_LostFocus();
        else if (watched == pgHeight)
            pgHeight_LostFocus();
        else if (watched == TextBoxSum)
            TextBoxSum_LostFocus();
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        int index = -1;
        // The watched object is matched against each box's viewport. Objects that are not a box's
        // viewport fall through to the base filter.
        for (int slot = 0; slot < Text1.size(); ++slot)
            if (watched == Text1[slot]->viewport())
                index = slot;
        if (index < 0)
            break;
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The viewport's offset inside the box is added, so positions are measured from the box's
        // corner: pointer (10,4) with offset (2,2) gives (180,90) twips.
        const QPoint inBox = Text1[index]->viewport()->mapTo(Text1[index], QPoint(0, 0));
        const QPointF twips = (mouse->position() + QPointF(inBox)) * TwipsPerPixel;
        if (event->type() == QEvent::MouseMove)
            return Text1_MouseMove(index, mouse->buttons(), twips);
        if (event->type() == QEvent::MouseButtonRelease)
            return Text1_MouseUp(index, mouse->button(), twips);
        // A double-click is handled as a press, so a double-click on a band also starts a drag.
        return Text1_MouseDown(index, mouse->button(), twips);
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
