/*
 * Turns the parsed command line of the create command into a CreateOptions value, and supplies the
 * synopsis and option list that the parser and help text use. The names declared in options() are
 * the same names that from() looks up, so options() must be registered on the parser before from()
 * runs. from() copies every value first and then refuses in a fixed order: no --out, --graduation
 * and --classes not given together, a valued option given empty, and a --records list that
 * RecordChoice::parseNumbers rejects. The first refusal sets `error` and returns nothing.
 */
#include "batch/CreateOptions.h"

#include <QCommandLineParser>

// Names the same eleven options that options() declares, so the usage line and the parser agree.
QString CreateOptions::synopsis() {
    return QStringLiteral("--out DIR [--app-folder DIR] [--data FILE] [--pdf] [--print PRINTER] "
                          "[--shrink-to-fit] [--photos DIR] [--graduation --classes TEXT] "
                          "[--find TEXT] [--records LIST]");
}

QList<QCommandLineOption> CreateOptions::options() {
    // Entries with a third string (the value name) take a value. The three with only a name and
    // description (pdf, shrink-to-fit, graduation) are switches, read with isSet.
    return {
        {QStringLiteral("out"), QStringLiteral("输出文件夹（必需；不存在时新建）"),
         QStringLiteral("DIR")},
        {QStringLiteral("app-folder"), QStringLiteral("代替程序文件夹的文件夹"),
         QStringLiteral("DIR")},
        {QStringLiteral("data"),
         QStringLiteral("要合并的数据：工作簿（.xls、.xlsx、.ods）或名单（.csv、."
                        "txt），代替程序文件夹中的套打数据"),
         QStringLiteral("FILE")},
        {QStringLiteral("pdf"), QStringLiteral("另把每个生成的文档导出为旁边的 PDF")},
        {QStringLiteral("shrink-to-fit"),
         QStringLiteral("把宽于文本框的值缩小（最小到 70%），只报告仍放不下的")},
        {QStringLiteral("photos"),
         QStringLiteral("照片框取照片的文件夹（默认为数据工作簿旁的“照片”文件夹）"),
         QStringLiteral("DIR")},
        {QStringLiteral("print"), QStringLiteral("把每个生成的文档按 100% 送到这台 CUPS 打印机"),
         QStringLiteral("PRINTER")},
        {QStringLiteral("graduation"), QStringLiteral("毕业证打印（须与 --classes 同用）")},
        {QStringLiteral("classes"), QStringLiteral("要打印的班级，如 1,3,7-10"),
         QStringLiteral("TEXT")},
        {QStringLiteral("find"),
         QStringLiteral("补打：只合并某个值等于 TEXT 的记录（姓名、学号、身份证号……），"
                        "文档名后加“(补打)”"),
         QStringLiteral("TEXT")},
        {QStringLiteral("records"),
         QStringLiteral(
             "补打：只合并这些记录，如 2,4-7（1 为第一条记录；毕业证打印时在所选班级中数），"
             "文档名后加“(补打)”"),
         QStringLiteral("LIST")},
    };
}

std::optional<CreateOptions> CreateOptions::from(const QCommandLineParser& parser, QString& error) {
    CreateOptions options;
    options.outputFolder = parser.value(QStringLiteral("out"));
    options.appFolder = parser.value(QStringLiteral("app-folder"));
    options.dataFile = parser.value(QStringLiteral("data"));
    options.pdf = parser.isSet(QStringLiteral("pdf"));
    options.shrinkToFit = parser.isSet(QStringLiteral("shrink-to-fit"));
    options.printer = parser.value(QStringLiteral("print"));
    options.photoFolder = parser.value(QStringLiteral("photos"));
    options.graduation = parser.isSet(QStringLiteral("graduation"));
    options.classes = parser.value(QStringLiteral("classes"));
    // value() is empty both for an absent --out and for one given with an empty value, so this one
    // test refuses both.
    if (options.outputFolder.isEmpty()) {
        error = QStringLiteral("须用 --out DIR 指定输出文件夹");
        return std::nullopt;
    }
    // Comparing the two flags refuses only the lopsided cases: --graduation without --classes, or
    // --classes without --graduation. Giving both, or neither, passes.
    if (options.graduation != parser.isSet(QStringLiteral("classes"))) {
        error = QStringLiteral("--graduation 与 --classes TEXT 须同时给出");
        return std::nullopt;
    }
    for (const QString& name :
         {QStringLiteral("app-folder"), QStringLiteral("data"), QStringLiteral("print"),
          QStringLiteral("photos"), QStringLiteral("find"), QStringLiteral("records")}) {
        // An option given with an empty value, such as --data "", is refused rather than read as
        // absent, which would fall back to the program folder's data or the default photo folder.
        if (parser.isSet(name) && parser.value(name).isEmpty()) {
            error = QStringLiteral("选项 --%1 的值为空").arg(name);
            return std::nullopt;
        }
    }
    // Copied after the empty-value check, so a given --find always carries text, and an absent one
    // stays empty.
    options.records.find = parser.value(QStringLiteral("find"));
    // Only a given --records is parsed. Otherwise records.numbers keeps RecordChoice's default.
    // The refusal message repeats the list as typed.
    if (parser.isSet(QStringLiteral("records"))) {
        const QString list = parser.value(QStringLiteral("records"));
        const std::optional<QList<int>> numbers = RecordChoice::parseNumbers(list);
        if (!numbers) {
            error = QStringLiteral("--records 须为记录号，如 2,4-7（1 为第一条记录）：") + list;
            return std::nullopt;
        }
        options.records.numbers = *numbers;
    }
    return options;
}
