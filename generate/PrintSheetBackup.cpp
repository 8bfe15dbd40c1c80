/*
 * Decides whether a graduation run must back up the workbook, and makes that copy. Rows are
 * compared as joined cell texts, a free timestamped name is found beside the workbook, and the
 * file's bytes are copied through SafeFileWriter. The notice functions supply the prompt texts
 * about the rewrite, the copy made, or a copy that failed.
 */
#include "generate/PrintSheetBackup.h"

#include "base/Failure.h"
#include "base/SafeFileWriter.h"
#include "generate/CellValues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace graduation {
namespace {

// A row as one text: its cells' texts up to the last non-empty one.
QString rowKey(const QList<office::CellValue>& row) {
    QStringList cells;
    for (const office::CellValue& value : row)
        cells << cellText(value);
    // Trailing empty cells are dropped, so rows that differ only in blank trailing columns compare
    // equal, and an all-empty row gives an empty key.
    while (!cells.isEmpty() && cells.last().isEmpty())
        cells.removeLast();
    // U+001F between cells keeps "ab","c" and "a","bc" apart.
    return cells.join(QChar(0x1f));
}

} // namespace

int recordsNotFromRoster(const office::CellBlock& printRows, const office::CellBlock& rosterRows) {
    QSet<QString> roster;
    // Row 0 is the header and stays out of the set.
    for (qsizetype i = 1; i < rosterRows.size(); ++i)
        roster.insert(rowKey(rosterRows.at(i)));
    // Without matching headers no print row can come from the roster, so every non-empty row
    // counts as foreign.
    const bool sameHeader = !printRows.isEmpty() && !rosterRows.isEmpty() &&
                            rowKey(printRows.first()) == rowKey(rosterRows.first());
    int foreign = 0;
    for (qsizetype i = 1; i < printRows.size(); ++i) {
        const QString key = rowKey(printRows.at(i));
        // Empty rows never count, and repeated foreign rows each count, since only the roster side
        // is a set.
        if (!key.isEmpty() && (!sameHeader || !roster.contains(key)))
            ++foreign;
    }
    return foreign;
}

QString backupPathFor(const QString& workbookPath, const QDateTime& when) {
    const QFileInfo workbook(workbookPath);
    const QString stem = workbook.completeBaseName() + QStringLiteral("-备份-") +
                         when.toString(QStringLiteral("yyyyMMdd-HHmm"));
    // A workbook without an extension gives a copy without one, rather than a name ending in a
    // dot.
    const QString suffix =
        workbook.suffix().isEmpty() ? QString() : QLatin1Char('.') + workbook.suffix();
    const QDir folder = workbook.absoluteDir();
    QString path = folder.filePath(stem + suffix);
    // Numbering starts at 2 because the unnumbered name was the first choice.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder.filePath(QStringLiteral("%1-%2%3").arg(stem).arg(n).arg(suffix));
    return path;
}

QString backUpWorkbook(const QString& workbookPath, const QDateTime& when) {
    QFile file(workbookPath);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure::of(FailureNumber::PermissionDenied);
    const QByteArray bytes = file.readAll();
    // A read that returns fewer bytes than the file holds is an access failure, not a copy of part
    // of the file.
    if (file.error() != QFileDevice::NoError || bytes.size() != file.size())
        throw Failure::of(FailureNumber::PathFileAccess);
    const QString copy = backupPathFor(workbookPath, when);
    // The writer's own failure is rethrown unchanged, so its reason reaches the caller.
    if (const std::optional<Failure> failure = SafeFileWriter::write(copy, bytes))
        throw *failure;
    return QDir::toNativeSeparators(copy);
}

QString rewriteNotice() {
    return QStringLiteral("确定后，“打印”表和“分班统计(毕业证专用)”表将按所选班级重写。");
}

QString backupNotice(int records, const QString& backupPath) {
    return QStringLiteral("“打印”表中原有 %1 条记录不是毕业证打印写入的，"
                          "已把工作簿备份为“%2”。")
        .arg(records)
        .arg(QFileInfo(backupPath).fileName());
}

QString backupFailedText(int records, const QString& reason) {
    return QStringLiteral("“打印”表中有 %1 条记录不是毕业证打印写入的，重写前须先备份工作簿，"
                          "但备份没有成功（%2）。\n本次打印已取消，没有写入任何文件。")
        .arg(records)
        .arg(reason);
}

} // namespace graduation
