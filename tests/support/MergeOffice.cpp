/*
 * Holds the office for a merge test. start creates the host's two applications and writes the
 * workbook, and stop releases them. wordTemplate uses the word processor, so start must come
 * first.
 */
#include "MergeOffice.h"

#include "MergeFixtures.h"

void MergeOffice::start(std::unique_ptr<office::OfficeHost> host, const office::CellBlock& rows) {
    m_host = std::move(host);
    m_spreadsheet = m_host->CreateSpreadsheetApp();
    m_word = m_host->CreateWordProcessorApp();
    m_workbook = MergeFixtures::printWorkbook(*m_spreadsheet, folder(), rows);
}

void MergeOffice::stop() {
    m_word.reset();
    m_spreadsheet.reset();
    m_host.reset();
}

QString MergeOffice::wordTemplate(const QByteArray& flatOdt) {
    return MergeFixtures::savedAsWord(*m_word, folder(),
                                      QStringLiteral("template%1").arg(++m_templates), flatOdt);
}
