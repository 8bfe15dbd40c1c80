#include "about/AboutForm.h"

#include "base/AboutTexts.h"
#include "base/OfficeUnits.h"
#include "base/ProgramFolder.h"

#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QUrl>

namespace {
void place(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(left / TwipsPerPixel, top / TwipsPerPixel, width / TwipsPerPixel,
                         height / TwipsPerPixel);
}

// The window's fonts are Windows faces; where they are missing a CJK face of the same kind
// stands in, so the Chinese texts keep their look and their width.
QFont namedFont(const QString& face, const QStringList& standIns) {
    QFont font;
    font.setFamilies(QStringList{face} + standIns);
    font.setPointSize(9);
    return font;
}

QFont heiti() {
    return namedFont(QStringLiteral("黑体"),
                     {QStringLiteral("SimHei"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Noto Sans CJK SC")});
}

QFont yahei() {
    return namedFont(QStringLiteral("微软雅黑"),
                     {QStringLiteral("Microsoft YaHei"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Noto Sans CJK SC")});
}

QFont songti() {
    return namedFont(QStringLiteral("宋体"),
                     {QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"),
                      QStringLiteral("Noto Serif CJK SC")});
}

QLabel* textLabel(const char* name, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The texts carry their own line breaks.
    label->setWordWrap(false);
    return label;
}
} // namespace

AboutForm::AboutForm(const AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("关于 Stencilry"));
    // Single fixed border: a title bar with the close button only, the box's one way out.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(7905 / TwipsPerPixel, 4305 / TwipsPerPixel);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/about/about_picture.png")));
    Image1->setScaledContents(true);
    place(Image1, 0, 0, 2655, 4305);

    Label01 = textLabel("Label01", heiti(), this);
    Label01->setText(QStringLiteral("功能简介："));
    place(Label01, 2760, 120, 975, 255);

    Label11 = textLabel("Label11", yahei(), this);
    place(Label11, 2760, 360, 5055, 1335);

    Label02 = textLabel("Label02", heiti(), this);
    Label02->setText(QStringLiteral("告示："));
    place(Label02, 2760, 1800, 615, 255);

    Label12 = textLabel("Label12", yahei(), this);
    QPalette red = Label12->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    Label12->setPalette(red);
    place(Label12, 2760, 2040, 5055, 735);

    Label14 = textLabel("Label14", heiti(), this);
    place(Label14, 2760, 3960, 1455, 255);

    Label04 = textLabel("Label04", heiti(), this);
    Label04->setText(about::authorLine());
    place(Label04, 4320, 3960, 1935, 255);

    CommandButton1 = new QPushButton(QStringLiteral("帮助"), this);
    CommandButton1->setObjectName(QStringLiteral("CommandButton1"));
    CommandButton1->setFont(songti());
    place(CommandButton1, 6840, 3840, 975, 375);
    connect(CommandButton1, &QPushButton::clicked, this, &AboutForm::CommandButton1_Click);
}

QString AboutForm::HelpFilePath() const {
    return ProgramFolder::helpFile(m_context.appFolder);
}

void AboutForm::showEvent(QShowEvent* event) {
    // Every showing is a fresh load, centred on the screen rather than on the owner.
    if (!event->spontaneous()) {
        Form_Load();
        const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
        if (screen) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QDialog::showEvent(event);
}

void AboutForm::Form_Load() {
    Label11->setText(about::aboutText());
    Label12->setText(about::noticeText());
    Label14->setText(about::programVersionLine());
}

void AboutForm::CommandButton1_Click() {
    // The desktop's viewer for compiled help files shows the file or its own complaint; a
    // missing file is the viewer's to report, and the box stays open either way.
    QDesktopServices::openUrl(QUrl::fromLocalFile(HelpFilePath()));
}
