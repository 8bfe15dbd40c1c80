#pragma once

#include "base/AppContext.h"
#include "design/TemplateDesign.h"
#include "designer/PreviewOverlay.h"

#include <QObject>
#include <QPointer>

#include <memory>

class DesignSurface;
class DesignerDocument;
class RecordPreview;
namespace office {
class WordProcessorApp;
} // namespace office

// The designer's preview of a record: reads the print sheet of the data workbook in the program
// folder through a word processor of its own (kept while the preview shows, so that another
// record is measured at once), and shows one record of the document's design over the design
// surface, again after every change of the design. Showing and leaving it change nothing of the
// design.
class DesignPreview : public QObject {
    Q_OBJECT

public:
    DesignPreview(const AppContext& context, DesignSurface* surface,
                  const DesignerDocument* document, QObject* parent = nullptr);
    ~DesignPreview() override;

    // Reads the print sheet and shows record 1. False, after a message, when the workbook or its
    // print sheet is missing, the sheet holds no record, or the office failed; nothing shows then.
    bool start();
    // Hides the preview and lets the word processor go.
    void stop();
    bool isActive() const { return m_preview != nullptr; }

    int recordCount() const;
    int record() const { return m_record; }
    // Shows record `record` (from 1) of the design as it is now.
    void showRecord(int record);
    // Shows the current record again, for a design that changed.
    void refresh() { showRecord(m_record); }

    PreviewOverlay* overlay() const { return m_overlay.data(); }
    // Where photo boxes find their photos: the folder chosen for the merge, else 照片 beside
    // the data workbook.
    QString photoFolder() const;

private:
    void report(std::int32_t number, const QString& description);

    AppContext m_context;
    // Either may be gone first when the window closes.
    QPointer<DesignSurface> m_surface;
    QPointer<const DesignerDocument> m_document;
    QPointer<PreviewOverlay> m_overlay;
    std::unique_ptr<office::WordProcessorApp> m_word;
    std::unique_ptr<RecordPreview> m_preview;
    int m_record = 1;
};
