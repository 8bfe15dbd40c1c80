/*
 * Undoes and redoes one gesture by handing its before or after state to the apply function; the
 * first redo is skipped, since the change is already made.
 */
#include "designer/DesignCommand.h"

#include <utility>

DesignCommand::DesignCommand(const QString& text, DesignerState before, DesignerState after,
                             Apply apply, int mergeKey)
    : QUndoCommand(text), m_before(std::move(before)), m_after(std::move(after)),
      m_apply(std::move(apply)), m_mergeKey(mergeKey) {}

void DesignCommand::undo() {
    m_apply(m_before);
    m_done = false;
}

void DesignCommand::redo() {
    if (!m_done)
        m_apply(m_after);
    m_done = true;
}

int DesignCommand::id() const {
    // Every mergeable command shares id 1; mergeWith compares the actual keys.
    return m_mergeKey < 0 ? -1 : 1;
}

bool DesignCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const DesignCommand*>(other);
    if (next->m_mergeKey != m_mergeKey)
        return false;
    m_after = next->m_after;
    return true;
}
