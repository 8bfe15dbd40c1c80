#pragma once

#include "generate/ClassSelection.h"

#include <QString>

#include <stdexcept>

namespace graduation {

// How a graduation run asks which classes to print. The window asks the user again until the
// answer names a class; the batch tool has one answer and refuses the run instead.
class ClassPrompt {
public:
    static QString promptText(); // 指定打印班级（格式：1,3,7-10）
    // The prompt followed by the classes the roster holds, with their sizes:
    // 指定打印班级（格式：1,3,7-10） CR LF 共3个班级：1（30人），2（25人），3（40人）
    static QString promptText(const QList<int>& classSizes);

    virtual ~ClassPrompt() = default;

    // The typed text; empty when cancelled.
    virtual QString ask(const QString& prompt) = 0;
    // The text does not follow the grammar; it is asked again afterwards.
    virtual void rejectInvalid(const QString& text) = 0;
    // The text names no class among 1..classCount; it is asked again afterwards.
    virtual void rejectNoSuchClass(const QString& text, int classCount) = 0;
    // The roster holds no graduates; nothing is asked.
    virtual void tellNoClasses() = 0;
};

// Thrown by a prompt that cannot ask again; it ends the graduation run.
class ClassSelectionRefused : public std::runtime_error {
public:
    explicit ClassSelectionRefused(const QString& message);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Thrown when the user cancels the prompt (or answers with nothing): the run ends at once and
// writes nothing.
class ClassSelectionCancelled : public std::runtime_error {
public:
    ClassSelectionCancelled();
    static QString message(); // what the run tells the user
};

QString invalidClassSelectionText(const QString& text);
QString noSuchClassText(const QString& text, int classCount);
QString noClassesText();

// Asks until the answer names at least one of the classes 1..classCount and returns those it
// names; with no class at all it tells so and returns nothing. A cancelled or empty answer
// throws ClassSelectionCancelled. Whatever the prompt throws passes out. The prompt names the
// classes when their sizes are given, followed by the notice when there is one.
QList<ClassPick> chooseClasses(ClassPrompt& prompt, int classCount,
                               const QList<int>& classSizes = {}, const QString& notice = {});

} // namespace graduation
