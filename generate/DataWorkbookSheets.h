#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class PendingFailure;
namespace office {
class Worksheet;
} // namespace office

inline const QString PrintSheetName = QStringLiteral("打印");
inline const QString AttachmentSheetName = QStringLiteral("附件(毕业证专用)");
inline const QString ClassStatsSheetName = QStringLiteral("分班统计(毕业证专用)");

// The three worksheets of the data workbook; a sheet whose look-up failed stays null, and every
// step on it then fails.
struct DataWorkbookSheets {
    std::shared_ptr<office::Worksheet> print;      // 打印
    std::shared_ptr<office::Worksheet> attachment; // 附件(毕业证专用)
    std::shared_ptr<office::Worksheet> classStats; // 分班统计(毕业证专用)
};

// Graduation-certificate preparation of the roster and the print sheet; returns the class
// batch list. It records its own failures and goes on as far as its rules allow.
using GraduationPreparation =
    std::function<QStringList(const DataWorkbookSheets& sheets, int attachmentLastRow,
                              int attachmentLastColumn, PendingFailure& failure)>;
