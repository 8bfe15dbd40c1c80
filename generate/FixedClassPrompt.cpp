/*
 * Each rejection, and an empty roster, throws ClassSelectionRefused with the text the window would
 * show, ending the run instead of asking again.
 */
#include "generate/FixedClassPrompt.h"

namespace graduation {

void FixedClassPrompt::rejectInvalid(const QString& text) {
    throw ClassSelectionRefused(invalidClassSelectionText(text));
}

void FixedClassPrompt::rejectNoSuchClass(const QString& text, int classCount) {
    throw ClassSelectionRefused(noSuchClassText(text, classCount));
}

void FixedClassPrompt::tellNoClasses() {
    throw ClassSelectionRefused(noClassesText());
}

} // namespace graduation
