#pragma once

#include <QTranslator>

// The messages of Qt's command-line parser in Chinese, like every other text of the program.
// Installed on the application before anything is parsed.
class CommandLineMessages : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override;
    bool isEmpty() const override { return false; }
};
