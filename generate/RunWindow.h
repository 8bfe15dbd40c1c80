#pragma once

#include "generate/RunProgress.h"

#include <QString>

// What a generation run needs of the window it was started from.
class RunWindow {
public:
    virtual ~RunWindow() = default;
    virtual QString caption() const = 0;
    virtual void setCaption(const QString& caption) = 0;
    // Called between the run's steps; a window that shows nothing of it keeps this.
    virtual void showProgress(const RunProgress& /*progress*/) {}
    // Called once when the run has ended, however it ended, after its closing message: what
    // showProgress put up goes away and the window takes input again.
    virtual void endProgress() {}
    // Called last, once the run has ended and its progress is gone: the window drops what marked
    // it busy and is ready for the next run.
    virtual void runEnded() = 0;
};
