#pragma once

#include <QTranslator>

// The Chinese names of the kinds of entry in Qt's own file and folder dialogs ("Folder" in the
// type column, "Drive", …): Debian's Qt translations keep them under a context that Qt 6 no longer
// asks for, so without this the folder chooser shows the English words.
class FileTypeNames : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;
};
