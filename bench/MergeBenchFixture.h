#pragma once

#include "office/OfficeHost.h"

#include <QString>

// The template and the workbook the merge benchmark runs on: a certificate page of 235 x 164 mm
// with twelve boxes (eight fields, four fixed texts) and a sheet 打印 of generated graduates.
namespace MergeBenchFixture {

extern const QStringList FieldNames;

// What a template holds besides its twelve text boxes.
enum class ExtraBoxes {
    None,
    // A 25 x 35 mm photo box showing the photo named by the certificate number, and a
    // 25 x 25 mm QR code box holding a verification address that ends in that number.
    PhotoAndQrCode,
};

// Writes the template as a .doc through the word processor, box by box.
void writeTemplate(office::WordProcessorApp& word, const QString& path,
                   ExtraBoxes extra = ExtraBoxes::None);
// The same boxes, and besides them body text, a picture and a drawn shape holding text.
void writeRichTemplate(office::WordProcessorApp& word, const QString& path);
// The certificate number of the graduate in row `index` (from 0) of the workbook.
QString certificateNumber(int index);
// Writes a workbook whose sheet 打印 holds `records` graduates.
void writeWorkbook(office::SpreadsheetApp& spreadsheet, const QString& path, int records);
// Turns every box whose whole text is one known placeholder into a merge field.
void convertPlaceholders(office::Document& document, const QStringList& fieldNames);

} // namespace MergeBenchFixture
