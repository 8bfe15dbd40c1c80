#pragma once

#include <QString>

struct TemplateDesign;

// The line-up sheet of a design, printed on plain paper and held against a blank form: a page of
// the design's size with each box in use as a thin outline where the template puts it (the
// design's offset included), its number in the top-left corner and its text in the middle, and
// millimetre rulers along the top and left edges.
namespace TestSheet {

// Writes the sheet as a PDF. False, with `error` set, when the design's page size, box count or
// offset cannot be read or the file cannot be written.
bool write(const TemplateDesign& design, const QString& pdfPath, QString& error);

} // namespace TestSheet
