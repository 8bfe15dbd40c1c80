/*
 * Turns a recorded run failure into the one message the clerk sees. RunFailure::text picks a
 * wording by cause and fills in what the failure carries: the file name, the sheet names or the
 * output folder. numbered then appends the failure number. Each cause the clerk can put right gets
 * its own advice, while ProgramFault leaves the switch for the run-time error report.
 */
#include "generate/RunFailure.h"

#include "base/OfficeInternals.h"
#include "base/PendingFailure.h"

#include <QFileInfo>

namespace {

QString fileName(const QString& path) {
    return QFileInfo(path).fileName();
}

// Every message ends with the failure number in full-width parentheses, so number 1004 is appended
// after the text as the bracketed 错误 1004.
QString numbered(const QString& text, std::int32_t number) {
    return text + QStringLiteral("（错误 %1）").arg(number);
}

// Wraps each name in curly quotes and joins them with the enumeration comma, so {打印, 名单} reads
// “打印”、“名单”; an empty list gives an empty string.
QString quotedList(const QStringList& names) {
    QStringList quoted;
    for (const QString& name : names)
        quoted << QStringLiteral("“") + name + QStringLiteral("”");
    return quoted.join(QStringLiteral("、"));
}

} // namespace

QString RunFailure::text() const {
    const QString name = fileName(file);
    // kind and format are used only by the Damaged and OldFormat messages; isDocument decides
    // whether the advice speaks of the template document or the workbook, and which old binary
    // format to save it as.
    const QString kind =
        isDocument ? QStringLiteral("文字处理文档") : QStringLiteral("电子表格文件");
    const QString format = isDocument ? QStringLiteral("Word 97-2003 文档（.doc）")
                                      : QStringLiteral("Excel 97-2003 工作簿（.xls）");
    switch (cause) {
    case RunFailureCause::MissingSheet: {
        QString text = name + QStringLiteral(" 里没有名为“") + sheet + QStringLiteral("”的工作表");
        // The sheets the workbook does have are listed only when there are some, so an empty
        // `sheets` leaves just the statement of what is missing.
        if (!sheets.isEmpty())
            text += QStringLiteral("，只有") + quotedList(sheets);
        // The print sheet gets advice on how that sheet must be laid out, with field names in the
        // first row; any other missing sheet gets the message that names both graduation sheets.
        if (sheet == QStringLiteral("打印"))
            return numbered(text + QStringLiteral("。请把要套打的数据放在名为“打印”的工作表中，"
                                                  "第一行为字段名。"),
                            number);
        return numbered(text + QStringLiteral("。毕业证打印需要“附件(毕业证专用)”和"
                                              "“分班统计(毕业证专用)”两个工作表，请补上后再试。"),
                        number);
    }
    case RunFailureCause::NoRecords:
        return numbered(name + QStringLiteral(" 的“打印”工作表只有第一行的字段名，没有要套打的"
                                              "记录。请从第二行起每行填写一条记录（A 列不能空着），"
                                              "保存后再试。"),
                        number);
    case RunFailureCause::PasswordProtected:
        return numbered(name + QStringLiteral(" 设有密码，Stencilry 无法打开它。请在原来的程序里"
                                              "去掉密码后保存，再试。"),
                        number);
    case RunFailureCause::Damaged:
        return numbered(name + QStringLiteral(" 已损坏，或者不是") + kind +
                            QStringLiteral("。请用办公软件打开检查，另存为") + format +
                            QStringLiteral("后再试。"),
                        number);
    case RunFailureCause::OldFormat:
        return numbered(name +
                            QStringLiteral(" 是办公软件已无法打开的旧格式。请用原来的程序把它"
                                           "另存为") +
                            format + QStringLiteral("后再试。"),
                        number);
    case RunFailureCause::Locked: {
        QString text = name + QStringLiteral(" 正在另一个程序中打开。请在那个程序里保存并关闭它，"
                                             "然后再试。");
        // The lock-file hint is added only when the run found such a file; it is named without its
        // folder, since it lies beside the locked file.
        if (!lockFile.isEmpty())
            text += QStringLiteral("如果并没有程序打开它，请删除同一文件夹中的“") +
                    fileName(lockFile) + QStringLiteral("”。");
        return numbered(text, number);
    }
    case RunFailureCause::OutputNotWritable:
        // The output causes show `file` in full rather than its name, because there it is the
        // folder and the clerk has to recognise which one.
        return numbered(QStringLiteral("无法在输出文件夹“") + file +
                            QStringLiteral("”中写入文件：没有写入权限。请另选一个输出文件夹，"
                                           "或请管理员开放这个文件夹的写入权限。"),
                        number);
    case RunFailureCause::OutputDiskFull:
        return numbered(QStringLiteral("输出文件夹“") + file +
                            QStringLiteral("”所在的磁盘已满。请腾出磁盘空间或另选一个输出文件夹，"
                                           "然后再试。"),
                        number);
    case RunFailureCause::OutputUnusable:
        return numbered(QStringLiteral("无法把套打文档保存到输出文件夹“") + file +
                            QStringLiteral("”。请确认这个文件夹存在并且可以写入，"
                                           "或另选一个输出文件夹。"),
                        number);
    case RunFailureCause::WorkbookNotSaved:
        return numbered(QStringLiteral("无法保存 ") + name +
                            QStringLiteral("，它仍是本次运行之前的样子，没有生成套打文档。请确认它"
                                           "所在的文件夹可以写入、磁盘没有满，然后再试。"),
                        number);
    case RunFailureCause::OfficeCannotStart:
        return numbered(QStringLiteral("无法启动办公软件 LibreOffice。请确认已安装 LibreOffice 的"
                                       "文字处理和电子表格组件，关闭其他程序后再试；仍不行请"
                                       "重新启动电脑。"),
                        number);
    case RunFailureCause::OfficeStopped:
        return numbered(QStringLiteral("办公软件在套打 ") + name +
                            QStringLiteral(" 时意外退出，没有生成套打文档。模板里可能有办公软件无法"
                                           "套打的内容：请在文字处理软件里打开它，删去脚注、尾注、"
                                           "域或目录等内容后另存为Word 97-2003 文档（.doc），"
                                           "再创建。办公软件会重新启动。"),
                        number);
    case RunFailureCause::ProgramFault:
        break;
    }
    // ProgramFault breaks out of the switch to reach this; its description goes through
    // withoutOfficeInternals first, because the recorded description may hold office internals
    // meant for the log only.
    return runTimeErrorText(number, withoutOfficeInternals(description));
}
