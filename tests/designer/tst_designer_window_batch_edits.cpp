// The designer window driven as a user drives it: batch edits of the boxes a range names.

#include "DesignerWindowFixture.h"

class DesignerWindowBatchEditsTest : public QObject, public DesignerWindowFixture {
    Q_OBJECT

private slots:
    // QtTest calls init before and cleanup after every test function, so each test starts from the
    // fixture's freshly set-up state and leaves nothing for the next.
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void batchEdits();
    void sizeAndFontSetting();
    void rangeRefusedChangesNothing();
    void rangeCountsTheBoxesTheFieldShows_data();
    void rangeCountsTheBoxesTheFieldShows();
};

void DesignerWindowBatchEditsTest::batchEdits() {
    auto window = openDesigner();
    placeBox(*window, 0, 2040, 120, 1500, 600);

    // Range numbers are 1-based box numbers in any order, so "3,1,2" names slots 2, 0 and 1. The
    // matched width is box 1's 1500 twips, set by placeBox, even though box 3 is listed first.
    window->panel()->rangeEdit->setText(QStringLiteral("3,1,2"));
    QTest::mouseClick(window->panel()->matchWidthsButton, Qt::LeftButton);
    for (int slot : {1, 2}) {
        // Matching widths leaves each height at the default 405 twips. The widget follows the
        // model: 1500 twips at 15 twips per pixel gives 100 pixels.
        QCOMPARE(window->boxes[slot]->widthTwips(), 1500.0f);
        QCOMPARE(window->boxes[slot]->heightTwips(), 405.0f);
        QCOMPARE(window->boxes[slot]->width(), 100);
    }
    // Box 4 (slot 3) lies outside the range and keeps the default width of 1095.
    QCOMPARE(window->boxes[3]->widthTwips(), 1095.0f);
    // Heights now take box 1's 600 twips; only the size changes, so slot 2 keeps its default left
    // edge of 2040.
    QTest::mouseClick(window->panel()->matchHeightsButton, Qt::LeftButton);
    QCOMPARE(window->boxes[2]->heightTwips(), 600.0f);
    QCOMPARE(window->boxes[2]->leftTwips(), 2040.0f);

    // One box: nothing to match, no message.
    window->panel()->rangeEdit->setText(QStringLiteral("5"));
    // With a single box there is no other box to match, so both buttons change nothing. The check
    // at the end of the test confirms that neither button showed a dialog.
    QTest::mouseClick(window->panel()->matchWidthsButton, Qt::LeftButton);
    QTest::mouseClick(window->panel()->matchHeightsButton, Qt::LeftButton);
    QCOMPARE(window->boxes[4]->widthTwips(), 1095.0f);

    window->boxes[4]->setText(QStringLiteral("姓名"));
    // Each click wraps the whole text in a new pair of marks, even when the text is already
    // wrapped, so a second click nests the pairs.
    QTest::mouseClick(window->panel()->insertMarksButton, Qt::LeftButton);
    QCOMPARE(window->boxes[4]->text(), QStringLiteral("《姓名》"));
    QTest::mouseClick(window->panel()->insertMarksButton, Qt::LeftButton);
    QCOMPARE(window->boxes[4]->text(), QStringLiteral("《《姓名》》"));
    // Deleting strips every mark, whether nested or paired, in one click.
    QTest::mouseClick(window->panel()->deleteMarksButton, Qt::LeftButton);
    QCOMPARE(window->boxes[4]->text(), QStringLiteral("姓名"));
    window->boxes[4]->setText(QStringLiteral("《姓》名》"));
    // Unbalanced marks inside the text are removed too, not only a wrapping pair.
    QTest::mouseClick(window->panel()->deleteMarksButton, Qt::LeftButton);
    QCOMPARE(window->boxes[4]->text(), QStringLiteral("姓名"));

    // Centre 1-3 after making them left-aligned.
    window->panel()->rangeEdit->setText(QStringLiteral("1-3"));
    // With option 2 selected, the setting button makes boxes 1-3 (slots 0-2) left-aligned. Box 4
    // keeps its centred default, which shows that only the range is touched.
    QTest::mouseClick(window->panel()->settingOptions[2], Qt::LeftButton);
    QTest::mouseClick(window->panel()->settingButton, Qt::LeftButton);
    for (int slot : {0, 1, 2})
        QCOMPARE(window->boxes[slot]->alignment(), TextAlignment::Left);
    QCOMPARE(window->boxes[3]->alignment(), TextAlignment::Centre);
    // Option 3 centres the same range again.
    QTest::mouseClick(window->panel()->settingOptions[3], Qt::LeftButton);
    QTest::mouseClick(window->panel()->settingButton, Qt::LeftButton);
    for (int slot : {0, 1, 2})
        QCOMPARE(window->boxes[slot]->alignment(), TextAlignment::Centre);
    // None of the edits above, including the one-box range, raised a dialog.
    QVERIFY(m_dialogs.shown.isEmpty());
}

void DesignerWindowBatchEditsTest::sizeAndFontSetting() {
    auto window = openDesigner();
    // The range "2,4" names slots 1 and 3. Option 1 selects the font-size setting.
    window->panel()->rangeEdit->setText(QStringLiteral("2,4"));
    QTest::mouseClick(window->panel()->settingOptions[1], Qt::LeftButton);

    const auto sizeOf = [&](int slot) { return window->boxes[slot]->fontSize().toText(); };
    // The combo entry at index 4 is stored as 14 points, while the untouched slot 2 keeps its
    // default of 14.25.
    window->panel()->fontSizeCombo->setCurrentIndex(4); // 四号
    QTest::mouseClick(window->panel()->settingButton, Qt::LeftButton);
    QCOMPARE(sizeOf(1), QStringLiteral("14"));
    QCOMPARE(sizeOf(3), QStringLiteral("14"));
    QCOMPARE(sizeOf(2), QStringLiteral("14.25"));
    // A number typed into the edit text is applied as it stands.
    window->panel()->fontSizeCombo->setEditText(QStringLiteral("20"));
    QTest::mouseClick(window->panel()->settingButton, Qt::LeftButton);
    QCOMPARE(sizeOf(1), QStringLiteral("20"));
    // This edit text is not a number, and the boxes keep 20 without any message.
    window->panel()->fontSizeCombo->setEditText(QStringLiteral("初号"));
    QTest::mouseClick(window->panel()->settingButton, Qt::LeftButton);
    QCOMPARE(sizeOf(1), QStringLiteral("20"));
    QVERIFY(m_dialogs.shown.isEmpty());
    // The box shows the size it holds.
    QCOMPARE(qRound(QFontInfo(window->boxes[1]->font()).pixelSize() * 3.0 / 4.0), 20);

    // Option 0 applies the font name to the same two boxes. Slot 0, outside the range, keeps the
    // default face, and each box widget's own font family follows the stored name.
    QTest::mouseClick(window->panel()->settingOptions[0], Qt::LeftButton);
    window->panel()->fontNameCombo->setEditText(QStringLiteral("Arial"));
    QTest::mouseClick(window->panel()->settingButton, Qt::LeftButton);
    QCOMPARE(window->boxes[1]->fontName(), QStringLiteral("Arial"));
    QCOMPARE(window->boxes[3]->fontName(), QStringLiteral("Arial"));
    QCOMPARE(window->boxes[0]->fontName(), QStringLiteral("楷体_GB2312"));
    QCOMPARE(window->boxes[1]->font().family(), QStringLiteral("Arial"));
}

void DesignerWindowBatchEditsTest::rangeRefusedChangesNothing() {
    auto window = openDesigner();
    // The whole design is copied here so the final comparison can show that no refused click
    // changed anything.
    const TemplateDesign before = window->document().design();
    // These are three refused ranges: numbers above the default count of 18, an empty item between
    // commas, and an empty range. Each of the five buttons checks the range before doing anything.
    for (const QString& range : {QStringLiteral("19,20"), QStringLiteral("2,,5"), QString()}) {
        window->panel()->rangeEdit->setText(range);
        for (QPushButton* b :
             {window->panel()->settingButton, window->panel()->matchWidthsButton,
              window->panel()->matchHeightsButton, window->panel()->insertMarksButton,
              window->panel()->deleteMarksButton})
            QTest::mouseClick(b, Qt::LeftButton);
    }
    // Three ranges times five buttons gives 15 copies of the same message. The bound of 18 in the
    // message comes from the default box count.
    QCOMPARE(
        m_dialogs.messages(),
        QStringList(15, QStringLiteral("编号范围格式不正确！范围应为 1 到 18 "
                                       "的编号，用“,”分隔，连续的编号用“-”连接，例如 2,5,8-15。")));
    QVERIFY(window->document().design() == before);
}

void DesignerWindowBatchEditsTest::rangeCountsTheBoxesTheFieldShows_data() {
    // The count is what goes into the box-count field, and leave says whether focus leaves that
    // field. Changed holds the 0-based slots expected to become left-aligned.
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("leave");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QList<int>>("changed");

    const QString countRefused =
        QStringLiteral("最多可自定义20个文本框！文本框数目应为 1 到 20 的整数。");
    // A refused count stays in the field: the range takes the boxes it shows, at most 20.
    QTest::newRow("refused 25 left in the field")
        << "25" << true << "19-20" << QStringList{countRefused} << QList<int>{18, 19};
    // A count typed and not yet left already bounds the range.
    QTest::newRow("5 typed, not left")
        << "5" << false << "7"
        << QStringList{QStringLiteral("编号范围格式不正确！范围应为 1 到 5 的编号，用“,”分隔，"
                                      "连续的编号用“-”连接，例如 2,5,8-15。")}
        << QList<int>{};
}

// The range is checked against the number the count field shows, not against the count last
// accepted.
void DesignerWindowBatchEditsTest::rangeCountsTheBoxesTheFieldShows() {
    QFETCH(QString, count);
    QFETCH(bool, leave);
    QFETCH(QString, range);
    QFETCH(QStringList, messages);
    QFETCH(QList<int>, changed);

    auto window = openDesigner();
    // leaveField commits the count and lets the count check run, which is why only the first row
    // expects the count message. setText alone only changes the field's text.
    if (leave)
        leaveField(*window, window->panel()->boxCountEdit, count);
    else
        window->panel()->boxCountEdit->setText(count);
    window->panel()->rangeEdit->setText(range);
    // Option 2 makes the named boxes left-aligned, so the alignment of each slot shows which boxes
    // the range reached.
    QTest::mouseClick(window->panel()->settingOptions[2], Qt::LeftButton);
    QTest::mouseClick(window->panel()->settingButton, Qt::LeftButton);
    QCOMPARE(m_dialogs.messages(), messages);
    // The design holds 20 boxes whatever the count is. Every slot outside changed must still have
    // the default centre alignment.
    for (int slot = 0; slot < 20; ++slot)
        QCOMPARE(window->document().design().boxes[size_t(slot)].alignment,
                 changed.contains(slot) ? TextAlignment::Left : TextAlignment::Centre);
}

QTEST_MAIN(DesignerWindowBatchEditsTest)
#include "tst_designer_window_batch_edits.moc"
