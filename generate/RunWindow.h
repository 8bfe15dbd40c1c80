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
    virtual void closeWindow() = 0;
};
