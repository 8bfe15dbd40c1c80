#pragma once

#include "generate/RunWindow.h"

// The window of a run without windows: it keeps the caption the run gives it and shows nothing.
class HeadlessRunWindow : public RunWindow {
public:
    QString caption() const override { return m_caption; }
    void setCaption(const QString& caption) override { m_caption = caption; }
    void runEnded() override { m_ended = true; }

    bool ended() const { return m_ended; }

private:
    QString m_caption = QStringLiteral("Stencilry");
    bool m_ended = false;
};
