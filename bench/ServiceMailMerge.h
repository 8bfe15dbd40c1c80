#pragma once

#include "office/WordProcessor.h"

#include <QString>

#include <chrono>

// LibreOffice's own mail merge (com.sun.star.text.MailMerge) on the same template and data, the
// way the office offers it: a data source registered over the workbook (sdbc:calc), the
// placeholders turned into database fields bound to it, the merge run into a new document
// (OutputType SHELL) and that document stored as .doc.
namespace ServiceMailMerge {

struct Times {
    double mergeSeconds = 0;
    double saveSeconds = 0;
};

// The office's merge of 2,000 records takes about 4 minutes on a 2-core machine: its call limit
// leaves room for a machine under load.
inline constexpr std::chrono::minutes CallLimit{15};

Times run(office::WordProcessorApp& word, const QString& templatePath, const QString& workbookPath,
          const QString& outputPath, const QString& workFolder);

} // namespace ServiceMailMerge
