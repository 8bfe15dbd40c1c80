#pragma once

#include "office/OfficeHost.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// What a merge test holds while it runs: a scratch folder, the office with its spreadsheet and
// word processor, and the data workbook in that folder. The folder is made when the object is;
// the office starts with start() and is closed by stop() or when the object goes.
class MergeOffice {
public:
    // Whether the scratch folder could be made.
    bool isValid() const { return m_folder.isValid(); }

    // Starts the office's applications on `host` and writes the data workbook "套打数据.xls",
    // its sheet 打印 holding `rows` (field names first).
    void start(std::unique_ptr<office::OfficeHost> host, const office::CellBlock& rows);
    // Closes the word processor, the spreadsheet and the office, in that order.
    void stop();

    office::OfficeHost& host() { return *m_host; }
    office::WordProcessorApp& word() { return *m_word; }
    // The data workbook's path.
    const QString& workbook() const { return m_workbook; }
    // The scratch folder's path.
    QString folder() const { return m_folder.path(); }
    // The path of `name` in the scratch folder.
    QString path(const QString& name) const { return m_folder.filePath(name); }

    // The flat document saved by the office as the Word 97-2003 file templateN.doc in the
    // scratch folder, N counting this object's templates from 1; its path, empty when the flat
    // file could not be written.
    QString wordTemplate(const QByteArray& flatOdt);

private:
    QTemporaryDir m_folder;
    std::unique_ptr<office::OfficeHost> m_host;
    std::unique_ptr<office::SpreadsheetApp> m_spreadsheet;
    std::unique_ptr<office::WordProcessorApp> m_word;
    QString m_workbook;
    int m_templates = 0;
};
