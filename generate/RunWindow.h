#pragma once

#include <QString>

// What a generation run needs of the window it was started from.
class RunWindow {
public:
    virtual ~RunWindow() = default;
    virtual QString caption() const = 0;
    virtual void setCaption(const QString& caption) = 0;
    virtual void closeWindow() = 0;
};
