#include "about/AboutDialog.h"

#include "about/HelpViewer.h"
#include "base/AboutTexts.h"
#include "base/OfficeUnits.h"
#include "base/ProgramFolder.h"

#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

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

AboutDialog::AboutDialog(const AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context) {
    setObjectName(QStringLiteral("AboutDialog"));
    setWindowTitle(QStringLiteral("关于 Stencilry"));
    // Single fixed border: a title bar with the close button only, the box's one way out.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(7905 / TwipsPerPixel, 4305 / TwipsPerPixel);

    picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setPixmap(QPixmap(QStringLiteral(":/about/about_picture.png")));
    picture->setScaledContents(true);
    place(picture, 0, 0, 2655, 4305);

    summaryCaption = textLabel("summaryCaption", heiti(), this);
    summaryCaption->setText(QStringLiteral("功能简介："));
    place(summaryCaption, 2760, 120, 975, 255);

    summaryLabel = textLabel("summaryLabel", yahei(), this);
    place(summaryLabel, 2760, 360, 5055, 1335);

    noticeCaption = textLabel("noticeCaption", heiti(), this);
    noticeCaption->setText(QStringLiteral("告示："));
    place(noticeCaption, 2760, 1800, 615, 255);

    noticeLabel = textLabel("noticeLabel", yahei(), this);
    QPalette red = noticeLabel->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    noticeLabel->setPalette(red);
    place(noticeLabel, 2760, 2040, 5055, 735);

    // In the space under the notice: the licence, and where its text lies.
    licenceLabel = textLabel("licenceLabel", yahei(), this);
    licenceLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    place(licenceLabel, 2760, 2880, 5055, 735);

    versionLabel = textLabel("versionLabel", heiti(), this);
    place(versionLabel, 2760, 3960, 1455, 255);

    authorLabel = textLabel("authorLabel", heiti(), this);
    authorLabel->setText(about::authorLine());
    place(authorLabel, 4320, 3960, 1935, 255);

    helpButton = new QPushButton(QStringLiteral("帮助"), this);
    helpButton->setObjectName(QStringLiteral("helpButton"));
    helpButton->setFont(songti());
    place(helpButton, 6840, 3840, 975, 375);
    connect(helpButton, &QPushButton::clicked, this, &AboutDialog::openHelpFile);
}

QString AboutDialog::helpFilePath() const {
    return ProgramFolder::helpFile(m_context.appFolder);
}

void AboutDialog::showEvent(QShowEvent* event) {
    // Every showing is a fresh load, centred on the screen rather than on the owner.
    if (!event->spontaneous()) {
        loadTexts();
        const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
        if (screen) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QDialog::showEvent(event);
}

void AboutDialog::loadTexts() {
    summaryLabel->setText(about::aboutText());
    noticeLabel->setText(about::noticeText());
    licenceLabel->setText(about::licenceText());
    versionLabel->setText(about::programVersionLine());
}

void AboutDialog::openHelpFile() {
    // The viewer shows the file or its own complaint; a missing file is the viewer's to report,
    // and the box stays open either way.
    openHelp(helpFilePath(), HelpTopic::Start);
}
