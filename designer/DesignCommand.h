#pragma once

#include "designer/DesignerState.h"

#include <QUndoCommand>

#include <functional>

// One gesture on the design (a drag, typing in a box, a batch edit, a field left, an import):
// the state before and after it. Typing in one box merges into one command until the user
// turns to something else.
class DesignCommand : public QUndoCommand {
public:
    using Apply = std::function<void(const DesignerState&)>;

    // mergeKey: commands with the same key, pushed one after another, become one; -1 never
    // merges.
    DesignCommand(const QString& text, DesignerState before, DesignerState after, Apply apply,
                  int mergeKey = -1);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    DesignerState m_before;
    DesignerState m_after;
    Apply m_apply;
    int m_mergeKey;
    bool m_done = true; // pushed after the change was made: the first redo has nothing to do
};
