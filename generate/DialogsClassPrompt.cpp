#include "generate/DialogsClassPrompt.h"

#include "base/Dialogs.h"

namespace graduation {

QString DialogsClassPrompt::ask(const QString& prompt) {
    return m_dialogs.input(prompt);
}

// A text that does not follow the grammar is explained, then the input box comes back.
void DialogsClassPrompt::rejectInvalid(const QString& text) {
    m_dialogs.message(invalidClassSelectionText(text), Dialogs::Icon::Information);
}

void DialogsClassPrompt::rejectNoSuchClass(const QString& text, int classCount) {
    m_dialogs.message(noSuchClassText(text, classCount), Dialogs::Icon::Information);
}

void DialogsClassPrompt::tellNoClasses() {
    m_dialogs.message(noClassesText(), Dialogs::Icon::Information);
}

} // namespace graduation
