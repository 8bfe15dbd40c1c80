#pragma once

#include "generate/ClassPrompt.h"

namespace graduation {

// The class prompt of a run without windows: the selection given beforehand (--classes TEXT).
// A selection that is invalid or names no class refuses the run instead of asking again.
class FixedClassPrompt : public ClassPrompt {
public:
    explicit FixedClassPrompt(QString selection) : m_selection(std::move(selection)) {}

    QString ask(const QString&) override { return m_selection; }
    void rejectInvalid(const QString& text) override;
    void rejectNoSuchClass(const QString& text, int classCount) override;
    void tellNoClasses() override;

private:
    QString m_selection;
};

} // namespace graduation
