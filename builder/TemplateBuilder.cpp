/*
 * Runs the designer's Apply with a word processor started and quit within one call. The order is
 * fixed: the hooks' input check, then the word processor starts, then the insert question, then
 * the design is saved through the hooks, then every box in use is turned into a text-box
 * definition and checked, and only then is a document opened or created. PendingFailure captures
 * the number and description of whatever a step throws, so each stage's failure ends in one
 * branch. Every failure branch after the word processor exists quits it through quitQuietly, so no
 * path leaves it running.
 */
#include "builder/TemplateBuilder.h"

#include "base/Dialogs.h"
#include "base/Failure.h"
#include "base/OfficeInternals.h"
#include "base/PendingFailure.h"
#include "builder/TemplateGeometry.h"
#include "design/DecimalText.h"
#include "design/TemplateDesign.h"
#include "office/OfficeHost.h"

#include <QDir>
#include <QList>

#include <cmath>
#include <memory>
#include <optional>

const QString TemplateBuilder::InsertQuestion =
    QStringLiteral("将 当前设计模板 插入到 已有模板 前吗？");
const QString TemplateBuilder::OpenTitle = QStringLiteral("打开已有模板");
const QString TemplateBuilder::OpenFilter = QStringLiteral("word文档(*.doc)|*.doc");

// Joins the folder and TemplateDocumentName and gives native separators, so it shows backslashes
// on Windows.
QString templateDocumentPath(const QString& appFolder) {
    return QDir::toNativeSeparators(QDir(appFolder).filePath(TemplateDocumentName));
}

QString TemplateBuilder::builtMessage(const QString& appFolder) {
    return QStringLiteral("套打模板已生成，保存在“") + QDir::toNativeSeparators(appFolder) +
           QStringLiteral("”下！");
}

TemplateBuilder::TemplateBuilder(Dialogs& dialogs, office::OfficeHost& office,
                                 const QString& appFolder)
    : m_dialogs(dialogs), m_office(office), m_appFolder(appFolder) {}

// Every failure message goes through here with the same prefix, whatever stage failed.
void TemplateBuilder::reportFailure(std::int32_t number, const QString& description) {
    m_dialogs.message(failureForClerk(QStringLiteral("应用失败："), number, description));
}

namespace {

// A page side in points, from the millimetres of the design's text.
double pageSidePoints(office::WordProcessorApp& word, const QString& millimetres) {
    // A side that is not a number throws TypeMismatch; inside a failure step it becomes the
    // reported failure. Millimetres become centimetres first, so 210 gives 21 cm, about 595
    // points.
    const std::optional<double> value = readNumber(millimetres);
    if (!value)
        throw Failure::of(FailureNumber::TypeMismatch);
    return word.CentimetersToPoints(*value / 10);
}

// Quits and releases the word processor; a failure to quit changes nothing for the caller.
void quitQuietly(std::unique_ptr<office::WordProcessorApp>& word) {
    if (!word)
        return;
    // Any failure of Quit is captured by this PendingFailure and dropped. The reset runs either
    // way, so word is empty afterwards and a second call returns at once.
    PendingFailure ignored;
    ignored.step([&] { word->Quit(); });
    word.reset();
}

} // namespace

TemplateBuilder::Outcome TemplateBuilder::apply(const ApplyHooks& hooks) {
    // Refused returns before any word processor is started, so there is nothing to quit.
    if (!hooks.inputCheckPass())
        return Outcome::Refused;

    PendingFailure failure;
    std::unique_ptr<office::WordProcessorApp> word;
    // When starting fails, word stays empty, so the failure is only reported and nothing is quit.
    if (!failure.step([&] { word = m_office.CreateWordProcessorApp(); })) {
        reportFailure(failure.number(), failure.description());
        return Outcome::Failed;
    }

    // Asked before anything is written: dismissing the question cancels the whole Apply.
    const Dialogs::Answer answer = m_dialogs.askYesNo(InsertQuestion);
    if (answer == Dialogs::Answer::Dismissed) {
        quitQuietly(word);
        return Outcome::Cancelled;
    }
    // Only Yes inserts in front of an existing document; No builds a new template.
    const bool insertInFront = answer == Dialogs::Answer::Yes;

    // saveDesign shows its own message, so this branch quits without calling reportFailure.
    if (!hooks.saveDesign()) {
        quitQuietly(word);
        return Outcome::Failed;
    }
    // Read after the save, so the boxes come from the design as it was written.
    const TemplateDesign design = hooks.savedDesign();

    // The geometry of the boxes in use, in points.
    QList<office::TextBoxDefinition> boxes;
    // The first throw ends the step; any boxes already appended are dropped with the failure path.
    const bool geometryOk = failure.step([&] {
        const std::optional<int> count = design.boxCountValue();
        if (!count)
            throw Failure::of(FailureNumber::InvalidPropertyValue);
        const std::optional<QPoint> offset = offsetParts(design.offset);
        if (!offset)
            throw Failure::of(FailureNumber::TypeMismatch);
        // Offset "1,0" gives dx 57 and dy 0 twips, added to every box.
        const int dx = offsetTwips(offset->x());
        const int dy = offsetTwips(offset->y());
        // Only the first count slots become boxes, in slot order.
        for (int slot = 0; slot < *count; ++slot)
            boxes.append(textBoxDefinition(design.boxes[size_t(slot)], dx, dy,
                                           textOrientation(design.vertical)));
        // Never a page of no size or a box out of all measure, whatever the design held.
        for (const QString& side : {design.pageWidth, design.pageHeight}) {
            const std::optional<double> millimetres = readNumber(side);
            if (!millimetres)
                throw Failure::of(FailureNumber::TypeMismatch);
            // A side such as "210" passes; "0" or "-5" is refused before any document exists.
            if (*millimetres <= 0)
                throw Failure::of(FailureNumber::InvalidPropertyValue);
        }
        // A non-finite edge or size of any box fails the whole Apply with Overflow.
        for (const office::TextBoxDefinition& box : boxes) {
            if (!std::isfinite(box.left) || !std::isfinite(box.top) || !std::isfinite(box.width) ||
                !std::isfinite(box.height))
                throw Failure::of(FailureNumber::Overflow);
        }
    });
    if (!geometryOk) {
        quitQuietly(word);
        reportFailure(failure.number(), failure.description());
        return Outcome::Failed;
    }

    // Asked only after the geometry passed; a chooseExisting hook replaces the default dialog
    // opened in the program folder.
    QString existingPath;
    if (insertInFront)
        existingPath = hooks.chooseExisting
                           ? hooks.chooseExisting(OpenTitle, OpenFilter)
                           : m_dialogs.openFile(OpenTitle, OpenFilter, m_appFolder);

    std::shared_ptr<office::Document> document;
    const bool built = failure.step([&] {
        word->SetScreenUpdating(false);
        word->SetVisible(false);
        if (insertInFront) {
            // Returning early leaves the step successful with no document; the cancelled insert is
            // handled after the step.
            if (existingPath.isEmpty())
                return;
            document = word->DocumentsOpen(existingPath);
            // The existing document gets a new first page and is saved under its own name by the
            // Close(true) below.
            document->InsertNewFirstPage();
        } else {
            document = word->DocumentsAdd();
            // Saved as the template path before the page setup, so the Close(true) below writes to
            // that path.
            document->SaveAs(templateDocumentPath(m_appFolder));
            document->ApplyPageSetup(newTemplatePageSetup(
                pageSidePoints(*word, design.pageWidth), pageSidePoints(*word, design.pageHeight)));
        }
        document->ClearHeaderFooter();
        for (const office::TextBoxDefinition& box : boxes)
            document->AddTextbox(box);
        // Closing and releasing both inside the step means a successful build leaves nothing for
        // the cleanup below; a throw before this leaves document held.
        document->Close(true);
        document.reset();
        word->Quit();
        word.reset();
    });

    if (!built) {
        // Close(false) leaves the file as it was on disk; a failure to close is ignored.
        if (document) {
            PendingFailure ignored;
            ignored.step([&] { document->Close(false); });
            document.reset();
        }
        quitQuietly(word);
        reportFailure(failure.number(), failure.description());
        return Outcome::Failed;
    }
    // In this case the step returned before its Quit, so the word processor is still running and
    // must be quit here.
    if (insertInFront && existingPath.isEmpty()) {
        quitQuietly(word);
        return Outcome::Cancelled;
    }
    m_dialogs.message(builtMessage(m_appFolder));
    return Outcome::Built;
}
