#include "batch/ApplyCommand.h"

#include "base/SharedRegex.h"
#include "batch/BatchOptions.h"
#include "batch/ConsoleDialogs.h"
#include "builder/TemplateBuilder.h"
#include "design/DesignChecks.h"
#include "design/SettingsFile.h"
#include "design/SettingsLocation.h"
#include "design/SettingsStore.h"
#include "design/TemplateDesign.h"
#include "design/OffsetCheck.h"
#include "office/OfficeHost.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

// The designer's current settings file as the designer finds it when it opens: the remembered
// file if it exists, otherwise options.txt in the program folder. The store is only read.
SettingsLocation designerSettings(const QString& appFolder) {
    const SettingsLocation remembered = SettingsStore().current();
    if (!remembered.folder.isEmpty() && QFileInfo(remembered.filePath()).isFile())
        return remembered;
    return SettingsLocation::defaultIn(appFolder);
}

} // namespace

int ApplyCommand::run(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    QString usageError;
    const std::optional<BatchOptions> options = BatchOptions::parse(
        arguments,
        {QStringLiteral("app-folder"), QStringLiteral("settings"), QStringLiteral("insert-before")},
        usageError);
    if (!options) {
        err << usageError << Qt::endl
            << "usage: stencilry-batch " << name() << ' ' << synopsis() << Qt::endl;
        return ExitUsage;
    }

    const QString appFolder = QDir(options->has(QStringLiteral("app-folder"))
                                       ? options->value(QStringLiteral("app-folder"))
                                       : QCoreApplication::applicationDirPath())
                                  .absolutePath();
    const SettingsLocation settings =
        options->has(QStringLiteral("settings"))
            ? SettingsLocation::fromFilePath(
                  QFileInfo(options->value(QStringLiteral("settings"))).absoluteFilePath())
            : designerSettings(appFolder);

    ConsoleDialogs dialogs(out);
    TemplateDesign design = TemplateDesign::initial();
    if (QFileInfo(settings.filePath()).isFile()) {
        const SettingsLoad load = SettingsFile::read(settings.filePath(), design);
        if (load.reachedStep(SettingsLoad::Step::PictureName) &&
            design.pictureName != QLatin1String("NULL")) {
            const QString picture = QDir(settings.folder).filePath(design.pictureName);
            if (!QFileInfo(picture).isFile())
                dialogs.message(QStringLiteral("未找到母版图片：") +
                                QDir::toNativeSeparators(picture));
        }
        // A design that did not load in full is not built.
        if (load.failure) {
            dialogs.message(load.failure->text());
            return ExitFailureReported;
        }
    } else if (options->has(QStringLiteral("settings"))) {
        dialogs.message(SettingsFileError::fileNotFound().text());
        return ExitFailureReported;
    }
    // Without a settings file the designer shows its initial design, and Apply saves it there.

    if (options->has(QStringLiteral("insert-before"))) {
        dialogs.answerYesNo(TemplateBuilder::InsertQuestion, true);
        dialogs.answerFile(
            TemplateBuilder::OpenTitle,
            QFileInfo(options->value(QStringLiteral("insert-before"))).absoluteFilePath());
    }

    SharedRegex regex;
    ApplyHooks hooks;
    // The window's checks before Apply starts anything: the offset, the page size, the box count.
    hooks.inputCheckPass = [&] {
        const OffsetCheck check = checkOffset(regex, design.offset);
        design.offset = check.normalised;
        if (!check.valid) {
            dialogs.message(OffsetRefusedMessage);
            return false;
        }
        if (const QString refusal = designFieldsRefusal(regex, design.pageWidth, design.pageHeight,
                                                        design.boxCount);
            !refusal.isEmpty()) {
            dialogs.message(refusal);
            return false;
        }
        return true;
    };
    hooks.userSave = [&] {
        if (const auto failure = SettingsFile::write(settings.filePath(), design)) {
            dialogs.message(failure->text());
            return false;
        }
        return true;
    };
    hooks.savedDesign = [&] { return design; };

    const std::unique_ptr<office::OfficeHost> office = office::createLibreOfficeHost();
    TemplateBuilder builder(dialogs, *office, appFolder);
    switch (builder.cmdApply(hooks)) {
    case TemplateBuilder::Outcome::Built:
    case TemplateBuilder::Outcome::Cancelled:
        return ExitDone;
    case TemplateBuilder::Outcome::Refused:
    case TemplateBuilder::Outcome::Failed:
        break;
    }
    return ExitFailureReported;
}
