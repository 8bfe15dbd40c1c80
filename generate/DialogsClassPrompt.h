#pragma once

#include "generate/ClassPrompt.h"

class Dialogs;

namespace graduation {

// The class prompt of the window: the input box, asked again until the answer names a class.
class DialogsClassPrompt : public ClassPrompt {
public:
    explicit DialogsClassPrompt(Dialogs& dialogs) : m_dialogs(dialogs) {}

    QString ask(const QString& prompt) override;
    void rejectInvalid(const QString& text) override;
    void rejectNoSuchClass(const QString& text, int classCount) override;
    void tellNoClasses() override;

private:
    Dialogs& m_dialogs;
};

} // namespace graduation
