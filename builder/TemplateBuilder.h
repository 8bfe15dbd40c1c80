#pragma once

#include <QString>

#include <functional>

class Dialogs;
struct TemplateDesign;
namespace office {
class OfficeHost;
} // namespace office

// The template document's file name in the program folder.
inline const QString TemplateDocumentName = QStringLiteral("套打模板.doc");
// The template document of a program folder (DocumentPaths entry 0).
QString templateDocumentPath(const QString& appFolder);

// What Apply needs of the window or tool it works for.
struct ApplyHooks {
    // The checks run before anything starts: the offset (checked and normalised) and the box
    // count. Shows its own message and returns false when it refuses.
    std::function<bool()> inputCheckPass;
    // Writes the design to the current settings file; shows its own message and returns false
    // when it refuses or the file could not be written.
    std::function<bool()> saveDesign;
    // The design as the save has just written it.
    std::function<TemplateDesign()> savedDesign;
    // Shows the open-file dialog that picks the existing template (title, filter) and returns
    // the path chosen, empty when cancelled. When not set, the dialog opens in the program
    // folder.
    std::function<QString(const QString& title, const QString& filter)> chooseExisting;
};

// The designer's Apply: saves the design and builds the template document from it with a word
// processor of its own, started and quit within the call. Either a new one-page document
// replaces 套打模板.doc in the program folder, or, when the user asks for it, the design becomes
// a new first page of an existing template document, which is saved under its own name.
//
// Every failure after the word processor was asked to start ends the same way: the document, if
// one is open, is closed without saving, the word processor is quit and the message shows the
// failure's number, "-" and description. So a failed start reports "429-…" and writes nothing,
// a settings save that fails (it reports itself) quits the word processor and builds nothing,
// and a failure on the way to an existing document leaves that document's file as it was.
class TemplateBuilder {
public:
    enum class Outcome {
        Refused,   // the input check refused: nothing started, nothing written
        Cancelled, // the question dismissed: nothing written; or insert chosen but no
                   // document picked: only the settings file was written
        Built,     // the template document was written and the completion message shown
        Failed,    // a failure was reported
    };

    TemplateBuilder(Dialogs& dialogs, office::OfficeHost& office, const QString& appFolder);

    // Apply: checks the input, saves the design and builds the template document from it.
    Outcome apply(const ApplyHooks& hooks);

    static const QString InsertQuestion; // "将 当前设计模板 插入到 已有模板 前吗？"
    static const QString OpenTitle;      // "打开已有模板"
    static const QString OpenFilter;     // "word文档(*.doc)|*.doc"
    // "套打模板已生成，保存在“<folder>”下！"
    static QString builtMessage(const QString& appFolder);

private:
    void reportFailure(std::int32_t number, const QString& description);

    Dialogs& m_dialogs;
    office::OfficeHost& m_office;
    QString m_appFolder;
};
