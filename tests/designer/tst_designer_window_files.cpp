// The designer window driven as a user drives it: settings files and pictures through the window.

#include "DesignerWindowFixture.h"

class DesignerWindowFilesTest : public QObject, public DesignerWindowFixture {
    Q_OBJECT

private slots:
    // As in every test class built on this fixture, each test function gets a fresh setUp and
    // tearDown.
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void printerOffsetsUnderTheFileButtons();
    void offsetCheckOnSave_data();
    void offsetCheckOnSave();
    void saveInitialDesign();
    void saveWritesOnlyBoxesInUse();
    void saveRefusesRefusedFields_data();
    void saveRefusesRefusedFields();
    void openingFallsBackToDefaultFile();
    void openingLoadsRememberedFile();
    void importLoadsAndSavesBack();
    void importOfFileWithoutPicture();
    void loadFailureKeepsWhatWasSet();
    void resetWithMissingDefault();
    void saveAsSwitchesFile();
    void lineBreaksAndBarsSurviveARoundTrip();
    void openPicture();
    void closeWritesNothing();
    void captionAndDialogFolders();
    void saveAsAddsTheSuffix();
};

void DesignerWindowFilesTest::offsetCheckOnSave_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("passes");
    // Typed is what goes into the offset field and shown is what the field holds after Save. A
    // full-width comma is turned into an ASCII comma, whether or not the check passes.
    QTest::newRow("full-width comma") << "5，-3"
                                      << "5,-3" << true;
    QTest::newRow("-0,0") << "-0,0"
                          << "-0,0" << true;
    // These are refused: a plus sign, a space, a single part, and 100, which lies outside -99 to
    // 99 even once the comma is converted.
    QTest::newRow("plus sign") << "+5,3"
                               << "+5,3" << false;
    QTest::newRow("space") << "5, 3"
                           << "5, 3" << false;
    QTest::newRow("one part") << "5"
                              << "5" << false;
    QTest::newRow("three digits, full-width comma") << "100，0"
                                                    << "100,0" << false;
}

void DesignerWindowFilesTest::offsetCheckOnSave() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, passes);

    auto window = openDesigner();
    window->panel()->offsetEdit->setText(typed);
    // Save checks the offset first. The file is written only if the check passes, as the existence
    // test below shows.
    QTest::mouseClick(window->panel()->saveButton, Qt::LeftButton);
    QCOMPARE(window->panel()->offsetEdit->text(), shown);
    QCOMPARE(QFile::exists(appFile("options.txt")), passes);
    if (passes) {
        QVERIFY(m_dialogs.shown.isEmpty());
        QCOMPARE(readSettingsFile(appFile("options.txt")).split(QStringLiteral("\r\n")).at(1),
                 QStringLiteral("NULL|235|164|18|0|") + shown);
    } else {
        QCOMPARE(m_dialogs.messages(),
                 QStringList{QStringLiteral("偏移数据格式不正确,请重新输入!偏移应写成“x,y”，x 和 y "
                                            "为 -99 到 99 的整数（毫米），例如 2,-1。")});
        // A refused offset returns focus to the field with its whole text selected, ready to be
        // typed over.
        QVERIFY(window->panel()->offsetEdit->hasFocus());
        QCOMPARE(window->panel()->offsetEdit->selectedText(), shown);
        // Save As and Apply stop at the same check, before any dialog.
        QTest::mouseClick(window->panel()->saveAsButton, Qt::LeftButton);
        QTest::mouseClick(window->panel()->applyButton, Qt::LeftButton);
        // Each of the three buttons adds one message and no file dialog, so three entries are
        // shown in total.
        QCOMPARE(m_dialogs.shown.size(), 3);
        QCOMPARE(m_dialogs.messages().size(), 3);
    }
}

void DesignerWindowFilesTest::saveInitialDesign() {
    auto window = openDesigner();
    QTest::mouseClick(window->panel()->saveButton, Qt::LeftButton);
    QVERIFY(m_dialogs.shown.isEmpty());

    QStringList expected{SettingsFile::Marker, QStringLiteral("NULL|235|164|18|0|0,0")};
    // The 18 default boxes fill columns of 8. The column is slot/8 and the row is slot%8. For slot
    // 9, column 1 and row 1 give left 2040+1200 = 3240 and top 120+600 = 720.
    for (int slot = 0; slot < 18; ++slot)
        expected << settingsBoxLine(2040 + 1200 * (slot / 8), 120 + 600 * (slot % 8),
                                    QString::number(slot + 1));
    // Every line, the last one included, ends in CR LF.
    QCOMPARE(readSettingsFile(appFile("options.txt")),
             expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // A default box line holds left, top, width, height, the box text (its own number), the font,
    // the size and the alignment code.
    QCOMPARE(expected.at(2), QStringLiteral("2040|120|1095|405|1|楷体_GB2312|14.25|2"));
    // The builder reads the snapshot this save took.
    QCOMPARE(window->snapshot().header().join(QLatin1Char('|')),
             QStringLiteral("NULL|235|164|18|0|0,0"));
    QCOMPARE(window->snapshot().rowsTaken(), 18);
    // After saving, the saved design equals the current one.
    QVERIFY(window->savedDesign() == window->document().design());
}

void DesignerWindowFilesTest::saveWritesOnlyBoxesInUse() {
    auto window = openDesigner();
    // With the vertical box checked, the header's fifth field becomes 1.
    window->panel()->verticalCheck->setChecked(true);
    // leaveField commits the count of 3, so only boxes 1-3 are written.
    leaveField(*window, window->panel()->boxCountEdit, QStringLiteral("3"));
    QTest::mouseClick(window->panel()->saveButton, Qt::LeftButton);
    const QStringList lines =
        readSettingsFile(appFile("options.txt")).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 6); // five lines and the empty text after the last CR LF
    QCOMPARE(lines.at(1), QStringLiteral("NULL|235|164|3|1|0,0"));
    // Box 3 sits in slot 2 of the first column, with top 120+600*2 = 1320.
    QCOMPARE(lines.at(4), settingsBoxLine(2040, 1320, QStringLiteral("3")));
}

void DesignerWindowFilesTest::saveRefusesRefusedFields_data() {
    QTest::addColumn<QString>("header"); // the header line of the file the window loads
    QTest::addColumn<QString>("width");  // typed into pgWidth afterwards; null: as loaded
    QTest::addColumn<QString>("count");  // typed into TextBoxSum afterwards; null: as loaded
    QTest::addColumn<QString>("message");
    // Every row loads this valid header unless the row gives its own, which lets the last two rows
    // test page sizes that come only from the file.
    const QString loaded = QStringLiteral("NULL|235|164|1|0|0,0");
    // A null QString leaves a field as loaded, while the empty string in "count empty" is typed.
    // Counts outside 1 to 20 get the shorter message; text that is not a number, or no text, gets
    // the longer one.
    QTest::newRow("count 0") << loaded << QString() << "0"
                             << "最多可自定义20个文本框！文本框数目应为 1 到 20 的整数。";
    QTest::newRow("count 21") << loaded << QString() << "21"
                              << "最多可自定义20个文本框！文本框数目应为 1 到 20 的整数。";
    QTest::newRow("count abc")
        << loaded << QString() << "abc"
        << "请检查设置的数据，且最多可自定义20个文本框！文本框数目应为 1 到 20 的整数。";
    QTest::newRow("count empty")
        << loaded << QString() << ""
        << "请检查设置的数据，且最多可自定义20个文本框！文本框数目应为 1 到 20 的整数。";
    QTest::newRow("width abc") << loaded << "abc" << QString()
                               << "宽度值无效！宽度应为 91.1 到 300.9 毫米，最多一位小数。";
    QTest::newRow("width 301") << loaded << "301" << QString()
                               << "宽度值无效！宽度应为 91.1 到 300.9 毫米，最多一位小数。";
    // With both sides at 0, width is the side reported, which shows width is checked before
    // height.
    QTest::newRow("page 0 x 0 loaded") << "NULL|0|0|1|0|0,0" << QString() << QString()
                                       << "宽度值无效！宽度应为 91.1 到 300.9 毫米，最多一位小数。";
    QTest::newRow("height 50 loaded") << "NULL|235|50|1|0|0,0" << QString() << QString()
                                      << "高度值无效！高度应为 91.1 到 300.9 毫米，最多一位小数。";
}

void DesignerWindowFilesTest::saveRefusesRefusedFields() {
    QFETCH(QString, header);
    QFETCH(QString, width);
    QFETCH(QString, count);
    QFETCH(QString, message);
    // Only one box line is written, matching the header's count of 1.
    QVERIFY(writeSettingsFile(appFile("options.txt"),
                              {SettingsFile::Marker, header, settingsBoxLine(2040, 120, "keep")}));
    // These are the raw bytes before any click, so that byte-for-byte equality afterwards shows
    // the file was not rewritten.
    const QByteArray before = [&] {
        QFile file(appFile("options.txt"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    auto window = openDesigner();
    QVERIFY(m_dialogs.shown.isEmpty()); // a page size outside the limits still loads
    if (!width.isNull())
        window->panel()->pageWidthEdit->setText(width);
    if (!count.isNull())
        window->panel()->boxCountEdit->setText(count);
    // The answer is queued for Save As's file dialog. The missing other.txt afterwards shows the
    // dialog was never reached.
    m_dialogs.fileAnswers.enqueue(m_elsewhere->filePath("other.txt"));

    QTest::mouseClick(window->panel()->saveButton, Qt::LeftButton);
    QTest::mouseClick(window->panel()->saveAsButton, Qt::LeftButton);
    QTest::mouseClick(window->panel()->applyButton,
                      Qt::LeftButton); // the office is never asked for
    // One message for each button, with the same text, and no other dialog.
    QCOMPARE(m_dialogs.messages(), QStringList(3, message));
    QCOMPARE(m_dialogs.shown.size(), 3); // no save dialog, no question
    QFile file(appFile("options.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QVERIFY(!QFile::exists(m_elsewhere->filePath("other.txt")));
    // No document appears beside the settings file either.
    QVERIFY(!QFile::exists(appFile("套打模板.doc")));
    // The current settings location stays the program folder.
    QCOMPARE(window->currentSettings().folder, m_appFolder->path());
}

void DesignerWindowFilesTest::printerOffsetsUnderTheFileButtons() {
    auto plain = openDesigner();
    // With no printer offsets stored, the label stays hidden.
    QVERIFY(!plain->panel()->printerOffsetsLabel->isVisible());
    // The first window is closed before an offset is stored, so the second window reads the store
    // when it opens.
    plain.reset();
    SettingsStore().setPrinterOffset(QStringLiteral("Office-HP"), QStringLiteral("1.5,-0.5"));
    auto window = openDesigner();
    QLabel* line = window->panel()->printerOffsetsLabel;
    QVERIFY(line->isVisible());
    QCOMPARE(line->text(), QStringLiteral("打印机偏移：Office-HP 1.5,-0.5"));
    // Below the file buttons, in the window's own font, inside the smallest window.
    QCOMPARE(line->geometry(), pixelRect(120, 6300, 1695, 480));
    QCOMPARE(line->font().pixelSize(), window->font().pixelSize());
    QCOMPARE(line->font().pointSizeF(), window->font().pointSizeF());
    QVERIFY(line->geometry().bottom() < window->minimumHeight());
    QVERIFY(line->geometry().top() > window->panel()->applyButton->geometry().bottom());
    // An offset stored while the window is open shows once the line is read again; the tool tip
    // says which printer moves the print which way.
    SettingsStore().setPrinterOffset(QStringLiteral("Tray2"), QStringLiteral("-1,0.5"));
    window->showPrinterOffsets();
    // The check is for a prefix only, because the newly stored printer may follow it on the same
    // line.
    QVERIFY2(line->text().startsWith(QStringLiteral("打印机偏移：Office-HP 1.5,-0.5")),
             qPrintable(line->text()));
    // The sign sets the direction in the tool tip: x 1.5 reads as right and -1 as left, y -0.5 as
    // up and 0.5 as down.
    QCOMPARE(line->toolTip(), QStringLiteral("打印时在上面的偏移之外另加：\n"
                                             "打印机“Office-HP”：向右 1.5 毫米，向上 0.5 毫米\n"
                                             "打印机“Tray2”：向左 1 毫米，向下 0.5 毫米"));

    // More printers than the line holds: the line ends in "…", the tool tip names them all.
    for (const char* name : {"Accounts-Kyocera-Floor3", "Library-Brother-MFC", "Hall-Epson-LQ"})
        SettingsStore().setPrinterOffset(QString::fromLatin1(name), QStringLiteral("0.5,0.5"));
    window->showPrinterOffsets();
    QVERIFY2(line->text().endsWith(QStringLiteral("…")), qPrintable(line->text()));
    // The text is cut before the last printer stored, while the tool tip still lists all five.
    QVERIFY(!line->text().contains(QStringLiteral("Hall-Epson-LQ")));
    QCOMPARE(line->toolTip().count(QStringLiteral("打印机“")), 5);
}

void DesignerWindowFilesTest::openingFallsBackToDefaultFile() {
    savePicture(appFile("底图.bmp"), {200, 140});
    QVERIFY(writeSettingsFile(
        appFile("options.txt"),
        {QStringLiteral("anything"), QStringLiteral("底图.bmp|120.5|100|2|1|3,-4|extra"),
         settingsBoxLine(3000, 500, QStringLiteral("《姓名》"), 0) + QStringLiteral("|extra"),
         settingsBoxLine(3000, 1100, QStringLiteral("《班级》"), 1)}));
    // The remembered file is gone: the window falls back to options.txt in the program folder.
    SettingsStore().setCurrent({m_elsewhere->path(), QStringLiteral("missing.txt")});

    auto window = openDesigner();
    QVERIFY2(m_dialogs.shown.isEmpty(), qPrintable(m_dialogs.messages().join('\n')));
    // Since the remembered file is missing, the store is reset to the default location.
    QCOMPARE(SettingsStore().current(), SettingsLocation::defaultIn(m_appFolder->path()));
    QCOMPARE(window->pictureName(), QStringLiteral("底图.bmp"));
    QCOMPARE(window->picture().size(), QSize(200, 140));
    QCOMPARE(window->panel()->pageWidthEdit->text(), QStringLiteral("120.5"));
    QCOMPARE(window->panel()->pageHeightEdit->text(), QStringLiteral("100"));
    // The page is stored at 56.7 twips per millimetre: 120.5 mm gives 6832 twips and 100 mm gives
    // 5670. The window is 2250 twips wider than the picture.
    QCOMPARE(window->pictureWidthTwips(), 6832);
    QCOMPARE(window->windowWidthTwips(), 9082);
    QCOMPARE(window->pictureHeightTwips(), 5670);
    QCOMPARE(window->windowHeightTwips(), 6873); // the window keeps the whole panel
    // At 15 twips per pixel, 6832/15 rounds to 455 and 5670/15 gives 378.
    QCOMPARE(window->pictureArea->size(), QSize(455, 378));
    QCOMPARE(window->panel()->boxCountEdit->text(), QStringLiteral("2"));
    QVERIFY(window->panel()->verticalCheck->isChecked());
    QCOMPARE(window->panel()->offsetEdit->text(), QStringLiteral("3,-4"));
    QCOMPARE(window->boxes[0]->text(), QStringLiteral("《姓名》"));
    // The last argument of settingsBoxLine sets the alignment: 0 loads as Left and 1 as Right.
    QCOMPARE(window->boxes[0]->alignment(), TextAlignment::Left);
    QCOMPARE(window->boxes[1]->alignment(), TextAlignment::Right);
    QCOMPARE(inWindow(window->boxes[1]), pixelRect(3000, 1100, 1095, 405));
    // Only as many boxes as the count are visible.
    for (int slot = 0; slot < 20; ++slot)
        QCOMPARE(window->boxes[slot]->isVisible(), slot < 2);
    // The font and size boxes keep their own state.
    QCOMPARE(window->panel()->fontNameCombo->currentText(), QStringLiteral("楷体"));
}

void DesignerWindowFilesTest::openingLoadsRememberedFile() {
    // The picture named in the header does not exist beside this file.
    QVERIFY(writeSettingsFile(m_elsewhere->filePath("证书.txt"),
                              {SettingsFile::Marker, QStringLiteral("底图.jpg|235|164|1|0|0,0"),
                               settingsBoxLine(2040, 120, QStringLiteral("远方"))}));
    SettingsStore().setCurrent({m_elsewhere->path(), QStringLiteral("证书.txt")});

    auto window = openDesigner();
    QCOMPARE(window->currentSettings().filePath(), m_elsewhere->filePath("证书.txt"));
    QCOMPARE(window->boxes[0]->text(), QStringLiteral("远方"));
    // The picture is looked up beside the settings file; missing, the built-in form stays.
    QCOMPARE(m_dialogs.messages(),
             QStringList{QStringLiteral("未找到母版图片：") +
                         QDir::toNativeSeparators(m_elsewhere->filePath("底图.jpg"))});
    QCOMPARE(window->pictureName(), QStringLiteral("底图.jpg"));
    // The picture stays at the built-in size of 1776 by 1240 instead of being cleared.
    QCOMPARE(window->picture().size(), QSize(1776, 1240));
}

void DesignerWindowFilesTest::importLoadsAndSavesBack() {
    savePicture(m_elsewhere->filePath("form.jpg"), {300, 200});
    const QString imported = m_elsewhere->filePath("imported.txt");
    QVERIFY(writeSettingsFile(imported,
                              {SettingsFile::Marker, QStringLiteral("form.jpg|200|150|1|0|0,0"),
                               settingsBoxLine(2400, 300, QStringLiteral("甲"))}));
    auto window = openDesigner();
    // A fresh window starts with no import.
    QVERIFY(!window->imported());

    m_dialogs.fileAnswers.enqueue(imported);
    // The dialog is an open-file dialog with its own caption. The chosen file becomes both the
    // window's and the store's current location.
    QTest::mouseClick(window->panel()->importButton, Qt::LeftButton);
    QCOMPARE(m_dialogs.shown.at(0).kind, ScriptedDialogs::Shown::Kind::OpenFile);
    QCOMPARE(m_dialogs.shown.at(0).text, QStringLiteral("导入"));
    QVERIFY(window->imported());
    QVERIFY(m_dialogs.messages().isEmpty());
    QCOMPARE(window->picture().size(), QSize(300, 200));
    QCOMPARE(window->currentSettings().filePath(), imported);
    QCOMPARE(SettingsStore().current().filePath(), imported);

    window->boxes[0]->setText(QStringLiteral("乙"));
    QTest::mouseClick(window->panel()->saveButton, Qt::LeftButton);
    QCOMPARE(readSettingsFile(imported).split(QStringLiteral("\r\n")).at(2),
             settingsBoxLine(2400, 300, QStringLiteral("乙")));
    QVERIFY(!QFile::exists(appFile("options.txt")));

    // A cancelled import changes nothing.
    QTest::mouseClick(window->panel()->importButton, Qt::LeftButton);
    QCOMPARE(window->currentSettings().filePath(), imported);
}

void DesignerWindowFilesTest::importOfFileWithoutPicture() {
    // Loading a file that names no picture says nothing before an import...
    QVERIFY(writeSettingsFile(appFile("options.txt"), {SettingsFile::Marker, "NULL|235|164|1|0|0,0",
                                                       settingsBoxLine(2040, 120, "x")}));
    auto window = openDesigner();
    QVERIFY(m_dialogs.shown.isEmpty());
    // ...and hints at the background after one; Reset does not clear the import.
    m_dialogs.fileAnswers.enqueue(appFile("options.txt"));
    QTest::mouseClick(window->panel()->importButton, Qt::LeftButton);
    QTest::mouseClick(window->panel()->resetButton, Qt::LeftButton);
    // The hint appears once after the import and again on Reset, which shows that Reset keeps the
    // window in the imported state.
    QCOMPARE(m_dialogs.messages(), QStringList(2, QStringLiteral("可能需要更换背景图片！")));
    QCOMPARE(window->pictureName(), QStringLiteral("NULL"));
}

void DesignerWindowFilesTest::loadFailureKeepsWhatWasSet() {
    auto window = openDesigner();
    leaveField(*window, window->panel()->boxCountEdit, QStringLiteral("2"));
    window->boxes[3]->setText(QStringLiteral("box four before"));
    const QString path = m_elsewhere->filePath("short.txt");
    // The header announces 4 boxes, but only 2 box lines follow, so reading stops at the end of
    // the file.
    QVERIFY(writeSettingsFile(path, {SettingsFile::Marker, QStringLiteral("NULL|150|120|4|0|1,1"),
                                     settingsBoxLine(2100, 200, QStringLiteral("一")),
                                     settingsBoxLine(2100, 800, QStringLiteral("二"))}));
    m_dialogs.fileAnswers.enqueue(path);
    QTest::mouseClick(window->panel()->importButton, Qt::LeftButton);

    // The picture hint comes first and the end-of-file error last, which shows the header had been
    // read before the error.
    QCOMPARE(m_dialogs.messages(), (QStringList{QStringLiteral("可能需要更换背景图片！"),
                                                QStringLiteral("62-输入超出文件尾")}));
    QCOMPARE(window->panel()->pageWidthEdit->text(), QStringLiteral("150"));
    // The header fields are already applied: 150 mm times 56.7 gives 8505 twips, and the count and
    // offset are as well.
    QCOMPARE(window->pictureWidthTwips(), 8505);
    QCOMPARE(window->panel()->boxCountEdit->text(), QStringLiteral("4"));
    QCOMPARE(window->panel()->offsetEdit->text(), QStringLiteral("1,1"));
    QCOMPARE(window->boxes[0]->text(), QStringLiteral("一"));
    QCOMPARE(window->boxes[1]->text(), QStringLiteral("二"));
    // Box 3 was made visible with its earlier content; box 4 and later keep their state.
    QVERIFY(window->boxes[2]->isVisible());
    QCOMPARE(window->boxes[2]->text(), QStringLiteral("3"));
    QVERIFY(!window->boxes[3]->isVisible());
    QCOMPARE(window->boxes[3]->text(), QStringLiteral("box four before"));
}

void DesignerWindowFilesTest::resetWithMissingDefault() {
    const QString other = m_elsewhere->filePath("other.txt");
    // Only other.txt exists; options.txt is absent.
    QVERIFY(writeSettingsFile(
        other, {SettingsFile::Marker, "NULL|200|150|1|0|0,0", settingsBoxLine(2040, 120, "x")}));
    SettingsStore().setCurrent({m_elsewhere->path(), QStringLiteral("other.txt")});
    auto window = openDesigner();
    QCOMPARE(window->panel()->boxCountEdit->text(), QStringLiteral("1"));

    QTest::mouseClick(window->panel()->resetButton, Qt::LeftButton);
    // Reset reports the missing default file and loads nothing. It still switches the current
    // location to the default.
    QCOMPARE(m_dialogs.messages(), QStringList{QStringLiteral("默认配置文件：“") +
                                               QDir::toNativeSeparators(appFile("options.txt")) +
                                               QStringLiteral("”丢失！")});
    QCOMPARE(window->panel()->boxCountEdit->text(), QStringLiteral("1")); // nothing else changed
    QCOMPARE(SettingsStore().current(), SettingsLocation::defaultIn(m_appFolder->path()));

    QTest::mouseClick(window->panel()->saveButton, Qt::LeftButton);
    // The next Save therefore writes the design loaded from other.txt into options.txt.
    QCOMPARE(readSettingsFile(appFile("options.txt")).split(QStringLiteral("\r\n")).at(1),
             QStringLiteral("NULL|200|150|1|0|0,0"));

    // With the default file there, Reset loads it.
    window->panel()->boxCountEdit->setText(QStringLiteral("7"));
    QTest::mouseClick(window->panel()->resetButton, Qt::LeftButton);
    QCOMPARE(window->panel()->boxCountEdit->text(), QStringLiteral("1"));
}

void DesignerWindowFilesTest::saveAsSwitchesFile() {
    auto window = openDesigner();
    const QString target = m_elsewhere->filePath("另存.txt");
    // No answer is queued, so the dialog is cancelled: nothing is written and the location stays
    // at the default.
    QTest::mouseClick(window->panel()->saveAsButton, Qt::LeftButton); // cancelled
    QVERIFY(!QFile::exists(appFile("options.txt")));
    QCOMPARE(window->currentSettings(), SettingsLocation::defaultIn(m_appFolder->path()));

    window->boxes[0]->setText(QStringLiteral("另存的"));
    m_dialogs.fileAnswers.enqueue(target);
    QTest::mouseClick(window->panel()->saveAsButton, Qt::LeftButton);
    QCOMPARE(m_dialogs.shown.last().text, QStringLiteral("另存为"));
    QCOMPARE(m_dialogs.shown.last().kind, ScriptedDialogs::Shown::Kind::SaveFile);
    QVERIFY(m_dialogs.messages().isEmpty());
    QCOMPARE(window->currentSettings().filePath(), target);
    // The box text is stored between bars as the fifth field.
    QVERIFY(readSettingsFile(target).contains(QStringLiteral("|另存的|")));
    QVERIFY(!QFile::exists(appFile("options.txt")));

    // A file that cannot be written: its message, and the window keeps its current file.
    m_dialogs.fileAnswers.enqueue(m_elsewhere->filePath("no such folder/x.txt"));
    QTest::mouseClick(window->panel()->saveAsButton, Qt::LeftButton);
    QCOMPARE(m_dialogs.messages(), QStringList{QStringLiteral("76-路径未找到")});
    QCOMPARE(window->currentSettings().filePath(), target);
    QCOMPARE(SettingsStore().current().filePath(), target);
    // Closing the window lets the next opening read the location the store remembered.
    window.reset();

    // The next opening loads the file saved as.
    auto reopened = openDesigner();
    QCOMPARE(reopened->currentSettings().filePath(), target);
    QCOMPARE(reopened->boxes[0]->text(), QStringLiteral("另存的"));
}

void DesignerWindowFilesTest::lineBreaksAndBarsSurviveARoundTrip() {
    auto window = openDesigner();
    window->boxes[0]->setText(QStringLiteral("第一行\n第二行"));
    window->boxes[1]->setText(QStringLiteral("甲|乙"));
    FieldBox third = window->document().design().boxes[2];
    third.fontSize = FontPoints::fromDouble(10.5);
    // A font size of 10.5 points is set through the document instead of the widget, together with
    // a label string.
    window->document().setBox(2, third, QStringLiteral("批量修改"));
    // The fractional left edge of 2607.3 is written exactly as it is.
    placeBox(*window, 2, 2607.3f, 135, 1200, 300);
    QTest::mouseClick(window->panel()->saveButton, Qt::LeftButton);
    QVERIFY(m_dialogs.shown.isEmpty());
    const TemplateDesign saved = window->document().design();
    window.reset();

    auto reopened = openDesigner();
    // A newline and a bar inside a text both survive saving and loading, and the reloaded design
    // equals the saved one.
    QVERIFY(reopened->document().design() == saved);
    QCOMPARE(reopened->boxes[0]->text(), QStringLiteral("第一行\n第二行"));
    QCOMPARE(reopened->boxes[1]->text(), QStringLiteral("甲|乙"));
    QCOMPARE(readSettingsFile(appFile("options.txt")).split(QStringLiteral("\r\n")).at(4),
             QStringLiteral("2607.3|135|1200|300|3|楷体_GB2312|10.5|2"));
}

void DesignerWindowFilesTest::openPicture() {
    auto window = openDesigner();
    const QString bmp = m_elsewhere->filePath("背景.bmp");
    // With the page's proportions: a picture that is the page is taken as it is, unasked.
    savePicture(bmp, {235, 164});
    const QString dib = m_elsewhere->filePath("scan.dib");
    // The .dib copy holds the same bytes under another suffix.
    QVERIFY(QFile::copy(bmp, dib));
    const QString broken = m_elsewhere->filePath("broken.jpg");
    {
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }

    m_dialogs.fileAnswers.enqueue(bmp);
    QTest::mouseClick(window->panel()->openPictureButton, Qt::LeftButton);
    QCOMPARE(m_dialogs.shown.at(0).text, QStringLiteral("打开"));
    QCOMPARE(window->pictureName(), QStringLiteral("背景.bmp"));
    QCOMPARE(window->picture().size(), QSize(235, 164));
    // Stretched to the page, whatever the picture's own size; the page size stays.
    QCOMPARE(window->pictureArea->size(), QSize(888, 620));
    QCOMPARE(window->panel()->pageWidthEdit->text(), QStringLiteral("235"));

    m_dialogs.fileAnswers.enqueue(broken);
    QTest::mouseClick(window->panel()->openPictureButton, Qt::LeftButton);
    // A file that cannot be read as a picture shows a message and leaves the previous picture in
    // place.
    QCOMPARE(m_dialogs.messages(),
             QStringList{QStringLiteral("无法打开图片：") + QDir::toNativeSeparators(broken)});
    QCOMPARE(window->pictureName(), QStringLiteral("背景.bmp"));
    QCOMPARE(window->picture().size(), QSize(235, 164));

    m_dialogs.fileAnswers.enqueue(dib);
    QTest::mouseClick(window->panel()->openPictureButton, Qt::LeftButton);
    QCOMPARE(window->pictureName(), QStringLiteral("scan.dib"));

    // Cancelled: nothing changes.
    QTest::mouseClick(window->panel()->openPictureButton, Qt::LeftButton);
    QCOMPARE(window->pictureName(), QStringLiteral("scan.dib"));

    // The design names the picture by name; saving puts a copy beside the settings file, where
    // the next load finds it.
    QTest::mouseClick(window->panel()->saveButton, Qt::LeftButton);
    QCOMPARE(readSettingsFile(appFile("options.txt")).split(QStringLiteral("\r\n")).at(1),
             QStringLiteral("scan.dib|235|164|18|0|0,0"));
    QVERIFY(QFile::exists(appFile("scan.dib")));
    window.reset();
    // The dialog record is cleared so any message now comes only from the reopening.
    m_dialogs.shown.clear();
    auto reopened = openDesigner();
    QVERIFY(m_dialogs.messages().isEmpty());
    QCOMPARE(reopened->pictureName(), QStringLiteral("scan.dib"));
}

void DesignerWindowFilesTest::closeWritesNothing() {
    auto window = openDesigner();
    window->boxes[0]->setText(QStringLiteral("changed"));
    // Escape does not close the designer; Close does, and "不保存" writes nothing.
    QTest::keyClick(window->panel()->rangeEdit, Qt::Key_Escape);
    QVERIFY(window->isVisible());
    // Choice 1 is the answer queued for the closing question, and nothing is written.
    m_dialogs.choiceAnswers.enqueue(1);
    QTest::mouseClick(window->panel()->closeButton, Qt::LeftButton);
    QVERIFY(!window->isVisible());
    QVERIFY(!QFile::exists(appFile("options.txt")));
    // The only dialog shown is that question.
    QCOMPARE(m_dialogs.shown.size(), 1);
}

void DesignerWindowFilesTest::captionAndDialogFolders() {
    auto window = openDesigner();
    // The first dialog opens in the current settings file's folder, later ones where the last
    // file was chosen.
    QTest::mouseClick(window->panel()->importButton, Qt::LeftButton); // cancelled
    QCOMPARE(m_dialogs.shown.last().folder, m_appFolder->path());

    const QString imported = m_elsewhere->filePath("证书.txt");
    QVERIFY(
        writeSettingsFile(imported, {SettingsFile::Marker, QStringLiteral("NULL|200|150|1|0|0,0"),
                                     settingsBoxLine(2400, 300, QStringLiteral("甲"))}));
    m_dialogs.fileAnswers.enqueue(imported);
    QTest::mouseClick(window->panel()->importButton, Qt::LeftButton);
    // The title shows the file name of the current settings.
    QCOMPARE(window->windowTitle(), QStringLiteral("模板设计 - 证书.txt"));
    QTest::mouseClick(window->panel()->openPictureButton, Qt::LeftButton); // cancelled
    // After the import, dialogs open in the folder the import came from.
    QCOMPARE(m_dialogs.shown.last().folder, m_elsewhere->path());

    QTest::mouseClick(window->panel()->resetButton, Qt::LeftButton);
    // Reset switches the title back to the default file, but the dialogs keep the last folder.
    QCOMPARE(window->windowTitle(), QStringLiteral("模板设计 - options.txt"));
    QTest::mouseClick(window->panel()->saveAsButton, Qt::LeftButton); // cancelled
    QCOMPARE(m_dialogs.shown.last().kind, ScriptedDialogs::Shown::Kind::SaveFile);
    QCOMPARE(m_dialogs.shown.last().folder, m_elsewhere->path());
}

void DesignerWindowFilesTest::saveAsAddsTheSuffix() {
    auto window = openDesigner();
    // A name with no suffix gets .txt, and the window and its title use that name.
    m_dialogs.fileAnswers.enqueue(m_elsewhere->filePath("cert"));
    QTest::mouseClick(window->panel()->saveAsButton, Qt::LeftButton);
    QVERIFY(QFile::exists(m_elsewhere->filePath("cert.txt")));
    QVERIFY(!QFile::exists(m_elsewhere->filePath("cert")));
    QCOMPARE(window->currentSettings().name, QStringLiteral("cert.txt"));
    QCOMPARE(window->windowTitle(), QStringLiteral("模板设计 - cert.txt"));
    // A suffix typed stays as typed.
    m_dialogs.fileAnswers.enqueue(m_elsewhere->filePath("cert.cfg"));
    QTest::mouseClick(window->panel()->saveAsButton, Qt::LeftButton);
    QVERIFY(QFile::exists(m_elsewhere->filePath("cert.cfg")));
}

QTEST_MAIN(DesignerWindowFilesTest)
#include "tst_designer_window_files.moc"
