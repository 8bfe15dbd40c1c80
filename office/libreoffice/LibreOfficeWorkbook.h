#pragma once

#include "office/Spreadsheet.h"

#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/uno/Reference.hxx>

#include <memory>

namespace office::lo {

class LibreOfficeSession;

// An open Calc document, shared by its workbook object, its worksheet objects and the
// application that opened it (which closes what is left open when it quits).
struct OpenCalcDocument {
    std::weak_ptr<LibreOfficeSession> session;
    css::uno::Reference<css::sheet::XSpreadsheetDocument> document;
    QString path; // where Close(true) saves; empty for a workbook never saved
    bool closed = false;

    // Throws 462 once the workbook is closed or its application has quit.
    void ensureOpen() const;
    // Closes the document without saving; never throws.
    void discard();
};

// "Workbook" over a Calc document.
class LibreOfficeWorkbook : public Workbook {
public:
    explicit LibreOfficeWorkbook(std::shared_ptr<OpenCalcDocument> document);
    ~LibreOfficeWorkbook() override;

    QString FullName() const override;
    std::shared_ptr<Worksheet> Worksheets(const QString& name) override;
    QStringList WorksheetNames() override;
    std::shared_ptr<Worksheet> AddWorksheet(const QString& name) override;
    void SaveAs(const QString& path) override;
    void Close(bool saveChanges) override;

    // The office's filter for a file name, for loading and saving: "Calc MS Excel 2007 XML" for
    // ".xlsx", "calc8" for ".ods", "MS Excel 97" for ".xls" and unknown names.
    static QString filterForPath(const QString& path);

private:
    void save(const QString& path);

    std::shared_ptr<OpenCalcDocument> m_document;
};

} // namespace office::lo
