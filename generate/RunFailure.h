#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// Why a generation run failed, in the terms of what the clerk can do about it. Every cause but
// ProgramFault is something the clerk can put right; ProgramFault is a fault of Stencilry itself.
enum class RunFailureCause {
    ProgramFault,
    MissingSheet,      // the workbook lacks `sheet` (打印, or a graduation sheet); `sheets`
                       // holds those it has
    NoRecords,         // 打印 has its header row but no records
    PasswordProtected, // `file` opens only with a password
    Damaged,           // `file` is damaged or is not a workbook / document at all
    OldFormat,         // `file` is in a format too old for the office to open
    Locked,            // `file` is open in another program; `lockFile` is that program's mark
    OutputNotWritable, // the output folder refuses files (permissions, a read-only disk)
    OutputDiskFull,    // the disk of the output folder is full
    OutputUnusable,    // the output folder is missing or cannot hold the documents otherwise
    WorkbookNotSaved,  // the prepared workbook could not be saved back (graduation mode)
    OfficeCannotStart, // the office does not start
    OfficeStopped,     // the office ended while it merged the template `file`
};

// What the run tells the clerk when it failed: the cause and the failure number the run
// recorded (the number the clerk reads out on the phone).
struct RunFailure {
    RunFailureCause cause = RunFailureCause::ProgramFault;
    std::int32_t number = 0;
    QString description; // as recorded; may hold the office's internals, for the log only
    QString file;        // the file or folder the failure is about, native separators
    QString lockFile;    // Locked: the other program's lock file beside `file`
    QString sheet;       // MissingSheet: the sheet the run needs
    QStringList sheets;  // MissingSheet: the workbook's sheets
    bool isDocument =
        false; // Damaged, OldFormat, PasswordProtected: the template, not the workbook

    // The one message of a failed run: what went wrong, what to do, then "（错误 N）". A fault of
    // the program keeps the run-time error report with a description cleared of office internals.
    QString text() const;
};
