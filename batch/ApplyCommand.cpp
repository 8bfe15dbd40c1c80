/*
 * Runs the designer's Apply without a window. It checks the option values, then finds the settings
 * file, loads it into a TemplateDesign and reports a missing master picture or a failed load. It
 * pre-answers the insert question and the open-file dialog when --insert-before is given. The
 * hooks that TemplateBuilder::apply calls capture the design, regex and dialogs by reference:
 * first the input checks, then the save back to the settings file, then the saved design for the
 * build.
 */
#include "batch/ApplyCommand.h"

#include "base/DocumentPaths.h"
#include "base/SharedRegex.h"
#include "batch/ConsoleDialogs.h"
#include "batch/DesignerSettings.h"
#include "builder/TemplateBuilder.h"
#include "design/DesignChecks.h"
#include "design/OffsetCheck.h"
#include "design/SettingsFile.h"
#include "design/SettingsLocation.h"
#include "design/TemplateDesign.h"
#include "office/OfficeHost.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

QList<QCommandLineOption> ApplyCommand::options() const {
    return {
        {QStringLiteral("app-folder"), QStringLiteral("代替程序文件夹的文件夹"),
         QStringLiteral("DIR")},
        {QStringLiteral("settings"),
         QStringLiteral("要生成的设置文件（默认：设计窗口当前的设置文件）"),
         QStringLiteral("FILE")},
        {QStringLiteral("insert-before"), QStringLiteral("把模板作为新的第一页插在这个文档前面"),
         QStringLiteral("DOC")},
    };
}

int ApplyCommand::run(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) {
    // An option given with an empty value, such as --settings "", is refused as bad usage before
    // anything is read.
    for (const QString& name : {QStringLiteral("app-folder"), QStringLiteral("settings"),
                                QStringLiteral("insert-before")}) {
        if (parser.isSet(name) && parser.value(name).isEmpty()) {
            err << QStringLiteral("选项 --%1 的值为空").arg(name) << Qt::endl
                << "用法：stencilry-batch " << this->name() << ' ' << synopsis() << Qt::endl;
            return ExitUsage;
        }
    }

    const QString appFolder =
        QDir(parser.isSet(QStringLiteral("app-folder")) ? parser.value(QStringLiteral("app-folder"))
                                                        : AppFolder())
            .absolutePath();
    const SettingsLocation settings =
        parser.isSet(QStringLiteral("settings"))
            ? SettingsLocation::fromFilePath(
                  QFileInfo(parser.value(QStringLiteral("settings"))).absoluteFilePath())
            : designerSettings(appFolder);

    ConsoleDialogs dialogs(out);
    TemplateDesign design = TemplateDesign::initial();
    // A picture name of "NULL" is not looked for. A missing picture is only reported; the load
    // failure, if there is one, is reported after it and ends the run.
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
    } else if (parser.isSet(QStringLiteral("settings"))) {
        dialogs.message(Failure::of(FailureNumber::NoSuchFile).text());
        return ExitFailureReported;
    }
    // Without a settings file the designer shows its initial design, and Apply saves it there.

    if (parser.isSet(QStringLiteral("insert-before"))) {
        // The answers are keyed by the exact texts TemplateBuilder uses, so ConsoleDialogs answers
        // Yes to the insert question and returns DOC's absolute path from the open dialog.
        dialogs.answerYesNo(TemplateBuilder::InsertQuestion, true);
        dialogs.answerFile(
            TemplateBuilder::OpenTitle,
            QFileInfo(parser.value(QStringLiteral("insert-before"))).absoluteFilePath());
    }

    SharedRegex regex;
    ApplyHooks hooks;
    // The window's checks before Apply starts anything: the offset, the page size, the box count.
    hooks.inputCheckPass = [&] {
        const OffsetCheck check = checkOffset(regex, design.offset);
        // The normalised offset is stored even when it is refused, so the design holds the checked
        // form from here on.
        design.offset = check.normalised;
        if (!check.valid) {
            dialogs.message(OffsetRefusedMessage);
            return false;
        }
        if (const QString refusal =
                designFieldsRefusal(regex, design.pageWidth, design.pageHeight, design.boxCount);
            !refusal.isEmpty()) {
            dialogs.message(refusal);
            return false;
        }
        return true;
    };
    hooks.saveDesign = [&] {
        if (const auto failure = SettingsFile::write(settings.filePath(), design)) {
            dialogs.message(failure->text());
            return false;
        }
        return true;
    };
    // Returns the design as it stands, which is also what saveDesign wrote, since both read the
    // same captured variable.
    hooks.savedDesign = [&] { return design; };

    const std::unique_ptr<office::OfficeHost> office = office::createLibreOfficeHost();
    TemplateBuilder builder(dialogs, *office, appFolder);
    // A cancel counts as done (exit 0); a refusal or failure has already shown its message, so
    // only the exit code remains to be set.
    switch (builder.apply(hooks)) {
    case TemplateBuilder::Outcome::Built:
    case TemplateBuilder::Outcome::Cancelled:
        return ExitDone;
    case TemplateBuilder::Outcome::Refused:
    case TemplateBuilder::Outcome::Failed:
        break;
    }
    return ExitFailureReported;
}
