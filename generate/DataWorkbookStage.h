#pragma once

#include "generate/WorkbookHandover.h"

#include <functional>
#include <memory>

class PendingFailure;
namespace office {
class Workbook;
class Worksheet;
} // namespace office

inline const QString PrintSheetName = QStringLiteral("打印");
inline const QString AttachmentSheetName = QStringLiteral("附件(毕业证专用)");
inline const QString ClassStatsSheetName = QStringLiteral("分班统计(毕业证专用)");

// The three worksheets of the data workbook; a slot stays empty when its look-up failed.
struct DataWorkbookSheets {
    std::shared_ptr<office::Worksheet> print;
    std::shared_ptr<office::Worksheet> attachment;
    std::shared_ptr<office::Worksheet> classStats;
};

// Graduation-certificate preparation of the roster and the print sheet; returns the class
// batch list. It records its own failures and goes on as far as its rules allow.
using GraduationPreparation =
    std::function<QStringList(const DataWorkbookSheets& sheets, int attachmentLastRow,
                              int attachmentLastColumn, PendingFailure& failure)>;

// The spreadsheet stage of a generation run: looks up the sheets, lets graduation mode
// prepare them, reads what the merge needs and closes the workbook. Every step that fails is
// recorded in `failure` and the stage goes on with the next one. Outside graduation mode the
// workbook is closed without saving (the run changes nothing in it); in graduation mode it is
// saved only when every step of the stage succeeded, and otherwise left as it was on disk. When
// the user cancels the class prompt, or the prompt refuses the run, it is closed without saving
// and the handover says so. `workbook` may be null (the open failed); its steps then fail in turn.
WorkbookHandover PrepareDataWorkbook(office::Workbook* workbook, bool graduationMode,
                                     const GraduationPreparation& graduation,
                                     DataWorkbookSheets& sheets, PendingFailure& failure);

// Throws the failure of a step that needs an object an earlier failed step never made.
[[noreturn]] void throwObjectRequired();

template <class T> T& required(T* object) {
    if (!object)
        throwObjectRequired();
    return *object;
}
template <class T> T& required(const std::shared_ptr<T>& object) {
    return required(object.get());
}
template <class T> T& required(const std::unique_ptr<T>& object) {
    return required(object.get());
}
