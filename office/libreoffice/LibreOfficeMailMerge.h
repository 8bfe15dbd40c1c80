#pragma once

#include "office/WordProcessor.h"

#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/uno/Reference.hxx>

#include <memory>

namespace office::lo {

class LibreOfficeSession;

// The mail merge of a Writer main document (Document::Merge). OpenDataSource sets the main
// document's settings CurrentDatabaseDataSource, CurrentDatabaseCommand and
// CurrentDatabaseCommandType, to which LibreOfficeDocument::ConvertToMergeField binds the fields
// it inserts (see WriterTextFrames.h), and reads the query's worksheet once, as the
// spreadsheet shows it ("SELECT * FROM `打印$`": field names from row 1, one record per row).
//
// Execute does not use the office's own mail merge (slow, and it leaks): it reads the main
// document's page and text frames, writes one document in which each record of the span fills
// the template's pages with its values in the converted boxes (see MergeLayout.h for how the
// boxes are laid out), and has the office open it as a new, untitled document. A merge of 2,000
// records into a 12-box page and its .doc save take a few seconds; bench/README.md has figures.
// Setting STENCILRY_MERGE_TRACE prints the time of each step on standard error.
std::unique_ptr<MailMerge>
createLibreOfficeMailMerge(std::shared_ptr<LibreOfficeSession> session,
                           css::uno::Reference<css::lang::XComponent> mainDocument);

} // namespace office::lo
