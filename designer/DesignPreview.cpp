/*
 * Starts a word processor and reads the data workbook's print sheet on start, keeps both until
 * stop, and lays the current record's values over the design surface in an overlay. Each design
 * change redraws the current record while the preview shows. The boxes underneath are disabled
 * meanwhile; stop enables them again, quits the word processor and resets the record to 1.
 */
#include "designer/DesignPreview.h"

#include "base/Dialogs.h"
#include "base/DocumentPaths.h"
#include "base/Failure.h"
#include "base/OfficeInternals.h"
#include "base/PendingFailure.h"
#include "design/SettingsStore.h"
#include "designer/BoxEdit.h"
#include "designer/DesignSurface.h"
#include "designer/DesignerDocument.h"
#include "generate/RecordPreview.h"
#include "office/OfficeHost.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

DesignPreview::DesignPreview(const AppContext& context, DesignSurface* surface,
                             const DesignerDocument* document, QObject* parent)
    : QObject(parent), m_context(context), m_surface(surface), m_document(document) {
    // A preview that shows follows every change of the design.
    connect(document, &DesignerDocument::changed, this, [this] {
        // The connection lasts as long as this object; while no preview shows, a design change
        // does nothing here.
        if (isActive())
            refresh();
    });
}

DesignPreview::~DesignPreview() {
    stop();
}

int DesignPreview::recordCount() const {
    return m_preview ? m_preview->recordCount() : 0;
}

void DesignPreview::report(std::int32_t number, const QString& description) {
    m_context.dialogs.message(failureForClerk(QStringLiteral("预览失败："), number, description));
}

bool DesignPreview::start() {
    if (m_preview)
        return true;
    const QString workbook = DataWorkbookPath(m_context.appFolder);
    // Checked before any word processor is started, so a missing workbook needs no office launch.
    if (!QFileInfo(workbook).isFile()) {
        m_context.dialogs.message(QStringLiteral("在“") +
                                  QDir::toNativeSeparators(m_context.appFolder) +
                                  QStringLiteral("”下未找到套打数据，无法预览！"));
        return false;
    }
    PendingFailure failure;
    std::unique_ptr<office::WordProcessorApp> word;
    std::unique_ptr<RecordPreview> preview;
    // step returns false when the lambda fails and keeps the failure's number and description for
    // the messages below.
    const bool read = failure.step([&] {
        word = m_context.office.CreateWordProcessorApp();
        preview = std::make_unique<RecordPreview>(*word, workbook);
    });
    // Quits a word processor that was started but is not kept; a failure while quitting is dropped
    // so the first message stands.
    const auto letGo = [&word] {
        PendingFailure ignored;
        if (word)
            ignored.step([&] { word->Quit(); });
    };
    if (!read) {
        letGo();
        // This failure number is taken to mean the workbook has no print sheet.
        if (failure.number() == FailureNumber::SubscriptOutOfRange)
            m_context.dialogs.message(QStringLiteral("“") + QFileInfo(workbook).fileName() +
                                      QStringLiteral("”中没有“打印”表，无法预览！"));
        else
            report(failure.number(), failure.description());
        return false;
    }
    if (preview->recordCount() == 0) {
        letGo();
        m_context.dialogs.message(QStringLiteral("“打印”表中没有记录，无法预览！"));
        return false;
    }
    // Ownership moves only after every check, so isActive stays false after any failed start.
    m_word = std::move(word);
    m_preview = std::move(preview);
    m_overlay = new PreviewOverlay(m_surface);
    // The boxes under the preview take no typing while it shows.
    for (BoxEdit* box : m_surface->boxes())
        box->setEnabled(false);
    m_overlay->show();
    m_overlay->raise();
    showRecord(1);
    return true;
}

void DesignPreview::stop() {
    if (!m_preview)
        return;
    // The overlay may already be gone with the surface; the QPointer then yields null and the
    // delete does nothing.
    delete m_overlay.data();
    if (m_surface)
        for (BoxEdit* box : m_surface->boxes())
            box->setEnabled(true);
    // The preview, built on the word processor, is released before the processor quits.
    m_preview.reset();
    PendingFailure ignored;
    ignored.step([&] { m_word->Quit(); });
    m_word.reset();
    m_record = 1;
}

QString DesignPreview::photoFolder() const {
    // The one the user chose for the merge, else 照片 beside the data workbook.
    if (m_document) {
        const QString chosen = m_document->store().photoFolder();
        if (!chosen.isEmpty())
            return chosen;
    }
    return QFileInfo(DataWorkbookPath(m_context.appFolder)).dir().filePath(QStringLiteral("照片"));
}

void DesignPreview::showRecord(int record) {
    if (!m_preview || !m_overlay)
        return;
    // start rejects an empty sheet, so the range is never empty: with 12 records, 0 shows record 1
    // and 20 shows record 12.
    m_record = std::clamp(record, 1, m_preview->recordCount());
    if (!m_document)
        return;
    const TemplateDesign design = m_document->design();
    QList<PreviewBox> boxes;
    QList<int> inUse; // the slots of the boxes in use
    for (int slot = 0; slot < MaxBoxes; ++slot) {
        const FieldBox& box = design.boxes[size_t(slot)];
        if (!box.visible)
            continue;
        boxes.append(PreviewBox{box.text, box.fontName, box.fontSize.toDouble(), box.width,
                                box.height, design.vertical != 0, box.kind});
        // If slots 0 and 3 are visible, inUse is {0, 3} and values[1] goes to slot 3.
        inUse.append(slot);
    }
    QList<PreviewValue> values;
    PendingFailure failure;
    if (!failure.step([&] { values = m_preview->show(boxes, m_record); })) {
        report(failure.number(), failure.description());
        return;
    }
    QList<PreviewOverlay::Item> items;
    for (qsizetype i = 0; i < inUse.size(); ++i)
        items.append(PreviewOverlay::Item{inUse[i], values[i]});
    m_overlay->setItems(items, design.vertical != 0, photoFolder());
}
