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
// it inserts (see LibreOfficeDocument.h).
std::unique_ptr<MailMerge>
createLibreOfficeMailMerge(std::shared_ptr<LibreOfficeSession> session,
                           css::uno::Reference<css::lang::XComponent> mainDocument);

} // namespace office::lo
