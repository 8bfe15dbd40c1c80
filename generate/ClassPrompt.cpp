/*
 * Holds the texts the class prompt shows and the two exceptions it throws. It also asks for the
 * classes to print. chooseClasses keeps asking until the answer is blank, which cancels by
 * throwing, or until it names at least one existing class.
 */
#include "generate/ClassPrompt.h"

namespace graduation {

QString ClassPrompt::promptText() {
    return QStringLiteral("指定打印班级（格式：1,3,7-10）");
}

QString ClassPrompt::promptText(const QList<int>& classSizes) {
    QStringList classes;
    for (int i = 0; i < classSizes.size(); ++i)
        classes << QStringLiteral("%1（%2人）").arg(i + 1).arg(classSizes.at(i));
    // The sizes are listed in class order, numbered from 1, each with its head count, after a CRLF
    // line break.
    return promptText() + QStringLiteral("\r\n共%1个班级：").arg(classSizes.size()) +
           classes.join(QStringLiteral("，"));
}

ClassSelectionCancelled::ClassSelectionCancelled() : std::runtime_error(message().toStdString()) {}

QString ClassSelectionCancelled::message() {
    return QStringLiteral("未指定打印班级，本次打印已取消，没有写入任何文件。");
}

ClassSelectionRefused::ClassSelectionRefused(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message) {}

QString invalidClassSelectionText(const QString& text) {
    return QStringLiteral("班级的写法不对：“%1”（格式：1,3,7-10）。班级号之间用逗号“,”分隔，"
                          "连续的几个班级用“-”连接首尾，例如 1,3,7-10 表示第1、3班和第7到10班。")
        .arg(text);
}

QString noSuchClassText(const QString& text, int classCount) {
    return QStringLiteral("没有“%1”所指定的班级：附件(毕业证专用)中共有%2个班级。")
        .arg(text)
        .arg(classCount);
}

QString noClassesText() {
    return QStringLiteral("附件(毕业证专用)中没有毕业生记录，没有可打印的班级。");
}

QList<ClassPick> chooseClasses(ClassPrompt& prompt, int classCount, const QList<int>& classSizes,
                               const QString& notice) {
    // With no classes the user is told so and nothing is asked. The empty result then stands for
    // "nothing to print".
    if (classCount < 1) {
        prompt.tellNoClasses();
        return {};
    }
    QString promptText =
        classSizes.isEmpty() ? ClassPrompt::promptText() : ClassPrompt::promptText(classSizes);
    if (!notice.isEmpty())
        promptText += QStringLiteral("\r\n") + notice;
    for (;;) {
        const QString typed = prompt.ask(promptText);
        // An answer of only blanks cancels the whole print rather than asking again.
        if (typed.trimmed().isEmpty())
            throw ClassSelectionCancelled();
        const std::optional<ClassSelection> selection = ClassSelection::parse(typed);
        if (!selection) {
            // Text that does not parse is rejected, and the same prompt is shown again.
            prompt.rejectInvalid(typed);
            continue;
        }
        const QList<ClassPick> picks = selection->picks(classCount);
        // A parsed selection that names none of the classCount classes is refused by its own text,
        // and the loop asks once more. So the function returns only a non-empty list.
        if (!picks.isEmpty())
            return picks;
        prompt.rejectNoSuchClass(selection->text(), classCount);
    }
}

} // namespace graduation
